/*
 * Drives the collector by hand, with no socket or serial port: each test copies bytes in where the
 * collector points, reports how many, and checks the step it returns. A packet is asked for in two
 * parts, 32 header bytes and then the payload length the header gives. Time is passed in as a
 * value, so time-outs are tested without sleeping.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "LinkTestSupport.h"
#include "links/PacketCollector.h"

using namespace plinth;
using Step = PacketCollector::Step;

namespace {

Step feed(PacketCollector& c, const linktest::Bytes& bytes, PacketCollector::Clock::time_point now) {
    EXPECT_LE(bytes.size(), c.wanted());
    std::memcpy(c.writePosition(), bytes.data(), bytes.size());
    return c.added(bytes.size(), now);
}

TEST(PacketCollector, AsksForHeaderThenPayload) {
    PacketCollector c;
    const auto now = PacketCollector::Clock::now();
    const linktest::Bytes p = linktest::packet("X", linktest::Bytes(10, 9));
    EXPECT_EQ(c.wanted(), 32u);
    EXPECT_EQ(feed(c, {p.begin(), p.begin() + 32}, now), Step::Incomplete);
    EXPECT_TRUE(c.headerPending());
    EXPECT_EQ(c.wanted(), 10u);
    EXPECT_EQ(feed(c, {p.begin() + 32, p.end()}, now), Step::Complete);
    c.reset();
    EXPECT_EQ(c.count(), 0u);
    // Byte 40 lay in the payload (32 to 41) and held 9, so reset() clears the old bytes as well as
    // the count.
    EXPECT_EQ(c.buffer()[40], 0);
}

TEST(PacketCollector, RefusesOverlongLengthAtTheHeader) {
    PacketCollector c;
    EXPECT_EQ(feed(c, linktest::withLength(linktest::packet("X"), 1969), PacketCollector::Clock::now()),
              Step::TooLong);
}

TEST(PacketCollector, ExpiresOnlyAStartedPacket) {
    PacketCollector c(100);
    const auto start = PacketCollector::Clock::now();
    EXPECT_FALSE(c.expired(start + std::chrono::seconds(10)));
    feed(c, linktest::Bytes(5, 0x1A), start);
    EXPECT_FALSE(c.expired(start + std::chrono::milliseconds(99)));
    EXPECT_TRUE(c.expired(start + std::chrono::milliseconds(100)));
}

TEST(PacketCollector, GivesUpAnExpiredPacketUnlessItsRestIsWaiting) {
    PacketCollector c(100);
    const auto start = PacketCollector::Clock::now();
    feed(c, linktest::Bytes(5, 0x1A), start);  // 27 header bytes still wanted
    const auto late = start + std::chrono::milliseconds(100);
    EXPECT_FALSE(c.givenUp(start + std::chrono::milliseconds(99), 0));
    EXPECT_TRUE(c.givenUp(late, 0));
    // 26 waiting bytes are one short of the 27 wanted, so the packet cannot be completed and is
    // given up.
    EXPECT_TRUE(c.givenUp(late, 26));
    EXPECT_FALSE(c.givenUp(late, 27));
}

}  // namespace
