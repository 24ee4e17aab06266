// Mirelta_PCUpdater: brings the eye-test device up to date over its USB
// cable, or fills a USB stick with the update.
//
//   Mirelta_PCUpdater [lang_<language>] [autostarCable | autostarStick]
//
// The exit code is 1 after an update in which every part arrived (or when
// the device was already current), else 0.
#include <QApplication>

#include "pcupdater/window/Startup.h"
#include "pcupdater/app/TerminationSignals.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    pcupdater::TerminationSignals closeOnSignal;
    return pcupdater::runUpdater(app, app.arguments(), pcupdater::realServices());
}
