// The data-transfer vocabulary: numbers and words as the device's transfer
// client expects them.
#include "linkwire/SubCommandWords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace subcommand = linkwire::subcommand;

namespace {

// A word's place in the list is its number, so the order of the list is part of what is tested.
TEST(SubCommandWords, NumbersAndWordsOfDataTransfers) {
    const char* const words[] = {"GET_DB",        "SET_DB",       "SET_IMG",      "SET_IMGLIST",   "GET_IMGLIST",
                                 "SET_MIREEXAM",  "SET_MIREMAIN", "SET_DEVLCTRL", "GET_TEMPLIST",  "SET_TEMPLIST",
                                 "SET_EXAMTEMPL", "SET_HIGHDOWN", "SET_AUTOUPDT", "SET_UPDTSTATE", "GET_DEVINFO",
                                 "SET_DEVINFO",   "SET_ABORT"};
    // Stops before the loop, which would read past the list if the vocabulary were longer than it.
    ASSERT_EQ(std::size(words), static_cast<std::size_t>(subcommand::kCount));
    for (int i = 0; i < subcommand::kCount; ++i) {
        SCOPED_TRACE(words[i]);
        EXPECT_STREQ(subcommand::word(i), words[i]);
        EXPECT_EQ(subcommand::find(words[i], 16), i);
        EXPECT_LT(std::strlen(words[i]), 16u);
    }
    // With 17 words the last number is 16, so 17 is the first one without a word.
    EXPECT_EQ(subcommand::word(17), nullptr);
    EXPECT_EQ(subcommand::word(-1), nullptr);
    EXPECT_EQ(subcommand::find("PING", 16), -1);
    // Only the first six bytes are read, which leaves out the X and gives SET_DB.
    EXPECT_EQ(subcommand::find("SET_DBX", 6), subcommand::SET_DB);
}

}  // namespace
