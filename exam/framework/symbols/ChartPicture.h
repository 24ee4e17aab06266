#pragma once
// Puts a chart picture on the inner display. A picture is named by its
// symbol file ("X.png-info", shown as "images/X.png"); a name that is not a
// single file name is refused here, logged, and nothing is sent.
#include <QString>

namespace ChartPicture {

// True when the picture was handed to the device link (or there is no
// link); false when its name was refused.
bool show(const QString& name, const char* who);

}  // namespace ChartPicture
