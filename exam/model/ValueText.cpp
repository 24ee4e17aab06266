/*
 * Converts attribute texts to values and back without reporting errors: a text that fits no rule
 * falls back to 0 or -1, depending on the function. The flag, mark, distance and position readers
 * build on the plain integer and decimal ones.
 */
#include "model/ValueText.h"

#include <QStringList>

namespace ValueText {

namespace {
const QChar PositionSeparator = QLatin1Char('|');

int positionPart(const QString& text, int part) {
    // Empty parts are kept so that each number stays in its place: "|7" gives x 0 and y 7, while
    // "5" gives x 5 and y 0.
    const QStringList parts = text.split(PositionSeparator, Qt::KeepEmptyParts);
    return part < parts.size() ? readInteger(parts.at(part)) : 0;
}
}  // namespace

int readInteger(const QString& text) {
    // toInt gives 0 for every text that does not convert.
    return text.toInt(nullptr, 10);
}

QString writeInteger(int value) { return QString::number(value); }

bool readFlag(const QString& text) { return readInteger(text) != 0; }

QString writeFlag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

int readResult(const QString& text) {
    if (text == QLatin1String("1")) return 1;
    if (text == QLatin1String("0")) return 0;
    return -1;
}

QString writeResult(int value) {
    if (value == 1) return QStringLiteral("1");
    if (value == 0) return QStringLiteral("0");
    return QStringLiteral("-1");
}

int readMark(const QString& text) { return text.isEmpty() ? -1 : readInteger(text); }

// Expects a decimal point whatever the system locale, so "0,4" reads 0.0.
double readDecimal(const QString& text) { return text.toDouble(); }

QString writeDecimal(double value) { return QString::number(value, 'g', 6); }

double readDistance(const QString& text) { return text.isEmpty() ? -1.0 : readDecimal(text); }

// Empty text reads 0.0 here, unlike in readDistance.
double readPresetDistance(const QString& text) { return text == QLatin1String("U") ? -1.0 : readDecimal(text); }

int readPositionX(const QString& text) { return positionPart(text, 0); }

int readPositionY(const QString& text) { return positionPart(text, 1); }

QString writePosition(int x, int y) { return writeInteger(x) + PositionSeparator + writeInteger(y); }

}  // namespace ValueText
