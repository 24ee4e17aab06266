#include "DistanceUnitLabel.h"

QLabel* distanceUnitLabel = nullptr;
