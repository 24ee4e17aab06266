#pragma once
// An icon of the program's resources decoded once and shared by every
// widget that shows it: the selectors that each step builds would otherwise
// decode their arrows anew for every step. GUI thread only.
#include <QIcon>

const QIcon& sharedIcon(const char* resourcePath);
