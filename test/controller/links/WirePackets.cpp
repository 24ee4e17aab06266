/*
 * Puts together raw packets for link tests, sends and receives them over a descriptor, and takes
 * the replies apart again. A test builds a packet, may damage a copy of it, and sends it with
 * writeBytes; readAnswer then collects the header and the payload through readBytes and hands both
 * to parseAnswer. Nothing is kept between calls, and a descriptor from connectLoopback belongs to
 * the caller, who must close it.
 */
#include "WirePackets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "linkwire/LinkWire.h"

namespace linktest {

Bytes packet(const PacketSpec& spec) {
    // The zero fill pads a short command with NULs up to the end of its field.
    Bytes bytes(linkwire::kHeaderSize + spec.payload.size(), 0);
    linkwire::setLeadIn(bytes.data());
    linkwire::writeU16(bytes.data() + linkwire::kOffsetNumber, spec.number);
    // A command as long as the field fills it with no NUL left, which lets a test send an
    // unterminated word; anything longer is cut.
    std::memcpy(bytes.data() + linkwire::kOffsetCommand, spec.command.data(),
                std::min(spec.command.size(), linkwire::kCommandSize));
    linkwire::writeU32(bytes.data() + linkwire::kOffsetReserved, spec.reserved);
    linkwire::writeU32(bytes.data() + linkwire::kOffsetLength, static_cast<std::uint32_t>(spec.payload.size()));
    std::copy(spec.payload.begin(), spec.payload.end(), bytes.begin() + linkwire::kHeaderSize);
    return bytes;
}

Bytes packet(const std::string& command, const Bytes& payload) {
    PacketSpec spec;
    spec.command = command;
    spec.payload = payload;
    return packet(spec);
}

// Works on its own copy, so the caller's packet stays intact; bytes must not be empty.
Bytes withLeadIn(Bytes bytes, std::uint8_t first) {
    bytes[0] = first;
    return bytes;
}

// Only the field changes, not the payload, so the header can announce more or fewer bytes than
// follow it.
Bytes withLength(Bytes bytes, std::uint32_t length) {
    linkwire::writeU32(bytes.data() + linkwire::kOffsetLength, length);
    return bytes;
}

Bytes concat(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

Answer parseAnswer(const Bytes& bytes) {
    Answer a;
    if (bytes.size() < linkwire::kHeaderSize) return a;
    a.leadInOk = linkwire::hasLeadIn(bytes.data());
    const char* word = reinterpret_cast<const char*>(bytes.data() + linkwire::kOffsetCommand);
    // strnlen stops at the field's end, since a command without a NUL would otherwise run on into
    // the next fields.
    a.command.assign(word, strnlen(word, linkwire::kCommandSize));
    a.number = linkwire::readU16(bytes.data() + linkwire::kOffsetNumber);
    a.reserved = linkwire::readU32(bytes.data() + linkwire::kOffsetReserved);
    a.length = linkwire::readU32(bytes.data() + linkwire::kOffsetLength);
    a.payload.assign(bytes.begin() + linkwire::kHeaderSize, bytes.end());
    // Judges the sizes alone: a length of 17 with 10 payload bytes gives false, while a wrong
    // lead-in shows only in leadInOk.
    a.ok = a.payload.size() == a.length;
    return a;
}

Bytes readBytes(int fd, std::size_t count, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // One deadline covers all rounds, so a peer that trickles single bytes cannot stretch the
    // wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Bytes out;
    while (out.size() < count) {
        // Rounds down to whole milliseconds, so a timeout of 0 reads nothing even when bytes are
        // waiting.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        std::uint8_t buffer[4096];
        // Never asks for more than is still due; the bytes of a following packet stay in the
        // descriptor for the next call.
        const ssize_t n = ::read(fd, buffer, std::min(sizeof(buffer), count - out.size()));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

// Header and payload each get the full timeout, so a call can last up to twice timeoutMs.
Answer readAnswer(int fd, int timeoutMs) {
    Bytes bytes = readBytes(fd, linkwire::kHeaderSize, timeoutMs);
    if (bytes.size() < linkwire::kHeaderSize) return Answer{};
    const std::uint32_t length = linkwire::payloadLength(bytes.data());
    // A length above the limit is not read at all; the payload stays empty and parseAnswer reports
    // ok as false.
    if (length > 0 && length <= linkwire::kMaxPayload) {
        const Bytes payload = readBytes(fd, length, timeoutMs);
        bytes.insert(bytes.end(), payload.begin(), payload.end());
    }
    return parseAnswer(bytes);
}

bool staysQuiet(int fd, int quietMs) {
    pollfd p{fd, POLLIN, 0};
    // Only a timeout gives 0; a closed peer or a failed poll counts as not quiet.
    return ::poll(&p, 1, quietMs) == 0;
}

bool writeBytes(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A full send buffer on a non-blocking descriptor is no failure: wait briefly for room,
        // then try the rest again.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A file that cannot be opened reads as empty; fileExists tells the two apart.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

Bytes u32(std::uint32_t v) {
    // Low byte first: 0x01020304 becomes 04 03 02 01.
    return Bytes{std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::uint16_t freeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0, which makes bind pick a free one; getsockname then reads it back into the
    // same struct.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(s);
    return ntohs(address.sin_port);
}

int connectLoopback(std::uint16_t port, int receiveBuffer) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Must come before connect, because TCP settles its window scaling during the handshake.
    if (receiveBuffer > 0) ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

}  // namespace linktest
