#pragma once
// The simulated module: three motors with positions, targets, rotation and
// right limit switches, their axis parameters, and the selected fault.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "plinth/tools/tmcl-sim/SimOptions.h"

namespace tmclsim {

constexpr std::size_t kFrameBytes = 9;
using Bytes = std::vector<std::uint8_t>;

class SimModule {
public:
    explicit SimModule(const SimOptions& options);

    // One received frame: the reply bytes (none for silence, or for a frame
    // addressed to another module) and a note for the log ("" when none).
    Bytes handle(const std::uint8_t* request, std::string& note);

    SimOptions& options() { return options_; }
    void placeMotor(int motor, std::int64_t position);
    std::int64_t position(int motor) const;  // as the module reports it

private:
    enum class Motion { Idle, ToTarget, Rotate };
    struct Motor {
        std::int64_t physical = 0;  // fixed frame of the switch
        std::int64_t origin = 0;    // physical position that reads as 0
        std::int64_t target = 0;    // physical
        Motion motion = Motion::Idle;
        int direction = 0;  // rotation: +1 right, -1 left
        std::map<int, std::int32_t> params;
    };

    void advance();
    bool stalled(int motor) const;
    bool switchActive(int motor) const;
    bool frameFaulted(std::uint8_t instruction, std::uint8_t motor) const;
    // Carries out the instruction: TMCL status, reply value.
    std::uint8_t execute(std::uint8_t instruction, std::uint8_t type, std::uint8_t motor, std::int32_t value,
                         std::int32_t& reply);
    std::uint8_t setParameter(Motor& m, std::uint8_t type, std::int32_t value);
    std::uint8_t getParameter(int motor, std::uint8_t type, std::int32_t& value) const;

    SimOptions options_;
    std::array<Motor, kMotorCount> motors_{};
    long frames_ = 0;  // frames addressed to this module so far
};

}  // namespace tmclsim
