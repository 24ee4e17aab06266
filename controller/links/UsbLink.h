#pragma once
// The USB serial link to the PC update tool ("COM3:"). Packets travel as
// on TCP, with no framing besides the header; one may take several polls to
// arrive, and a poll never waits for data.
#include <cstddef>
#include <cstdint>

#include "plinth/links/PacketReceiver.h"
#include "plinth/message/LinkMessage.h"
#include "plinth/serial/SerialPorts.h"

namespace plinth {

// The port and the packet being collected from it, kept between polls.
struct UsbLink {
    ComHandle port = kNoPort;
    PacketReceiver receiver;
};

// One poll: 32 + length for a complete valid packet (the record filled);
// -1 while nothing or not enough has arrived (always, without a port);
// -2 a refused packet (dump file, RE_SYNTAX_ERROR sent).
int usbReceive(UsbLink& link, LinkMessage& message);

// 0 all written; -2 write failed (or no port); -3 fewer bytes written than asked.
int usbWrite(ComHandle port, const std::uint8_t* bytes, std::size_t count);
int usbSendAnswer(ComHandle port, const LinkMessage& request, const char* answerWord, const char* parameter);
int usbForward(ComHandle port, const LinkMessage& message);

}  // namespace plinth
