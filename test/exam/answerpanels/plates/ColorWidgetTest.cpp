// The plate widget: what it reads out of the picture name and which answer
// it restores.
#include "PlatesFixture.h"

#include "answerpanels/plates/ColorWidget.h"

#include "model/ChartElements.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace platetest;

namespace {

struct NameCase {
    // The id is the text in the element, the picture is the name kept after its ending is put
    // right, and figure and caption are the two label texts read from that name.
    const char* id;
    const char* picture;
    const char* figure;
    const char* caption;
};

class ColorWidgetNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ColorWidgetNameTest, ReadsFigureAndCaptionFromThePictureName) {
    const auto tree = parseXml(plateXml(QString::fromLatin1(GetParam().id)));
    ColorWidget plate(tree.get());
    EXPECT_EQ(plate.pictureName, QString::fromLatin1(GetParam().picture));
    EXPECT_EQ(plate.bigLabel->text(), QString::fromLatin1(GetParam().figure));
    EXPECT_EQ(plate.captionLabel->text(), QString::fromLatin1(GetParam().caption));
}

// The name without its ending is split at the dashes: the last field is the figure, the second and
// fourth make the caption. "Farbtafel-Rotgruen-Nr-3-15" gives "15" and "Rotgruen Tafel 3". A
// missing field stays empty but the word between remains, so "x" gives " Tafel " with both blanks.
INSTANTIATE_TEST_SUITE_P(Names, ColorWidgetNameTest,
                         ::testing::Values(NameCase{"a-b-c-d.png", "a-b-c-d.png", "d", "b Tafel d"},
                                           NameCase{"x.png", "x.png", "x", " Tafel "},
                                           NameCase{"Farbtafel-Rotgruen-Nr-3-15.png-info",
                                                    "Farbtafel-Rotgruen-Nr-3-15.png", "15", "Rotgruen Tafel 3"},
                                           // Every symbol-file ending, in any letter case, names the picture.
                                           NameCase{"P-Q-R-S.PNG-INFO.png-Info", "P-Q-R-S.png.png", "S", "Q Tafel S"},
                                           // Blanks of the figure go; the caption's fields stay as written.
                                           NameCase{"a-b c-x-1 2.png", "a-b c-x-1 2.png", "12", "b c Tafel 1 2"},
                                           NameCase{"a-b.png", "a-b.png", "b", "b Tafel "}));

// The panel tests have a struct of the same name with other fields. Both sit in unnamed
// namespaces, which keeps them separate types when the files are linked into one program.
struct AnswerCase {
    const char* ok;
    const char* nok;
    bool isOk;
    bool isNok;
};

class ColorWidgetAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ColorWidgetAnswerTest, RestoresTheSymbolsAnswer) {
    const auto tree = parseXml(
        plateXml(QStringLiteral("a.png"), QString::fromLatin1(GetParam().ok), QString::fromLatin1(GetParam().nok)));
    ColorWidget plate(tree.get());
    // Both queries are checked in each case, since the symbol stores two independent flags and a
    // plate with both set must report neither answer.
    EXPECT_EQ(plate.isOK(), GetParam().isOk);
    EXPECT_EQ(plate.isNOK(), GetParam().isNok);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Answers, ColorWidgetAnswerTest,
                         ::testing::Values(AnswerCase{"1", "0", true, false},
                                           AnswerCase{"0", "1", false, true},
                                           AnswerCase{"", "", false, false},
                                           // Both flags: neither answer.
                                           AnswerCase{"1", "1", false, false}));
// clang-format on

TEST(ColorWidget, TheAnswerGoesIntoItsRecordAndBack) {
    const auto tree = parseXml(plateXml(QStringLiteral("a-b-c-d.png-info")));
    ColorWidget plate(tree.get());
    plate.setNOK();
    // The record belongs to the caller and has to outlive the pointers taken from it below.
    std::unique_ptr<StructureElement> record(plate.resultData());
    auto* bild = dynamic_cast<PictureData*>(record.get());
    ASSERT_NE(bild, nullptr);
    // The record holds the cleaned picture name without "-info", which is also a name the widget
    // can read again.
    EXPECT_EQ(bild->id(), QStringLiteral("a-b-c-d.png"));
    EXPECT_TRUE(bild->isNok());
    auto* symbol = dynamic_cast<SymbolData*>(record->findElement(SymbolData::tag()));
    ASSERT_NE(symbol, nullptr);
    // The flag that does not apply is written as "0" and not left out, and the answer appears both
    // on the picture and on its symbol.
    EXPECT_EQ(symbol->attributeText(QStringLiteral("ok")), QStringLiteral("0"));
    EXPECT_EQ(symbol->attributeText(QStringLiteral("nok")), QStringLiteral("1"));
    ColorWidget again(record.get());
    EXPECT_TRUE(again.isNOK());
    // The restored answer must be removable like a given one, leaving the plate open.
    again.clearContents();
    EXPECT_FALSE(again.isAnswered());
}

}  // namespace
