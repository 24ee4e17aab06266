#include "framework/widgets/DistanceUnitLabel.h"

QLabel* distanceUnitLabel = nullptr;
