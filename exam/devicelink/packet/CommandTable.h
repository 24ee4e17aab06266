#pragma once
// The descriptions of the link's command words, in German. One table per program, filled at compile time
// and never changed, so it is safe to read from any thread.
#include "linkwire/CommandWords.h"

#include <QString>

#include <cstddef>

// The numbers and words are the link's own (common/linkwire); this table
// adds the descriptions each program shows.
namespace ComCommand = linkwire::command;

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
