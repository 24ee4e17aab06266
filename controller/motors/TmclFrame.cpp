/*
 * Builds the nine bytes of a request and reads the value out of a reply. Both shift unsigned
 * values, so the result does not depend on the host's byte order.
 */
#include "plinth/motors/TmclFrame.h"

namespace plinth::tmcl {

Frame encodeRequest(std::uint8_t instruction, std::uint8_t type, std::uint8_t motor, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    Frame f{kModuleAddress,
            instruction,
            type,
            motor,
            static_cast<std::uint8_t>(v >> 24),
            static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v),
            0};
    // Kept to the low eight bits: rotating motor 1 right at speed 6 sums 1 + 1 + 0 + 1 + 0 + 0 + 5
    // + 255 = 263, sent as 7.
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < kFrameSize; ++i) sum += f[i];
    f[8] = static_cast<std::uint8_t>(sum);
    return f;
}

std::int32_t replyValue(const Frame& reply) {
    const std::uint32_t v = (static_cast<std::uint32_t>(reply[4]) << 24) |
                            (static_cast<std::uint32_t>(reply[5]) << 16) | (static_cast<std::uint32_t>(reply[6]) << 8) |
                            reply[7];
    return static_cast<std::int32_t>(v);
}

}  // namespace plinth::tmcl
