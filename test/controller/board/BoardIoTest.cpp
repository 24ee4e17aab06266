/*
 * Drives the board layer against a simulated I2C bus and checks the exact register transfers, the
 * pin levels that result and the board's four-byte shadow of the output ports. Shadow bytes 0 and
 * 1 stand for the two ports of expander 0xE8, bytes 2 and 3 for those of 0xEA. LED and light
 * commands change the shadow and the pins, and a refresh writes the whole set-up again from the
 * shadow. The fixture's tests own their board; the last two tests go through free functions that
 * act on one installed board, so they need a board to leave that place when it is destroyed.
 */
#include "plinth/board/BoardIo.h"

#include "plinth/board/Board.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "plinth/log/Log.h"
#include "plinth/platform/i2c/SimulatedBoard.h"
#include "TransactionPrinter.h"

namespace plinth {
namespace {

using i2c::I2cTransaction;
using Kind = I2cTransaction::Kind;
using Record = std::vector<I2cTransaction>;

// The last field says that the device acknowledged the transfer, so a record compared with these
// helpers also proves that no transfer failed.
I2cTransaction W(std::uint8_t address, std::uint8_t reg, std::uint8_t value) {
    return {Kind::WriteRegister, address, reg, {value}, true};
}
// Here the value is what the read returned, so an expected read also pins down the register's
// content at that moment.
I2cTransaction R(std::uint8_t address, std::uint8_t reg, std::uint8_t value) {
    return {Kind::ReadRegister, address, reg, {value}, true};
}

// A board of its own on a simulated bus of its own, expanders set up.
class BoardIo : public ::testing::Test {
protected:
    // The set-up transfers are dropped from the record, so a test sees the transfers it caused
    // itself and can compare the whole record.
    void SetUp() override {
        board.initIoExpanders();
        sim().clearTransactions();
    }
    i2c::SimulatedBoard& sim() { return *bus; }
    // Copies the four bytes, so a result taken here does not change with later commands.
    std::vector<std::uint8_t> shadow() const { return {board.shadow(), board.shadow() + 4}; }
    // Payload bit n is LED n, counted from the low bit of b0. The expected 0 holds on a failing
    // bus too, which the failing-bus test relies on.
    void leds(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
        const std::uint8_t payload[4] = {b0, b1, b2, b3};
        EXPECT_EQ(board.switchLeds(payload), 0);
    }
    void lights(std::uint8_t on) {
        const std::uint8_t payload[2] = {on, 0};
        EXPECT_EQ(board.switchLights(payload), 0);
    }

    // Must stay declared before the board: members are initialised in this order, and the board is
    // built from this pointer.
    const std::shared_ptr<i2c::SimulatedBoard> bus = std::make_shared<i2c::SimulatedBoard>();
    Board board{bus};
};

// Outputs (registers 2 and 3) go out before directions (6 and 7), so a pin already has its off
// level when it turns from input to output. Direction 0x80 on port 1 of 0xEA leaves pin 15 as the
// only input.
TEST_F(BoardIo, InitConfiguresBothExpandersInOrder) {
    // Brings the expanders back to their power-on state, as SetUp has already configured them
    // once.
    sim().powerOn();
    board.initIoExpanders();
    const Record expected{W(0xE8, 2, 0), W(0xE8, 3, 0), W(0xE8, 6, 0), W(0xE8, 7, 0),    W(0xE8, 4, 0), W(0xE8, 5, 0),
                          W(0xEA, 2, 0), W(0xEA, 3, 0), W(0xEA, 6, 0), W(0xEA, 7, 0x80), W(0xEA, 4, 0), W(0xEA, 5, 0)};
    EXPECT_EQ(sim().transactions(), expected);
    EXPECT_EQ(shadow(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(sim().pinLevels(0xE8), 0x0000);
    EXPECT_EQ(sim().pinLevels(0xEA), 0x8000);  // the one input, pulled up
}

// The transfers match those of the set-up in number and order; only the output values differ. The
// last output byte joins both commands: LED bits 0x07 and the glare ring's 0x40 give 0x47.
TEST_F(BoardIo, RefreshRewritesOutputsFromTheShadow) {
    leds(0x12, 0x34, 0x56, 0x07);
    lights(1);
    sim().clearTransactions();
    board.refreshIoExpanders();
    const Record expected{W(0xE8, 2, 0x12), W(0xE8, 3, 0x34), W(0xE8, 6, 0),    W(0xE8, 7, 0),
                          W(0xE8, 4, 0),    W(0xE8, 5, 0),    W(0xEA, 2, 0x56), W(0xEA, 3, 0x47),
                          W(0xEA, 6, 0),    W(0xEA, 7, 0x80), W(0xEA, 4, 0),    W(0xEA, 5, 0)};
    EXPECT_EQ(sim().transactions(), expected);
}

// A reset expander has all its pins as inputs again, so rewriting the outputs alone would not
// drive them; the refresh has to restore directions and polarity as well. The upper byte of 0xEA
// reads 0xC9: LEDs 0x09, glare ring 0x40 and the pulled-up input 0x80.
TEST_F(BoardIo, ResetExpanderIsSetUpAgainByOneRefresh) {
    leds(0xA5, 0x5A, 0xC3, 0x09);
    lights(1);
    for (std::uint8_t address : {0xE8, 0xEA}) sim().resetExpander(address);
    EXPECT_EQ(sim().expanderRegister(0xEA, 7), 0xFF);
    board.refreshIoExpanders();
    EXPECT_EQ(sim().pinLevels(0xE8), 0x5AA5);
    EXPECT_EQ(sim().pinLevels(0xEA), 0xC9C3);
    const std::uint8_t configuration[][2] = {{0x00, 0x00}, {0x00, 0x80}};
    for (int i = 0; i < 2; ++i) {
        const std::uint8_t address = i ? 0xEA : 0xE8;
        EXPECT_EQ(sim().expanderRegister(address, 6), configuration[i][0]);
        EXPECT_EQ(sim().expanderRegister(address, 7), configuration[i][1]);
        EXPECT_EQ(sim().expanderRegister(address, 4), 0);
        EXPECT_EQ(sim().expanderRegister(address, 5), 0);
    }
}

// Each pin takes one read and one write of its output port, hence 56 transfers for 28 pins. LED
// 20, for example, is entries 40 and 41: address 0xEA, register 2, and the written byte is the
// read one with 0x10 added.
TEST_F(BoardIo, SwitchLedsWritesEachOfTheTwentyEightPinsInOrder) {
    leds(0xFF, 0xFF, 0xFF, 0xFF);
    const Record record = sim().transactions();
    // An assertion rather than an expectation, because the loop below indexes the record up to
    // entry 55.
    ASSERT_EQ(record.size(), 56u);
    for (int bit = 0; bit < 28; ++bit) {
        const std::uint8_t address = bit < 16 ? 0xE8 : 0xEA;
        const std::uint8_t reg = (bit % 16) < 8 ? 2 : 3;
        const I2cTransaction& read = record[2 * bit];
        const I2cTransaction& write = record[2 * bit + 1];
        SCOPED_TRACE(bit);
        EXPECT_EQ(read.kind, Kind::ReadRegister);
        EXPECT_EQ(write.kind, Kind::WriteRegister);
        EXPECT_EQ(read.address, address);
        EXPECT_EQ(write.address, address);
        EXPECT_EQ(read.reg, reg);
        EXPECT_EQ(write.reg, reg);
        EXPECT_EQ(write.bytes, std::vector<std::uint8_t>{static_cast<std::uint8_t>(read.bytes[0] | (1 << (bit % 8)))});
    }
    // The top four payload bits have no LED, so the last byte ends as 0x0F although 0xFF was sent.
    EXPECT_EQ(shadow(), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x0F}));
    EXPECT_EQ(sim().pinLevels(0xE8), 0xFFFF);
    EXPECT_EQ(sim().pinLevels(0xEA), 0x8FFF);
}

// One LED command with the state it must leave. The pins differ from the shadow only in pin 15 of
// 0xEA, which reads high without being driven: shadow byte 3 of 0x08 shows as 0x88 in the upper
// half of pinsHigh.
struct LedCase {
    const char* name;
    bool glareBefore;
    std::uint8_t payload[4];
    std::uint8_t shadow[4];
    std::uint16_t pinsLow, pinsHigh;  // 0xEA pin 15 is the pulled-up input
};
// GoogleTest finds this by its name and signature and prints the case's name instead of the bytes
// of the struct.
void PrintTo(const LedCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter; TestWithParam would bring in a second Test base
// beside the one BoardIo already has.
class LedCases : public BoardIo, public ::testing::WithParamInterface<LedCase> {};

TEST_P(LedCases, ShadowAndPinsFollowTheMask) {
    const LedCase& c = GetParam();
    // Some LEDs are lit first, so a case also fails if the new mask only switches pins on and
    // leaves the old ones lit.
    leds(0x0F, 0x00, 0x00, 0x0A);
    if (c.glareBefore) lights(1);
    leds(c.payload[0], c.payload[1], c.payload[2], c.payload[3]);
    EXPECT_EQ(shadow(), std::vector<std::uint8_t>(c.shadow, c.shadow + 4));
    EXPECT_EQ(sim().pinLevels(0xE8), c.pinsLow);
    EXPECT_EQ(sim().pinLevels(0xEA), c.pinsHigh);
    // If shadow and pins had drifted apart, the refresh would change the pins here.
    board.refreshIoExpanders();
    EXPECT_EQ(sim().pinLevels(0xE8), c.pinsLow);
    EXPECT_EQ(sim().pinLevels(0xEA), c.pinsHigh);
}

// In the last case payload byte 0xF1 contributes only LED 24 (0x01), its upper half being ignored,
// and the ring's 0x40 survives. The shadow byte is therefore 0x41, and the input's 0x80 makes the
// pins 0xC1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LedCases,
    ::testing::Values(LedCase{"AllOff", false, {0, 0, 0, 0}, {0, 0, 0, 0}, 0x0000, 0x8000},
                      LedCase{"Led20", false, {0, 0, 0x10, 0}, {0, 0, 0x10, 0}, 0x0000, 0x8010},
                      LedCase{"Led27", false, {0, 0, 0, 0x08}, {0, 0, 0, 0x08}, 0x0000, 0x8800},
                      LedCase{"Led9", false, {0, 0x02, 0, 0}, {0, 0x02, 0, 0}, 0x0200, 0x8000},
                      LedCase{"BitsAbove27ChangeNothing", false, {0, 0, 0, 0xF0}, {0, 0, 0, 0}, 0x0000, 0x8000},
                      LedCase{"GlareRingKeepsItsState", true, {0, 0, 0, 0xF1}, {0, 0, 0, 0x41}, 0x0000, 0xC100}),
    [](const auto& info) { return std::string(info.param.name); });

// The ring is mask 0x4000 of 0xEA, which is bit 6 of port 1 and so 0x40 in shadow byte 3. It
// shares that byte with LEDs 24 to 27, so switching it has to read the port and change the one
// bit.
TEST_F(BoardIo, SwitchLightsDrivesTheGlareRingAndTheRefreshKeepsIt) {
    lights(1);
    EXPECT_EQ(sim().transactions(), (Record{R(0xEA, 3, 0x00), W(0xEA, 3, 0x40)}));
    EXPECT_EQ(board.shadow()[3], 0x40);
    board.refreshIoExpanders();
    int bit = -1;
    EXPECT_EQ(board.getExpanderBit(0xEA, 0x4000, bit), 0);
    EXPECT_EQ(bit, 1);
    lights(2);  // only 1 means on
    EXPECT_EQ(board.shadow()[3], 0x00);
    EXPECT_EQ(sim().pinLevels(0xEA) & 0x4000, 0);
    board.refreshIoExpanders();
    EXPECT_EQ(sim().pinLevels(0xEA) & 0x4000, 0);
}

// The direction register is read first and decides the second read: a set bit leads to the input
// port, a clear one to the output register. Mask 0x8000 lies in the upper port, so registers 7 and
// 1 are used; mask 0x0004 lies in the lower one and uses 6 and 2.
TEST_F(BoardIo, GetExpanderBitReadsInputsFromTheInputPort) {
    int bit = -1;
    for (std::uint16_t level : {0x0000, 0x8000}) {
        sim().setExternalLevels(0xEA, level);
        sim().clearTransactions();
        ASSERT_EQ(board.getExpanderBit(0xEA, 0x8000, bit), 0);
        EXPECT_EQ(bit, level ? 1 : 0);
        EXPECT_EQ(sim().transactions(), (Record{R(0xEA, 7, 0x80), R(0xEA, 1, level >> 8)}));
    }
    sim().clearTransactions();
    ASSERT_EQ(board.getExpanderBit(0xE8, 0x0004, bit), 0);
    EXPECT_EQ(bit, 0);
    EXPECT_EQ(sim().transactions(), (Record{R(0xE8, 6, 0), R(0xE8, 2, 0)}));
}

TEST_F(BoardIo, BitOperationsRefuseOtherAddressesAndMasksAbove0x8000) {
    // clang-format off
    const std::pair<std::uint8_t, std::uint16_t> refused[] = {
        {0xE8, 0x8001},
        {0xEC, 0x0001},
        {0x1E, 0x0001},
        {0xEA, 0xFFFF},
    };
    // clang-format on
    for (const auto& [address, mask] : refused) {
        // A value no successful read could give, so the check below shows that a refused call
        // leaves the caller's variable alone.
        int bit = 7;
        EXPECT_EQ(board.setExpanderBits(address, mask, 1), 1);
        EXPECT_EQ(board.getExpanderBit(address, mask, bit), 1);
        EXPECT_EQ(bit, 7);
    }
    // Refusal comes before any transfer: not even the direction register was read.
    EXPECT_TRUE(sim().transactions().empty());
    EXPECT_EQ(board.setExpanderBits(0xE8, 0x8000, 1), 0);
    EXPECT_EQ(sim().pinLevels(0xE8), 0x8000);
    EXPECT_EQ(board.setExpanderBits(0xE8, 0x8000, 2), 0);  // bit 0 of the argument decides
    EXPECT_EQ(sim().pinLevels(0xE8), 0x0000);
}

// The six accepted bytes form three pairs of bitwise complements, such as 0x0A and 0xF5. Other
// bytes, and another address, give 1 and send nothing.
TEST_F(BoardIo, DawnCommandsOnlyTheSixKnownBytesReachTheDevice) {
    for (std::uint8_t command : {0x0A, 0xF5, 0x0B, 0xF4, 0x0C, 0xF3})
        EXPECT_EQ(board.writeDawnCommand(0x1E, command), 0);
    for (std::uint8_t command : {0x00, 0x01, 0x0D, 0xFF}) EXPECT_EQ(board.writeDawnCommand(0x1E, command), 1);
    EXPECT_EQ(board.writeDawnCommand(0x1F, 0x0A), 1);
    EXPECT_EQ(sim().dawnCommands(), (std::vector<std::uint8_t>{0x0A, 0xF5, 0x0B, 0xF4, 0x0C, 0xF3}));

    sim().clearTransactions();
    const std::uint8_t accepted[1] = {0x0B}, refused[1] = {0x01};
    EXPECT_EQ(board.dawnLeds(accepted), 0);
    EXPECT_EQ(board.dawnLeds(refused), 1);
    // One entry for two calls: the refused command never reached the bus. The transfer is a plain
    // byte write without a register, which the record holds as 0.
    EXPECT_EQ(sim().transactions(), (Record{{Kind::WriteBytes, 0x1E, 0, {0x0B}, true}}));
}

// The bit operations and the dawn write report 1, while the LED and light commands still return 0
// and update the shadow. That is what lets a single refresh bring the pins to the commanded state
// once the bus answers again.
TEST_F(BoardIo, FailingBusIsSilentForTheHandlersAndTheShadowSurvives) {
    sim().setFailing(true);
    EXPECT_EQ(board.setExpanderBits(0xE8, 0x0001, 1), 1);
    int bit = 0;
    EXPECT_EQ(board.getExpanderBit(0xE8, 0x0001, bit), 1);
    EXPECT_EQ(board.writeDawnCommand(0x1E, 0x0A), 1);
    leds(0x01, 0, 0, 0);
    lights(1);
    EXPECT_EQ(shadow(), (std::vector<std::uint8_t>{0x01, 0, 0, 0x40}));
    sim().setFailing(false);
    board.refreshIoExpanders();
    EXPECT_EQ(sim().pinLevels(0xE8), 0x0001);
    EXPECT_EQ(sim().pinLevels(0xEA), 0xC000);
    EXPECT_EQ(noOperation(), 0);
}

// The start-up opens the bus PLINTH_I2C names on the board it installed.
TEST(BoardOpen, MissingBusIsLoggedAndEveryTransferFails) {
    // Built without a bus; jidaOpen has to find one by the setting.
    Board board;
    installBoard(&board);
    // The setting is outside text: its line quotes it, in the reason too.
    const struct {
        const char* setting;
        const char* told;
    } cases[] = {
        {"/nonexistent/i2c-9", ">/nonexistent/i2c-9<: No such file or directory"},
        {"/nonexistent/i2c\x1b[2J\n9", ">/nonexistent/i2c\\x1b[2J\\n9<: No such file or directory"},
        {"sim:/nonexistent/t\x1b.log",
         ">sim:/nonexistent/t\\x1b.log<: transcript /nonexistent/t\\x1b.log: No such file or directory"},
    };
    for (const auto& c : cases) {
        ::setenv("PLINTH_I2C", c.setting, 1);
        std::vector<std::string> log;
        // The sink refers to this round's local log, so it is taken off again before the assertion
        // below can leave the test and destroy that log.
        setLogSink([&](LogLevel, const std::string& line) { log.push_back(line); });
        EXPECT_EQ(jidaOpen(), 0);
        setLogSink(nullptr);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0], "[PLINTH] Fenwood JIDA I2C Test Application: Could not open a CPU Board\r\n");
        EXPECT_EQ(log[1], std::string("[PLINTH] I2C bus ") + c.told + "\r\n");
    }
    ::setenv("PLINTH_I2C", "/nonexistent/i2c-9", 1);
    EXPECT_EQ(jidaOpen(), 0);
    // Without a bus the results split as on a failing one: the bit operation reports 1, the light
    // command 0.
    EXPECT_EQ(setExpanderBits(0xE8, 0x0001, 1), 1);
    const std::uint8_t on[2] = {1, 0};
    EXPECT_EQ(switchLights(on), 0);
    EXPECT_EQ(jidaClose(), 0);

    ::setenv("PLINTH_I2C", "sim", 1);
    EXPECT_EQ(jidaOpen(), 1);
    EXPECT_TRUE(board.isOpen());
    // Opening an open board succeeds again but is not counted: a single close undoes both calls,
    // and the next one returns 0.
    EXPECT_EQ(jidaOpen(), 1);
    EXPECT_EQ(jidaClose(), 1);
    EXPECT_EQ(jidaClose(), 0);
    ::unsetenv("PLINTH_I2C");
}

// The handlers reach the board through the free functions: these act on the
// board the controller installed, and on no bus while there is none.
TEST(BoardInstalled, FreeFunctionsActOnTheInstalledBoardAlone) {
    // Held by the test as well as the board, so the record can still be read after the board is
    // gone.
    const auto bus = std::make_shared<i2c::SimulatedBoard>();
    const std::uint8_t on[2] = {1, 0};
    const std::uint8_t dawn[1] = {0x0A};
    // Run before a board is installed and again after one has gone, so both states must behave
    // alike. The shadow stays readable without a board and reads 0 in byte 3, even after the
    // departed board had 0x40 there.
    const auto refusedWithoutABoard = [&] {
        int bit = 7;
        EXPECT_EQ(jidaOpen(), 0);
        EXPECT_EQ(jidaClose(), 0);
        initIoExpanders();
        refreshIoExpanders();
        EXPECT_EQ(switchLights(on), 0);
        EXPECT_EQ(setExpanderBits(0xE8, 0x0001, 1), 1);
        EXPECT_EQ(getExpanderBit(0xE8, 0x0001, bit), 1);
        EXPECT_EQ(bit, 7);
        EXPECT_EQ(dawnLeds(dawn), 1);
        EXPECT_EQ(ioShadow()[3], 0);
    };
    refusedWithoutABoard();
    {
        Board board(bus);
        installBoard(&board);
        EXPECT_EQ(switchLights(on), 0);
        // The same address, not just equal bytes: the free function hands out the installed
        // board's own shadow.
        EXPECT_EQ(ioShadow(), board.shadow());
        EXPECT_EQ(ioShadow()[3], 0x40);
        EXPECT_EQ(bus->pinLevels(0xEA) & 0x4000, 0x4000);
        EXPECT_EQ(dawnLeds(dawn), 0);
        EXPECT_EQ(bus->dawnCommands(), std::vector<std::uint8_t>{0x0A});
    }
    // A board that goes takes itself out rather than leave the functions on it.
    EXPECT_EQ(installedBoard(), nullptr);
    bus->clearTransactions();
    refusedWithoutABoard();
    EXPECT_TRUE(bus->transactions().empty());
}

}  // namespace
}  // namespace plinth
