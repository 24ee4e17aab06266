#pragma once
// The controller's record of one received link packet, the link it came
// from, the validity check and the form of every answer. Shared by the TCP
// and USB links and the dispatcher.
#include <cstddef>
#include <cstdint>

#include "linkwire/LinkWire.h"

namespace plinth {

struct LinkMessage {
    std::uint8_t leadIn[6] = {};
    std::uint16_t number = 0;
    char16_t command[16] = {};  // ASCII word widened, NUL-terminated (at most 15 characters)
    std::uint32_t reserved = 0;
    std::uint32_t length = 0;
    std::uint8_t payload[3936] = {};  // the 1968 bytes behind the header, zero past the length
};

enum MessageSource : int { SourceNormal = 1, SourceTransfer = 2, SourceUsb = 3 };

constexpr std::size_t kPacketBufferSize = linkwire::kMaxPacket;  // 2000

// Validity check on the 32 header bytes (logs the refusal reason).
bool netCheckMessage(const std::uint8_t* header);
bool usbCheckMessage(const std::uint8_t* header);

void setLeadIn(std::uint8_t* buffer);
const char* leadInHexText(const std::uint8_t* header);     // "1A 2B 3C 4D 5E 6F "
const char* usbLeadInHexText(const std::uint8_t* header);  // same text, its own buffer
const char* resultText(int result);                        // the success word for r >= 0, else the failure word

// Fills the record from a checked receive buffer of kPacketBufferSize bytes
// (zero past the packet).
void fillLinkMessage(LinkMessage& message, const std::uint8_t* buffer);

// An answer built from the request: lead-in, number and reserved copied,
// the answer word in the command field, length 0 or the parameter text with
// its NUL (cut to 1967 characters). Writes into out (kPacketBufferSize
// bytes); returns the byte count.
std::size_t buildAnswerPacket(const LinkMessage& request, const char* answerWord, const char* parameter,
                              std::uint8_t* out);
// The record back in wire form, payload bytes unchanged (DATA_TRANSFER relay).
// A length above kMaxPayload is sent as kMaxPayload, never past the buffer.
std::size_t buildForwardPacket(const LinkMessage& message, std::uint8_t* out);

// True when the record's command equals word (ASCII).
bool commandIs(const LinkMessage& message, const char* word);

// Writes exactly the bytes to name under PLINTH_STATE_DIR (folder 0700,
// file 0600, links never followed; a state folder that is a link, a name
// with a folder or a file that is not a regular file is refused).
// 0 written; -1 not created; -3 the bytes could not all be written. A dump
// that is not written is told in one log line, with its path and why.
int writeDumpFile(const char* name, const std::uint8_t* bytes, std::size_t count);

}  // namespace plinth
