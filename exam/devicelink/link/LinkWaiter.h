#pragma once
// Lets the link thread sleep until something happens: data on one of its
// sockets, a connection, a command queued by the GUI thread, the exit
// request, or a deadline. The link thread's own Qt event dispatcher does the
// waiting, so that its sockets are served meanwhile; the wake-up itself is
// the loop's common one, which tells the dispatcher, so a wake-up from
// another thread ends the wait at once.
#include "loopwake/LoopWake.h"

#include <QDeadlineTimer>

#include <functional>
#include <memory>

class QTimer;

class LinkWaiter {
public:
    LinkWaiter();
    ~LinkWaiter();

    // Link thread: bind to the calling thread's dispatcher / unbind.
    void attach();
    void detach();

    // Any thread: end the current or the next wait.
    void wake();

    // Link thread: handle what has already happened, without waiting.
    void poll();

    // Link thread: process events until `done` holds, a wake-up arrives or
    // the deadline passes. Returns true unless the deadline ended it.
    bool waitUntil(const QDeadlineTimer& deadline, const std::function<bool()>& done = {});

private:
    LoopWake wake_;
    std::unique_ptr<QTimer> timer_;
};
