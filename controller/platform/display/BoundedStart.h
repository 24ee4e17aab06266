#pragma once
// SDL's own start on the X server, bounded on the server's silence as the
// probe's question is. A server that let the probe in and stopped answering
// before SDL connected, or during SDL's start, would hold SDL in the X
// library's read of its greeting or of a reply, which knows no time-out,
// and this thread with it, past any bound and any stop. A start on a server
// that answers, however slowly (a display over a network, a loaded board),
// goes on for as long as it takes: it is some hundred round trips. So a
// watch runs beside the start and looks at the starting thread: while SDL
// waits for the server, that thread sleeps, and each answer wakes it
// (ThreadActivity). Once it has slept through kAnswerBound with no answer,
// or kStopGrace after the shut-down began, the watch shuts down the sockets
// to the display's server that the start has opened, so that the read
// ends, the X library gives the connection up, and SDL's start fails; and
// it goes on watching, so that a connection the start opens later is
// bounded the same way. What the cut means the record decides (StartCut.h),
// the cut's own cause aside: once the stop has come, it is the stop's. A
// start that waits on something else has a line name it, and is not cut:
// other libraries (Wayland's) do not survive a connection shut down under
// them. The grace lets a start on a server that answers end by itself at a
// stop. Once the start has come up (finish), nothing is cut.
#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "plinth/platform/display/StartCut.h"
#include "plinth/platform/display/ThreadActivity.h"
#include "plinth/platform/display/ToldOnce.h"
#include "plinth/platform/display/XServerAddress.h"

namespace plinth::platform {

class BoundedStart {
public:
    // On the thread that starts SDL. cancel becomes readable at the
    // shut-down. server, cuts and told outlive it.
    BoundedStart(int cancel, const XServerAddress& server, StartCutRecord& cuts, ToldOnce& told);
    ~BoundedStart() { finish(); }
    BoundedStart(const BoundedStart&) = delete;
    BoundedStart& operator=(const BoundedStart&) = delete;

    // After the start: the watch ends, and cuts nothing from here on; what
    // its cut means, where it cut any connection (Nothing where it cut none).
    StartCut finish();

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kStopGrace{500};
    // How often the watch looks at the starting thread.
    static constexpr std::chrono::milliseconds kLook{50};

    void watch(int cancel);
    // Shuts down the server's sockets that the start opened where the
    // record says a cut is due, unless the start has come up meanwhile;
    // false once it has.
    bool cut(bool graceOver);

    ThreadActivity activity_;  // of the starting thread, made on it
    const XServerAddress& server_;
    StartCutRecord& cuts_;
    ToldOnce& told_;
    const std::set<int> before_;
    int done_;
    std::mutex mutex_;
    bool finished_ = false;  // guarded by mutex_, as is cut_ until the join
    bool cut_ = false;
    std::thread watch_;
};

}  // namespace plinth::platform
