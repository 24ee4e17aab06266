// PLINTH's standard error is its journal, also while it waits for its
// window system: an X server that takes the connection and never answers
// is a state of the wait of its own, and the wait still ends with its lines;
// another thread's lines (here a thread preloaded into PLINTH that writes a
// numbered line every 2 ms) reach the journal whole, in order and at once,
// never inside PLINTH's own lines, however the wait goes.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlinthRig.h"
#include "PrivateXServer.h"
#include "TempFolder.h"

using namespace linktest;
using namespace plinthtest;
using testsupport::PrivateXServer;
using testsupport::TempDir;

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 1200;
constexpr const char* kWriterLine = "[OTHER] line ";

// The preloaded writer in PLINTH's environment. Under ASan it comes before
// the sanitizer's runtime in the list of libraries, which ASan refuses
// unless told that this order is meant.
std::vector<std::string> withWriter(std::vector<std::string> environment) {
    environment.push_back(std::string("LD_PRELOAD=") + STDERR_WRITER_PRELOAD);
    if (const char* asan = std::getenv("ASAN_OPTIONS"); asan && *asan)
        environment.push_back(std::string("ASAN_OPTIONS=") + asan + ":verify_asan_link_order=0");
    return environment;
}

// Every line of the writer is a line of its own, numbered from 1 without a
// gap (a line lost or held back shows as one), and the writer never found
// descriptor 2 taken over. between counts its lines after the first line
// that begins with from and before the next that begins with to (to the
// end with an empty to).
::testing::AssertionResult writerLinesWholeAndInOrder(const std::string& log, const std::string& from,
                                                      const std::string& to, unsigned long& between) {
    std::istringstream lines(log);
    unsigned long expected = 1;
    int stage = 0;  // 0 before from, 1 between, 2 after to
    between = 0;
    for (std::string line; std::getline(lines, line);) {
        if (stage == 0 && line.rfind(from, 0) == 0) stage = 1;
        if (stage == 1 && !to.empty() && line.rfind(to, 0) == 0) stage = 2;
        if (line.find("[OTHER]") == std::string::npos) continue;
        if (line != kWriterLine + std::to_string(expected))
            return ::testing::AssertionFailure() << "where line " << expected << " belongs: >" << line << "<";
        ++expected;
        if (stage == 1) ++between;
    }
    if (expected == 1) return ::testing::AssertionFailure() << "no line of the writer at all";
    return ::testing::AssertionSuccess();
}

// The lines appear in this order, each once.
::testing::AssertionResult inOrder(const std::string& log, const std::vector<std::string>& wanted) {
    std::size_t from = 0;
    for (const std::string& line : wanted) {
        const std::size_t at = log.find(line, from);
        if (at == std::string::npos) return ::testing::AssertionFailure() << "missing or out of order: " << line;
        if (log.find(line, at + 1) != std::string::npos)
            return ::testing::AssertionFailure() << "more than once: " << line;
        from = at + line.size();
    }
    return ::testing::AssertionSuccess();
}

class PlinthWaitJournal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    }
};

// An X server that takes the connection and never answers (stopped, as a
// hung one): named once, waited for to the bound, then the start-up fails
// with its lines, as with no server at all.
TEST_F(PlinthWaitJournal, AServerThatNeverAnswersIsNamedAndTheWaitEndsWithItsLines) {
    PrivateXServer server(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    server.suspend();
    RigOptions options;
    options.windowOn = server.name();
    options.environment = {"PLINTH_DISPLAY_WAIT=2"};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    EXPECT_EQ(rig.waitExit(30000), 1) << rig.log();
    const std::string log = rig.log();
    const std::string named = "[PLINTH] The window system for the display >" + server.name() + "< ";
    EXPECT_TRUE(
        inOrder(log, {named + "does not answer; waiting up to 2 s for it\n",
                      named + "still does not answer after 2 s\n", "[PLINTH] Failed to initialize display!!\n"}))
        << log;
    EXPECT_EQ(rig.countInLog("Display thread did not end"), 0u) << log;
}

// Stopped while it waits for a server that does not answer: PLINTH ends at
// once, as the signal asked, without waiting for the server.
TEST_F(PlinthWaitJournal, AStopEndsTheWaitForAServerThatDoesNotAnswer) {
    PrivateXServer server(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    server.suspend();
    RigOptions options;
    options.windowOn = server.name();
    options.environment = {"PLINTH_DISPLAY_WAIT=60"};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.waitForLog("does not answer; waiting up to 60 s for it", 20000)) << rig.log();
    rig.signal(SIGTERM);
    EXPECT_EQ(rig.waitExit(10000), -1);
    EXPECT_EQ(rig.endSignal(), SIGTERM) << rig.log();
    EXPECT_EQ(rig.countInLog("[PLINTH] The window system for the display >" + server.name() +
                             "< does not answer: the wait ends with the shut-down\n"),
              1u)
        << rig.log();
    EXPECT_EQ(rig.countInLog("Display thread did not end"), 0u) << rig.log();
}

// A server that turns PLINTH down for the whole wait, with another thread
// writing meanwhile: the refusal is told once, in the server's words alone,
// and every line of the other thread passes straight through.
TEST_F(PlinthWaitJournal, AnotherThreadsLinesPassThroughARefusedWait) {
    TempDir auth("xauth");
    ASSERT_TRUE(PrivateXServer::writeAuthority(auth / "server", PrivateXServer::newCookie()));
    PrivateXServer server(kScreenWidth, kScreenHeight, auth / "server");
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    RigOptions options;
    options.windowOn = server.name();
    options.environment = withWriter({"PLINTH_DISPLAY_WAIT=3"});
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    EXPECT_EQ(rig.waitExit(30000), 1) << rig.log();
    const std::string log = rig.log();
    const std::string refused = "[PLINTH] The window system for the display >" + server.name() +
                                "< refused the connection: Authorization required, but no authorization protocol "
                                "specified (cookie file >/dev/null<); waiting up to 3 s for it\n";
    EXPECT_TRUE(inOrder(log, {refused, "[PLINTH] Failed to initialize display!!\n"})) << log;
    EXPECT_EQ(rig.countInLog("refused the connection"), 2u) << log;  // its begin and its end
    unsigned long during = 0;
    EXPECT_TRUE(writerLinesWholeAndInOrder(log, "[PLINTH] The window system", "[PLINTH] Failed", during)) << log;
    EXPECT_GT(during, 0u) << log;
}

// The same thread while PLINTH opens its window on a server that lets it in.
// The thread runs from before PLINTH's main to its end: its lines after the
// window's start show that it ran all through it.
TEST_F(PlinthWaitJournal, AnotherThreadsLinesPassThroughTheWindowsStart) {
    PrivateXServer server(kScreenWidth, kScreenHeight);
    ASSERT_FALSE(server.name().empty()) << "no X server came up";
    RigOptions options;
    options.windowOn = server.name();
    options.environment = withWriter({"PLINTH_DISPLAY_WAIT=30"});
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    const int client = rig.connectNormal(20000);
    ASSERT_GE(client, 0) << rig.log();
    ::close(client);
    rig.signal(SIGTERM);
    EXPECT_EQ(rig.waitExit(10000), -1);
    EXPECT_EQ(rig.endSignal(), SIGTERM) << rig.log();
    const std::string log = rig.log();
    unsigned long after = 0;
    EXPECT_TRUE(writerLinesWholeAndInOrder(log, "[PLINTH] filename", "", after)) << log;
    EXPECT_GT(after, 0u) << log;
}

}  // namespace
