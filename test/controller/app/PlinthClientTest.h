#pragma once
// The fixture of most process tests: PLINTH running on its rig, and a
// client on its normal port.
#include <unistd.h>

#include <gtest/gtest.h>

#include "PlinthRig.h"

namespace plinthtest {

class PlinthClientTest : public ::testing::Test {
protected:
    explicit PlinthClientTest(RigOptions options = {}) : rig_(std::move(options)) {}

    // Starts PLINTH and connects the client; with ping, the client's first
    // PING has been answered, so the loop is known to serve it.
    void startAndConnect(bool ping = true) {
        ASSERT_TRUE(rig_.start());
        client_ = rig_.connectNormal();
        ASSERT_GE(client_, 0) << rig_.log();
        if (ping) {
            ASSERT_EQ(exchange(client_, linktest::packet("PING"), 1), linktest::Words{"RE_SUCCESS"});
        }
    }
    void TearDown() override {
        if (client_ >= 0) ::close(client_);
        if (transfer_ >= 0) ::close(transfer_);
    }

    PlinthRig rig_;
    int client_ = -1;
    int transfer_ = -1;
};

}  // namespace plinthtest
