// Whether standard error is the journal's stream: only where JOURNAL_STREAM
// names its device and inode exactly (a service whose stderr was sent
// elsewhere still inherits the variable).
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "plinth/platform/service/ServiceManager.h"

namespace {

TEST(JournalStream, OnlyStandardErrorsOwnDeviceAndInodeCount) {
    struct stat status {};
    ASSERT_EQ(::fstat(STDERR_FILENO, &status), 0);
    const std::string device = std::to_string(status.st_dev);
    const std::string inode = std::to_string(status.st_ino);
    const struct {
        const char* name;
        std::string value;  // "-": unset
        bool journal;
    } cases[] = {
        {"unset", "-", false},
        {"empty", "", false},
        {"its device and inode", device + ":" + inode, true},
        {"another inode", device + ":" + std::to_string(status.st_ino + 1), false},
        {"another device", std::to_string(status.st_dev + 1) + ":" + inode, false},
        {"text after the inode", device + ":" + inode + "x", false},
        {"no inode", device + ":", false},
        {"no colon", device + inode, false},
    };
    for (const auto& c : cases) {
        if (c.value == "-")
            ::unsetenv("JOURNAL_STREAM");
        else
            ::setenv("JOURNAL_STREAM", c.value.c_str(), 1);
        EXPECT_EQ(plinth::platform::stderrIsJournal(), c.journal) << c.name;
    }
    ::unsetenv("JOURNAL_STREAM");
}

}  // namespace
