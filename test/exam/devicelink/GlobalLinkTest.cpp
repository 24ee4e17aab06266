// The program reaches its one link through the global pointer, which
// carries the class's name.
#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalLink, SendersAndTypesAreReachableThroughThePointer) {
    QObject window;
    LinkEndpoints endpoints;
    endpoints.passThroughPort = 0;
    ::ZentraCom = new class ZentraCom(&window, true, QStringLiteral("127.0.0.1"), 1, endpoints);
    ZentraCom->online = true;
    ZentraCom->heightUp();
    EXPECT_EQ(ZentraCom->queuedPackets().size(), 1);
    EXPECT_EQ(ZentraCom->state(), ZentraCom::State::start);
    delete ZentraCom;
    ::ZentraCom = nullptr;
}

}  // namespace
