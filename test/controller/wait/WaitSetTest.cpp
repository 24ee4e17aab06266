// The command loop's kept wait set against what a poll over the same
// descriptors reports: each kind of descriptor the loop waits on, in each
// state it can be in, and the set following the slots as their descriptors
// change, close and come back under the same number.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "plinth/platform/serial/PseudoTerminal.h"
#include "plinth/platform/wait/WaitSet.h"

namespace plinth {
namespace {

using serialline::PseudoTerminal;

short pollOnce(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 ? p.revents : 0;
}

bool putByte(int fd) {
    const char c = 'x';
    return ::write(fd, &c, 1) == 1;
}

// Descriptors of one case, closed at its end.
struct Held {
    std::vector<int> fds;
    std::unique_ptr<PseudoTerminal> pty;
    std::unique_ptr<testsupport::TempDir> dir;
    ~Held() {
        for (const int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    int keep(int fd) {
        fds.push_back(fd);
        return fd;
    }
};

int listenLoopback(std::uint16_t& port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(s, 4) != 0) return -1;
    socklen_t size = sizeof(a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
    return s;
}

int connectLoopback(std::uint16_t port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 ? s : -1;
}

// A quiet pair of connected sockets: first is watched, second writes to it.
std::pair<int, int> socketPair(Held& held) {
    int sv[2] = {-1, -1};
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv);
    return {held.keep(sv[0]), held.keep(sv[1])};
}

// Moves fd (one of held's) to the free number: the kernel gives the lowest
// free number anyway, unless something else took it first.
int moveTo(Held& held, int fd, int number) {
    if (fd == number) return number;
    if (::dup3(fd, number, O_CLOEXEC) != number) return -1;
    for (int& kept : held.fds)
        if (kept == fd) kept = number;
    ::close(fd);
    return number;
}

// The port's own descriptor of a pseudo-terminal, as the loop holds it.
int openLine(Held& held) {
    held.pty = std::make_unique<PseudoTerminal>();
    if (!held.pty->ok()) return -1;
    return held.keep(::open(held.pty->path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
}

struct DescriptorCase {
    const char* name;
    std::function<int(Held&)> make;  // the descriptor to watch, in its state
    bool readable;                   // what poll is expected to say, so that the case is what it claims
    bool inSet;                      // epoll takes it
};

const DescriptorCase kDescriptorCases[] = {
    {"QuietSocket", [](Held& h) { return socketPair(h).first; }, false, true},
    {"SocketWithBytes",
     [](Held& h) {
         const auto [watched, peer] = socketPair(h);
         putByte(peer);
         return watched;
     },
     true, true},
    {"SocketWhosePeerClosed",
     [](Held& h) {
         const auto [watched, peer] = socketPair(h);
         ::close(peer);
         h.fds.back() = -1;
         return watched;
     },
     true, true},
    {"ListenerWithoutClient",
     [](Held& h) {
         std::uint16_t port = 0;
         return h.keep(listenLoopback(port));
     },
     false, true},
    {"ListenerWithClientWaiting",
     [](Held& h) {
         std::uint16_t port = 0;
         const int listener = h.keep(listenLoopback(port));
         h.keep(connectLoopback(port));
         return listener;
     },
     true, true},
    {"QuietLine", [](Held& h) { return openLine(h); }, false, true},
    {"LineWithBytes",
     [](Held& h) {
         const int line = openLine(h);
         h.pty->send("ab");
         return line;
     },
     true, true},
    {"LineHungUp",
     [](Held& h) {
         const int line = openLine(h);
         h.pty->hangUp();
         return line;
     },
     true, true},
    {"LineHungUpWithBytesLeft",
     [](Held& h) {
         const int line = openLine(h);
         h.pty->send("ab");
         h.pty->hangUp();
         return line;
     },
     true, true},
    {"RegularFile",
     [](Held& h) {
         h.dir = std::make_unique<testsupport::TempDir>("waitset");
         return h.keep(::open(h.dir->file("com").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
     },
     true, false},
    {"DevNull", [](Held& h) { return h.keep(::open("/dev/null", O_RDWR | O_CLOEXEC)); }, true, false},
};

void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

class EachDescriptor : public ::testing::TestWithParam<DescriptorCase> {};

// The case's descriptor in one slot beside a quiet one: every wait reports
// what poll reports, for as long as the state lasts (the set is level-
// triggered), and only epoll's refusals turn the wait to a poll.
TEST_P(EachDescriptor, IsReportedAsPollReportsIt) {
    Held held;
    const int fd = GetParam().make(held);
    ASSERT_GE(fd, 0);
    const int quiet = socketPair(held).first;
    // A line's bytes and hang-up reach its descriptor a moment after they
    // are sent; the expectation is poll's once they have.
    for (int i = 0; i < 200 && GetParam().readable && pollOnce(fd) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const short expected = pollOnce(fd);
    ASSERT_EQ(expected != 0, GetParam().readable) << "poll says " << expected;

    WaitSet waits(3);
    waits.watch(0, quiet);
    waits.watch(2, fd);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(waits.wait(0), expected != 0 ? 1 : 0);
        EXPECT_EQ(waits.events(2), expected);
        EXPECT_EQ(waits.events(0), 0);
        EXPECT_EQ(waits.events(1), 0);
        EXPECT_EQ(waits.lastWaitUsedSet(), GetParam().inSet);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachDescriptor, ::testing::ValuesIn(kDescriptorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A wait that is to sleep sleeps until a watched descriptor becomes
// readable, not to its time-out, and says which one.
TEST(WaitSet, WakesWhenADescriptorBecomesReadable) {
    Held held;
    const auto [a, aPeer] = socketPair(held);
    const auto [b, bPeer] = socketPair(held);
    WaitSet waits(2);
    waits.watch(0, a);
    waits.watch(1, b);
    EXPECT_EQ(waits.wait(0), 0);
    std::thread writer([peer = bPeer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        putByte(peer);
    });
    const int n = waits.wait(60000);
    writer.join();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(waits.events(0), 0);
    EXPECT_EQ(waits.events(1), POLLIN);
    EXPECT_TRUE(waits.lastWaitUsedSet());
}

// A port's slot: its listening socket while it has no client, then the
// client, then (the client closed) the listener again and the next client,
// which is given the closed one's number. At every step the slot reports
// what it waits on now and nothing of what it waited on before.
TEST(WaitSet, FollowsASlotFromListenerToClientAndToTheNextClientOnTheSameNumber) {
    Held held;
    std::uint16_t port = 0;
    const int listener = held.keep(listenLoopback(port));
    ASSERT_GE(listener, 0);
    WaitSet waits(1);
    waits.watch(0, listener);
    EXPECT_EQ(waits.wait(0), 0);

    const int firstPeer = held.keep(connectLoopback(port));
    EXPECT_EQ(waits.wait(0), 1);
    const int first = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(first, 0);
    waits.watch(0, first, 1);
    // Another client waits at the listener: not the slot's business now.
    const int waitingPeer = held.keep(connectLoopback(port));
    ASSERT_GE(waitingPeer, 0);
    EXPECT_EQ(waits.wait(0), 0);
    EXPECT_EQ(waits.events(0), 0);
    EXPECT_TRUE(waits.lastWaitUsedSet());  // the listener left the set, it is not merely ignored
    putByte(firstPeer);
    EXPECT_EQ(waits.wait(0), 1);
    EXPECT_EQ(waits.events(0), POLLIN);

    ::close(first);
    waits.watch(0, listener);
    EXPECT_EQ(waits.wait(0), 1);  // the waiting client
    const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(accepted, 0);
    // The next client under the first one's number.
    const int second = moveTo(held, held.keep(accepted), first);
    ASSERT_EQ(second, first);
    waits.watch(0, second, 2);
    EXPECT_EQ(waits.wait(0), 0);
    putByte(waitingPeer);
    EXPECT_EQ(waits.wait(0), 1);
    EXPECT_EQ(waits.events(0), POLLIN);
    EXPECT_TRUE(waits.lastWaitUsedSet());
}

// The same, with no wait between the close and the next client: the number
// alone says nothing changed, the key says it is another descriptor.
TEST(WaitSet, ANewDescriptorUnderAClosedOnesNumberIsHeard) {
    Held held;
    const auto [first, firstPeer] = socketPair(held);
    WaitSet waits(1);
    waits.watch(0, first, 1);
    EXPECT_EQ(waits.wait(0), 0);

    ::close(first);
    held.fds.front() = -1;
    const auto [second, secondPeer] = socketPair(held);
    ASSERT_EQ(moveTo(held, second, first), first);
    waits.watch(0, first, 2);
    putByte(secondPeer);
    EXPECT_EQ(waits.wait(0), 1);
    EXPECT_EQ(waits.events(0), POLLIN);
    EXPECT_TRUE(waits.lastWaitUsedSet());
    (void)firstPeer;
}

// One slot's closed descriptor number goes to another slot between two
// waits (the other port accepted its client in the same pass): the slot
// that takes the number up is served, whichever slot comes first, and the
// one that gave it up is not.
TEST(WaitSet, ANumberGivenUpByOneSlotServesTheSlotThatTakesItUp) {
    for (const bool takerFirst : {true, false}) {
        SCOPED_TRACE(takerFirst ? "taker in the first slot" : "taker in the second slot");
        Held held;
        const int giver = takerFirst ? 1 : 0, taker = takerFirst ? 0 : 1;
        const auto [old, oldPeer] = socketPair(held);
        const auto [quiet, quietPeer] = socketPair(held);
        const auto [other, otherPeer] = socketPair(held);
        WaitSet waits(2);
        waits.watch(giver, old, 1);
        waits.watch(taker, quiet, 2);
        EXPECT_EQ(waits.wait(0), 0);

        ::close(old);
        held.fds.front() = -1;
        const auto [fresh, freshPeer] = socketPair(held);
        ASSERT_EQ(moveTo(held, fresh, old), old);
        waits.watch(giver, other, 3);
        waits.watch(taker, old, 4);
        putByte(freshPeer);
        EXPECT_EQ(waits.wait(0), 1);
        EXPECT_EQ(waits.events(taker), POLLIN);
        EXPECT_EQ(waits.events(giver), 0);
        EXPECT_TRUE(waits.lastWaitUsedSet());
        (void)oldPeer;
        (void)quietPeer;
        (void)otherPeer;
    }
}

// A line that hung up is no longer waited on: its slot reports nothing,
// though the hang-up lasts.
TEST(WaitSet, ASlotWatchingNothingReportsNothing) {
    Held held;
    const int line = openLine(held);
    ASSERT_GE(line, 0);
    held.pty->hangUp();
    WaitSet waits(1);
    waits.watch(0, line);
    for (int i = 0; i < 200 && waits.wait(0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_NE(waits.events(0) & POLLHUP, 0);
    waits.watch(0, -1);
    EXPECT_EQ(waits.wait(0), 0);
    EXPECT_EQ(waits.events(0), 0);
    waits.watch(0, line);  // and when it is watched again, it is heard again
    EXPECT_EQ(waits.wait(0), 1);
    EXPECT_NE(waits.events(0) & POLLHUP, 0);
}

// A descriptor epoll refuses turns the waits to a poll while it is watched,
// with the other slots reported as before; once it goes, the set serves again.
TEST(WaitSet, PollsWhileARefusedDescriptorIsWatched) {
    Held held;
    const auto [socket, peer] = socketPair(held);
    const int devNull = held.keep(::open("/dev/null", O_RDWR | O_CLOEXEC));
    ASSERT_GE(devNull, 0);
    WaitSet waits(2);
    waits.watch(0, socket);
    EXPECT_EQ(waits.wait(0), 0);
    EXPECT_TRUE(waits.lastWaitUsedSet());

    waits.watch(1, devNull);
    putByte(peer);
    EXPECT_EQ(waits.wait(0), 2);
    EXPECT_FALSE(waits.lastWaitUsedSet());
    EXPECT_EQ(waits.events(0), POLLIN);
    EXPECT_EQ(waits.events(1), POLLIN);

    waits.watch(1, -1);
    EXPECT_EQ(waits.wait(0), 1);
    EXPECT_TRUE(waits.lastWaitUsedSet());
    EXPECT_EQ(waits.events(0), POLLIN);
    EXPECT_EQ(waits.events(1), 0);
}

// A watched socket closed while a copy of it lives on (as in a child
// process) stays in the kernel's set; its readiness must not be reported
// for the slot, which now watches another descriptor.
TEST(WaitSet, AClosedDescriptorWithACopyElsewhereIsNotReported) {
    Held held;
    const auto [watched, peer] = socketPair(held);
    const int copy = held.keep(::dup(watched));
    ASSERT_GE(copy, 0);
    const auto [next, nextPeer] = socketPair(held);
    WaitSet waits(1);
    waits.watch(0, watched, 1);
    EXPECT_EQ(waits.wait(0), 0);

    ::close(watched);
    held.fds[0] = -1;
    waits.watch(0, next, 2);
    putByte(peer);  // the copy is readable now
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(waits.wait(0), 0);
        EXPECT_EQ(waits.events(0), 0);
    }
    EXPECT_TRUE(waits.lastWaitUsedSet());
    putByte(nextPeer);
    EXPECT_EQ(waits.wait(0), 1);
    EXPECT_EQ(waits.events(0), POLLIN);
}

}  // namespace
}  // namespace plinth
