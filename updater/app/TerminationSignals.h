#pragma once
// SIGTERM, SIGINT and SIGHUP close the tool's windows as their close
// buttons do (the session ends, a script stops the tool), so that the link
// is stopped and the program still returns its result code. The handler
// only writes a byte; the closing happens in the event loop. Open modal
// dialogs are closed first, and so is every dialog shown after the signal
// (stick mode's folder dialog follows its information box), each with the
// result of its close button.
#include <QObject>

#include <memory>

class QSocketNotifier;

namespace pcupdater {

class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    bool ok() const { return notifier_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSignal();
    void closeModalDialogs();

    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    bool terminating_ = false;
};

}  // namespace pcupdater
