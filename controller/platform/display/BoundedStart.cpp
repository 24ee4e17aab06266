/*
 * Keeps a display start from blocking for ever on a server that does not answer. The constructor
 * notes the sockets already open and starts a watch thread, so it has to run before the start
 * opens its own. The watch sleeps in poll until the start ends, a stop comes or a bound passes,
 * and then has cut shut down the new sockets that lead to the X server. finish ends the watch and
 * tells what a cut meant; mutex_ and finished_ keep a cut from happening after it.
 */
#include "plinth/platform/display/BoundedStart.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "plinth/log/QuotedText.h"
#include "plinth/platform/display/DisplaySurface.h"
#include "plinth/platform/display/OpenSockets.h"

namespace plinth::platform {

// Without the eventfd no watch is started, and the start runs unbounded.
BoundedStart::BoundedStart(int cancel, const XServerAddress& server, StartCutRecord& cuts, ToldOnce& told)
    : server_(server), cuts_(cuts), told_(told), before_(openSockets()), done_(::eventfd(0, EFD_CLOEXEC)) {
    // Last, once every member the watch reads is made, whatever their order.
    if (done_ >= 0) watch_ = std::thread([this, cancel] { watch(cancel); });
}

StartCut BoundedStart::finish() {
    {
        // Waits for a cut in progress and makes a later one refuse. The order below matters too:
        // the write wakes the poll, the join ends the thread, and only then may the descriptor it
        // polls be closed and cut_ be read without the lock.
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    if (watch_.joinable()) {
        const std::uint64_t one = 1;
        static_cast<void>(::write(done_, &one, sizeof one));
        watch_.join();
    }
    if (done_ >= 0) ::close(done_);
    done_ = -1;
    return cut_ ? cuts_.meaning() : StartCut::Nothing;
}

void BoundedStart::watch(int cancel) {
    pollfd fds[2] = {{done_, POLLIN, 0}, {cancel, POLLIN, 0}};
    std::optional<Clock::time_point> graceEnds;
    Clock::time_point nextCut = Clock::now();
    for (;;) {
        const Clock::time_point now = Clock::now();
        // Where the thread's state cannot be read: the whole start.
        Clock::time_point until = activity_.lastRan() + kAnswerBound;
        if (graceEnds) until = std::min(until, *graceEnds);
        // After a cut the bound stays in the past; nextCut spaces further tries by kLook.
        if (now >= until && now >= nextCut) {
            if (!cut(graceEnds && now >= *graceEnds)) return;
            nextCut = now + kLook;
        }
        until = std::max(until, nextCut);
        // The bound moves whenever the thread runs, so it is looked at afresh at least every
        // kLook.
        if (activity_.known()) until = std::min(until, now + kLook);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        // The cast drops fractions, so 0.4 ms left would become 0 and the loop would spin; at
        // least 1 ms is waited.
        const int ready = ::poll(fds, 2, static_cast<int>(std::max<long long>(left, 1)));
        if (ready < 0 && errno != EINTR) return;
        if (ready <= 0) continue;
        if (fds[0].revents & POLLIN) return;  // the start ended first
        if (fds[1].revents) {
            // The shut-down: the cancel stays readable, so it is looked at once.
            fds[1].fd = -1;
            cuts_.stopCame();
            graceEnds = Clock::now() + kStopGrace;
        }
    }
}

// False only once the start has finished, which ends the watch; true keeps it looking.
bool BoundedStart::cut(bool graceOver) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (finished_) return false;
    // Looked at again under the lock that finish takes: an answer that came
    // since the last look is no silence.
    const bool silent = Clock::now() >= activity_.lastRan() + kAnswerBound;
    if (!silent && !graceOver) return true;
    std::vector<int> toServer;
    std::vector<int> others;
    for (const int fd : openSockets())
        if (before_.count(fd) == 0) (server_.isPeerOf(fd) ? toServer : others).push_back(fd);
    switch (meaningOf(!toServer.empty(), cuts_.stopHasCome(), silent && !others.empty())) {
    case StartCut::Nothing: return true;
    case StartCut::PeerNotX: {
        std::string named;
        for (const int fd : others) named += (named.empty() ? ">" : ", >") + quotedPath(peerName(fd)) + "<";
        told_.log(LogLevel::Warning, "[PLINTH] The display's start has had no answer for " +
                                         std::to_string(kAnswerBound.count() / 1000) + " s from " + named +
                                         ", not the X server\r\n");
        return true;
    }
    case StartCut::Stop:
    case StartCut::Silence:
        // Told before the break it brings is met.
        cuts_.cutX();
        cut_ = true;
        // Shut down, not closed: calls blocked on the socket return, while the descriptor stays
        // with the code that opened it and its number cannot be reused meanwhile.
        for (const int fd : toServer) ::shutdown(fd, SHUT_RDWR);
        return true;
    }
    return true;
}

}  // namespace plinth::platform
