/*
 * Checks received packet headers, unpacks packets into LinkMessage records, and packs answers and
 * forwards into wire form. A buffer should pass netCheckMessage or usbCheckMessage before
 * fillLinkMessage reads it, because the record's command ends in a NUL only if the field on the
 * wire did. Both build functions zero the output buffer, write the header through writeHeader and
 * return the number of bytes to send.
 */
#include "plinth/message/LinkMessage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "linkwire/CommandWords.h"
#include "plinth/log/Log.h"

namespace plinth {
namespace {

// Two digits and a space for each byte, then the NUL: 6 bytes need 19 characters.
constexpr std::size_t kHexTextSize = linkwire::kLeadInSize * 3 + 1;

void formatLeadIn(const std::uint8_t* header, char* text) {
    static const char digits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < linkwire::kLeadInSize; ++i) {
        text[i * 3] = digits[header[i] >> 4];
        text[i * 3 + 1] = digits[header[i] & 0x0F];
        text[i * 3 + 2] = ' ';
    }
    text[linkwire::kLeadInSize * 3] = '\0';
}

// Looks at the last byte of the field alone: a shorter word is padded, and a 0 there guarantees
// that a copy of the field finds its end.
bool commandTerminated(const std::uint8_t* header) {
    return header[linkwire::kOffsetCommand + linkwire::kCommandSize - 1] == 0;
}

// The command word travels as 8-bit text; the record keeps it widened unit
// by unit so that narrowing gives back the very bytes that came in.
void narrowCommand(const char16_t* command, std::uint8_t* field) {
    // The loop stops one short of the field, so its last byte stays 0 from here. A unit above 0xFF
    // has no 8-bit form and becomes '?'.
    std::memset(field, 0, linkwire::kCommandSize);
    for (std::size_t i = 0; i + 1 < linkwire::kCommandSize && command[i] != 0; ++i)
        field[i] = command[i] < 0x100 ? static_cast<std::uint8_t>(command[i]) : '?';
}

std::uint32_t boundedLength(std::uint32_t length) { return std::min<std::uint32_t>(length, linkwire::kMaxPayload); }

// Lead-in, number, command and reserved of the record; the caller sets the
// length it is about to send.
void writeHeader(const LinkMessage& message, const char16_t* command, std::uint32_t length, std::uint8_t* out) {
    std::memcpy(out + linkwire::kOffsetLeadIn, message.leadIn, linkwire::kLeadInSize);
    linkwire::writeU16(out + linkwire::kOffsetNumber, message.number);
    narrowCommand(command, out + linkwire::kOffsetCommand);
    linkwire::writeU32(out + linkwire::kOffsetReserved, message.reserved);
    linkwire::writeU32(out + linkwire::kOffsetLength, length);
}

}  // namespace

bool netCheckMessage(const std::uint8_t* header) {
    if (!commandTerminated(header)) {
        logLine(LogLevel::Warning, "[PLINTH] Received NET command string is not NULL terminated\r\n");
        return false;
    }
    if (!linkwire::hasLeadIn(header)) {
        logLine(LogLevel::Warning, "[PLINTH] Received a NET message with wrong lead-in: >%s<\r\n",
                leadInHexText(header));
        return false;
    }
    return true;
}

bool usbCheckMessage(const std::uint8_t* header) {
    if (!commandTerminated(header)) {
        logLine(LogLevel::Warning, "[PLINTH] Received USB command string is not NULL terminated\r\n");
        return false;
    }
    if (!linkwire::hasLeadIn(header)) {
        logLine(LogLevel::Warning,
                "[PLINTH] Received a USB message with wrong lead-in: 0x%X 0x%X 0x%X 0x%X 0x%X 0x%X \r\n", header[0],
                header[1], header[2], header[3], header[4], header[5]);
        logLine(LogLevel::Warning, "[PLINTH] Received a USB message with wrong lead-in: >%s<\r\n",
                usbLeadInHexText(header));
        return false;
    }
    return true;
}

void setLeadIn(std::uint8_t* buffer) { linkwire::setLeadIn(buffer); }

const char* leadInHexText(const std::uint8_t* header) {
    // The next call overwrites this text, so a caller uses or copies it before then.
    static char text[kHexTextSize];
    formatLeadIn(header, text);
    return text;
}

const char* usbLeadInHexText(const std::uint8_t* header) {
    static char text[kHexTextSize];
    formatLeadIn(header, text);
    return text;
}

const char* resultText(int result) {
    return linkwire::command::word(result >= 0 ? linkwire::command::RE_SUCCESS : linkwire::command::RE_FAIL);
}

void fillLinkMessage(LinkMessage& message, const std::uint8_t* buffer) {
    std::memcpy(message.leadIn, buffer + linkwire::kOffsetLeadIn, linkwire::kLeadInSize);
    message.number = linkwire::readU16(buffer + linkwire::kOffsetNumber);
    // The loop below stops at the NUL without storing it, so the terminator comes from this fill,
    // also when a record is used again.
    std::fill(std::begin(message.command), std::end(message.command), u'\0');
    for (std::size_t i = 0; i < linkwire::kCommandSize; ++i) {
        const std::uint8_t c = buffer[linkwire::kOffsetCommand + i];
        if (c == 0) break;
        message.command[i] = static_cast<char16_t>(c);
    }
    message.reserved = linkwire::readU32(buffer + linkwire::kOffsetReserved);
    // Kept as received, even above kMaxPayload; buildForwardPacket bounds it only when it sends.
    message.length = linkwire::readU32(buffer + linkwire::kOffsetLength);
    // Copies the whole payload area whatever the length says, so the buffer must be readable to
    // its full size and zero behind the packet, or older bytes end up in the record.
    std::memcpy(message.payload, buffer + linkwire::kHeaderSize, linkwire::kMaxPayload);
    std::memset(message.payload + linkwire::kMaxPayload, 0, sizeof(message.payload) - linkwire::kMaxPayload);
}

std::size_t buildAnswerPacket(const LinkMessage& request, const char* answerWord, const char* parameter,
                              std::uint8_t* out) {
    std::memset(out, 0, kPacketBufferSize);
    char16_t word[linkwire::kCommandSize] = {};
    // The cast keeps a byte such as 0xE9 at 0xE9; sign-extended to 0xFFE9 it would leave
    // narrowCommand as '?'. A null answerWord gives an empty command.
    for (std::size_t i = 0; answerWord && answerWord[i] && i + 1 < linkwire::kCommandSize; ++i)
        word[i] = static_cast<unsigned char>(answerWord[i]);

    std::uint32_t length = 0;
    if (parameter) {
        // The text and its NUL must fit the payload.
        const std::size_t characters = strnlen(parameter, linkwire::kMaxPayload - 1);
        // The NUL is already there from the memset, and the + 1 below counts it: "OK" gives length
        // 3, an empty text 1, a null parameter 0.
        std::memcpy(out + linkwire::kHeaderSize, parameter, characters);
        length = static_cast<std::uint32_t>(characters + 1);
    }
    writeHeader(request, word, length, out);
    return linkwire::kHeaderSize + length;
}

std::size_t buildForwardPacket(const LinkMessage& message, std::uint8_t* out) {
    std::memset(out, 0, kPacketBufferSize);
    // A record with length 5000 goes out with 1968 in the header and 1968 payload bytes, so the
    // two agree.
    const std::uint32_t length = boundedLength(message.length);
    writeHeader(message, message.command, length, out);
    std::memcpy(out + linkwire::kHeaderSize, message.payload, length);
    return linkwire::kHeaderSize + length;
}

bool commandIs(const LinkMessage& message, const char* word) {
    for (std::size_t i = 0; i < linkwire::kCommandSize; ++i) {
        const char16_t expected = static_cast<unsigned char>(word[i]);
        // The word's NUL is compared too, so a word that is only the start of the command does not
        // match.
        if (message.command[i] != expected) return false;
        if (expected == 0) return true;
    }
    return true;
}

}  // namespace plinth
