/*
 * Holds the one link pointer, null until it is assigned.
 */
#include "devicelink/link/ZentraComGlobal.h"

class ZentraCom* ZentraCom = nullptr;
