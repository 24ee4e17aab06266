// A test whose keeper has ended before it (killed from outside) starts no
// program that nothing would end, and says why.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace {

TEST(KeptWithTheTest, ATestWhoseKeeperHasEndedStartsNothingMoreAndSaysWhy) {
    testsupport::TempDir folder;
    testsupport::ChildProcess fixture;
    testsupport::ChildProcess::Options run;
    run.argv = {KEEPER_GONE_FIXTURE};
    run.logFile = folder.file("fixture.log");
    ASSERT_TRUE(fixture.start(run));
    const int code = fixture.waitExit(60000);
    std::ifstream in(run.logFile);
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(0, code) << log.str();
    EXPECT_NE(std::string::npos, log.str().find("has ended before the test: nothing would end what the test starts"))
        << log.str();
}

}  // namespace
