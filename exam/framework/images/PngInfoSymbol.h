#pragma once
// One symbol of a chart picture: what a line of its ".png-info" file says
// (position, kind, variant, visus, contrast, angle), what a "Symbol" element
// of a template says, and, on the operator's panel, whether the operator
// marked it recognised. A plain value.
#include <QList>
#include <QString>

class StructureElement;
class SymbolData;

class PngInfoSymbol {
public:
    PngInfoSymbol() = default;
    // The initial record, then parse(line); the outcome is not kept.
    explicit PngInfoSymbol(const QString& line);
    // The initial record, then fromSymbolData(element).
    explicit PngInfoSymbol(const StructureElement* element);

    // Back to the initial values; `small` and the picture path stay.
    void reset();
    // "POS<row><column>=<name>_<variant>,<visus>,<contrast>,<angle>". True
    // for a symbol line; the record is reset first whatever the outcome.
    bool parse(const QString& line);
    // Copies Deg, Kon, Pos, Typ, Var and Vis of a "Symbol" element; any
    // other element changes nothing.
    void fromSymbolData(const StructureElement* element);
    // A new "Symbol" element with the six values; the caller owns it.
    SymbolData* toSymbolData() const;

    // Resource path of the symbol's picture in the image cache.
    const QString& text() const { return picturePath; }
    void setText(const QString& path) { picturePath = path; }
    bool flag() const { return recognised != 0; }
    void setFlag(bool value) { recognised = value ? 1 : 0; }

    quint8 small = 0;
    quint8 recognised = 0;
    QString name;
    QString variant;
    double visus = 0.0;
    double contrast = 100.0;
    quint32 angle = 0;
    qint32 row = -1;
    qint32 column = -1;

private:
    QString picturePath;
};

// The symbols of a ".png-info" file in line order: the lines that parse as
// symbol lines with a row and a column of 0 or more. A file that cannot be
// opened has none.
QList<PngInfoSymbol> readPngInfoFile(const QString& path);
