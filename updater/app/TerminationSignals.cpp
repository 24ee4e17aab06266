#include "pcupdater/app/TerminationSignals.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

namespace pcupdater {

namespace {

int writeEnd = -1;

void onTermination(int) {
    const char byte = 1;
    if (writeEnd >= 0) (void)::write(writeEnd, &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0) return;
    writeEnd = fds_[0];
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
    notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::onSignal);
}

TerminationSignals::~TerminationSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
    writeEnd = -1;
    notifier_.reset();
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
}

void TerminationSignals::onSignal() {
    char bytes[16];
    while (::read(fds_[1], bytes, sizeof bytes) > 0) {
    }
    if (!terminating_) {
        terminating_ = true;
        // From now on every dialog that is shown goes again at once.
        qApp->installEventFilter(this);
    }
    // Modal dialogs first, so that the window behind them can close.
    closeModalDialogs();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->close();
}

void TerminationSignals::closeModalDialogs() {
    // Nested ones from the top; a dialog that refuses to close ends the walk.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        if (modal->isVisible()) break;
    }
}

bool TerminationSignals::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && (qobject_cast<QDialog*>(widget) != nullptr || widget->isModal())) {
            // Closed from the event loop, once the dialog's own exec runs.
            QPointer<QWidget> shown(widget);
            QTimer::singleShot(0, this, [shown] {
                if (shown && shown->isVisible()) shown->close();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pcupdater
