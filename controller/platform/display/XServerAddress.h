#pragma once
// Where the X server that a DISPLAY value names is reached, as the X library
// reaches it: "[protocol/][host]:N[.S]". No host, "unix" or the "unix"
// protocol: the local socket /tmp/.X11-unix/XN (in the abstract namespace
// or as a file), and for no host at all also TCP port 6000+N on this
// machine, the X library's second way there. A host in figures: TCP port
// 6000+N on that address (an IPv6 one with its zone, "[fe80::1%eth0]:0",
// where it names one); a host by name, which is not looked up (a name
// server may not answer): TCP port 6000+N on any address.
#include <sys/socket.h>

#include <string>
#include <vector>

namespace plinth::platform {

class XServerAddress {
public:
    explicit XServerAddress(const std::string& display);

    // display with its host, where it names one by name, given in figures
    // (numeric, as the probe reached it: "[::1]" or "[fe80::1%eth0]" for
    // IPv6); empty where
    // display names no host by name or numeric is no address.
    static std::string withHostAddress(const std::string& display, const std::string& numeric);

    // Whether the display names its host by name (which is not looked up here).
    bool hostByName() const { return anyHost_; }

    // Whether a socket whose peer is this address is connected to that
    // server.
    bool isPeer(const sockaddr* peer, socklen_t length) const;
    // The same for a connected socket of this process.
    bool isPeerOf(int fd) const;

private:
    int number_ = -1;  // N; -1 where the value names no display the X library reads
    bool local_ = false;
    bool loopback_ = false;              // TCP on this machine counts too
    bool anyHost_ = false;               // a host by name
    std::vector<sockaddr_storage> tcp_;  // the host's address, port 6000+N
};

}  // namespace plinth::platform
