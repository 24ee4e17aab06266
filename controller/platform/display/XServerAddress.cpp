#include "plinth/platform/display/XServerAddress.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/un.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace plinth::platform {
namespace {

constexpr int kTcpBase = 6000;

int portOf(const sockaddr* address) {
    if (address->sa_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(address)->sin_port);
    if (address->sa_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(address)->sin6_port);
    return -1;
}

bool isLoopback(const sockaddr* address) {
    if (address->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
    if (address->sa_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        return IN6_IS_ADDR_LOOPBACK(&a) || (IN6_IS_ADDR_V4MAPPED(&a) && a.s6_addr[12] == 127);
    }
    return false;
}

bool sameHost(const sockaddr* a, const sockaddr_storage& b) {
    if (a->sa_family != b.ss_family) return false;
    if (a->sa_family == AF_INET)
        return reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr ==
               reinterpret_cast<const sockaddr_in*>(&b)->sin_addr.s_addr;
    const auto* a6 = reinterpret_cast<const sockaddr_in6*>(a);
    const auto* b6 = reinterpret_cast<const sockaddr_in6*>(&b);
    // A link-local address is one per link: its zone counts where both name one.
    if (a6->sin6_scope_id != 0 && b6->sin6_scope_id != 0 && a6->sin6_scope_id != b6->sin6_scope_id) return false;
    return std::memcmp(&a6->sin6_addr, &b6->sin6_addr, sizeof(in6_addr)) == 0;
}

// A host in figures (an IPv6 one with its zone, "fe80::1%eth0", where it
// names one), read without a look-up; false for a name.
bool numericHost(const std::string& host, sockaddr_storage& address) {
    if (host.empty()) return false;
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return false;
    const bool taken =
        found && found->ai_addrlen <= sizeof address && (found->ai_family == AF_INET || found->ai_family == AF_INET6);
    if (taken) std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    return taken;
}

}  // namespace

XServerAddress::XServerAddress(const std::string& display) {
    std::string name = display;
    std::string protocol;
    if (const std::size_t slash = name.find('/'); slash != std::string::npos && slash < name.rfind(':')) {
        protocol = name.substr(0, slash);
        name.erase(0, slash + 1);
    }
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos) return;
    std::string host = name.substr(0, colon);
    if (!host.empty() && host.back() == ':') return;  // DECnet, which this machine has not
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const char* digits = name.c_str() + colon + 1;
    char* end = nullptr;
    const long number = std::strtol(digits, &end, 10);
    if (end == digits || (*end != '\0' && *end != '.') || number < 0 || number > 65535 - kTcpBase) return;
    number_ = static_cast<int>(number);
    if (protocol == "unix" || host == "unix" || (host.empty() && protocol.empty())) {
        local_ = true;
        loopback_ = host.empty();
        return;
    }
    // A host in figures is that address alone. A host by name is not
    // looked up: a name server that does not answer would hold the start
    // without a bound, and a stop with it. Any peer on the display's port
    // is that server's then, as the sockets asked about are those that the
    // start itself opened to the display.
    sockaddr_storage address{};
    if (numericHost(host, address))
        tcp_.push_back(address);
    else
        anyHost_ = true;
}

std::string XServerAddress::withHostAddress(const std::string& display, const std::string& numeric) {
    const XServerAddress server(display);
    if (!server.anyHost_) return {};
    sockaddr_storage address{};
    if (!numericHost(numeric, address)) return {};
    const bool v6 = address.ss_family == AF_INET6;
    // The protocol, if any, stays; the host is what lies between it and the
    // display's colon.
    const std::size_t colon = display.rfind(':');
    const std::size_t slash = display.find('/');
    const std::size_t from = slash != std::string::npos && slash < colon ? slash + 1 : 0;
    return display.substr(0, from) + (v6 ? "[" + numeric + "]" : numeric) + display.substr(colon);
}

bool XServerAddress::isPeer(const sockaddr* peer, socklen_t length) const {
    if (number_ < 0 || !peer || length < static_cast<socklen_t>(sizeof(sa_family_t))) return false;
    if (peer->sa_family == AF_UNIX) {
        if (!local_ || length <= static_cast<socklen_t>(offsetof(sockaddr_un, sun_path))) return false;
        const auto* unixPeer = reinterpret_cast<const sockaddr_un*>(peer);
        std::string path(unixPeer->sun_path, length - offsetof(sockaddr_un, sun_path));
        if (!path.empty() && path.front() == '\0') path.erase(0, 1);  // the abstract namespace
        while (!path.empty() && path.back() == '\0') path.pop_back();
        return path == "/tmp/.X11-unix/X" + std::to_string(number_);
    }
    if (peer->sa_family != AF_INET && peer->sa_family != AF_INET6) return false;
    if (portOf(peer) != kTcpBase + number_) return false;
    if (anyHost_ || (loopback_ && isLoopback(peer))) return true;
    for (const sockaddr_storage& host : tcp_)
        if (sameHost(peer, host)) return true;
    return false;
}

bool XServerAddress::isPeerOf(int fd) const {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return false;
    return isPeer(reinterpret_cast<const sockaddr*>(&peer), length);
}

}  // namespace plinth::platform
