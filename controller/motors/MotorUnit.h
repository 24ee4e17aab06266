#pragma once
// The motor module as the controller knows it between commands: where each
// motor was last left and how many TMCL exchanges went to the module. The
// free functions of Motors.h drive the unit the controller installs for its
// run; tests and benchmarks make their own. Used by the command loop's
// thread only, but for the exchange count, which may be read from anywhere.
// The waits of its commands on the module (a move's arrival, a reference
// search) tell the watch it is given of every answered poll, and end, the
// motor stopped, as soon as it asks for a stop.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "plinth/motors/CommandWatch.h"
#include "plinth/motors/Motors.h"
#include "plinth/motors/TmclFrame.h"
#include "plinth/serial/SerialPorts.h"

namespace plinth {

class ModuleWait;

class MotorUnit {
public:
    MotorUnit() = default;
    explicit MotorUnit(CommandWatch* watch) : watch_(watch) {}
    ~MotorUnit();  // no longer the installed unit, should it be
    MotorUnit(const MotorUnit&) = delete;
    MotorUnit& operator=(const MotorUnit&) = delete;

    // Single exchanges, with the results of their namesakes in Motors.h.
    int rotate(ComHandle port, std::uint8_t motor, int direction, int speed);
    int stop(ComHandle port, std::uint8_t motor);
    int moveTo(ComHandle port, std::uint8_t motor, std::int32_t position);
    int setMaxSpeed(ComHandle port, std::uint8_t motor, std::int32_t value);
    int setMaxAccel(ComHandle port, std::uint8_t motor, std::int32_t value);
    int setRampMode(ComHandle port, std::uint8_t motor, std::uint8_t mode);
    int setActualPos(ComHandle port, std::uint8_t motor, std::int32_t value);
    int getActualPos(ComHandle port, std::uint8_t motor, std::int32_t& value);
    int searchRefPosStatus(ComHandle port, std::uint8_t motor, std::int32_t& value);
    int getVersion(ComHandle port, std::u16string& version);
    int getVersion(ComHandle port, std::u16string& version, std::size_t& replyBytes);
    int setAxisParameter(ComHandle port, std::uint8_t motor, std::uint8_t parameter, std::int32_t value);
    int getAxisParameter(ComHandle port, std::uint8_t motor, std::uint8_t parameter, std::int32_t& value);

    // The handlers: initMotors, calibrateMotors, runMotor, motorMoveDisplay,
    // motorSetFilter, motorAdjustHeight and haltAndRemember of Motors.h.
    int init(ComHandle port);
    int calibrate(ComHandle port, std::uint16_t mask);
    int runMotor(ComHandle port, std::uint8_t motor, std::int32_t previousPosition, std::uint32_t target,
                 std::int32_t& position, int speed);
    int moveDisplay(ComHandle port, std::uint32_t distanceUm, int flag);
    int setFilter(ComHandle port, std::int32_t place);
    int adjustHeight(ComHandle port, std::uint32_t value, int flag);
    int haltAndRemember(ComHandle port, std::uint8_t motor);

    // Remembered positions (full steps); 0 for a new unit.
    std::int32_t lastDisplayPosition() const { return display_; }
    std::int32_t lastFilterPosition() const { return filter_; }  // modulo 200
    std::int32_t lastHeightPosition() const { return height_; }

    // TMCL exchanges this unit has done.
    std::uint64_t exchangeCount() const { return exchanges_.load(); }

    // The requests left without a full reply since the last take, and
    // starts the record anew.
    MotorSilence takeSilence();

private:
    int transact(ComHandle port, const tmcl::Frame& request, tmcl::Frame& reply, std::size_t& replyBytes);
    int exchange(ComHandle port, std::uint8_t instruction, std::uint8_t type, std::uint8_t motor, std::int32_t value,
                 std::int32_t* answer = nullptr);
    void haltAndReadBack(ComHandle port, std::uint8_t motor, std::int32_t& position);
    // 0 arrived, kMotorTimedOut, kMotorStopped.
    int followMove(ComHandle port, std::uint8_t motor, std::int32_t previousPosition, std::int32_t targetSteps,
                   std::int32_t& position);
    int startSearch(ComHandle port, std::uint8_t motor, int speed, std::uint8_t timer);
    int finishSearch(ComHandle port, std::uint8_t motor, std::uint8_t timer, const ModuleWait& wait);

    CommandWatch* watch_ = nullptr;
    std::int32_t display_ = 0;
    std::int32_t filter_ = 0;
    std::int32_t height_ = 0;
    std::atomic<std::uint64_t> exchanges_{0};
    MotorSilence silence_;
    std::uint64_t silentUs_ = 0;
};

// The unit the free functions of Motors.h act on; nullptr for none. The
// controller installs the unit it owns for its run and takes it back when it
// shuts down.
void installMotorUnit(MotorUnit* unit);
MotorUnit* installedMotorUnit();

}  // namespace plinth
