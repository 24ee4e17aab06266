#pragma once
// PLINTH from start-up to its exit code: the start-up steps, the single
// polling loop that serves the console, the soft-timer flags, both TCP
// ports and the USB link, and the shut-down.
#include <memory>

#include "plinth/app/LoopWatch.h"
#include "plinth/app/ServiceNotices.h"
#include "plinth/dispatch/Dispatcher.h"
#include "plinth/dispatch/DeviceHandlers.h"
#include "plinth/links/TcpLink.h"
#include "plinth/links/UsbLink.h"
#include "plinth/message/LinkMessage.h"
#include "plinth/platform/wait/WaitSet.h"
#include "plinth/serial/SerialPorts.h"

namespace plinth {

class Board;
class MotorUnit;

class Controller {
public:
    // manager: where READY=1, the status text and the watchdog's keep-alive go.
    explicit Controller(platform::ServiceManager& manager);
    ~Controller();

    // Runs the controller to its end; the result is the exit code.
    int run();

    // Asks the loop to shut down at its next pass (from a signal handler).
    static void requestStop();

private:
    enum class State { StartUp, Polling, Dispatch };

    int startUp();  // kKeepPolling when the loop may start, else an exit code
    State pollLinks(int& exitCode);
    // How a link came out of its poll step.
    enum class PortOutcome { Nothing, Message, Dropped, AcceptFailed };
    PortOutcome pollLink(int link);
    PortOutcome pollPort(int listenSocket, NetConnection& client, bool ready);
    void fireScreensaverIfDue();
    void refreshIoIfDue();
    int pollingWaitMs() const;
    void waitForInput(int timeoutMs);
    enum { ConsoleWait, UsbWait, NormalWait, TransferWait, WaitCount };
    void forgetReadiness();
    bool stopAskedDuringCommand();
    int endWith(int exitCode);
    void shutdownController();

    ComHandle console_ = kNoPort;
    ComHandle motorPort_ = kNoPort;
    UsbLink usb_;
    int normalListen_ = kNoSocket;
    int transferListen_ = kNoSocket;
    NetConnection normalClient_;
    NetConnection transferClient_;
    int firstLink_ = 0;          // where the next pass begins: normal port, transfer port, USB link
    bool consoleQuiet_ = false;  // hung up: no longer waited on
    bool usbQuiet_ = false;
    // What the loop waits on, kept between passes.
    WaitSet waits_{WaitCount};
    // What the last wait found readable (or hung up). Only these are read,
    // so that an idle link costs no system call per command.
    bool consoleReady_ = false;
    bool usbReady_ = false;
    bool normalReady_ = false;
    bool transferReady_ = false;
    bool displayStarted_ = false;
    bool timersStarted_ = false;

    // What the motors and the board keep between commands, for this run; the
    // free functions the handlers call act on them while they are installed.
    std::unique_ptr<MotorUnit> motors_;
    std::unique_ptr<Board> board_;

    ServiceNotices notices_;
    LoopWatch commandWatch_;
    std::unique_ptr<LinkMessage> message_;
    MessageSource source_ = SourceNormal;
    std::unique_ptr<DeviceHandlers> handlers_;
    std::unique_ptr<Dispatcher> dispatcher_;
};

}  // namespace plinth
