#pragma once
// The vocabulary of the link: every command and answer word with its
// number. The exam program and the PC tool number the first kCount words
// (their descriptions are added by their own table); the controller also
// knows a few words of its own that no other program sends by number.
// This is the one place a word is spelled.
#include <cstddef>
#include <cstring>

namespace linkwire {
namespace command {

enum Value : int {
    PING = 0,
    IDENTIFY = 1,
    DISPLAY_IMAGE = 2,
    MOVE_DISPLAY = 3,
    ADJUST_HEIGHT = 4,
    HEIGHT_UP = 5,
    HEIGHT_DOWN = 6,
    HEIGHT_STOP = 7,
    SET_FILTER = 8,
    CALIBRATE = 9,
    RESTART_PROGRAM = 10,
    REBOOT_SYSTEM = 11,
    SHUTDOWN_SYSTEM = 12,
    SCREENSAVER = 13,
    BLANK = 14,
    SWITCH_LIGHTS = 15,
    SWITCH_LEDS = 16,
    RE_SUCCESS = 17,
    RE_RECEIVED = 18,
    RE_FAIL = 19,
    RE_SYNTAX_ERROR = 20,
    DATA_TRANSFER = 21,
    // Only the controller knows these.
    DAWN_LEDS = 22,
    REMOUNT_RW = 23,
    I2C = 24,
    RESET_LCD = 25,
};

// Words with a number in the exam program's and the PC tool's table.
constexpr int kCount = 22;
// Every word, the controller's own included.
constexpr int kAllCount = 26;

constexpr const char* kWords[kAllCount] = {
    "PING",
    "IDENTIFY",
    "DISPLAY_IMAGE",
    "MOVE_DISPLAY",
    "ADJUST_HEIGHT",
    "HEIGHT_UP",
    "HEIGHT_DOWN",
    "HEIGHT_STOP",
    "SET_FILTER",
    "CALIBRATE",
    "RESTART_PROGRAM",
    "REBOOT_SYSTEM",
    "SHUTDOWN_SYSTEM",
    "SCREENSAVER",
    "BLANK",
    "SWITCH_LIGHTS",
    "SWITCH_LEDS",
    "RE_SUCCESS",
    "RE_RECEIVED",
    "RE_FAIL",
    "RE_SYNTAX_ERROR",
    "DATA_TRANSFER",
    "DAWN_LEDS",
    "REMOUNT_RW",
    "I2C",
    "RESET_LCD",
};

// The word of a number, or nullptr outside [0, kAllCount).
constexpr const char* word(int number) { return number >= 0 && number < kAllCount ? kWords[number] : nullptr; }

// The number of the word given as up to maxLength bytes (the word ends at
// the first NUL or after maxLength bytes), searched among the first `among`
// words in ascending number; -1 when it is none of them.
inline int find(const char* text, std::size_t maxLength, int among = kAllCount) {
    std::size_t length = 0;
    while (length < maxLength && text[length] != '\0') ++length;
    for (int i = 0; i < among && i < kAllCount; ++i) {
        if (std::strlen(kWords[i]) == length && std::memcmp(kWords[i], text, length) == 0) return i;
    }
    return -1;
}

}  // namespace command
}  // namespace linkwire
