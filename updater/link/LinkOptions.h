#pragma once
// Time-outs, pauses and limits of the PC tool's link. The defaults are the
// device's; tests shorten the long waits. Every wait is a deadline on the
// monotonic clock; the pauses between steps are upper bounds that end early
// when there is work (input waiting, a packet queued).
#include "linkwire/LinkWire.h"

#include <QString>

#include <functional>

namespace pcupdater {

struct LinkOptions {
    // One read of the device's answer.
    int readTimeoutMs = 2000;
    // One read while draining pending input.
    int drainTimeoutMs = 500;
    // A packet that stays incomplete this long is dropped.
    int incompleteTimeoutMs = linkwire::kIncompleteTimeoutMs;
    // Writing one packet.
    int writeTimeoutMs = 2000;
    // Summed pauses without an answer or a send before the connection check.
    int watchdogMs = 10000;
    // After a stalled first file packet.
    int stalledFilePauseMs = 3000;
    // One of the five steps of the connection check's countdown.
    int checkStepMs = 500;
    // Pauses between two steps of the run loop.
    int startPauseMs = 1;
    int sendPauseMs = 1;
    int answerPauseMs = 10;
    int emptyQueuePauseMs = 100;
    // closeConnection: first pause, then steps while the loop still runs.
    int closeSettleMs = 50;
    int closePollMs = 10;
    // The largest database or list the device may announce; a larger
    // announce is refused before anything is allocated.
    qint64 maxAnnouncedBytes = 64ll * 1024 * 1024;
};

// Where the link threads' debug lines go (the debug output by default).
using LinkLog = std::function<void(const QString&)>;
LinkLog debugOutputLog();

}  // namespace pcupdater
