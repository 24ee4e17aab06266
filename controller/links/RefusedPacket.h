#pragma once
// What both links do with a packet they will not dispatch.
#include <cstddef>
#include <cstdint>

#include "plinth/message/LinkMessage.h"

namespace plinth {

constexpr const char* kInvalidMessageDump = "tcp-received-invalid_message.bin";

// The record an answer to a refused packet is built from: number and
// reserved field from the received header, and the proper lead-in, so that
// the peer can still read the answer when the lead-in was what was wrong.
void refusedRequestRecord(const std::uint8_t* buffer, LinkMessage& record);

}  // namespace plinth
