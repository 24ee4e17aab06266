#pragma once

#include <QList>
#include <QString>

// Conversions between the attribute texts of an exam template and the typed
// values the program works with. Every attribute is stored as text; these
// functions are the only place that decides how a text reads and how a value
// is written, so that every element class converts alike.
namespace ValueText {

// Decimal integer; empty, absent or non-numeric text reads 0.
int readInteger(const QString& text);
QString writeInteger(int value);

// True when the integer reading is not 0.
bool readFlag(const QString& text);
QString writeFlag(bool value);

// Three-state result: exactly "1" is 1, exactly "0" is 0, anything else -1.
int readResult(const QString& text);
QString writeResult(int value);

// Three-state mark: empty is -1, anything else its integer reading.
// Marks are written like results.
int readMark(const QString& text);

// Decimal number; empty or non-numeric text reads 0.0. Written with six
// significant digits in the shorter of fixed and exponent notation.
double readDecimal(const QString& text);
QString writeDecimal(double value);

// Distance in metres; empty text means "none" and reads -1.0.
double readDistance(const QString& text);

// Preset distance: exactly "U" means "unset" and reads -1.0.
double readPresetDistance(const QString& text);

// Position "x|y"; a text without a bar has y 0.
int readPositionX(const QString& text);
int readPositionY(const QString& text);
QString writePosition(int x, int y);

}  // namespace ValueText
