// PLINTH_DISPLAY_WAIT as the start-up reads it: whole seconds up to the
// most, the most for a larger number, the default for any other text, and
// which of those it was, so that the start-up can tell a refused setting.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "plinth/platform/env/Environment.h"

namespace plinth::env {
namespace {

using Refused = DisplayWaitSetting::Refused;

struct DisplayWaitCase {
    const char* text;  // nullptr: unset
    int seconds;
    Refused refused;
};

TEST(Environment, DisplayWaitIsWholeSecondsUpToTheMost) {
    // clang-format off
    const DisplayWaitCase cases[] = {
        {nullptr, 60, Refused::No},
        {"", 60, Refused::No},
        {"0", 0, Refused::No},
        {"5", 5, Refused::No},
        {"86400", 86400, Refused::No},
        {"000086400", 86400, Refused::No},
        {"86401", 86400, Refused::AboveTheMost},
        {"100000", 86400, Refused::AboveTheMost},
        {"99999999999999999999999", 86400, Refused::AboveTheMost},
        {"-1", 60, Refused::NotANumber},
        {"5s", 60, Refused::NotANumber},
        {" 5", 60, Refused::NotANumber},
        {"5 ", 60, Refused::NotANumber},
        {"+5", 60, Refused::NotANumber},
        {"0x10", 60, Refused::NotANumber},
        {"1.5", 60, Refused::NotANumber},
    };
    // clang-format on
    for (const DisplayWaitCase& c : cases) {
        SCOPED_TRACE(c.text ? std::string(">") + c.text + "<" : std::string("unset"));
        if (c.text)
            ::setenv("PLINTH_DISPLAY_WAIT", c.text, 1);
        else
            ::unsetenv("PLINTH_DISPLAY_WAIT");
        const DisplayWaitSetting setting = displayWait();
        EXPECT_EQ(setting.seconds, c.seconds);
        EXPECT_EQ(setting.refused, c.refused);
        EXPECT_EQ(setting.text, c.text ? c.text : "");
    }
    ::unsetenv("PLINTH_DISPLAY_WAIT");
}

}  // namespace
}  // namespace plinth::env
