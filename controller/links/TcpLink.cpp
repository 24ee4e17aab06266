#include "plinth/links/TcpLink.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "linkwire/CommandWords.h"
#include "plinth/links/StreamWrite.h"
#include "plinth/log/Log.h"
#include "plinth/platform/env/Environment.h"

namespace plinth {
namespace {

constexpr const char* kShortSendDump = "tcp-send_request.bin";
// Bytes read and dropped at most after a refused header, so that a client
// that keeps sending cannot hold the loop.
constexpr std::size_t kDiscardLimit = 1 << 20;

std::string addressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (address.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof(text));
    else if (address.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof(text));
    return text;
}

bool makeAddress(const std::string& text, std::uint16_t port, sockaddr_storage& address, socklen_t& size) {
    std::memset(&address, 0, sizeof(address));
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    if (::inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        size = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (::inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        size = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

}  // namespace

// Errors after which nobody is waiting any more: the call was interrupted,
// or the pending connection failed before it was taken (Linux reports the
// network errors of the new connection through accept).
bool acceptFoundNobody(int error) {
    switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EINTR:
    case ECONNABORTED:
    case EPROTO:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH: return true;
    default: return false;
    }
}

namespace {

std::size_t bytesWaiting(int socket) {
    int n = 0;
    return ::ioctl(socket, FIONREAD, &n) == 0 && n > 0 ? static_cast<std::size_t>(n) : 0;
}

class SocketStream : public LinkStream {
public:
    explicit SocketStream(int socket) : socket_(socket) {}

    std::size_t waiting() override { return bytesWaiting(socket_); }

    long read(std::uint8_t* into, std::size_t count) override {
        for (;;) {
            const ssize_t n = ::recv(socket_, into, count, MSG_DONTWAIT);
            if (n >= 0) return static_cast<long>(n);
            if (errno != EINTR) return -1;
        }
    }

    void discardWaiting() override {
        std::uint8_t scratch[4096];
        std::size_t dropped = 0;
        while (dropped < kDiscardLimit) {
            const ssize_t n = ::recv(socket_, scratch, sizeof(scratch), MSG_DONTWAIT);
            if (n > 0) {
                dropped += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;
        }
    }

    bool check(const std::uint8_t* header) override { return netCheckMessage(header); }

    void answerRefused(const LinkMessage& record) override {
        netSendAnswer(socket_, record, linkwire::command::word(linkwire::command::RE_SYNTAX_ERROR), nullptr);
    }

    const char* name() const override { return "NET"; }

private:
    int socket_;
};

}  // namespace

int createListenSocket(std::uint16_t port) { return createListenSocket(env::listenAddress(), port); }

int createListenSocket(const std::string& addressText, std::uint16_t port) {
    int error = 0;
    return createListenSocket(addressText, port, error);
}

int createListenSocket(std::uint16_t port, int& error) { return createListenSocket(env::listenAddress(), port, error); }

// error is taken from the failing call at once: the close that follows may
// change errno.
int createListenSocket(const std::string& addressText, std::uint16_t port, int& error) {
    error = 0;
    sockaddr_storage address;
    socklen_t size = 0;
    const bool addressOk = makeAddress(addressText, port, address, size);
    const int family = addressOk ? address.ss_family : AF_INET;

    const int s = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        error = errno;
        return -1;
    }
    const auto fail = [s, &error](int code, int cause) {
        error = cause;
        ::close(s);
        return code;
    };
    const int flags = ::fcntl(s, F_GETFL);
    if (flags < 0 || ::fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0) return fail(-5, errno);
    const int one = 1;
    if (::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one)) < 0) return fail(-2, errno);
    if (!addressOk) return fail(-3, EINVAL);
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), size) < 0) return fail(-3, errno);
    if (::listen(s, 1) < 0) return fail(-4, errno);
    return s;
}

bool isLocalPeer(const sockaddr_storage& peer, const sockaddr_storage& local) {
    if (peer.ss_family == AF_INET) {
        const auto& p = reinterpret_cast<const sockaddr_in&>(peer);
        if ((ntohl(p.sin_addr.s_addr) >> 24) == 127) return true;
        return local.ss_family == AF_INET &&
               p.sin_addr.s_addr == reinterpret_cast<const sockaddr_in&>(local).sin_addr.s_addr;
    }
    if (peer.ss_family == AF_INET6) {
        const auto& p = reinterpret_cast<const sockaddr_in6&>(peer);
        if (IN6_IS_ADDR_LOOPBACK(&p.sin6_addr)) return true;
        if (IN6_IS_ADDR_V4MAPPED(&p.sin6_addr) && p.sin6_addr.s6_addr[12] == 127) return true;
        return local.ss_family == AF_INET6 &&
               std::memcmp(&p.sin6_addr, &reinterpret_cast<const sockaddr_in6&>(local).sin6_addr, sizeof(in6_addr)) ==
                   0;
    }
    return false;
}

int acceptClient(int listenSocket, int& client) {
    client = kNoSocket;
    const int s = ::accept4(listenSocket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (s >= 0) {
        sockaddr_storage peer{}, local{};
        socklen_t peerSize = sizeof(peer), localSize = sizeof(local);
        if (::getpeername(s, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 ||
            ::getsockname(s, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || !isLocalPeer(peer, local)) {
            logLine(LogLevel::Warning, "[PLINTH] Refused a TCP client that is not on this device (%s)\r\n",
                    addressText(peer).c_str());
            ::close(s);
            return 0;  // as if nobody had been waiting
        }
        // Answers come in pairs of small packets (RE_RECEIVED, then the
        // outcome); without this the second waits for the peer's delayed ACK.
        const int one = 1;
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        client = s;
        return 0;
    }
    return acceptFoundNobody(errno) ? 0 : -1;
}

int netReceive(NetConnection& client, LinkMessage& message) {
    if (!client.connected()) return -1;
    SocketStream stream(client.socket);
    return client.receiver.receive(stream, message);
}

int netSend(int socket, const std::uint8_t* bytes, std::size_t count) {
    if (socket < 0) return -2;
    const long sent = writeWhole(socket, bytes, count, StreamKind::Socket);
    if (sent < 0) return -2;
    if (static_cast<std::size_t>(sent) < count) {
        writeDumpFile(kShortSendDump, bytes, count);
        return -3;
    }
    return 0;
}

int netSendAnswer(int socket, const LinkMessage& request, const char* answerWord, const char* parameter) {
    std::uint8_t buffer[kPacketBufferSize];
    const std::size_t n = buildAnswerPacket(request, answerWord, parameter, buffer);
    return netSend(socket, buffer, n);
}

int netForward(int socket, const LinkMessage& message) {
    std::uint8_t buffer[kPacketBufferSize];
    const std::size_t n = buildForwardPacket(message, buffer);
    return netSend(socket, buffer, n);
}

void closeSocket(int& socket) {
    if (socket >= 0) ::close(socket);
    socket = kNoSocket;
}

void closeConnection(NetConnection& client) {
    closeSocket(client.socket);
    client.receiver.reset();
}

std::uint16_t boundPort(int socket) {
    sockaddr_storage address;
    socklen_t size = sizeof(address);
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) < 0) return 0;
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return 0;
}

}  // namespace plinth
