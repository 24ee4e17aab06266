/*
 * Answers lookups between command numbers, words and descriptions. Words and numbers come from the
 * link's list, and the description array is expanded here from that same list, so a number serves
 * as its index. The display forms take their text from description(), which checks the range
 * before indexing; only the PC tool's CALIBRATE goes its own way.
 */
#include "devicelink/packet/CommandTable.h"

#include <QCoreApplication>

#include <cstring>

namespace {

constexpr const char* kUnknown = LINKWIRE_UNKNOWN_COMMAND;

#define COMMANDTABLE_DESCRIPTION(word, number, description) description,
#define COMMANDTABLE_NONE(word, number)
// Indexed by number: the link's list holds its rows in number order.
constexpr const char* kDescriptions[] = {LINKWIRE_COMMAND_WORDS(COMMANDTABLE_DESCRIPTION, COMMANDTABLE_NONE)};
#undef COMMANDTABLE_DESCRIPTION
#undef COMMANDTABLE_NONE

bool inTable(int command) { return command >= 0 && command < ComCommand::kCount; }

}  // namespace

namespace CommandTable {

const char* word(int command) { return inTable(command) ? linkwire::command::word(command) : nullptr; }

int number(const char* word, std::size_t maxLength) {
    const int found = linkwire::command::find(word, maxLength, ComCommand::kCount);
    // A miss arrives as a negative index and becomes PING, so the result alone cannot tell an
    // unknown word from a real PING.
    return found < 0 ? ComCommand::PING : found;
}

const char* description(int command) { return inTable(command) ? kDescriptions[command] : kUnknown; }

QString examDescription(int command) { return QString::fromUtf8(description(command)); }

QString pcDescription(int command) {
    if (command == ComCommand::CALIBRATE) {
        return QCoreApplication::translate("ComPacket", "Sehtestgerät") + QLatin1Char(' ') +
               QCoreApplication::translate("ComPacket", "zurücksetzten");
    }
    const char* text = description(command);
    if (*text == '\0') return QString();
    return QCoreApplication::translate("ComPacket", text);
}

}  // namespace CommandTable
