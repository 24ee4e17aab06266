// Symbol lines of ".png-info" files, the records they parse into, and the
// records' round trip through "Symbol" elements.
#include "ChartFixture.h"

#include "framework/images/PngInfoSymbol.h"

#include "model/ChartElements.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using charttest::parseXml;

namespace {

// A line and the whole record expected from it. The symbol flag is the return value of parse;
// where it is false, the fields show the reset state: row and column -1, contrast 100, the rest
// empty or zero.
struct LineCase {
    const char* line;
    bool symbol;
    int row;
    int column;
    const char* name;
    const char* variant;
    double visus;
    double contrast;
    unsigned angle;
};

class PngInfoLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(PngInfoLineTest, Parses) {
    const LineCase& c = GetParam();
    PngInfoSymbol record;
    // Values from an earlier line are planted so that fields the new line does not set must come
    // back as defaults, even when the line is rejected.
    record.name = QStringLiteral("left over");  // parse resets first
    record.angle = 77;
    EXPECT_EQ(record.parse(QString::fromLatin1(c.line)), c.symbol);
    EXPECT_EQ(record.row, c.row);
    EXPECT_EQ(record.column, c.column);
    EXPECT_EQ(record.name, QString::fromLatin1(c.name));
    EXPECT_EQ(record.variant, QString::fromLatin1(c.variant));
    EXPECT_DOUBLE_EQ(record.visus, c.visus);
    EXPECT_DOUBLE_EQ(record.contrast, c.contrast);
    EXPECT_EQ(record.angle, c.angle);
}

// Positions count from 1 in the file and from 0 in the record: POS12 is row 0, column 1, and POS10
// is still a symbol, with column -1. Angles wrap at 360, so 450 becomes 90, while -90 becomes 0. A
// missing contrast means 100, but an empty field means 0. A name is split only at a single
// underscore, and five fields leave just the position.
INSTANTIATE_TEST_SUITE_P(
    Lines, PngInfoLineTest,
    ::testing::Values(LineCase{"POS12=Landoltring_3,0.8,100,450", true, 0, 1, "Landoltring", "3", 0.8, 100, 90},
                      LineCase{"pos21=E-Haken_1,1.0", true, 1, 0, "E-Haken", "1", 1.0, 100, 0},
                      LineCase{"POS11=A", true, 0, 0, "A", "", 0.0, 100, 0},
                      LineCase{"POS11=Landoltring_1_b,0.5", true, 0, 0, "Landoltring_1_b", "", 0.5, 100, 0},
                      LineCase{"POS11=Landoltring_1,0.5,,90", true, 0, 0, "Landoltring", "1", 0.5, 0, 90},
                      LineCase{"POS11=Landoltring_1,0.5,80,-90", true, 0, 0, "Landoltring", "1", 0.5, 80, 0},
                      LineCase{"POS11=a,b,c,d,e", true, 0, 0, "", "", 0.0, 100, 0},
                      LineCase{"POS11=x,abc,12.5,360", true, 0, 0, "x", "", 0.0, 12.5, 0},
                      LineCase{"PosX99=Zahl_17,0,100,0", true, 8, 8, "Zahl", "17", 0.0, 100, 0},
                      LineCase{"POS10=x", true, 0, -1, "x", "", 0.0, 100, 0},
                      LineCase{"POS1=x", false, -1, -1, "", "", 0.0, 100, 0},
                      LineCase{"POS11 =x", false, -1, -1, "", "", 0.0, 100, 0},
                      LineCase{"POS11=x=y", false, -1, -1, "", "", 0.0, 100, 0},
                      LineCase{"; POS11 drawn at x 1 y 2", false, -1, -1, "", "", 0.0, 100, 0},
                      LineCase{"", false, -1, -1, "", "", 0.0, 100, 0},
                      LineCase{"XPOS11=x", false, -1, -1, "", "", 0.0, 100, 0}));

TEST(PngInfoSymbol, ResetKeepsSmallAndPicture) {
    // Starts from a line that sets every parsed field, so the reset has something to clear.
    PngInfoSymbol record(QStringLiteral("POS23=E-Haken_2,0.5,50,180"));
    record.small = 1;
    record.setText(QStringLiteral(":/x.png"));
    record.setFlag(true);
    record.reset();
    EXPECT_EQ(record.small, 1);
    EXPECT_EQ(record.text(), QStringLiteral(":/x.png"));
    // Unlike the picture and the small marker, the flag belongs to the state that reset clears.
    EXPECT_FALSE(record.flag());
    EXPECT_EQ(record.row, -1);
    EXPECT_DOUBLE_EQ(record.contrast, 100.0);
}

TEST(PngInfoFile, ReadsSymbolLinesInOrderAndSkipsTheRest) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.png-info"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // CR LF and LF endings, a comment, a position without column, Latin-1.
    file.write("; comment\r\nPOS12=Landoltring,0.8,100,90\r\nPOS10=nope\nother=1\n\nPOS21=Zahl_\xe4,0,100,0");
    // Closing writes out the buffered bytes; the reader opens the file anew by its path.
    file.close();
    const QList<PngInfoSymbol> symbols = readPngInfoFile(path);
    // Two of five non-empty lines remain. POS10 is dropped here although parse accepts it, because
    // the file reader also wants a valid column.
    ASSERT_EQ(symbols.size(), 2);
    EXPECT_EQ(symbols[0].column, 1);
    // The angle is the last field before a CR LF ending, so this also shows that the line ending
    // does not spoil the number.
    EXPECT_EQ(symbols[0].angle, 90u);
    EXPECT_EQ(symbols[1].row, 1);
    // The single byte e4 must be read as Latin-1 to become this character; as UTF-8 it would be an
    // invalid sequence.
    EXPECT_EQ(symbols[1].variant, QString(QChar(0xe4)));
    // A missing file gives an empty list, the same as a file without symbol lines, so callers
    // cannot tell the two apart.
    EXPECT_TRUE(readPngInfoFile(dir.filePath(QStringLiteral("missing.png-info"))).isEmpty());
}

struct RoundTripCase {
    const char* line;
};

class SymbolRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(SymbolRoundTripTest, KeepsTheSymbolsValues) {
    PngInfoSymbol record(QString::fromLatin1(GetParam().line));
    // Flag, small marker and picture are set to non-default values, so the checks at the end can
    // show that the element does not carry them.
    record.setFlag(true);
    record.small = 1;
    record.setText(QStringLiteral(":/picture.png"));
    // The caller owns the element that toSymbolData creates, hence the unique_ptr.
    std::unique_ptr<SymbolData> element(record.toSymbolData());
    // The flag is set, yet neither result attribute is written: the element describes the symbol,
    // not an answer to it.
    EXPECT_TRUE(element->attributeText(QStringLiteral("ok")).isEmpty());
    EXPECT_TRUE(element->attributeText(QStringLiteral("nok")).isEmpty());
    const PngInfoSymbol back(element.get());
    EXPECT_EQ(back.name, record.name);
    EXPECT_EQ(back.variant, record.variant);
    // Numbers are written with six significant digits, so the comparison rounds the same way:
    // 0.1234567 comes back as 0.123457 and 33.3333333 as 33.3333.
    EXPECT_DOUBLE_EQ(back.visus, QString::number(record.visus, 'g', 6).toDouble());
    EXPECT_DOUBLE_EQ(back.contrast, QString::number(record.contrast, 'g', 6).toDouble());
    // The angle was already wrapped when the line was parsed, so 450 is stored as 90 and returns
    // exactly.
    EXPECT_EQ(back.angle, record.angle);
    // Row and column come back unchanged: POS99 is 8 and 8 before and after, with no second shift
    // by one.
    EXPECT_EQ(back.row, record.row);
    EXPECT_EQ(back.column, record.column);
    EXPECT_FALSE(back.flag());
    EXPECT_EQ(back.small, 0);
    EXPECT_TRUE(back.text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Records, SymbolRoundTripTest,
                         ::testing::Values(RoundTripCase{"POS12=Landoltring_3,0.8,100,450"},
                                           RoundTripCase{"POS99=E-Haken,0.63,12.5,270"},
                                           RoundTripCase{"POS31=Zahl_17,0.1234567,33.3333333,5"}));

TEST(PngInfoSymbol, FromSymbolDataReadsTheElementAndIgnoresOthers) {
    const auto tree = parseXml(QStringLiteral(
        "<Bild Id=\"a\"><Symbols><Symbol Pos=\"2|3\" Typ=\"E-Haken\" Var=\"v\" Vis=\"x\" Deg=\"180\" Kon=\"25\"/>"
        "</Symbols></Bild>"));
    ASSERT_TRUE(tree);
    PngInfoSymbol record(tree->findElement(SymbolData::tag()));
    // The element's position is taken as it stands, so "2|3" is row 2, column 3; the shift by one
    // applies only to the "POS" lines of a file.
    EXPECT_EQ(record.row, 2);
    EXPECT_EQ(record.column, 3);
    EXPECT_EQ(record.name, QStringLiteral("E-Haken"));
    EXPECT_EQ(record.variant, QStringLiteral("v"));
    EXPECT_DOUBLE_EQ(record.visus, 0.0);  // not a number
    EXPECT_DOUBLE_EQ(record.contrast, 25.0);
    EXPECT_EQ(record.angle, 180u);
    record.fromSymbolData(tree.get());  // a "Bild": nothing changes
    // The row is still 2 and not -1, so an element of another kind does not even reset the record.
    EXPECT_EQ(record.row, 2);
}

}  // namespace
