#pragma once
// The vocabulary of the link: command numbers, their words on the wire and
// their German descriptions. One table per program, filled at compile time
// and never changed, so it is safe to read from any thread.
#include <QString>

#include <cstddef>

namespace ComCommand {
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
};
constexpr int kCount = 22;
}  // namespace ComCommand

namespace CommandTable {

// The word of a command number, or nullptr outside the table.
const char* word(int command);

// The number of a command word given as up to maxLength bytes (the word
// ends at the first NUL or after maxLength bytes). Entries are searched in
// ascending number; a word not in the table gives 0 (PING).
int number(const char* word, std::size_t maxLength);

// The untranslated description of a number; "Befehl unbekannt" outside the
// table and for the entries without a description of their own.
const char* description(int command);

// The description as the exam program shows it.
QString examDescription(int command);

// The description as the PC tool shows it: passed through the translator in
// the context "ComPacket"; CALIBRATE is built from two translated words.
QString pcDescription(int command);

}  // namespace CommandTable
