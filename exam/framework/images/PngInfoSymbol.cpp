/*
 * Moves a symbol's values between a text line, a template element and the record.
 * readPngInfoFile() parses each line into a fresh record and keeps those with a usable position.
 * The element conversions copy the same six values in either direction.
 */
#include "framework/images/PngInfoSymbol.h"

#include "model/ChartElements.h"

#include <QFile>
#include <QStringConverter>
#include <QTextStream>

PngInfoSymbol::PngInfoSymbol(const QString& line) { parse(line); }

PngInfoSymbol::PngInfoSymbol(const StructureElement* element) { fromSymbolData(element); }

void PngInfoSymbol::reset() {
    name.clear();
    variant.clear();
    visus = 0.0;
    contrast = 100.0;
    angle = 0;
    row = -1;
    column = -1;
    recognised = 0;
}

// All refusals come before the first field is written, so a refused line leaves the initial
// values.
bool PngInfoSymbol::parse(const QString& line) {
    reset();
    const QStringList halves = line.split(QLatin1Char('='), Qt::KeepEmptyParts);
    if (halves.size() != 2) return false;
    const QString& key = halves.at(0);
    if (key.left(3).toUpper() != QLatin1String("POS")) return false;
    if (key.size() < 2) return false;
    const QChar rowDigit = key.at(key.size() - 2);
    const QChar columnDigit = key.at(key.size() - 1);
    // Only ASCII digits: other scripts' digits would pass isDigit().
    const auto isAsciiDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (!isAsciiDigit(rowDigit) || !isAsciiDigit(columnDigit)) return false;
    // Digits count from 1 and the record from 0: "POS12" gives row 0, column 1. A digit 0 gives
    // -1, which still parses but is dropped by readPngInfoFile().
    row = rowDigit.unicode() - '0' - 1;
    column = columnDigit.unicode() - '0' - 1;

    const QStringList items = halves.at(1).split(QLatin1Char(','), Qt::KeepEmptyParts);
    const int n = items.size();
    // With more than four items only the position is kept; the other fields stay at their initial
    // values.
    if (n > 4) return true;
    if (n == 4) {
        bool ok = false;
        const uint degrees = items.at(3).toUInt(&ok, 10);
        // 450 becomes 90; text that is no unsigned number, such as "-90", gives 0.
        angle = ok ? degrees % 360 : 0;
    }
    // A missing contrast stays 100, but one that cannot be read becomes 0.
    if (n >= 3) contrast = items.at(2).toDouble();
    if (n >= 2) visus = items.at(1).toDouble();
    const QStringList kind = items.at(0).split(QLatin1Char('_'), Qt::KeepEmptyParts);
    // Only exactly one underscore splits the text: "a_b" gives name "a" and variant "b", while
    // "a_b_c" stays whole as the name.
    if (kind.size() == 2) {
        name = kind.at(0);
        variant = kind.at(1);
    } else {
        name = items.at(0);
        variant.clear();
    }
    return true;
}

void PngInfoSymbol::fromSymbolData(const StructureElement* element) {
    const auto* symbol = dynamic_cast<const SymbolData*>(element);
    // Unlike parse(), this does not reset first, so the recognised mark survives a copy.
    if (!symbol) return;
    angle = static_cast<quint32>(symbol->deg());
    contrast = symbol->kon();
    row = symbol->posX();
    column = symbol->posY();
    name = symbol->typ();
    variant = symbol->var();
    visus = symbol->vis();
}

SymbolData* PngInfoSymbol::toSymbolData() const {
    auto* symbol = new SymbolData;
    symbol->setDeg(static_cast<int>(angle));
    symbol->setKon(contrast);
    symbol->setPos(row, column);
    symbol->setTyp(name);
    symbol->setVar(variant);
    symbol->setVis(visus);
    return symbol;
}

QList<PngInfoSymbol> readPngInfoFile(const QString& path) {
    QList<PngInfoSymbol> symbols;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return symbols;
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Latin1);
    while (!stream.atEnd()) {
        PngInfoSymbol symbol;
        if (symbol.parse(stream.readLine()) && symbol.row >= 0 && symbol.column >= 0) symbols.append(symbol);
    }
    return symbols;
}
