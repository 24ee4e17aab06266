// Which sockets the watch over SDL's start takes for the display's own X
// server: only a peer of the server that DISPLAY names, not any other TCP
// or local socket the start might open.
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/un.h>

#include <cstddef>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "plinth/platform/display/XServerAddress.h"

using plinth::platform::XServerAddress;

namespace {

struct Peer {
    sockaddr_storage address{};
    socklen_t length = 0;
};

Peer tcp(const char* host, int port) {
    Peer peer;
    if (std::strchr(host, ':')) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&peer.address);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET6, host, &a->sin6_addr);
        peer.length = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&peer.address);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, host, &a->sin_addr);
        peer.length = sizeof *a;
    }
    return peer;
}

// An IPv6 peer with its zone (a link-local address), as getpeername gives it.
Peer zoned(const char* host, int port, const char* zone) {
    Peer peer = tcp(host, port);
    reinterpret_cast<sockaddr_in6*>(&peer.address)->sin6_scope_id = if_nametoindex(zone);
    return peer;
}

// A local socket's peer as getpeername gives it: in the abstract namespace
// (a leading NUL, no trailing one) or a file (its NUL counted).
Peer local(const std::string& path, bool abstract) {
    Peer peer;
    auto* a = reinterpret_cast<sockaddr_un*>(&peer.address);
    a->sun_family = AF_UNIX;
    const std::string name = abstract ? std::string(1, '\0') + path : path + std::string(1, '\0');
    std::memcpy(a->sun_path, name.data(), name.size());
    peer.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    return peer;
}

TEST(XServerAddress, TakesOnlyThePeersOfTheDisplaysOwnServer) {
    const struct {
        const char* display;
        Peer peer;
        bool isServer;
    } cases[] = {
        {":3", local("/tmp/.X11-unix/X3", true), true},
        {":3", local("/tmp/.X11-unix/X3", false), true},
        {":3.1", local("/tmp/.X11-unix/X3", false), true},
        {"unix:3", local("/tmp/.X11-unix/X3", true), true},
        {":3", local("/tmp/.X11-unix/X30", true), false},
        {":3", local("/run/dbus/system_bus_socket", false), false},
        {":3", tcp("127.0.0.1", 6003), true},  // the X library's second way there
        {":3", tcp("127.0.0.1", 6004), false},
        {":3", tcp("10.0.0.9", 6003), false},
        {"127.0.0.1:3", tcp("127.0.0.1", 6003), true},
        {"127.0.0.1:3", tcp("127.0.0.1", 80), false},
        {"127.0.0.1:3", tcp("127.0.0.2", 6003), false},
        {"127.0.0.1:3", local("/tmp/.X11-unix/X3", true), false},
        {"[::1]:2", tcp("::1", 6002), true},
        {"[::1]:2", tcp("::1", 6003), false},
        {"localhost:0", tcp("127.0.0.1", 6000), true},
        // A link-local address in figures, with its zone: that address on
        // that link, not a host by name.
        {"[fe80::1%lo]:3", zoned("fe80::1", 6003, "lo"), true},
        {"[fe80::1%lo]:3", zoned("fe80::2", 6003, "lo"), false},
        {"[fe80::1%lo]:3", zoned("fe80::1", 6004, "lo"), false},
        // A name is not looked up (a name server may not answer): any host
        // on the display's port, of the sockets the start itself opened.
        {"xhost.test:3", tcp("10.0.0.9", 6003), true},
        {"xhost.test:3", tcp("::1", 6003), true},
        {"xhost.test:3", tcp("10.0.0.9", 6004), false},
        {"xhost.test:3", local("/tmp/.X11-unix/X3", true), false},
        {"tcp/127.0.0.1:5", tcp("127.0.0.1", 6005), true},
        {"", local("/tmp/.X11-unix/X0", true), false},
        {"nonsense", tcp("127.0.0.1", 6000), false},
        {"host::0", tcp("127.0.0.1", 6000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("DISPLAY >") + c.display + "<");
        const XServerAddress server(c.display);
        EXPECT_EQ(server.isPeer(reinterpret_cast<const sockaddr*>(&c.peer.address), c.peer.length), c.isServer);
    }
}

// The display SDL's start is given where the probe reached a host by name:
// that host in figures, so that the start looks up no name.
TEST(XServerAddress, AHostByNameIsGivenAsTheAddressTheProbeReached) {
    const struct {
        const char* display;
        const char* reached;
        const char* given;  // empty: DISPLAY as it is
    } cases[] = {
        {"xhost.test:3", "10.0.0.9", "10.0.0.9:3"},
        {"xhost.test:3.1", "::1", "[::1]:3.1"},
        {"tcp/xhost.test:3", "10.0.0.9", "tcp/10.0.0.9:3"},
        {"xhost.test:3", "fe80::1%lo", "[fe80::1%lo]:3"},
        {"xhost.test:3", "", ""},
        {"xhost.test:3", "not an address", ""},
        {":3", "127.0.0.1", ""},
        {"unix:3", "127.0.0.1", ""},
        {"10.0.0.1:3", "10.0.0.9", ""},
        {"[::1]:3", "::1", ""},
        // A link-local address in figures is no name: DISPLAY as it is,
        // its zone kept.
        {"[fe80::1%lo]:3", "fe80::1", ""},
        {"nonsense", "10.0.0.9", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("DISPLAY >") + c.display + "<, reached >" + c.reached + "<");
        EXPECT_EQ(XServerAddress::withHostAddress(c.display, c.reached), c.given);
    }
}

}  // namespace
