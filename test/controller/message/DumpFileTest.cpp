#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "plinth/message/LinkMessage.h"

namespace plinth {
namespace {

namespace fs = std::filesystem;

class DumpFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        root = scratch.path();
        stateDir = root / "flash" / "dumps";
        ::setenv("PLINTH_STATE_DIR", stateDir.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("PLINTH_STATE_DIR"); }
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static mode_t modeOf(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0);
        return info.st_mode & 07777;
    }
    int dump(const char* name, const std::string& bytes) {
        return writeDumpFile(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    testsupport::TempDir scratch{"plinth-dump"};
    fs::path root, stateDir;
};

TEST_F(DumpFile, PrivateFolderAndFileHoldExactlyTheBytes) {
    const std::string bytes("\x1A\x2B\0\xFF tail", 8);
    ASSERT_EQ(dump("tcp-received-invalid_message.bin", bytes), 0);
    const fs::path file = stateDir / "tcp-received-invalid_message.bin";
    EXPECT_EQ(contents(file), bytes);
    EXPECT_EQ(modeOf(stateDir), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);
}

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
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

TEST_F(DumpFile, WiderFolderOfOursIsNarrowedBeforeUse) {
    for (const mode_t wider : {0777, 0755, 0750}) {
        SCOPED_TRACE(wider);
        fs::create_directories(stateDir);
        ASSERT_EQ(::chmod(stateDir.c_str(), wider), 0);
        ASSERT_EQ(dump("tcp-send_request.bin", "x"), 0);
        EXPECT_EQ(modeOf(stateDir), 0700u);
        EXPECT_EQ(contents(stateDir / "tcp-send_request.bin"), "x");
    }
}

TEST_F(DumpFile, FolderOfAnotherUserIsRefused) {
    fs::create_directories(stateDir);
    ASSERT_EQ(::chmod(stateDir.c_str(), 0777), 0);
    if (::chown(stateDir.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot give the folder to another user here";
    EXPECT_EQ(dump("tcp-send_request.bin", "x"), -1);
    EXPECT_TRUE(fs::is_empty(stateDir));
    EXPECT_EQ(modeOf(stateDir), 0777u);
}

TEST_F(DumpFile, NamesWithAFolderAndOtherFileKindsAreRefused) {
    fs::create_directories(stateDir / "sub");
    ASSERT_EQ(::mkfifo((stateDir / "fifo").c_str(), 0600), 0);
    for (const char* name : {"../escape.bin", "sub/x.bin", "", "..", "sub", "fifo"})
        EXPECT_EQ(dump(name, "x"), -1) << name;
    EXPECT_FALSE(fs::exists(stateDir.parent_path() / "escape.bin"));
}

}  // namespace
}  // namespace plinth
