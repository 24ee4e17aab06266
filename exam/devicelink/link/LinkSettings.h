#pragma once
// Endpoints and timing of the device link. The defaults are the device's;
// tests give ephemeral ports and timings of a few milliseconds.
#include "linkwire/LinkWire.h"

#include <QString>
#include <QtGlobal>

struct LinkEndpoints {
    // The outside peer that restarts the controller on REBOOT_SYSTEM.
    QString restartHost = QStringLiteral("127.0.0.1");
    quint16 restartPort = 3595;
    // The pass-through server; 0 picks a free port (see passThroughPort()).
    quint16 passThroughPort = 3596;
};

// Every wait of the link is a deadline on a monotonic clock.
struct LinkTiming {
    // Each of the two connection tries when the thread starts.
    int connectWaitMs = 8000;
    // The connection try of the start state.
    int startConnectWaitMs = 3000;
    // A refused connect is tried again after this long.
    int connectRetryMs = 100;
    // How long the connecting state waits for a connection (500 x 50 ms).
    int connectingTimeoutMs = 25000;
    // First answer after a send (500 x 10 ms).
    int firstAnswerTimeoutMs = 5000;
    // Final answer after RE_RECEIVED (1500 x 10 ms).
    int finalAnswerTimeoutMs = 15000;
    // CALIBRATE: added to the final answer wait for each motor it names,
    // since a reference search may take this long.
    int calibrateMotorTimeoutMs = 60000;
    // After a restart request the link waits this long before it connects
    // again; the request itself is made within the same pause.
    int restartPauseMs = 8000;
    int restartConnectWaitMs = 3000;
    // Longest wait for new data between two steps, by state.
    int idleWaitMs = 10;
    int answerWaitMs = 10;
    int connectingWaitMs = 50;
    int offlineWaitMs = 100;
    // A packet that stays incomplete this long is dropped.
    int incompleteTimeoutMs = linkwire::kIncompleteTimeoutMs;
};
