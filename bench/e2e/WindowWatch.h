#pragma once
// Watches an X screen for the moment a top-level window with a given title
// is mapped, on the X server's own event stream (no polling).
#include <chrono>
#include <string>

struct _XDisplay;

namespace e2e {

class WindowWatch {
public:
    explicit WindowWatch(const std::string& display);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool ok() const { return display_ != nullptr; }
    // Blocks until a window titled exactly `title` is mapped; when it was,
    // with the time it was seen.
    bool waitForMap(const std::string& title, int timeoutMs, std::chrono::steady_clock::time_point& when);

private:
    ::_XDisplay* display_ = nullptr;
};

}  // namespace e2e
