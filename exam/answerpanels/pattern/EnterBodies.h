#pragma once
// What a step's enter does before the base step's enter (which makes an eye
// current, moves the display, sets the occluder and enters the panel).
class TestStep;

namespace pattern {

enum class EnterBody {
    // Glare ring off.
    A,
    // Screensaver, then glare ring off (the manual tests).
    B,
    // Glare ring off, then the enter-variant flag set (a manual step keeps
    // the single-eye occluder positions).
    C,
};

// The part of `body` before the base enter; only queues on the program's
// link (nothing while there is none).
void prepareEnter(TestStep& step, EnterBody body);

}  // namespace pattern
