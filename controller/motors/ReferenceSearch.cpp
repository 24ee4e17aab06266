// Reference search: the display and filter motors run right onto their
// limit switches at the same time; each switch found becomes position 0.
#include "plinth/log/Log.h"
#include "plinth/motors/ModuleWait.h"
#include "plinth/motors/MotorTimers.h"
#include "plinth/motors/MotorUnit.h"

namespace plinth {
namespace {

constexpr int kDisplaySearchSpeed = 6;
constexpr int kFilterSearchSpeed = 2;

}  // namespace

int MotorUnit::startSearch(ComHandle port, std::uint8_t motor, int speed, std::uint8_t timer) {
    const int rc = rotate(port, motor, RotateRight, speed);
    if (rc == 0) motortimers::arm(timer, kSearchTimeoutMs);
    return rc;
}

// Waits for the motor's switch, stops the motor and makes the switch
// position 0. A motor that did not reach its switch, whose switch could not
// be read, or whose wait a stop ended, is stopped where it is and that
// becomes its last position.
int MotorUnit::finishSearch(ComHandle port, std::uint8_t motor, std::uint8_t timer, const ModuleWait& wait) {
    bool found = false;
    for (;;) {
        if (wait.stopAsked()) {
            logLine(LogLevel::Info, "[PLINTH] A stop ends the reference search (MotNo %d)\r\n",
                    static_cast<int>(motor));
            motortimers::disarm(timer);
            haltAndRemember(port, motor);
            return kMotorStopped;
        }
        std::int32_t sw = 0;
        if (searchRefPosStatus(port, motor, sw) < 0) {
            motortimers::disarm(timer);
            haltAndRemember(port, motor);
            return -1;
        }
        wait.answered();
        if (sw == 1) {
            found = true;
            break;
        }
        if (motortimers::expired(timer)) {
            logLine(LogLevel::Error, "[PLINTH] searchMotorRefPosStatus Timeout occurs after %d ms (MotNo %d)\r\n",
                    static_cast<int>(kSearchTimeoutMs), static_cast<int>(motor));
            break;
        }
    }
    motortimers::disarm(timer);
    if (!found) {
        haltAndRemember(port, motor);
        return kMotorTimedOut;
    }
    stop(port, motor);
    std::int32_t position = 0;
    if (getActualPos(port, motor, position) < 0) return -1;
    setActualPos(port, motor, 0);
    if (getActualPos(port, motor, position) < 0) return -1;
    return 0;
}

int MotorUnit::calibrate(ComHandle port, std::uint16_t mask) {
    const bool display = (mask & 2) != 0;
    const bool filter = (mask & 4) != 0;
    bool displayRunning = false;
    bool filterRunning = false;
    // A search that fails part way leaves no motor running: every motor it
    // started and has not finished with is stopped before the failure is
    // answered.
    const auto fail = [&](int rc) {
        if (displayRunning) {
            motortimers::disarm(motortimers::kDisplaySearchTimer);
            haltAndRemember(port, MotorDisplay);
        }
        if (filterRunning) {
            motortimers::disarm(motortimers::kFilterSearchTimer);
            haltAndRemember(port, MotorFilter);
        }
        return rc;
    };

    // Both searches run at once, within one bound from here.
    const ModuleWait wait(watch_, kSearchTimeoutMs);
    // An unanswered rotation may still have started its motor.
    if (display) {
        displayRunning = true;
        if (startSearch(port, MotorDisplay, kDisplaySearchSpeed, motortimers::kDisplaySearchTimer) < 0) return fail(-1);
    }
    if (filter) {
        filterRunning = true;
        if (startSearch(port, MotorFilter, kFilterSearchSpeed, motortimers::kFilterSearchTimer) < 0) return fail(-1);
    }

    int result = 0;
    if (display) {
        const int rc = finishSearch(port, MotorDisplay, motortimers::kDisplaySearchTimer, wait);
        displayRunning = false;
        // A stop ends the filter's search too: it is not waited for.
        if (rc == -1 || rc == kMotorStopped) return fail(rc);
        if (rc == 0) {
            const int moveRc = moveDisplay(port, 0, 1);
            if (moveRc < 0) return fail(moveRc == kMotorStopped ? kMotorStopped : -2);
        }
        // The filter motor is already running: its search still ends
        // properly before the time-out is reported.
        if (rc < 0) result = rc;
    }
    if (filter) {
        const int rc = finishSearch(port, MotorFilter, motortimers::kFilterSearchTimer, wait);
        filterRunning = false;
        if (rc == -1 || rc == kMotorStopped) return rc;
        if (rc == 0) {
            const int moveRc = setFilter(port, -1);
            if (moveRc < 0) return moveRc == kMotorStopped ? kMotorStopped : -2;
        }
        if (rc < 0 && result == 0) result = rc;
    }
    return result;
}

}  // namespace plinth
