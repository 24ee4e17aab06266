#pragma once
// A finger on the X screen without the cost of a program start: presses
// and releases made through the XTEST extension on this process's own
// connection, so that the moment of a press is known to the microsecond.
// libXtst is loaded at run time (xdotool brings it; its headers are not
// needed).
#include <chrono>
#include <string>

struct _XDisplay;

namespace e2e {

class Finger {
public:
    explicit Finger(const std::string& display);
    ~Finger();
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;

    bool ok() const { return display_ && motion_ && button_; }
    // Moves to (x, y), presses and releases the first button; `released`
    // is when the server has taken the release.
    bool click(int x, int y, std::chrono::steady_clock::time_point& released);

private:
    ::_XDisplay* display_ = nullptr;
    void* library_ = nullptr;
    int (*motion_)(::_XDisplay*, int, int, int, unsigned long) = nullptr;
    int (*button_)(::_XDisplay*, unsigned int, int, unsigned long) = nullptr;
};

}  // namespace e2e
