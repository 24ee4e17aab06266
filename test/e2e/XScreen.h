#pragma once
// A private X server (Xvfb) for the exam program's window, and the operator's
// finger on it: clicks and window look-ups through xdotool.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "PrivateXServer.h"

namespace e2e {

class XScreen {
public:
    XScreen(int width, int height);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // False when the server did not come up within the time.
    bool start(int timeoutMs = 10000);
    // ":N", empty before start.
    const std::string& display() const { return display_; }

    // A press and release of the first button at (x, y), as a finger on the
    // touch panel. Returns once the server has taken it; false when xdotool
    // failed.
    bool click(int x, int y) const;
    // The same, and when the press was complete: the moment xdotool, having
    // sent the release, ended (it takes tens of milliseconds to get there).
    bool click(int x, int y, std::chrono::steady_clock::time_point& released) const;
    // True once a mapped top-level window with exactly this title exists.
    bool waitForWindow(const std::string& title, int timeoutMs) const;

private:
    // Runs an X client with this display; its exit code, -1 when it did not end in time.
    int runClient(const std::vector<std::string>& argv, int timeoutMs, std::string* output = nullptr) const;

    int width_, height_;
    std::string display_;
    std::unique_ptr<testsupport::PrivateXServer> server_;
};

}  // namespace e2e
