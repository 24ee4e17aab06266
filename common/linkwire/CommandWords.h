#pragma once
// The vocabulary of the link: every command and answer word with its
// number, and the description the exam program and the PC tool show for
// each word they number. The enum, the words, both counts and the programs'
// descriptions are all made from the one list below, so a word is spelled
// only there.
#include <cstddef>
#include <cstring>

// One row per word, in ascending number from 0:
//
//   TABLE(word, number, description)
//       a word the exam program and the PC tool number (below kCount), with
//       the German description they show ("" where there is none to show),
//       marked for the PC tool's translations in the context "ComPacket";
//   OWN(word, number)
//       a word only the controller knows; every OWN row comes after the
//       last TABLE row.
//
// A TABLE row without its description, or an OWN row with one, does not
// build; a number out of order or a TABLE row among the OWN rows fails the
// static_assert below. The descriptions are expanded only by the Qt
// programs' table (exam/devicelink/packet/CommandTable.cpp): what else reads
// the list drops them unexpanded, so the controller needs no Qt.
#define LINKWIRE_COMMAND_WORDS(TABLE, OWN)                                                 \
    TABLE(PING, 0, "")                                                                     \
    TABLE(IDENTIFY, 1, QT_TRANSLATE_NOOP("ComPacket", "Version senden"))                   \
    TABLE(DISPLAY_IMAGE, 2, QT_TRANSLATE_NOOP("ComPacket", "Bild anzeigen"))               \
    TABLE(MOVE_DISPLAY, 3, QT_TRANSLATE_NOOP("ComPacket", "Displayposition einstellen"))   \
    TABLE(ADJUST_HEIGHT, 4, QT_TRANSLATE_NOOP("ComPacket", "Höhenverstellung einstellen")) \
    TABLE(HEIGHT_UP, 5, QT_TRANSLATE_NOOP("ComPacket", "Höhenverstellung nach oben"))      \
    TABLE(HEIGHT_DOWN, 6, QT_TRANSLATE_NOOP("ComPacket", "Höhenverstellung nach unten"))   \
    TABLE(HEIGHT_STOP, 7, QT_TRANSLATE_NOOP("ComPacket", "Höhenverstellung stop"))         \
    TABLE(SET_FILTER, 8, QT_TRANSLATE_NOOP("ComPacket", "Blende einstellen"))              \
    TABLE(CALIBRATE, 9, QT_TRANSLATE_NOOP("ComPacket", "Sehtestgerät calibrate"))          \
    TABLE(RESTART_PROGRAM, 10, QT_TRANSLATE_NOOP("ComPacket", "Programm neustarten"))      \
    TABLE(REBOOT_SYSTEM, 11, QT_TRANSLATE_NOOP("ComPacket", "System neustarten"))          \
    TABLE(SHUTDOWN_SYSTEM, 12, QT_TRANSLATE_NOOP("ComPacket", "System runterfahren"))      \
    TABLE(SCREENSAVER, 13, QT_TRANSLATE_NOOP("ComPacket", "Bildschirmschoner anzeigen"))   \
    TABLE(BLANK, 14, "")                                                                   \
    TABLE(SWITCH_LIGHTS, 15, QT_TRANSLATE_NOOP("ComPacket", "Blendring einstellen"))       \
    TABLE(SWITCH_LEDS, 16, LINKWIRE_UNKNOWN_COMMAND)                                       \
    TABLE(RE_SUCCESS, 17, QT_TRANSLATE_NOOP("ComPacket", "Befehl ausgeführt"))             \
    TABLE(RE_RECEIVED, 18, QT_TRANSLATE_NOOP("ComPacket", "Befehl wird ausgeführt"))       \
    TABLE(RE_FAIL, 19, QT_TRANSLATE_NOOP("ComPacket", "Befehl wurde nicht ausgeführt"))    \
    TABLE(RE_SYNTAX_ERROR, 20, LINKWIRE_UNKNOWN_COMMAND)                                   \
    TABLE(DATA_TRANSFER, 21, QT_TRANSLATE_NOOP("ComPacket", "Datentransfer"))              \
    OWN(DAWN_LEDS, 22)                                                                     \
    OWN(REMOUNT_RW, 23)                                                                    \
    OWN(I2C, 24)                                                                           \
    OWN(RESET_LCD, 25)

// The description of the words that have none of their own, and of every
// number outside the table.
#define LINKWIRE_UNKNOWN_COMMAND QT_TRANSLATE_NOOP("ComPacket", "Befehl unbekannt")

namespace linkwire {
namespace command {

namespace rows {
#define LINKWIRE_TABLE_NUMBER(word, number, description) number,
#define LINKWIRE_OWN_NUMBER(word, number) number,
#define LINKWIRE_TABLE_ENUM(word, number, description) word = number,
#define LINKWIRE_OWN_ENUM(word, number) word = number,
#define LINKWIRE_TABLE_WORD(word, number, description) #word,
#define LINKWIRE_OWN_WORD(word, number) #word,
#define LINKWIRE_TABLE_YES(word, number, description) true,
#define LINKWIRE_OWN_NO(word, number) false,
#define LINKWIRE_TABLE_ONE(word, number, description) +1
#define LINKWIRE_OWN_ONE(word, number) +1
#define LINKWIRE_TABLE_NONE(word, number, description)
#define LINKWIRE_OWN_NONE(word, number)

constexpr int kNumbers[] = {LINKWIRE_COMMAND_WORDS(LINKWIRE_TABLE_NUMBER, LINKWIRE_OWN_NUMBER)};
constexpr bool kInTable[] = {LINKWIRE_COMMAND_WORDS(LINKWIRE_TABLE_YES, LINKWIRE_OWN_NO)};
}  // namespace rows

enum Value : int { LINKWIRE_COMMAND_WORDS(LINKWIRE_TABLE_ENUM, LINKWIRE_OWN_ENUM) };

// Words with a number in the exam program's and the PC tool's table.
constexpr int kCount = 0 LINKWIRE_COMMAND_WORDS(LINKWIRE_TABLE_ONE, LINKWIRE_OWN_NONE);
// Every word, the controller's own included.
constexpr int kAllCount = kCount LINKWIRE_COMMAND_WORDS(LINKWIRE_TABLE_NONE, LINKWIRE_OWN_ONE);

constexpr const char* kWords[kAllCount] = {LINKWIRE_COMMAND_WORDS(LINKWIRE_TABLE_WORD, LINKWIRE_OWN_WORD)};

namespace rows {
// Row i holds number i, and the table's words come first: the exam
// program and the PC tool look a number up by its place.
constexpr bool inOrder() {
    for (int i = 0; i < kAllCount; ++i) {
        if (kNumbers[i] != i || kInTable[i] != (i < kCount)) return false;
    }
    return true;
}
static_assert(inOrder(), "LINKWIRE_COMMAND_WORDS: every row holds the number of its place, TABLE rows before OWN rows");
}  // namespace rows

#undef LINKWIRE_TABLE_NUMBER
#undef LINKWIRE_OWN_NUMBER
#undef LINKWIRE_TABLE_ENUM
#undef LINKWIRE_OWN_ENUM
#undef LINKWIRE_TABLE_WORD
#undef LINKWIRE_OWN_WORD
#undef LINKWIRE_TABLE_YES
#undef LINKWIRE_OWN_NO
#undef LINKWIRE_TABLE_ONE
#undef LINKWIRE_OWN_ONE
#undef LINKWIRE_TABLE_NONE
#undef LINKWIRE_OWN_NONE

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
