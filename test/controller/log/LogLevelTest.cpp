// Each line's level for the journal, from what it reports: faults as
// errors, refused input and waits as warnings, the rest ordinary; and the
// level before each line only where stderr is the journal.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "plinth/log/Log.h"
#include "plinth/log/LogLevel.h"

namespace {

using plinth::LogLevel;

TEST(LogLevel, FollowsWhatTheLineReports) {
    const struct {
        const char* line;
        LogLevel level;
    } cases[] = {
        // faults: a step that failed, a device or port that cannot be used
        {"[PLINTH] InitCOM2Interface Failed!!", LogLevel::Error},
        {"[PLINTH] Failed to initialize display!!", LogLevel::Error},
        {"[PLINTH] Could not listen on port 3490 of >127.0.0.1<: Address already in use", LogLevel::Error},
        {"[PLINTH] accept failed (24)", LogLevel::Error},
        {"[PLINTH] Display connection lost", LogLevel::Error},
        {"[PLINTH] The motor module did not answer the version query (-1)", LogLevel::Error},
        {"[PLINTH] getMotorActualPos Timeout occurs after 500 ms (MotNo 1)", LogLevel::Error},
        {"[PLINTH] I2C bus >/dev/i2c-0<: No such file or directory", LogLevel::Error},
        {"[PLINTH] No window system for the display >:0< within 60 s: x", LogLevel::Error},
        {"[PLINTH] The window system for the display >:0< still does not answer after 60 s", LogLevel::Error},
        {"[PLINTH] Could not write the dump file >/x/1.dmp<: No space left on device", LogLevel::Error},
        // warnings: input refused, a setting not taken, a wait that begins
        {"[PLINTH] Received a NET message with wrong lead-in: >AB<", LogLevel::Warning},
        {"[PLINTH] Dropped a NET client that did not take its packet within 5000 ms", LogLevel::Warning},
        {"[PLINTH] Unknown key >x< in line 3 of >/f/zentra.conf<: skipped, the keys after it are read",
         LogLevel::Warning},
        {"[PLINTH] Value >99999< of portnormal is out of range: the default 3490 is used", LogLevel::Warning},
        {"[PLINTH] PLINTH_DISPLAY_WAIT >5s< is not a number of seconds from 0 to 86400: waiting up to the default "
         "60 s",
         LogLevel::Warning},
        {"[PLINTH] No window system for the display >:0<: Failed to open X display; waiting up to 60 s for it",
         LogLevel::Warning},
        {"[PLINTH] The window system for the display >:0< refused the connection: No protocol; waiting up to 60 s "
         "for it",
         LogLevel::Warning},
        // ordinary lines, whatever outside text they quote
        {"[PLINTH] InitCOM1Interface done.", LogLevel::Info},
        {"[PLINTH] Configuration file >/f/zentra.conf< read succesfully!", LogLevel::Info},
        {"[PLINTH] Window system for the display >:0< found after 2.1 s", LogLevel::Info},
        {"[PLINTH] No window system for the display >:0<: the wait ends with the shut-down", LogLevel::Info},
        {"[PLINTH] filename (images/x.png)", LogLevel::Info},
        {"[PLINTH] Config file >/failed/Could not/zentra.conf< is written anew", LogLevel::Info},
        {"[PLINTH] COM1: CMD1", LogLevel::Info},
        {"", LogLevel::Info},
    };
    for (const auto& c : cases) EXPECT_EQ(plinth::levelOf(c.line), c.level) << c.line;
}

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

TEST(LogLevel, StandsBeforeEachLineOnlyForTheJournal) {
    const std::string banner = "\r\n[PLINTH] ***** PLINTH (x) has started *****\r\n";
    const struct {
        const char* name;
        bool journal;
        std::string written;
        std::string expected;
    } cases[] = {
        {"a terminal: as it is", false, "[PLINTH] accept failed (24)\r\n", "[PLINTH] accept failed (24)\n"},
        {"the journal: its level", true, "[PLINTH] accept failed (24)\r\n", "<3>[PLINTH] accept failed (24)\n"},
        {"the journal: each line of several its own", true, banner + "[PLINTH] Dropped a NET client\r\n",
         "<6>\n<6>[PLINTH] ***** PLINTH (x) has started *****\n<4>[PLINTH] Dropped a NET client\n"},
        {"the journal: a line without its end", true, "[PLINTH] SDL: x", "<4>[PLINTH] SDL: x"},
        {"a terminal: a lone carriage return stays", false, "a\rb\r\n", "a\rb\n"},
    };
    for (const auto& c : cases) {
        std::string text;
        {
            StderrToFile capture;
            plinth::setJournalLevels(c.journal);
            plinth::logLine("%s", c.written.c_str());
            plinth::setJournalLevels(false);
            text = capture.text();
        }
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

}  // namespace
