#include "ZentraComGlobal.h"

class ZentraCom* ZentraCom = nullptr;
