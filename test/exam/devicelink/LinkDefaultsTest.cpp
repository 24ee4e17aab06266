// The link as the program constructs it, with every default in place: the
// device's endpoints and waits. A typo in one of them would otherwise only
// show on the device.
#include "devicelink/link/ZentraCom.h"

#include <gtest/gtest.h>

#include <QObject>

namespace {

struct WaitCase {
    const char* name;
    int LinkTiming::*member;
    int ms;
};

// Every wait of LinkTiming, with the device's value.
const std::vector<WaitCase>& deviceWaits() {
    static const std::vector<WaitCase> waits = {
        {"connectWaitMs", &LinkTiming::connectWaitMs, 8000},
        {"startConnectWaitMs", &LinkTiming::startConnectWaitMs, 3000},
        {"connectRetryMs", &LinkTiming::connectRetryMs, 100},
        {"connectingTimeoutMs", &LinkTiming::connectingTimeoutMs, 25000},
        {"firstAnswerTimeoutMs", &LinkTiming::firstAnswerTimeoutMs, 5000},
        {"finalAnswerTimeoutMs", &LinkTiming::finalAnswerTimeoutMs, 15000},
        {"calibrateMotorTimeoutMs", &LinkTiming::calibrateMotorTimeoutMs, 60000},
        {"restartPauseMs", &LinkTiming::restartPauseMs, 8000},
        {"restartConnectWaitMs", &LinkTiming::restartConnectWaitMs, 3000},
        {"idleWaitMs", &LinkTiming::idleWaitMs, 10},
        {"answerWaitMs", &LinkTiming::answerWaitMs, 10},
        {"connectingWaitMs", &LinkTiming::connectingWaitMs, 50},
        {"offlineWaitMs", &LinkTiming::offlineWaitMs, 100},
        {"incompleteTimeoutMs", &LinkTiming::incompleteTimeoutMs, 2000},
    };
    return waits;
}

TEST(LinkDefaults, TheProgramsLinkUsesTheDeviceEndpointsAndWaits) {
    QObject window;
    // As the main window creates it; its pass-through server listens on
    // the device's port if that is free.
    const ZentraCom link(&window, true);

    EXPECT_EQ(link.commandHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(link.commandPort(), 3490);
    EXPECT_EQ(link.endpoints().restartHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(link.endpoints().restartPort, 3595);
    EXPECT_EQ(link.endpoints().passThroughPort, 3596);

    // A wait added to LinkTiming must be added here too.
    ASSERT_EQ(sizeof(LinkTiming), deviceWaits().size() * sizeof(int));
    for (const WaitCase& wait : deviceWaits()) {
        EXPECT_EQ(link.timing().*wait.member, wait.ms) << wait.name;
    }

    EXPECT_EQ(link.state(), ZentraCom::State::start);
    EXPECT_TRUE(link.online.load());
    EXPECT_FALSE(link.connected.load());
    EXPECT_TRUE(link.readyShown.load());
    EXPECT_TRUE(link.ledsEnabled.load());
    EXPECT_TRUE(link.displayMovesEnabled.load());
    EXPECT_TRUE(link.lastLights.equals(false));
    EXPECT_TRUE(link.lastDisplay.equals(0));
    EXPECT_EQ(link.lastFilter.load(), 4);
}

}  // namespace
