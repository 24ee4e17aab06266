/*
 * Runs writeDumpFile against a real folder tree and checks the files, their modes, the result and
 * the log lines. The fixture names a state folder inside a scratch folder through
 * PLINTH_STATE_DIR; a test puts an obstacle there if it needs one, calls dump, and looks at what
 * is left. The results seen here are 0 for a written dump, -1 for one refused, and -3 when not all
 * bytes could be written. The variable belongs to the whole process, so each test sets it and
 * clears it again.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempFolder.h"
#include "plinth/log/QuotedText.h"
#include "plinth/message/LinkMessage.h"

namespace plinth {
namespace {

namespace fs = std::filesystem;

class DumpFile : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty path the state folder would become the relative flash/dumps in the working
        // directory; a failed assertion here keeps the test body from running.
        ASSERT_FALSE(scratch.path().empty());
        root = scratch.path();
        // Neither level exists yet, so a test that creates nothing itself also shows that
        // writeDumpFile makes the folders.
        stateDir = root / "flash" / "dumps";
        ::setenv("PLINTH_STATE_DIR", stateDir.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("PLINTH_STATE_DIR"); }
    // A missing file also reads as an empty string, so the result of dump has to be checked as
    // well.
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // lstat reports on the entry itself and not on a link's target; the mask drops the file type
    // and keeps the permission and special bits.
    static mode_t modeOf(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0);
        return info.st_mode & 07777;
    }
    // Keeps stateDir and the variable in step, as notWrittenLine builds its path from stateDir. A
    // switch in the middle of a test works only if writeDumpFile looks at the variable on each
    // call.
    void useStateFolder(const fs::path& folder) {
        stateDir = folder;
        ::setenv("PLINTH_STATE_DIR", stateDir.c_str(), 1);
    }
    // The one line of a dump that was not written.
    std::string notWrittenLine(const char* name, const std::string& why) const {
        return "[PLINTH] Could not write the dump file >" + quotedPath((stateDir / name).string()) + "<: " + why +
               "\r\n";
    }
    // Passes the size along, so NUL bytes inside the string reach the file.
    int dump(const char* name, const std::string& bytes) {
        return writeDumpFile(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    // Declared first and so destroyed last: the folder outlives the other members.
    testsupport::TempDir scratch{"plinth-dump"};
    fs::path root, stateDir;
    test::LogCapture log;
};

TEST_F(DumpFile, PrivateFolderAndFileHoldExactlyTheBytes) {
    // The explicit length carries the string past its NUL; without it only 1A 2B would remain.
    const std::string bytes("\x1A\x2B\0\xFF tail", 8);
    ASSERT_EQ(dump("tcp-received-invalid_message.bin", bytes), 0);
    const fs::path file = stateDir / "tcp-received-invalid_message.bin";
    EXPECT_EQ(contents(file), bytes);
    EXPECT_EQ(modeOf(stateDir), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);
}

// The folder's name is the system's, whatever bytes it holds: the escaped
// form is for log lines alone.
TEST_F(DumpFile, StateFolderWhoseNameTheLogEscapesIsUsedAsItIs) {
    const std::string bytes("\x1A\x2B\0\xFF tail", 8);
    // A backslash, a tab, a byte that is no UTF-8, and all of these with an escape character: a
    // folder made under the escaped name would leave contents() with nothing to read.
    for (const char* name : {"st\\ate", "st\tate", "st\xff_ate", "a\\b\tc\xff_d\x1b"}) {
        SCOPED_TRACE(quotedText(name));
        useStateFolder(root / "odd" / name);
        ASSERT_EQ(dump("tcp-received-invalid_message.bin", bytes), 0);
        EXPECT_EQ(contents(stateDir / "tcp-received-invalid_message.bin"), bytes);
        EXPECT_EQ(modeOf(stateDir), 0700u);
    }
    // Success is silent, also when the folder had to be created.
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

// Whatever stands in the way, a dump that is not written says where and why
// in one line, and only one.
TEST_F(DumpFile, EachDumpNotWrittenIsToldInOneLine) {
    // plant prepares the obstacle in the given folder before the dump; why is the end of the
    // expected line, taken from strerror where the system supplies the reason.
    struct Case {
        const char* what;
        const char* name;
        void (*plant)(const fs::path& folder);
        std::string why;
    };
    const Case cases[] = {
        {"a link at the file's name", "tcp-send_request.bin",
         [](const fs::path& folder) {
             // The link's target does not exist, so an open that followed the link could create
             // it.
             fs::create_directories(folder);
             fs::create_symlink(folder / "elsewhere", folder / "tcp-send_request.bin");
         },
         std::strerror(ELOOP)},
        {"a FIFO at the file's name", "fifo",
         [](const fs::path& folder) {
             // No one reads this FIFO: a blocking open for writing would hang the test, while a
             // non-blocking one fails with ENXIO. A failed assertion leaves only this lambda, not
             // the test.
             fs::create_directories(folder);
             ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
         },
         std::strerror(ENXIO)},
        {"a folder at the file's name", "sub", [](const fs::path& folder) { fs::create_directories(folder / "sub"); },
         std::strerror(EISDIR)},
        {"a state folder that is a link", "tcp-send_request.bin",
         [](const fs::path& folder) {
             fs::create_directories(folder.parent_path() / "elsewhere");
             fs::create_directory_symlink(folder.parent_path() / "elsewhere", folder);
         },
         "the state folder is a link or no folder"},
        {"a file where a folder of its path should be", "tcp-send_request.bin",
         [](const fs::path& folder) {
             // Makes a regular file called flash where the path needs a folder, so dumps cannot be
             // created below it.
             fs::create_directories(folder.parent_path().parent_path());
             std::ofstream(folder.parent_path()) << "x";
         },
         std::strerror(ENOTDIR)},
        {"a name with a folder", "../escape.bin", [](const fs::path&) {}, "not a plain file name"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own tree, root/1 to root/6, so that one obstacle cannot affect the
        // next case.
        useStateFolder(root / std::to_string(++n) / "flash" / "dumps");
        c.plant(stateDir);
        // Private already, so that its narrowing's line does not come first.
        if (fs::is_directory(fs::symlink_status(stateDir))) fs::permissions(stateDir, fs::perms::owner_all);
        // Drops whatever earlier cases logged; the comparison below covers the whole list.
        log.clear();
        EXPECT_EQ(dump(c.name, "x"), -1);
        EXPECT_EQ(log.lines(), std::vector<std::string>{notWrittenLine(c.name, c.why)});
    }
}

// A file size limit stops the write partway, as a full flash would.
TEST_F(DumpFile, BytesThatCannotAllBeWrittenAreToldInOneLine) {
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // The soft limit may not exceed the hard one, so a hard limit below 4 would make setrlimit
    // fail.
    if (before.rlim_max != RLIM_INFINITY && before.rlim_max < 4) GTEST_SKIP() << "the file size limit is below 4 bytes";
    // Going over the limit raises SIGXFSZ, which ends the process by default; when it is ignored,
    // write fails with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Four of the eight bytes fit, so the failure comes after the file has been opened and partly
    // written.
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Kept for later, because the limit holds for the whole process: it is lifted before any check
    // can fail and write output of its own.
    const int result = dump("tcp-send_request.bin", "12345678");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, -3);
    EXPECT_EQ(log.lines(), std::vector<std::string>{notWrittenLine("tcp-send_request.bin", std::strerror(EFBIG))});
}

// Goes from 100 bytes to 2 to none, so leftovers of a longer dump would show; the mode is widened
// in between to see it brought back to 0600.
TEST_F(DumpFile, EachDumpReplacesTheLastAndTightensAnOldFile) {
    ASSERT_EQ(dump("tcp-send_request.bin", std::string(100, 'a')), 0);
    fs::permissions(stateDir / "tcp-send_request.bin", fs::perms(0644));
    ASSERT_EQ(dump("tcp-send_request.bin", "bc"), 0);
    EXPECT_EQ(contents(stateDir / "tcp-send_request.bin"), "bc");
    EXPECT_EQ(modeOf(stateDir / "tcp-send_request.bin"), 0600u);
    ASSERT_EQ(dump("tcp-send_request.bin", ""), 0);
    EXPECT_EQ(contents(stateDir / "tcp-send_request.bin"), "");
}

TEST_F(DumpFile, LinkAtTheFileNameIsNotFollowed) {
    fs::create_directories(stateDir);
    // Lies outside the state folder, so its unchanged text proves that nothing was written through
    // the link.
    const fs::path victim = root / "victim";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, stateDir / "tcp-send_request.bin");
    EXPECT_EQ(dump("tcp-send_request.bin", "evil"), -1);
    EXPECT_EQ(contents(victim), "keep");
}

TEST_F(DumpFile, StateFolderThatIsALinkIsRefused) {
    fs::create_directories(root / "elsewhere");
    fs::create_directories(stateDir.parent_path());
    fs::create_directory_symlink(root / "elsewhere", stateDir);
    EXPECT_EQ(dump("tcp-send_request.bin", "x"), -1);
    // The refusal must come before any file is created behind the link.
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

TEST_F(DumpFile, WiderFolderOfOursIsNarrowedBeforeUse) {
    for (const mode_t wider : {0777, 0755, 0750}) {
        SCOPED_TRACE(wider);
        fs::create_directories(stateDir);
        // chmod sets the exact mode, whereas the mode of a newly created folder is reduced by the
        // umask.
        ASSERT_EQ(::chmod(stateDir.c_str(), wider), 0);
        ASSERT_EQ(dump("tcp-send_request.bin", "x"), 0);
        EXPECT_EQ(modeOf(stateDir), 0700u);
        EXPECT_EQ(contents(stateDir / "tcp-send_request.bin"), "x");
    }
}

TEST_F(DumpFile, FolderOfAnotherUserIsRefused) {
    fs::create_directories(stateDir);
    ASSERT_EQ(::chmod(stateDir.c_str(), 0777), 0);
    // Giving a folder away normally takes privileges, so an ordinary user's run skips the test
    // here.
    if (::chown(stateDir.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot give the folder to another user here";
    EXPECT_EQ(dump("tcp-send_request.bin", "x"), -1);
    EXPECT_TRUE(fs::is_empty(stateDir));
    // A foreign folder is left as it was, unlike one of our own, which is narrowed.
    EXPECT_EQ(modeOf(stateDir), 0777u);
    EXPECT_EQ(log.lines().size(), 1u);  // its own line, no second one
}

TEST_F(DumpFile, NamesWithAFolderAndOtherFileKindsAreRefused) {
    // sub really exists, so sub/x.bin is refused for its name and not for want of a folder.
    fs::create_directories(stateDir / "sub");
    ASSERT_EQ(::mkfifo((stateDir / "fifo").c_str(), 0600), 0);
    for (const char* name : {"../escape.bin", "sub/x.bin", "", "..", "sub", "fifo"})
        EXPECT_EQ(dump(name, "x"), -1) << name;
    EXPECT_FALSE(fs::exists(stateDir.parent_path() / "escape.bin"));
}

}  // namespace
}  // namespace plinth
