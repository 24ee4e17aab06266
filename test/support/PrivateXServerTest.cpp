// The private X servers of the tests: a number each, kept after its server
// is killed, so that another test's server never comes up on it (a test's
// own network hides the other servers' sockets, by which Xvfb alone would
// tell a number taken).
#include <signal.h>

#include <gtest/gtest.h>

#include "PrivateXServer.h"

namespace {

using testsupport::PrivateXServer;

TEST(PrivateXServer, AKilledServersNumberStaysItsOwnAndCanBeTakenAgain) {
    if (!PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    PrivateXServer first(64, 64);
    ASSERT_FALSE(first.name().empty()) << "no X server came up";
    first.kill(SIGKILL);
    PrivateXServer other(64, 64);
    ASSERT_FALSE(other.name().empty()) << "no X server came up";
    EXPECT_NE(other.name(), first.name());
    const PrivateXServer again = PrivateXServer::replacing(first, 64, 64);
    EXPECT_EQ(again.name(), first.name());
}

}  // namespace
