// Outside text as a log line quotes it: nothing of it acts on a terminal,
// the line stays one line of valid UTF-8, a backslash never reads as the
// start of an escape, and a cut falls between characters.
#include <gtest/gtest.h>

#include <string>

#include "plinth/log/QuotedText.h"

namespace {

TEST(QuotedText, EscapesWhatWouldActOnATerminalOrSplitTheLine) {
    const struct {
        const char* name;
        std::string text;
        std::size_t maxBytes;
        std::string quoted;
    } cases[] = {
        {"a display's name", ":9\x1b[31m\\x1b\nZZ\xff", 64, ":9\\x1b[31m\\\\x1b\\nZZ\\xff"},
        {"line ends and a tab", "a\r\nb\tc", 64, "a\\r\\nb\\tc"},
        {"DEL and a C1 control", "\x7f\xc2\x9b", 64, "\\x7f\\xc2\\x9b"},
        {"a surrogate, an overlong form, above U+10FFFF", "\xed\xa0\x80\xc0\x80\xf4\x90\x80\x80", 64,
         "\\xed\\xa0\\x80\\xc0\\x80\\xf4\\x90\\x80\\x80"},
        {"a character cut short at the end", "ok \xe2\x82", 64, "ok \\xe2\\x82"},
        {"valid UTF-8 stays", "\xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80", 64, "\xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"cut between characters", "ab\xc3\xa4", 3, "ab... (4 bytes)"},
        {"cut in text that is no UTF-8", "ab\xff\xfe", 3, "ab\\xff... (4 bytes)"},
        {"nothing", "", 64, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(plinth::quotedText(c.text, c.maxBytes), c.quoted) << c.name;
}

// A path, an address or a setting from the environment is quoted whole up
// to a path's length, so that the line still names the file.
TEST(QuotedText, APathIsQuotedWholeUpToAPathsLength) {
    const std::string longPath = "/" + std::string(300, 'p') + "/zentra.conf";
    EXPECT_EQ(plinth::quotedPath(longPath), longPath);
    EXPECT_EQ(plinth::quotedPath("/tmp/a\x1b]0;title\x07"), "/tmp/a\\x1b]0;title\\x07");
    const std::string tooLong(plinth::kQuotedPathMax + 1, 'x');
    EXPECT_EQ(plinth::quotedPath(tooLong),
              std::string(plinth::kQuotedPathMax, 'x') + "... (" + std::to_string(tooLong.size()) + " bytes)");
}

// A program that reads the log gets back the very bytes of each quoted
// text, and no text that quoting never writes.
TEST(QuotedText, ReadsBackAsTheBytesItStandsFor) {
    for (const std::string& text :
         {std::string(":9\x1b[31m\\x1b\nZZ\xff"), std::string("\\MountedVolume\\images\\\\x1b.png"),
          std::string("a\r\nb\tc\x7f\xc2\x9b \xc3\xa4"), std::string("nul\0byte", 8), std::string()}) {
        SCOPED_TRACE(plinth::quotedText(text));
        EXPECT_EQ(plinth::unquotedText(plinth::quotedPath(text)), text);
    }
    for (const char* never : {"ends in \\", "\\q", "\\x1", "\\xG0", "\\x1B"})
        EXPECT_EQ(plinth::unquotedText(never), std::nullopt) << never;
}

}  // namespace
