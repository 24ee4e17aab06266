#include "app/Controller.h"

#include <poll.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Banner.h"
#include "app/Console.h"
#include "app/Remount.h"
#include "board/BoardIo.h"
#include "config/ControllerConfig.h"
#include "display/InnerDisplay.h"
#include "log/Log.h"
#include "motors/Motors.h"
#include "platform/env/Environment.h"
#include "timers/SoftTimers.h"

namespace plinth {
namespace {

constexpr int kConsolePaceMs = 110;  // the console's read time-out paces the idle loop
constexpr std::uint8_t kScreensaverTimer = 4;
constexpr std::uint8_t kRefreshTimer = 6;
constexpr std::uint32_t kRefreshPeriodMs = 500;
constexpr std::uint8_t kGlareRingAddress = 0xEA;
constexpr std::uint16_t kGlareRingMask = 0x4000;
constexpr std::uint16_t kStartupCalibrationMask = 6;  // display and filter

std::atomic<bool> stopRequested{false};

void createSoftTimers() {
    const ControllerConfig& config = controllerConfig();
    const struct {
        std::uint8_t id;
        std::uint32_t period;
        TimerCallback callback;
    } timers[] = {
        {1, 1, onTimer1},
        {2, 1, onTimer2},
        {3, 1, onTimer3},
        {4, static_cast<std::uint32_t>(config.secondsBeforeScreensaverAutostart) * 1000u, onTimer4},
        {5, 1, onTimer5},
        {kRefreshTimer, kRefreshPeriodMs, onTimer6},
    };
    for (const auto& t : timers) {
        timerFlags[t.id] = 0;
        timerCreate(t.id, t.period, kTimerOneShot, t.callback);
    }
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

void restartScreensaverTimer() {
    timerFlags[kScreensaverTimer] = 0;
    timerStart(kScreensaverTimer);
}

}  // namespace

Controller::Controller() : message_(std::make_unique<LinkMessage>()) {}

Controller::~Controller() = default;

void Controller::requestStop() { stopRequested = true; }

int Controller::run() {
    std::string programPath;
    if (!readProgramPath(programPath)) logLine("[PLINTH] GetModuleFileName Failed!!\r\n");

    if (openComPort(console_, env::comPort(1)) != 0) {
        logLine("[PLINTH] InitCOM1Interface Failed!!\r\n");
        return kExitStartup;
    }
    logLine("%s", startBanner(programPath, env::onboardFlash(), env::mountedVolume()).c_str());
    logLine("[PLINTH] InitCOM1Interface done.\r\n");

    State state = State::StartUp;
    for (;;) {
        waitForInput(state == State::Polling ? kConsolePaceMs : 0);
        if (stopRequested) return endWith(kExitQuit);
        if (serveConsole(console_) == ConsoleAction::Quit) return endWith(kExitQuit);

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
    remountExternalStorage();

    ControllerConfig& config = controllerConfig();
    if (loadControllerConfig(config, configFilePath()) != 0) return endWith(kExitStartup);

    if (openMotorComPort(motorPort_, env::comPort(2)) != 0) {
        logLine("[PLINTH] InitCOM2Interface Failed!!\r\n");
        return endWith(kExitStartup);
    }
    logLine("[PLINTH] InitCOM2Interface done.\r\n");

    if (openComPort(usb_.port, env::comPort(3)) != 0) {
        logLine("[PLINTH] InitCOM0Interface Failed!!\r\n");
        usb_.port = kNoPort;
    } else {
        logLine("[PLINTH] InitCOM0Interface done.\r\n");
    }

    createSoftTimers();
    timersStarted_ = true;

    jidaOpen();
    initIoExpanders();
    timerFlags[kRefreshTimer] = 0;
    timerStart(kRefreshTimer);
    exerciseGlareRing();

    displayStarted_ = true;
    if (initDisplay() != 0) {
        logLine("[PLINTH] Failed to initialize display!!\r\n");
        return endWith(kExitStartup);
    }
    if (showStartImage() != 0) {
        logLine("[PLINTH] Failed to load File from MountedVolume!!\r\n");
        return endWith(kExitStartup);
    }

    std::u16string version;
    if (getMotorVersion(motorPort_, version) < 0) return endWith(kExitStartup);
    initMotors(motorPort_);
    calibrateMotors(motorPort_, kStartupCalibrationMask);

    normalListen_ = createListenSocket(static_cast<std::uint16_t>(config.portnormal));
    if (normalListen_ < 0) {
        logLine("[PLINTH] Could not listen on port %d (%d)\r\n", config.portnormal, normalListen_);
        normalListen_ = kNoSocket;
        return endWith(kExitListen);
    }
    transferListen_ = createListenSocket(static_cast<std::uint16_t>(config.porttransfer));
    if (transferListen_ < 0) {
        logLine("[PLINTH] Could not listen on port %d (%d)\r\n", config.porttransfer, transferListen_);
        transferListen_ = kNoSocket;
        return endWith(kExitListen);
    }

    handlers_ = std::make_unique<DeviceHandlers>(motorPort_);
    dispatcher_ = std::make_unique<Dispatcher>(*handlers_, restartScreensaverTimer);
    source_ = SourceNormal;
    restartScreensaverTimer();
    return kKeepPolling;
}

Controller::State Controller::pollLinks(int& exitCode) {
    fireScreensaverIfDue();
    refreshIoIfDue();

    const struct {
        int listenSocket;
        NetConnection& client;
        MessageSource source;
    } ports[] = {
        {normalListen_, normalClient_, SourceNormal},
        {transferListen_, transferClient_, SourceTransfer},
    };
    for (const auto& port : ports) {
        switch (pollPort(port.listenSocket, port.client)) {
        case PortOutcome::AcceptFailed:
            exitCode = kExitAccept;
            return State::Polling;
        case PortOutcome::Message:
            source_ = port.source;
            return State::Dispatch;
        case PortOutcome::Dropped:
            return State::Polling;
        case PortOutcome::Nothing:
            break;
        }
    }

    if (usbReceive(usb_, *message_) > 0) {
        source_ = SourceUsb;
        return State::Dispatch;
    }
    return State::Polling;
}

Controller::PortOutcome Controller::pollPort(int listenSocket, NetConnection& client) {
    if (!client.connected()) {
        int accepted = kNoSocket;
        if (acceptClient(listenSocket, accepted) < 0) {
            logLine("[PLINTH] accept failed (%d)\r\n", errno);
            return PortOutcome::AcceptFailed;
        }
        client.socket = accepted;
        client.receiver.reset();
    }
    if (!client.connected()) return PortOutcome::Nothing;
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

// One wait over everything that can bring work: the console, each port's
// listening socket (while it has no client) or its client, and the USB port.
// Returns at once when input is there, else after timeoutMs.
void Controller::waitForInput(int timeoutMs) {
    std::vector<pollfd> fds;
    fds.reserve(5);
    const auto add = [&fds](int fd) { fds.push_back(pollfd{fd, POLLIN, 0}); };
    const std::size_t consoleIndex = fds.size();
    add(consoleQuiet_ ? -1 : console_);
    const std::size_t usbIndex = fds.size();
    add(usbQuiet_ ? -1 : usb_.port);
    add(normalClient_.connected() ? normalClient_.socket : normalListen_);
    add(transferClient_.connected() ? transferClient_.socket : transferListen_);

    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
    // A serial line whose other end has gone reports a hang-up on every wait;
    // it is still read on every pass but no longer waited on.
    const auto hungUp = [](const pollfd& p) { return (p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLIN); };
    if (hungUp(fds[consoleIndex])) consoleQuiet_ = true;
    if (hungUp(fds[usbIndex])) usbQuiet_ = true;
}

int Controller::endWith(int exitCode) {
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
    jidaClose();
    if (timersStarted_) timerShutdown();
    timersStarted_ = false;
    if (displayStarted_) shutdownDisplay(5000);
    displayStarted_ = false;
}

}  // namespace plinth
