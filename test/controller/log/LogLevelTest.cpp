// Each line's level for the journal, as its writer gave it, before each
// line only where stderr is the journal, and with no blank line there; the
// sink sees the level too.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "TempFolder.h"
#include "plinth/log/Log.h"
#include "plinth/log/LogLevel.h"

namespace {

using plinth::LogLevel;

// Standard error to a file while it lives; what was written there.
class StderrToFile {
public:
    StderrToFile() : path_(folder_.file("stderr")) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrToFile() {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    std::string text() const {
        std::ifstream in(path_);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    testsupport::TempDir folder_;
    std::string path_;
    int saved_ = -1;
};

// The words decide nothing: a line that quotes "failed" or "Could not" is
// as grave as its writer says, and a refused value is a warning whatever
// it is called.
TEST(LogLevel, StandsBeforeEachLineOnlyForTheJournal) {
    const std::string banner = "\r\n\r\n[PLINTH] ***** PLINTH (x) has started *****\r\n\r\n";
    const struct {
        const char* name;
        bool journal;
        LogLevel level;
        std::string written;
        std::string expected;
    } cases[] = {
        {"a terminal: as it is", false, LogLevel::Error, "[PLINTH] accept failed (24)\r\n",
         "[PLINTH] accept failed (24)\n"},
        {"the journal: a fault", true, LogLevel::Error, "[PLINTH] accept failed (24)\r\n",
         "<3>[PLINTH] accept failed (24)\n"},
        {"the journal: a refused value", true, LogLevel::Warning,
         "[PLINTH] Value >0x10< of portnormal is not a number: the default 3490 is used\r\n",
         "<4>[PLINTH] Value >0x10< of portnormal is not a number: the default 3490 is used\n"},
        {"the journal: an ordinary line whose words hold a fault's", true, LogLevel::Info,
         "[PLINTH] Could not read config file >/f/zentra.conf< (No such file or directory)\r\n",
         "<6>[PLINTH] Could not read config file >/f/zentra.conf< (No such file or directory)\n"},
        {"the journal: blank lines are left out, no bare level", true, LogLevel::Info, banner,
         "<6>[PLINTH] ***** PLINTH (x) has started *****\n"},
        {"the journal: each line of several its own", true, LogLevel::Warning, "[PLINTH] a\r\n\r\n[PLINTH] b\r\n",
         "<4>[PLINTH] a\n<4>[PLINTH] b\n"},
        {"a terminal: blank lines stay", false, LogLevel::Info, banner,
         "\n\n[PLINTH] ***** PLINTH (x) has started *****\n\n"},
        {"the journal: a line without its end", true, LogLevel::Warning, "[PLINTH] SDL: x", "<4>[PLINTH] SDL: x"},
        {"a terminal: a lone carriage return stays", false, LogLevel::Info, "a\rb\r\n", "a\rb\n"},
    };
    for (const auto& c : cases) {
        std::string text;
        std::string formed;
        {
            StderrToFile capture;
            plinth::setJournalLevels(c.journal);
            plinth::logLine(c.level, "%s", c.written.c_str());
            formed = plinth::stderrForm(c.level, c.written);
            plinth::setJournalLevels(false);
            text = capture.text();
        }
        EXPECT_EQ(text, c.expected) << c.name;
        // Made beforehand for a handler that cannot call the log: the same.
        EXPECT_EQ(formed, c.expected) << c.name;
    }
}

TEST(LogLevel, ReachesTheSinkWithTheLineUnchanged) {
    plinth::test::LogCapture capture;
    plinth::logLine(LogLevel::Warning, "[PLINTH] Dropped %d\r\n", 1);
    plinth::logLine(LogLevel::Info, "\r\n[PLINTH] banner\r\n\r\n");
    plinth::logLine(LogLevel::Error, "[PLINTH] Could not %s\r\n", "open");
    const std::vector<plinth::test::LoggedLine> lines = capture.leveledLines();
    ASSERT_EQ(lines.size(), 3u);
    const std::pair<LogLevel, std::string> expected[] = {{LogLevel::Warning, "[PLINTH] Dropped 1\r\n"},
                                                         {LogLevel::Info, "\r\n[PLINTH] banner\r\n\r\n"},
                                                         {LogLevel::Error, "[PLINTH] Could not open\r\n"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, expected[i].first) << i;
        EXPECT_EQ(lines[i].text, expected[i].second) << i;
    }
}

}  // namespace
