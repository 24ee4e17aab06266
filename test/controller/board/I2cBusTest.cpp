/*
 * Tests the layer below the board: address conversion, the opening of a bus by its setting, and
 * the simulated board that other tests take as their measure. Opening yields a bus or, on failure,
 * null with a reason in the error text. The simulated board keeps registers, derives the input
 * ports from them and from outside pin levels, and records transfers whether or not they were
 * acknowledged. The transcript test works on the one shared simulated board, while the expander
 * tests each have their own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plinth/platform/i2c/I2cBus.h"
#include "plinth/platform/i2c/SimulatedBoard.h"
#include "TransactionPrinter.h"

namespace plinth::i2c {
namespace {

// The eight-bit form carries the address in its upper seven bits, so the conversion shifts right
// by one: 0xE8 becomes 0x74.
TEST(I2cAddress, BusAddressesBecomeSevenBit) {
    EXPECT_EQ(toSevenBitAddress(0xE8), 0x74);
    EXPECT_EQ(toSevenBitAddress(0xEA), 0x75);
    EXPECT_EQ(toSevenBitAddress(0x1E), 0x0F);
}

TEST(OpenI2cBus, RefusesWhatIsNoAdapter) {
    std::string error;
    EXPECT_EQ(openI2cBus("/nonexistent/i2c-0", error), nullptr);
    EXPECT_FALSE(error.empty());
    error.clear();
    // This path can be opened, so the refusal has to come from the check that the device is an I2C
    // adapter.
    EXPECT_EQ(openI2cBus("/dev/null", error), nullptr);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(error.rfind("not an I2C adapter", 0), 0u) << error;
    EXPECT_NE(openI2cBus("sim", error), nullptr);
}

// "sim:FILE": the simulated board, every transfer also a line in FILE as it
// happens, with its time.
TEST(OpenI2cBus, SimulatedBoardWithTranscriptWritesEachTransfer) {
    // mkdtemp replaces the six X characters in place, so the string holds the real folder name
    // afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "plinth-i2c-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/bus.log";
    std::string error;
    // The transcript's folder is not created on demand; a missing one makes the opening fail.
    EXPECT_EQ(openI2cBus("sim:" + folder + "/missing/bus.log", error), nullptr);
    EXPECT_FALSE(error.empty());
    {
        // The shared board may carry registers set by earlier tests, so it is brought to its
        // power-on state first.
        simulatedBoard().powerOn();
        const std::shared_ptr<I2cBus> bus = openI2cBus("sim:" + path, error);
        ASSERT_NE(bus, nullptr) << error;
        std::uint8_t value = 0;
        const std::uint8_t dawn = 0x0B;
        bus->writeRegister(0xEA, 3, 0x40);
        bus->readRegister(0xEA, 3, value);
        bus->readRegister(0xEC, 0, value);
        bus->writeBytes(0x1E, &dawn, 1);
        EXPECT_EQ(simulatedBoard().expanderRegister(0xEA, 3), 0x40);  // the board itself took it
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    // Below any real time, so a first entry at 0 passes. Equal times are accepted too, as two
    // transfers may fall on the same tick.
    long long last = -1;
    for (std::string line; std::getline(in, line);) {
        const auto blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos) << line;
        const long long us = std::stoll(line.substr(0, blank));
        EXPECT_GE(us, last);
        last = us;
        lines.push_back(line.substr(blank + 1));
    }
    // A refused read has no value to show, so its line ends after the register, and a plain byte
    // write has a dash in place of the register.
    EXPECT_EQ(lines, (std::vector<std::string>{"W EA 03 40 ack", "R EA 03 40 ack", "R EC 00 nack", "B 1E - 0B ack"}));
    std::filesystem::remove_all(folder);
}

class SimulatedExpander : public ::testing::Test {
protected:
    SimulatedBoard board;
};

// With direction 0x0F the low four pins come from outside (0x3) and the high four from the output
// register (0x5), giving 0x53. Polarity 0xFF then inverts every bit of the port, driven pins
// included, giving 0xAC.
TEST_F(SimulatedExpander, InputPortsReadThePinsThroughThePolarity) {
    std::uint8_t value = 0;
    ASSERT_TRUE(board.readRegister(0xE8, 0, value));
    EXPECT_EQ(value, 0xFF);              // power-on: all inputs, pulled up
    board.writeRegister(0xE8, 6, 0x0F);  // pins 4-7 outputs
    board.writeRegister(0xE8, 2, 0x50);
    board.setExternalLevels(0xE8, 0x0003);
    ASSERT_TRUE(board.readRegister(0xE8, 0, value));
    EXPECT_EQ(value, 0x53);
    board.writeRegister(0xE8, 4, 0xFF);
    ASSERT_TRUE(board.readRegister(0xE8, 0, value));
    EXPECT_EQ(value, 0xAC);
    EXPECT_TRUE(board.writeRegister(0xE8, 0, 0x00));  // read-only port: taken, no effect
    // This looks at the stored register, not at the pins: it gives 0x00 while a read over the bus
    // gives 0xAC.
    EXPECT_EQ(board.expanderRegister(0xE8, 0), 0x00);
    ASSERT_TRUE(board.readRegister(0xE8, 0, value));
    EXPECT_EQ(value, 0xAC);
}

// The first byte selects register 6; the data then goes to 6, 7 and 6 again. So 0x33 replaces
// 0x11, and the next pair is never reached.
TEST_F(SimulatedExpander, CommandByteWritesAlternateWithinThePair) {
    const std::uint8_t bytes[] = {6, 0x11, 0x22, 0x33};
    EXPECT_TRUE(board.writeBytes(0xEA, bytes, sizeof bytes));
    EXPECT_EQ(board.expanderRegister(0xEA, 6), 0x33);
    EXPECT_EQ(board.expanderRegister(0xEA, 7), 0x22);
}

TEST_F(SimulatedExpander, UnknownDevicesAndRegistersAreNotAcknowledgedButRecorded) {
    std::uint8_t value = 0x5A;
    const std::uint8_t command = 0x0A;
    EXPECT_FALSE(board.writeRegister(0xEC, 2, 1));
    EXPECT_FALSE(board.readRegister(0xE8, 8, value));
    EXPECT_FALSE(board.readRegister(0x1E, 0, value));
    EXPECT_FALSE(board.writeBytes(0x20, &command, 1));
    // Neither failed read touched the caller's variable.
    EXPECT_EQ(value, 0x5A);
    using K = I2cTransaction::Kind;
    // In the record a refused write keeps the bytes that were sent, while a refused read has none.
    const std::vector<I2cTransaction> expected{{K::WriteRegister, 0xEC, 2, {1}, false},
                                               {K::ReadRegister, 0xE8, 8, {}, false},
                                               {K::ReadRegister, 0x1E, 0, {}, false},
                                               {K::WriteBytes, 0x20, 0, {0x0A}, false}};
    EXPECT_EQ(board.transactions(), expected);
    EXPECT_TRUE(board.dawnCommands().empty());
}

// A controller refreshing the expanders for days must not grow the record
// without end; the latest transfers stay readable.
TEST_F(SimulatedExpander, RecordKeepsTheLatestTransfersWithinItsLimit) {
    // Goes past the limit twice, so old entries must be dropped more than once.
    const std::size_t total = SimulatedBoard::kRecordLimit * 2 + 3;
    for (std::size_t i = 0; i < total; ++i) board.writeRegister(0xE8, 2, static_cast<std::uint8_t>(i));
    const std::vector<I2cTransaction> record = board.transactions();
    EXPECT_LE(record.size(), SimulatedBoard::kRecordLimit);
    // The lower bound lets the board discard old entries in blocks of up to half the limit, but
    // not empty the record.
    EXPECT_GE(record.size(), SimulatedBoard::kRecordLimit / 2);
    for (std::size_t k = 0; k < record.size(); ++k) {
        // Entry k must be write number total - size + k, cut to its low byte as in the loop above.
        // With 203 writes and 60 kept, entry 0 would be write 143 and entry 59 write 202, so a gap
        // or a lost latest transfer shows up.
        const auto expected = static_cast<std::uint8_t>(total - record.size() + k);
        ASSERT_EQ(record[k].bytes, std::vector<std::uint8_t>{expected}) << "entry " << k;
    }
}

}  // namespace
}  // namespace plinth::i2c
