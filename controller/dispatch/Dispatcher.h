#pragma once
// Carries out one received message: answers on the link it came from, runs
// the command's handler, answers again with the outcome, and relays
// DATA_TRANSFER between the USB link and the transfer-port client.
#include <functional>

#include "plinth/dispatch/CommandHandlers.h"
#include "plinth/links/TcpLink.h"
#include "plinth/message/LinkMessage.h"
#include "plinth/serial/SerialPorts.h"

namespace plinth {

// The controller's exit status.
enum ExitCode : int {
    kExitQuit = 0,         // quit key on the console; SHUTDOWN_SYSTEM
    kExitStartup = 1,      // a start-up step failed
    kExitListen = 2,       // a listening socket could not be set up
    kExitAccept = 3,       // accepting a TCP client failed
    kExitRestart = 4,      // RESTART_PROGRAM
    kExitReboot = 5,       // REBOOT_SYSTEM
    kExitDisplayLost = 6,  // the inner display's connection to the window system broke
};

constexpr int kKeepPolling = -1;

// The three links an answer or a relayed packet can go out on. A TCP client
// that does not take a packet within the send bound is dropped here.
struct LinkEnds {
    NetConnection& normal;
    NetConnection& transfer;
    ComHandle usb;
};

class Dispatcher {
public:
    Dispatcher(CommandHandlers& handlers, std::function<void()> restartScreensaver);

    // kKeepPolling, or the exit code after a shut-down word.
    int dispatch(const LinkMessage& message, MessageSource source, const LinkEnds& ends);

    int lastResult() const { return lastResult_; }
    void setLastResult(int result) { lastResult_ = result; }

    struct Request;
    using Action = int (Dispatcher::*)(const Request&);

private:
    int identify(const Request& r);
    int displayImage(const Request& r);
    int adjustHeight(const Request& r);
    int heightUp(const Request& r);
    int heightDown(const Request& r);
    int heightStop(const Request& r);
    int moveDisplay(const Request& r);
    int setFilter(const Request& r);
    int calibrate(const Request& r);
    int switchLights(const Request& r);
    int switchLeds(const Request& r);
    int dawnLeds(const Request& r);
    int remountRw(const Request& r);
    int screensaver(const Request& r);
    int restartProgram(const Request& r);
    int rebootSystem(const Request& r);
    int shutdownSystem(const Request& r);
    int noOperation(const Request& r);
    int dataTransfer(const Request& r);

    int resultPath(const Request& r, int result);

    CommandHandlers& handlers_;
    std::function<void()> restartScreensaver_;
    int lastResult_ = 0;
};

// Answers on the link of source: 0 sent, -2 / -3 as the link reports
// (-2 as well when that link has no client). After -3 the TCP client has
// been dropped (it stopped reading).
int sendAnswer(const LinkMessage& request, MessageSource source, const LinkEnds& ends, const char* answerWord,
               const char* parameter = nullptr);

}  // namespace plinth
