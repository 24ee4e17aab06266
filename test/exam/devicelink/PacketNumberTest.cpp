// The program-wide packet counter. Its own program, so that the first packet
// built in it is the first of the process.
#include "devicelink/packet/ComPacket.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

TEST(PacketNumber, StartsAtZeroAndWrapsAfter65535) {
    EXPECT_EQ(ComPacket(ComCommand::PING, nullptr, 0).getNumber(), 0);
    for (int i = 1; i < 65536; ++i) ComPacket(ComCommand::PING, nullptr, 0);
    EXPECT_EQ(ComPacket(ComCommand::PING, nullptr, 0).getNumber(), 0);  // the 65537th
    EXPECT_EQ(ComPacket(ComCommand::PING, nullptr, 0).getNumber(), 1);
}

TEST(PacketNumber, PacketsBuiltInSeveralThreadsGetDistinctNumbers) {
    constexpr int kThreads = 4;
    constexpr int kEach = 8000;
    std::vector<std::vector<quint16>> numbers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&numbers, t] {
            for (int i = 0; i < kEach; ++i) numbers[t].push_back(ComPacket(ComCommand::PING, nullptr, 0).getNumber());
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<quint16> distinct;
    for (const auto& list : numbers) distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kEach));
}

}  // namespace
