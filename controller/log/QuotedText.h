#pragma once
// Text from outside (a file's key or value, where a link points, an X
// server's reason, a path or display name from the environment, a picture
// name from a packet) as a log line quotes it: every such text of a line
// goes through here.
#include <cstddef>
#include <optional>
#include <string>

namespace plinth {

// The most of a key or value a log line quotes.
inline constexpr std::size_t kQuotedMax = 64;
// The most of a path, an address or a setting from the environment a log
// line quotes: a path is at most PATH_MAX bytes, and cut shorter it could
// no longer be found.
inline constexpr std::size_t kQuotedPathMax = 4096;

// At most maxBytes bytes of text, then "... (N bytes)" when there was more.
// The cut never splits a valid UTF-8 character; where the text is no valid
// UTF-8 it falls between any two bytes, so that invalid text still shows.
// Control characters and bytes that are no valid UTF-8 are written as
// "\r", "\n", "\t" or "\xNN": a terminal that shows the log never acts on
// them, and the line stays valid UTF-8 (journald keeps it as text). A
// backslash is written "\\", so that text that spells an escape ("\x1b")
// never reads as the byte it names.
std::string quotedText(const std::string& text, std::size_t maxBytes = kQuotedMax);

// A path, an address or a setting from the environment, quoted alike.
inline std::string quotedPath(const std::string& text) { return quotedText(text, kQuotedPathMax); }

// The text a quoted text that was not cut stands for, byte for byte: the
// one reader of the quoting, for a program that reads the log and acts on
// a name in it. Nothing where the text holds a backslash that quotedText
// never writes (a lone one at the end, an escape it has no form for).
std::optional<std::string> unquotedText(const std::string& quoted);

}  // namespace plinth
