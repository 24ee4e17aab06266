#pragma once
// What a cut of the window's start means. A watch beside the start
// (BoundedStart.h) shuts down the start's sockets to the X server once the
// server has been silent for kAnswerBound, or once a stop's grace is over;
// the break that follows is met by the X break handler (XBreakHandler.h)
// on whichever thread, and by the start as it returns. All three ask the
// same record, and the record asks meaningOf alone.
#include <atomic>

namespace plinth::platform {

enum class StartCut {
    Nothing,   // nothing was cut: a break is a lost connection
    Stop,      // the shut-down: the start is left where the break met it
    Silence,   // the X server went silent mid-start: the process ends as on a loss
    PeerNotX,  // the start waits on a peer that is not the X server: named, not cut
};

// The one rule. cutX: the start's sockets to the X server were shut down;
// stopCame: the shut-down has begun (at any moment, before or after the
// cut); silentOther: the start has had no answer for the bound from a peer
// that is not the X server. Once a stop has come, a cut is the stop's,
// whatever made it: the start then ends as the stop asked.
constexpr StartCut meaningOf(bool cutX, bool stopCame, bool silentOther) {
    if (cutX) return stopCame ? StartCut::Stop : StartCut::Silence;
    if (silentOther && !stopCame) return StartCut::PeerNotX;
    return StartCut::Nothing;
}

// The record of one start's cut, read from any thread (the X break handler
// among them, which may run at any moment): plain atomics.
class StartCutRecord {
public:
    // For a new window: no stop yet.
    void reset() {
        cutX_ = false;
        stopCame_ = false;
    }
    // Before each start: nothing cut yet. A stop, once come, stays.
    void beginStart() { cutX_ = false; }
    void stopCame() { stopCame_ = true; }
    bool stopHasCome() const { return stopCame_; }
    // Set before the sockets are shut down, so that the break they bring
    // is met knowing why.
    void cutX() { cutX_ = true; }
    StartCut meaning() const { return meaningOf(cutX_, stopCame_, false); }

private:
    std::atomic<bool> cutX_{false};
    std::atomic<bool> stopCame_{false};
};

}  // namespace plinth::platform
