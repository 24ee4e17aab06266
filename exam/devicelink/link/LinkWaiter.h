#pragma once
// Lets the link thread sleep until something happens: data on one of its
// sockets, a connection, a command queued by the GUI thread, the exit
// request, or a deadline. Where more than the command socket's data and the
// wake-up may end a wait (a connection under way, the restart request), the
// link thread's own Qt event dispatcher does the waiting, so that its
// sockets are served meanwhile. Where only those two are awaited, the wait
// is a poll of the socket's descriptor and a descriptor of the wake-up, with
// the deadline as its time-out: an answer then costs no event round and no
// timer. The wake-up itself is the loop's common one, which tells whichever
// wait is under way, so a wake-up from another thread ends it at once.
#include "loopwake/LoopWake.h"

#include <QDeadlineTimer>

#include <atomic>
#include <functional>
#include <memory>

class QAbstractEventDispatcher;
class QAbstractSocket;
class QTimer;

class LinkWaiter {
public:
    LinkWaiter();
    ~LinkWaiter();
    LinkWaiter(const LinkWaiter&) = delete;
    LinkWaiter& operator=(const LinkWaiter&) = delete;

    // Link thread: bind to the calling thread's dispatcher / unbind.
    void attach();
    void detach();

    // Any thread: end the current or the next wait.
    void wake();

    // Link thread: handle what has already happened, without waiting.
    void poll();

    // Link thread: what has arrived on `socket` so far is in its read
    // buffer afterwards, as after poll(); a connected socket is read
    // directly, without an event round.
    void pullAvailable(QAbstractSocket& socket);

    // Link thread: process events until `done` holds, a wake-up arrives or
    // the deadline passes. Returns true unless the deadline ended it.
    bool waitUntil(const QDeadlineTimer& deadline, const std::function<bool()>& done = {});

    // Link thread: as waitUntil, for a wait in which nothing but data on
    // `socket` (read into its buffer as it arrives) and the wake-up can make
    // `done` hold. While the socket is connected and has nothing left to
    // write, the wait is on its descriptor; otherwise it is waitUntil's.
    // kernelKeepsData: on the descriptor, data that arrives ends the wait
    // and stays in the kernel for the caller, who reads it at once.
    enum class Arrivals { intoSocket, kernelKeepsData };
    bool waitOnSocket(QAbstractSocket& socket, const QDeadlineTimer& deadline, const std::function<bool()>& done,
                      Arrivals arrivals = Arrivals::intoSocket);

private:
    // Waits on the descriptor and the wake-up until one of them is ready or
    // the deadline passes; reads what the socket has, or with
    // kernelKeepsData reports it (readable). Takes the wake-up only
    // when it was kept before the wait began (woken); other: the
    // dispatcher is to wait instead.
    enum class Polled { woken, ready, readable, deadline, other };
    Polled pollSocket(QAbstractSocket& socket, int descriptor, const QDeadlineTimer& deadline, Arrivals arrivals);
    void notify();

    LoopWake wake_;
    std::unique_ptr<QTimer> timer_;
    // The link thread's dispatcher; set before and cleared after the wake
    // tells anyone, which it does under its lock.
    QAbstractEventDispatcher* dispatcher_ = nullptr;
    // Event counter that a wake-up makes readable while pollSocket waits.
    int wakeDescriptor_ = -1;
    // Set while the wait is pollSocket's (a wake-up then goes to the
    // descriptor) or the dispatcher's (to the dispatcher). Each wait looks
    // at the kept wake-up after setting its flag, so that neither kind of
    // wait misses one.
    std::atomic<bool> pollingSocket_{false};
    std::atomic<bool> waitingInDispatcher_{false};
};
