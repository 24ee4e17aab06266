#pragma once
// Wire layout of a link packet, shared by every program that reads or
// writes one (exam program, PC tool, controller). Plain C++ so that the
// controller, which has no Qt, uses the same definition.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace linkwire {

constexpr std::size_t kLeadInSize = 6;
constexpr std::uint8_t kLeadIn[kLeadInSize] = {0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F};

constexpr std::size_t kOffsetLeadIn = 0;
constexpr std::size_t kOffsetNumber = 6;
constexpr std::size_t kOffsetCommand = 8;
constexpr std::size_t kCommandSize = 16;
constexpr std::size_t kOffsetReserved = 24;
constexpr std::size_t kOffsetLength = 28;
constexpr std::size_t kHeaderSize = 32;

// Largest payload any receiver accepts; a header announcing more is refused
// before anything is allocated.
constexpr std::size_t kMaxPayload = 1968;
constexpr std::size_t kMaxPacket = kHeaderSize + kMaxPayload;  // 2000

// A receiver drops a packet that stays incomplete this long, so that the
// stream finds its way back to a header.
constexpr int kIncompleteTimeoutMs = 2000;

inline std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void writeU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void writeU32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline bool hasLeadIn(const std::uint8_t* header) {
    return std::memcmp(header + kOffsetLeadIn, kLeadIn, kLeadInSize) == 0;
}
inline void setLeadIn(std::uint8_t* header) { std::memcpy(header + kOffsetLeadIn, kLeadIn, kLeadInSize); }
inline std::uint32_t payloadLength(const std::uint8_t* header) { return readU32(header + kOffsetLength); }

}  // namespace linkwire
