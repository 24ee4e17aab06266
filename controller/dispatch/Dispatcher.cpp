/*
 * Turns one received message into its answers and at most one action. A ping gets a single
 * RE_SUCCESS; any other word is acknowledged with RE_RECEIVED, then looked up in a table of member
 * functions, and the matching one runs the handler and usually sends the outcome. A Request built
 * per message carries the message, its source and the link ends, so answers go back the way the
 * message came. The returned int tells the caller to go on polling or to end with an exit code,
 * while the last handler result is kept between messages for REMOUNT_RW.
 */
#include "plinth/dispatch/Dispatcher.h"

#include <algorithm>
#include <utility>

#include "linkwire/CommandWords.h"
#include "linkwire/LinkWire.h"
#include "plinth/links/StreamWrite.h"
#include "plinth/links/UsbLink.h"
#include "plinth/log/BuildLabel.h"
#include "plinth/log/Log.h"
#include "plinth/motors/Motors.h"

namespace plinth {

namespace command = linkwire::command;

// Holds references only, so it must not outlive the dispatch call that builds it.
struct Dispatcher::Request {
    const LinkMessage& message;
    MessageSource source;
    const LinkEnds& ends;

    // The send result is discarded: a client that cannot be answered does not keep its command
    // from running.
    void answer(const char* word, const char* parameter = nullptr) const {
        sendAnswer(message, source, ends, word, parameter);
    }
    std::uint16_t u16() const { return linkwire::readU16(message.payload); }
    std::uint32_t u32() const { return linkwire::readU32(message.payload); }
};

namespace {

// word is a number that command::word turns into the text to compare, not the text itself.
struct Entry {
    int word;
    Dispatcher::Action action;
};

}  // namespace

namespace {

// A client whose packet could not be written within the send bound has
// stopped reading. It is dropped: otherwise each further packet to it would
// hold the loop for the whole bound again and no other link would be served.
int dropIfStuck(NetConnection& client, int sent) {
    // Other results, -2 among them, leave the connection open. The -3 is still returned after the
    // drop, so a relay can report it to the sender.
    if (sent == -3) {
        logLine(LogLevel::Warning, "[PLINTH] Dropped a NET client that did not take its packet within %d ms\r\n",
                writeCompletionTimeoutMs());
        closeConnection(client);
    }
    return sent;
}

}  // namespace

int sendAnswer(const LinkMessage& request, MessageSource source, const LinkEnds& ends, const char* answerWord,
               const char* parameter) {
    switch (source) {
    case SourceNormal:
        return dropIfStuck(ends.normal, netSendAnswer(ends.normal.socket, request, answerWord, parameter));
    case SourceTransfer:
        return dropIfStuck(ends.transfer, netSendAnswer(ends.transfer.socket, request, answerWord, parameter));
    case SourceUsb: return usbSendAnswer(ends.usb, request, answerWord, parameter);
    }
    // Reached only by a source outside the three cases; the caller sees the same code as for a
    // link without a client.
    return -2;
}

Dispatcher::Dispatcher(CommandHandlers& handlers, std::function<void()> restartScreensaver)
    : handlers_(handlers), restartScreensaver_(std::move(restartScreensaver)) {}

int Dispatcher::dispatch(const LinkMessage& message, MessageSource source, const LinkEnds& ends) {
    // Compared in this order; the first match wins.
    static const Entry kTable[] = {
        {command::IDENTIFY, &Dispatcher::identify},
        {command::DISPLAY_IMAGE, &Dispatcher::displayImage},
        {command::ADJUST_HEIGHT, &Dispatcher::adjustHeight},
        {command::HEIGHT_UP, &Dispatcher::heightUp},
        {command::HEIGHT_DOWN, &Dispatcher::heightDown},
        {command::HEIGHT_STOP, &Dispatcher::heightStop},
        {command::MOVE_DISPLAY, &Dispatcher::moveDisplay},
        {command::SET_FILTER, &Dispatcher::setFilter},
        {command::CALIBRATE, &Dispatcher::calibrate},
        {command::SWITCH_LIGHTS, &Dispatcher::switchLights},
        {command::SWITCH_LEDS, &Dispatcher::switchLeds},
        {command::DAWN_LEDS, &Dispatcher::dawnLeds},
        {command::REMOUNT_RW, &Dispatcher::remountRw},
        {command::SCREENSAVER, &Dispatcher::screensaver},
        {command::RESTART_PROGRAM, &Dispatcher::restartProgram},
        {command::REBOOT_SYSTEM, &Dispatcher::rebootSystem},
        {command::SHUTDOWN_SYSTEM, &Dispatcher::shutdownSystem},
        {command::I2C, &Dispatcher::noOperation},
        {command::RESET_LCD, &Dispatcher::noOperation},
        {command::DATA_TRANSFER, &Dispatcher::dataTransfer},
    };

    // Runs for every message, pings and unknown words included. The test is needed because calling
    // an empty std::function throws.
    if (restartScreensaver_) restartScreensaver_();
    const Request request{message, source, ends};
    if (commandIs(message, command::word(command::PING))) {
        request.answer(command::word(command::RE_SUCCESS));
        return kKeepPolling;
    }
    // Goes out before the lookup, so an unknown word gets two answers: RE_RECEIVED, then
    // RE_SYNTAX_ERROR. HEIGHT_UP likewise gets RE_RECEIVED, then rotateHeight runs, then the text
    // of its result follows.
    request.answer(command::word(command::RE_RECEIVED));
    for (const Entry& entry : kTable)
        if (commandIs(message, command::word(entry.word))) return (this->*entry.action)(request);
    request.answer(command::word(command::RE_SYNTAX_ERROR));
    return kKeepPolling;
}

// Common end of the commands whose result REMOUNT_RW can repeat. Actions that answer without it
// leave lastResult_ as it was.
int Dispatcher::resultPath(const Request& r, int result) {
    lastResult_ = result;
    r.answer(resultText(result));
    return kKeepPolling;
}

int Dispatcher::identify(const Request& r) {
    r.answer(command::word(command::RE_SUCCESS), kBuildLabel);
    return kKeepPolling;
}

int Dispatcher::displayImage(const Request& r) {
    // A length above kMaxPayload is cut to it, which bounds what the handler reads.
    const std::size_t length = std::min<std::size_t>(r.message.length, linkwire::kMaxPayload);
    return resultPath(r, handlers_.displayImage(reinterpret_cast<const char*>(r.message.payload), length));
}

int Dispatcher::adjustHeight(const Request& r) { return resultPath(r, handlers_.adjustHeight(r.u32())); }
int Dispatcher::heightUp(const Request& r) { return resultPath(r, handlers_.rotateHeight(RotateRight)); }
int Dispatcher::heightDown(const Request& r) { return resultPath(r, handlers_.rotateHeight(RotateLeft)); }
int Dispatcher::heightStop(const Request& r) { return resultPath(r, handlers_.stopHeight()); }
int Dispatcher::moveDisplay(const Request& r) { return resultPath(r, handlers_.moveDisplay(r.u32())); }
int Dispatcher::setFilter(const Request& r) { return resultPath(r, handlers_.setFilter(r.u16())); }
int Dispatcher::calibrate(const Request& r) { return resultPath(r, handlers_.calibrate(r.u16())); }
int Dispatcher::switchLights(const Request& r) { return resultPath(r, handlers_.switchLights(r.message.payload)); }
int Dispatcher::switchLeds(const Request& r) { return resultPath(r, handlers_.switchLeds(r.message.payload)); }

int Dispatcher::dawnLeds(const Request& r) {
    // 1 (a byte the device does not take) is no failure: both answer RE_SUCCESS.
    return resultPath(r, handlers_.dawnLeds(r.message.payload));
}

// Runs no handler: it repeats the outcome of the last command that went through resultPath, or the
// value given to setLastResult. If setFilter returned -1, this answers resultText(-1), and again
// on a second request.
int Dispatcher::remountRw(const Request& r) {
    r.answer(resultText(lastResult_));
    return kKeepPolling;
}

// Success is a result above 0 here, so 0 answers RE_FAIL. The result is not stored for REMOUNT_RW.
int Dispatcher::screensaver(const Request& r) {
    const int result = handlers_.startScreensaver();
    r.answer(command::word(result > 0 ? command::RE_SUCCESS : command::RE_FAIL));
    return kKeepPolling;
}

// The answer has to precede the return, since the exit code ends the polling; the reboot and
// shut-down actions keep the same order.
int Dispatcher::restartProgram(const Request& r) {
    r.answer(command::word(command::RE_SUCCESS));
    return kExitRestart;
}

int Dispatcher::rebootSystem(const Request& r) {
    r.answer(command::word(command::RE_SUCCESS));
    return kExitReboot;
}

int Dispatcher::shutdownSystem(const Request& r) {
    r.answer(command::word(command::RE_SUCCESS));
    return kExitQuit;
}

int Dispatcher::noOperation(const Request& r) { return resultPath(r, handlers_.noOperation()); }

// Relays crosswise, transfer client to USB and USB to transfer client, then reports the outcome to
// the sender, not to the receiving end.
int Dispatcher::dataTransfer(const Request& r) {
    int result = 0;
    switch (r.source) {
    case SourceNormal: return kKeepPolling;  // not a relay end: RE_RECEIVED only
    case SourceTransfer: result = usbForward(r.ends.usb, r.message); break;
    // A stuck receiver is closed here, yet the USB sender still gets its answer, the text for -3.
    case SourceUsb: result = dropIfStuck(r.ends.transfer, netForward(r.ends.transfer.socket, r.message)); break;
    }
    return resultPath(r, result);
}

}  // namespace plinth
