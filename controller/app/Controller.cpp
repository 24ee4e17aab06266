#include "plinth/app/Controller.h"

#include <poll.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include "plinth/app/Banner.h"
#include "plinth/app/Console.h"
#include "plinth/app/Remount.h"
#include "plinth/board/Board.h"
#include "plinth/board/BoardIo.h"
#include "plinth/config/ControllerConfig.h"
#include "plinth/display/InnerDisplay.h"
#include "plinth/log/Log.h"
#include "plinth/log/QuotedText.h"
#include "plinth/motors/MotorUnit.h"
#include "plinth/motors/Motors.h"
#include "plinth/platform/env/Environment.h"
#include "plinth/timers/SoftTimers.h"

namespace plinth {
namespace {

constexpr int kConsolePaceMs = 110;  // the console's read time-out paces the idle loop
constexpr std::uint8_t kScreensaverTimer = 4;
constexpr std::uint8_t kRefreshTimer = 6;
constexpr std::uint32_t kRefreshPeriodMs = 500;
constexpr std::uint8_t kGlareRingAddress = 0xEA;
constexpr std::uint16_t kGlareRingMask = 0x4000;
constexpr std::uint16_t kStartupCalibrationMask = 6;  // display and filter
constexpr int kLinkCount = 3;                         // normal port, transfer port, USB link

std::atomic<bool> stopRequested{false};

void createSoftTimers() {
    const ControllerConfig& config = controllerConfig();
    const struct {
        std::uint8_t id;
        std::uint32_t period;
        TimerCallback callback;
    } timers[] = {
        {1, 1, onTimer1}, {2, 1, onTimer2},
        {3, 1, onTimer3}, {4, static_cast<std::uint32_t>(config.secondsBeforeScreensaverAutostart) * 1000u, onTimer4},
        {5, 1, onTimer5}, {kRefreshTimer, kRefreshPeriodMs, onTimer6},
    };
    for (const auto& t : timers) {
        timerFlags[t.id] = 0;
        timerCreate(t.id, t.period, kTimerOneShot, t.callback);
    }
}

// The wait for the window system, in seconds; a setting that is not taken
// as written is told, with the wait used instead.
int displayWaitSeconds() {
    const env::DisplayWaitSetting setting = env::displayWait();
    using Refused = env::DisplayWaitSetting::Refused;
    if (setting.refused == Refused::No) return setting.seconds;
    if (setting.refused == Refused::AboveTheMost)
        logLine(LogLevel::Warning,
                "[PLINTH] PLINTH_DISPLAY_WAIT >%s< is above the most of %d s: waiting up to %d s\r\n",
                quotedPath(setting.text).c_str(), env::kMostDisplayWaitSeconds, setting.seconds);
    else
        logLine(LogLevel::Warning,
                "[PLINTH] PLINTH_DISPLAY_WAIT >%s< is not a number of seconds from 0 to %d: waiting up to the "
                "default %d s\r\n",
                quotedPath(setting.text).c_str(), env::kMostDisplayWaitSeconds, setting.seconds);
    return setting.seconds;
}

// Start-up check of the glare ring: on and off once, reading it back each time.
void exerciseGlareRing() {
    const std::uint8_t on[2] = {1, 0};
    const std::uint8_t off[2] = {0, 0};
    int bit = 0;
    switchLights(on);
    getExpanderBit(kGlareRingAddress, kGlareRingMask, bit);
    switchLights(off);
    getExpanderBit(kGlareRingAddress, kGlareRingMask, bit);
}

// Why the motor module's version query failed, in one line: the start-up
// ends on it and nothing else would say why.
void logVersionFailure(int result, std::size_t replyBytes) {
    if (result == -5)
        logLine(LogLevel::Error, "[PLINTH] The version query could not be sent to the motor module (%d)\r\n", result);
    else if (replyBytes == 0)
        logLine(LogLevel::Error, "[PLINTH] The motor module did not answer the version query (%d)\r\n", result);
    else
        logLine(LogLevel::Error, "[PLINTH] The motor module's version reply was short: %u of 9 bytes (%d)\r\n",
                static_cast<unsigned>(replyBytes), result);
}

// Sets up the listening socket of a port; false, after saying where and
// why, when it cannot be.
bool listenOn(int port, int& listenSocket) {
    int error = 0;
    listenSocket = createListenSocket(static_cast<std::uint16_t>(port), error);
    if (listenSocket >= 0) return true;
    logLine(LogLevel::Error, "[PLINTH] Could not listen on port %d (%d)\r\n", port, listenSocket);
    logLine(LogLevel::Error, "[PLINTH] Could not listen on port %d of >%s<: %s\r\n", port,
            quotedPath(env::listenAddress()).c_str(), std::strerror(error));
    listenSocket = kNoSocket;
    return false;
}

void restartScreensaverTimer() {
    timerFlags[kScreensaverTimer] = 0;
    timerStart(kScreensaverTimer);
}

}  // namespace

Controller::Controller(platform::ServiceManager& manager)
    : notices_(manager),
      commandWatch_(notices_, [this] { return stopAskedDuringCommand(); }),
      message_(std::make_unique<LinkMessage>()) {}

Controller::~Controller() = default;

void Controller::requestStop() { stopRequested = true; }

int Controller::run() {
    std::string programPath;
    if (!readProgramPath(programPath)) logLine(LogLevel::Error, "[PLINTH] GetModuleFileName Failed!!\r\n");

    if (openComPort(console_, env::comPort(1)) != 0) {
        logLine(LogLevel::Error, "[PLINTH] InitCOM1Interface Failed!!\r\n");
        return kExitStartup;
    }
    logLine(LogLevel::Info, "%s", startBanner(programPath, env::onboardFlash(), env::mountedVolume()).c_str());
    logLine(LogLevel::Info, "[PLINTH] InitCOM1Interface done.\r\n");

    State state = State::StartUp;
    for (;;) {
        // A message taken in the last pass is served without another wait:
        // that wait could only report what the next polling pass sees anyway.
        if (state == State::Dispatch)
            forgetReadiness();
        else
            waitForInput(state == State::Polling ? pollingWaitMs() : 0);
        if (stopRequested) return endWith(kExitQuit);
        // The keep-alive comes from the loop's own passes, and from a motor
        // command's answered polls while it holds the loop: a loop that hangs
        // (a wait that gets no answer, or outlives its bound) goes silent,
        // and its manager ends it.
        notices_.loopTurned(ServiceNotices::Clock::now());
        // The display thread has ended on it and logged it: the device
        // cannot test without its display, and its launcher starts it again.
        if (displayConnectionLost()) return endWith(kExitDisplayLost);
        // A console that hung up is still read on every pass.
        if ((consoleReady_ || consoleQuiet_) && serveConsole(console_) == ConsoleAction::Quit)
            return endWith(kExitQuit);

        switch (state) {
        case State::StartUp: {
            const int result = startUp();
            if (result != kKeepPolling) return result;
            state = State::Polling;
            break;
        }
        case State::Polling: {
            int exitCode = kKeepPolling;
            state = pollLinks(exitCode);
            if (exitCode != kKeepPolling) return endWith(exitCode);
            break;
        }
        case State::Dispatch: {
            const LinkEnds ends{normalClient_, transferClient_, usb_.port};
            const int result = dispatcher_->dispatch(*message_, source_, ends);
            if (result != kKeepPolling) return endWith(result);
            state = State::Polling;
            break;
        }
        }
    }
}

int Controller::startUp() {
    motors_ = std::make_unique<MotorUnit>(&commandWatch_);
    installMotorUnit(motors_.get());
    board_ = std::make_unique<Board>();
    installBoard(board_.get());

    remountExternalStorage();

    ControllerConfig& config = controllerConfig();
    if (loadControllerConfig(config, configFilePath()) != 0) return endWith(kExitStartup);

    if (openMotorComPort(motorPort_, env::comPort(2)) != 0) {
        logLine(LogLevel::Error, "[PLINTH] InitCOM2Interface Failed!!\r\n");
        return endWith(kExitStartup);
    }
    logLine(LogLevel::Info, "[PLINTH] InitCOM2Interface done.\r\n");

    if (openComPort(usb_.port, env::comPort(3)) != 0) {
        logLine(LogLevel::Error, "[PLINTH] InitCOM0Interface Failed!!\r\n");
        usb_.port = kNoPort;
    } else {
        logLine(LogLevel::Info, "[PLINTH] InitCOM0Interface done.\r\n");
    }

    createSoftTimers();
    timersStarted_ = true;

    jidaOpen();
    initIoExpanders();
    timerFlags[kRefreshTimer] = 0;
    timerStart(kRefreshTimer);
    exerciseGlareRing();

    displayStarted_ = true;
    // A window system that is not there yet (an X session that starts after
    // the controller, or one coming back after a loss) is waited for here,
    // before anything listens: a client meets no port rather than a
    // controller without its display.
    const int waitSeconds = displayWaitSeconds();
    const WindowWait wait{
        std::chrono::seconds(waitSeconds), [] { return stopRequested.load(); },
        [this, waitSeconds](const std::string& displayName) { notices_.displayWaitBegins(displayName, waitSeconds); }};
    if (initDisplay(kExitDisplayLost, wait) != 0) {
        if (stopRequested) return endWith(kExitQuit);
        // The window came up, and its connection broke before the wait saw
        // it up: a loss like any later one, which the launcher starts again on.
        if (displayConnectionLost()) return endWith(kExitDisplayLost);
        logLine(LogLevel::Error, "[PLINTH] Failed to initialize display!!\r\n");
        return endWith(kExitStartup);
    }
    notices_.displayUp();
    if (showStartImage() != 0) {
        if (displayConnectionLost()) return endWith(kExitDisplayLost);
        logLine(LogLevel::Error, "[PLINTH] Failed to load File from MountedVolume!!\r\n");
        return endWith(kExitStartup);
    }

    std::u16string version;
    std::size_t replyBytes = 0;
    const int versionResult = getMotorVersion(motorPort_, version, replyBytes);
    if (versionResult < 0) {
        logVersionFailure(versionResult, replyBytes);
        return endWith(kExitStartup);
    }
    // The start-up goes on whatever these give; a failure is still told.
    if (const int rc = initMotors(motorPort_); rc < 0)
        logLine(LogLevel::Error, "[PLINTH] Motor initialisation failed (%d)\r\n", rc);
    const int searched = calibrateMotors(motorPort_, kStartupCalibrationMask);
    // A stop ended the search: the start-up goes no further.
    if (stopRequested) return endWith(kExitQuit);
    if (searched < 0) logLine(LogLevel::Error, "[PLINTH] Reference search at start-up failed (%d)\r\n", searched);

    if (!listenOn(config.portnormal, normalListen_) || !listenOn(config.porttransfer, transferListen_))
        return endWith(kExitListen);
    notices_.ready(config.portnormal, config.porttransfer);

    handlers_ = std::make_unique<DeviceHandlers>(motorPort_);
    dispatcher_ = std::make_unique<Dispatcher>(*handlers_, restartScreensaverTimer);
    source_ = SourceNormal;
    restartScreensaverTimer();
    return kKeepPolling;
}

// The links are polled in their order (normal port, transfer port, USB
// link), but each pass begins with the link after the one whose message was
// served last: a peer that always has a message waiting gets every third
// turn, not every turn, and cannot keep the other links unanswered.
Controller::State Controller::pollLinks(int& exitCode) {
    fireScreensaverIfDue();
    refreshIoIfDue();

    static const MessageSource kSources[kLinkCount] = {SourceNormal, SourceTransfer, SourceUsb};
    for (int i = 0; i < kLinkCount; ++i) {
        const int link = (firstLink_ + i) % kLinkCount;
        switch (pollLink(link)) {
        case PortOutcome::AcceptFailed: exitCode = kExitAccept; return State::Polling;
        case PortOutcome::Message:
            source_ = kSources[link];
            firstLink_ = (link + 1) % kLinkCount;
            return State::Dispatch;
        case PortOutcome::Dropped: return State::Polling;
        case PortOutcome::Nothing: break;
        }
    }
    return State::Polling;
}

Controller::PortOutcome Controller::pollLink(int link) {
    switch (link) {
    case 0: return pollPort(normalListen_, normalClient_, normalReady_);
    case 1: return pollPort(transferListen_, transferClient_, transferReady_);
    default:
        // A packet part-way in is looked at on every pass, so that it is
        // given up on time even when nothing more arrives.
        if (!usbReady_ && !usbQuiet_ && usb_.receiver.held() == 0) return PortOutcome::Nothing;
        return usbReceive(usb_, *message_) > 0 ? PortOutcome::Message : PortOutcome::Nothing;
    }
}

// ready: the last wait found the port's socket (its client's, or the
// listening one while it has none) readable.
Controller::PortOutcome Controller::pollPort(int listenSocket, NetConnection& client, bool ready) {
    if (!client.connected()) {
        // The new client's first bytes are reported by the next wait.
        if (!ready) return PortOutcome::Nothing;
        int accepted = kNoSocket;
        if (acceptClient(listenSocket, accepted) < 0) {
            logLine(LogLevel::Error, "[PLINTH] accept failed (%d)\r\n", errno);
            return PortOutcome::AcceptFailed;
        }
        client.socket = accepted;
        client.receiver.reset();
        ++client.acceptNumber;
        return PortOutcome::Nothing;
    }
    if (!client.connected() || (!ready && client.receiver.held() == 0)) return PortOutcome::Nothing;
    const int received = netReceive(client, *message_);
    if (received > 0) return PortOutcome::Message;
    if (received == 0) {
        closeConnection(client);
        return PortOutcome::Dropped;
    }
    return PortOutcome::Nothing;
}

void Controller::fireScreensaverIfDue() {
    if (!timerFlags[kScreensaverTimer]) return;
    timerStop(kScreensaverTimer);
    timerFlags[kScreensaverTimer] = 0;
    handlers_->startScreensaver();
    const std::uint8_t off[2] = {0, 0};
    dispatcher_->setLastResult(handlers_->switchLights(off));
}

void Controller::refreshIoIfDue() {
    if (!timerFlags[kRefreshTimer]) return;
    timerFlags[kRefreshTimer] = 0;
    refreshIoExpanders();
    timerStart(kRefreshTimer);
}

// The console's read time-out paces the idle loop, but the loop's own
// timers end the wait when they come due first: the refresh then runs every
// 500 ms, not up to one console wait later each time.
int Controller::pollingWaitMs() const {
    int wait = kConsolePaceMs;
    for (const std::uint8_t id : {kScreensaverTimer, kRefreshTimer}) {
        if (timerFlags[id]) return 0;
        const std::int64_t left = timerMsUntilExpiry(id);
        if (left >= 0 && left < wait) wait = static_cast<int>(left);
    }
    return wait;
}

// One wait over everything that can bring work: the console, each port's
// listening socket (while it has no client) or its client, and the USB port.
// Returns at once when input is there, else after timeoutMs.
void Controller::waitForInput(int timeoutMs) {
    const auto watchPort = [this](int slot, int listenSocket, const NetConnection& client) {
        if (client.connected())
            waits_.watch(slot, client.socket, client.acceptNumber);
        else
            waits_.watch(slot, listenSocket);
    };
    waits_.watch(ConsoleWait, consoleQuiet_ ? kNoPort : console_);
    waits_.watch(UsbWait, usbQuiet_ ? kNoPort : usb_.port);
    watchPort(NormalWait, normalListen_, normalClient_);
    watchPort(TransferWait, transferListen_, transferClient_);

    forgetReadiness();
    if (waits_.wait(timeoutMs) <= 0) return;
    consoleReady_ = waits_.events(ConsoleWait) != 0;
    usbReady_ = waits_.events(UsbWait) != 0;
    normalReady_ = waits_.events(NormalWait) != 0;
    transferReady_ = waits_.events(TransferWait) != 0;
    // A serial line whose other end has gone reports a hang-up on every wait;
    // it is still read on every pass but no longer waited on. A line that
    // reports readable beside its hang-up (a pseudo-terminal whose far end
    // closed) counts as hung up once nothing is left to read, or the idle
    // loop would spin.
    const auto hungUp = [this](int slot, ComHandle line) {
        const short events = waits_.events(slot);
        return (events & (POLLHUP | POLLERR)) && (!(events & POLLIN) || comBytesQueued(line) == 0);
    };
    if (hungUp(ConsoleWait, console_)) consoleQuiet_ = true;
    if (hungUp(UsbWait, usb_.port)) usbQuiet_ = true;
}

// A motor command's wait ends on what would end the loop at its next pass:
// a stop signal, or the console's quit key. The console is served there as
// on a pass, one key at a time, so that its quit key is not left behind the
// command's bound.
bool Controller::stopAskedDuringCommand() {
    if (!stopRequested && serveConsole(console_) == ConsoleAction::Quit) stopRequested = true;
    return stopRequested;
}

void Controller::forgetReadiness() { consoleReady_ = usbReady_ = normalReady_ = transferReady_ = false; }

int Controller::endWith(int exitCode) {
    notices_.stopping();
    shutdownController();
    return exitCode;
}

void Controller::shutdownController() {
    closeConnection(normalClient_);
    closeSocket(normalListen_);
    closeConnection(transferClient_);
    closeSocket(transferListen_);
    closeComPort(usb_.port);
    closeComPort(console_);
    closeComPort(motorPort_);
    installMotorUnit(nullptr);
    motors_.reset();
    jidaClose();
    installBoard(nullptr);
    board_.reset();
    if (timersStarted_) timerShutdown();
    timersStarted_ = false;
    if (displayStarted_) shutdownDisplay(5000);
    displayStarted_ = false;
}

}  // namespace plinth
