/*
 * Makes arbitrary bytes fit for a log line, and turns such a line's text back into the bytes.
 * quotedText walks its input a character at a time: characterAt measures it, isControl decides
 * whether it may stand as it is, and appendEscaped writes what may not. unquotedText undoes the
 * escapes in one pass. The two directions must change together, since the reader gives up on an
 * escape it does not know.
 */
#include "plinth/log/QuotedText.h"

#include <cstdio>

namespace plinth {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 character at text[at], 0 when the bytes
// there are none (a stray continuation byte, an overlong form, a surrogate,
// a code point above U+10FFFF, a character cut short).
std::size_t characterAt(const std::string& text, std::size_t at) {
    // Past the end this reads as 0, which no second-byte range and no continuation test accepts,
    // so a character cut short needs no length check of its own.
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Four leads narrow the second byte's range: E0 80 80 and F0 80 80 80 would be overlong,
        // ED A0 80 a surrogate, and F4 90 80 80 above U+10FFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(byte(i))) return 0;
    return length;
}

// C0 controls, DEL and the C1 controls (U+0080..U+009F): a terminal acts on
// each of them.
bool isControl(const std::string& text, std::size_t at, std::size_t length) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (length == 1) return lead < 0x20 || lead == 0x7F;
    return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

void appendEscaped(std::string& out, unsigned char c) {
    switch (c) {
    case '\r': out += "\\r"; return;
    case '\n': out += "\\n"; return;
    case '\t': out += "\\t"; return;
    default: {
        char code[5];
        // Lower case and exactly two digits, because hexDigit takes no capitals and unquotedText
        // reads two.
        std::snprintf(code, sizeof code, "\\x%02x", c);
        out += code;
    }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string quotedText(const std::string& text, std::size_t maxBytes) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = characterAt(text, at);
        const std::size_t taken = length == 0 ? 1 : length;
        // The limit counts input bytes, not the longer escaped output. With maxBytes 4, "abcé" (5
        // bytes) gives "abc... (5 bytes)".
        if (at + taken > maxBytes) break;
        if (text[at] == '\\') {
            out += "\\\\";
        } else if (length == 0 || isControl(text, at, length)) {
            for (std::size_t i = 0; i < taken; ++i) appendEscaped(out, static_cast<unsigned char>(text[at + i]));
        } else {
            out.append(text, at, taken);
        }
        at += taken;
    }
    if (at < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::optional<std::string> unquotedText(const std::string& quoted) {
    std::string out;
    for (std::size_t at = 0; at < quoted.size(); ++at) {
        if (quoted[at] != '\\') {
            out += quoted[at];
            continue;
        }
        if (++at == quoted.size()) return std::nullopt;
        switch (quoted[at]) {
        case '\\': out += '\\'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'x': {
            const int high = at + 1 < quoted.size() ? hexDigit(quoted[at + 1]) : -1;
            const int low = at + 2 < quoted.size() ? hexDigit(quoted[at + 2]) : -1;
            if (high < 0 || low < 0) return std::nullopt;
            // For "\x1b" this is 1 * 16 + 11 = 27.
            out += static_cast<char>(high * 16 + low);
            at += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}

}  // namespace plinth
