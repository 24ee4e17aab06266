// plinth-ask: an exam program's one command, for the tests that drive an
// installed PLINTH from a shell. Sends the command word in one packet to a
// port of 127.0.0.1 and prints the word of each answer, one a line, until
// none comes for the time given.
//
//   plinth-ask PORT WORD [QUIET_MS]   (QUIET_MS default 2000)
//
// Exit code 0 once an answer came, 1 when none did (no connection, or
// silence), 2 on a wrong argument.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "linkwire/LinkWire.h"

namespace {

bool sendAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    const long port = argc >= 3 ? std::strtol(argv[1], &end, 10) : 0;
    const long quietMs = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 2000;
    if (argc < 3 || argc > 4 || *end != '\0' || port <= 0 || port > 65535 || quietMs <= 0 ||
        std::strlen(argv[2]) > linkwire::kCommandSize) {
        std::fprintf(stderr, "usage: plinth-ask PORT WORD [QUIET_MS]\n");
        return 2;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        std::fprintf(stderr, "plinth-ask: no connection to port %ld: %s\n", port, std::strerror(errno));
        return 1;
    }
    std::uint8_t header[linkwire::kHeaderSize] = {};
    linkwire::setLeadIn(header);
    linkwire::writeU16(header + linkwire::kOffsetNumber, 1);
    std::memcpy(header + linkwire::kOffsetCommand, argv[2], std::strlen(argv[2]));
    if (!sendAll(fd, header, sizeof(header))) {
        std::fprintf(stderr, "plinth-ask: the command could not be sent\n");
        return 1;
    }
    std::vector<std::uint8_t> in;
    int answers = 0;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(quietMs)) <= 0) break;
        std::uint8_t buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        in.insert(in.end(), buffer, buffer + n);
        while (in.size() >= linkwire::kHeaderSize) {
            const std::size_t size = linkwire::kHeaderSize + linkwire::payloadLength(in.data());
            if (!linkwire::hasLeadIn(in.data()) || size > linkwire::kMaxPacket) {
                std::fprintf(stderr, "plinth-ask: an answer that is no packet\n");
                return 1;
            }
            if (in.size() < size) break;
            const char* word = reinterpret_cast<const char*>(in.data() + linkwire::kOffsetCommand);
            std::printf("%s\n", std::string(word, strnlen(word, linkwire::kCommandSize)).c_str());
            std::fflush(stdout);
            ++answers;
            in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(size));
        }
    }
    ::close(fd);
    return answers > 0 ? 0 : 1;
}
