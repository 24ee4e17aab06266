#pragma once
// Packets, answers and scratch folders for the controller's link tests.
#include <cstdint>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace linktest {

using Bytes = std::vector<std::uint8_t>;

struct PacketSpec {
    std::string command;
    Bytes payload;
    std::uint16_t number = 7;
    std::uint32_t reserved = 0xA1B2C3D4;
};

// A wire packet; length defaults to the payload size.
Bytes packet(const PacketSpec& spec);
Bytes packet(const std::string& command, const Bytes& payload = {});
// The same packet with its lead-in or length field replaced.
Bytes withLeadIn(Bytes bytes, std::uint8_t first);
Bytes withLength(Bytes bytes, std::uint32_t length);
Bytes concat(const Bytes& a, const Bytes& b);
// Payload pieces: a 32-bit value as the wire holds it, and the bytes of a text.
Bytes u32(std::uint32_t value);
Bytes text(const std::string& s);
// Answer words in the order they came.
using Words = std::vector<std::string>;

struct Answer {
    bool ok = false;  // a whole header (and its payload) arrived in time
    bool leadInOk = false;
    std::string command;
    std::uint16_t number = 0;
    std::uint32_t reserved = 0;
    std::uint32_t length = 0;
    Bytes payload;
    std::size_t size() const { return 32 + payload.size(); }
};

Answer parseAnswer(const Bytes& bytes);
// Reads exactly count bytes from fd within timeoutMs; fewer when it ran out.
Bytes readBytes(int fd, std::size_t count, int timeoutMs);
// Reads one header and its payload.
Answer readAnswer(int fd, int timeoutMs = 5000);
// True when nothing arrives on fd within quietMs.
bool staysQuiet(int fd, int quietMs);
bool writeBytes(int fd, const Bytes& bytes);

// A loopback port that was free a moment ago.
std::uint16_t freeLoopbackPort();
// A client socket connected to 127.0.0.1:port, or -1; receiveBuffer > 0
// shrinks its receive buffer first (a peer that reads slowly).
int connectLoopback(std::uint16_t port, int receiveBuffer = 0);

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
using testsupport::TempDir;

Bytes readFile(const std::string& path);
bool fileExists(const std::string& path);

}  // namespace linktest
