#pragma once
// The soft timers that bound moves (5) and reference searches (2, 3).
#include <cstdint>

namespace plinth::motortimers {

constexpr std::uint8_t kDisplaySearchTimer = 2;
constexpr std::uint8_t kFilterSearchTimer = 3;
constexpr std::uint8_t kMoveTimer = 5;

// Sets the timer to a one-shot of periodMs, clears its flag and starts it.
void arm(std::uint8_t id, std::uint32_t periodMs);
bool expired(std::uint8_t id);
// Stops the timer and clears its flag.
void disarm(std::uint8_t id);

}  // namespace plinth::motortimers
