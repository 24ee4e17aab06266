// The link's vocabulary: numbers and words as every peer expects them.
#include "linkwire/CommandWords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace command = linkwire::command;

namespace {

// Each row is checked in both directions, number to word and word to number, so a word that moves
// to another number fails even if the list still has the same length.
TEST(CommandWords, NumbersAndWordsOfTheLink) {
    struct Row {
        int number;
        const char* word;
    };
    const Row rows[] = {
        {0, "PING"},
        {1, "IDENTIFY"},
        {2, "DISPLAY_IMAGE"},
        {3, "MOVE_DISPLAY"},
        {4, "ADJUST_HEIGHT"},
        {5, "HEIGHT_UP"},
        {6, "HEIGHT_DOWN"},
        {7, "HEIGHT_STOP"},
        {8, "SET_FILTER"},
        {9, "CALIBRATE"},
        {10, "RESTART_PROGRAM"},
        {11, "REBOOT_SYSTEM"},
        {12, "SHUTDOWN_SYSTEM"},
        {13, "SCREENSAVER"},
        {14, "BLANK"},
        {15, "SWITCH_LIGHTS"},
        {16, "SWITCH_LEDS"},
        {17, "RE_SUCCESS"},
        {18, "RE_RECEIVED"},
        {19, "RE_FAIL"},
        {20, "RE_SYNTAX_ERROR"},
        {21, "DATA_TRANSFER"},
        {22, "DAWN_LEDS"},
        {23, "REMOUNT_RW"},
        {24, "I2C"},
        {25, "RESET_LCD"},
    };
    // A word added to the vocabulary without a row here stops the test before the loop.
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(command::kAllCount));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.word);
        EXPECT_STREQ(command::word(r.number), r.word);
        EXPECT_EQ(command::find(r.word, 16), r.number);
    }
    // The shorter vocabulary ends with DATA_TRANSFER, number 21; DAWN_LEDS at 22 is the first word
    // outside it.
    EXPECT_EQ(command::kCount, 22);
    EXPECT_EQ(command::word(-1), nullptr);
    EXPECT_EQ(command::word(command::kAllCount), nullptr);
}

TEST(CommandWords, EveryWordFitsTheFieldWithItsNul) {
    std::set<std::string> seen;
    for (int i = 0; i < command::kAllCount; ++i) {
        // At most 15 characters leave room for the NUL in 16 bytes; RE_SYNTAX_ERROR has exactly
        // 15.
        EXPECT_LT(std::strlen(command::word(i)), 16u) << command::word(i);
        // insert() gives false for a word already seen, which find() could map to only one of its
        // numbers.
        EXPECT_TRUE(seen.insert(command::word(i)).second) << command::word(i);
    }
}

TEST(CommandWords, FindReadsAFieldWithoutNulAndOnlyAmongTheGivenWords) {
    const char field[16] = {'P', 'I', 'N', 'G', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'};
    // The width ends the word here: four bytes are PING, while all sixteen include the X bytes and
    // match nothing.
    EXPECT_EQ(command::find(field, 4), command::PING);
    EXPECT_EQ(command::find(field, 16), -1);
    // The third argument limits the search to the first 22 words, so number 22 is not found.
    EXPECT_EQ(command::find("DAWN_LEDS", 16, command::kCount), -1);
    EXPECT_EQ(command::find("DAWN_LEDS", 16), command::DAWN_LEDS);
    EXPECT_EQ(command::find("ping", 16), -1);
    EXPECT_EQ(command::find("", 16), -1);
}

}  // namespace
