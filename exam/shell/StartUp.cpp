/*
 * Shows the splash and later swaps it for the main window; in between the caller's unique_ptr owns
 * it.
 */
#include "shell/StartUp.h"

#include "shell/ZentraLocal.h"
#include "shell/forms/LoadGui.h"

#include <QApplication>

namespace startup {

std::unique_ptr<LoadGui> showSplash() {
    auto splash = std::make_unique<LoadGui>(nullptr, Qt::WindowFlags(), QString());
    splash->ui.pbStatusbar->setValue(0);
    splash->setGeometry(0, 0, 800, 480);
    splash->show();
    splash->ui.pbStatusbar->setValue(2);
    QApplication::processEvents();
    return splash;
}

void showInPlaceOfSplash(ZentraLocal& window, std::unique_ptr<LoadGui>& splash) {
    window.setWindowState(Qt::WindowFullScreen);
    window.setGeometry(0, 0, 800, 480);
    window.show();
    if (splash) splash->close();
    splash.reset();
    // The window's bare pointer would dangle after the reset; on null setSplashProgress does
    // nothing.
    window.splash = nullptr;
}

}  // namespace startup
