// The colour plate step: its panels by eye (an element without an eye as
// the template of the ones after it), titles, what entering sends, and the
// main window's picture buttons and counter.
#include "PlatesFixture.h"

#include "framework/steps/DisplayPosition.h"
#include "framework/steps/TeststepControl.h"
#include "answerpanels/plates/ColorTestGUI.h"
#include "answerpanels/plates/ColorTestStep.h"
#include "answerpanels/plates/ColorWidget.h"

#include "model/ChartElements.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

using namespace platetest;
using frameworktest::queuedCommands;

namespace {

// pool("R") gives F-R-Nr-1-7, F-R-Nr-2-14 and F-R-Nr-3-21, each ending in ".png-info". The series
// is the second field, so a picture name tells which element its plate came from.
QString pool(const QString& series, int count = 3) {
    QStringList ids;
    for (int i = 1; i <= count; ++i) ids.append(QStringLiteral("F-%1-Nr-%2-%3.png-info").arg(series).arg(i).arg(i * 7));
    return poolXml(ids, 0, true);
}

// The series of each panel's first plate, by eye.
QMap<int, QString> seriesByEye(const ColorTestStep& step) {
    // The keys are the eyes as the step numbers them: 0 for "r", 1 for "l", 2 for "b". A panel of
    // another type or without plates gets an empty series, so it shows up in the comparison
    // instead of stopping the test.
    QMap<int, QString> series;
    for (auto it = step.panels.cbegin(); it != step.panels.cend(); ++it) {
        auto* panel = qobject_cast<ColorTestGUI*>(it.value());
        series.insert(it.key(), panel && !panel->plates.isEmpty()
                                    ? panel->plates.first()->pictureName.section(QLatin1Char('-'), 1, 1)
                                    : QString());
    }
    return series;
}

QString display(const QString& path) {
    return QStringLiteral("DISPLAY_IMAGE ") + QString::fromLatin1(path.toLatin1().toHex());
}

class ColorStepTest : public PlatesFixture {
protected:
    // The default range 3 is the one titled "Fernbereich" in the title test below.
    std::unique_ptr<ColorTestStep> build(const QString& body, int range = 3) {
        return std::make_unique<ColorTestStep>(parse(stepXml(QStringLiteral("ColorK"), body, range)));
    }
    // The series R and L keep the two eyes apart in the pictures sent, since both pools are
    // otherwise numbered alike.
    std::unique_ptr<ColorTestStep> rightAndLeft() {
        return build(colorXml(QStringLiteral("r"), pool(QStringLiteral("R"))) +
                     colorXml(QStringLiteral("l"), pool(QStringLiteral("L"))));
    }
};

struct BuildCase {
    const char* name;
    QString body;
    QMap<int, QString> series;
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class ColorStepBuildTest : public ColorStepTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(ColorStepBuildTest, BuildsOnePanelPerEyeElement) {
    auto s = build(GetParam().body);
    // Comparing the whole map also catches a panel too many or one missing, not just wrong plates.
    EXPECT_EQ(seriesByEye(*s), GetParam().series);
    EXPECT_FALSE(s->manualTest);
    EXPECT_FALSE(s->binocularFilter);
}

// Eye "x" counts as no eye, so that element is a template like the one with the empty eye. A
// template also wins over plates of the element it serves: "l" brings series L but shows T. The
// foreign Dog element for "l" leaves the left panel to the ColorK element after it.
INSTANTIATE_TEST_SUITE_P(Elements, ColorStepBuildTest,
                         ::testing::Values(BuildCase{"EachEyeItsOwnPlates",
                                                     colorXml("r", pool("R")) + "<Dog Augenmodus=\"l\"/>" +
                                                         colorXml("l", pool("L")) + colorXml("b", pool("B")),
                                                     {{0, "R"}, {1, "L"}, {2, "B"}}},
                                           // The eye-less element serves the eyes after it, not those before.
                                           BuildCase{"ATemplateServesTheEyesAfterIt",
                                                     colorXml("r", pool("R")) + colorXml("", pool("T")) +
                                                         colorXml("l", pool("L")) + colorXml("b", QString()),
                                                     {{0, "R"}, {1, "T"}, {2, "T"}}},
                                           BuildCase{"ALaterTemplateReplacesTheEarlier",
                                                     colorXml("x", pool("T")) + colorXml("r", QString()) +
                                                         colorXml("", pool("U")) + colorXml("l", QString()),
                                                     {{0, "T"}, {1, "U"}}},
                                           BuildCase{"OnlyATemplate", colorXml("", pool("T")), {}},
                                           // A second element for an eye replaces the first one's panel.
                                           BuildCase{"TheLastElementOfAnEyeWins",
                                                     colorXml("r", pool("R")) + colorXml("r", pool("S")),
                                                     {{0, "S"}}}),
                         [](const ::testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

TEST_F(ColorStepTest, ATemplateTakesTheEyeOfEachElementItServes) {
    auto s = build(colorXml("", pool("T")) + colorXml("r", QString()) + colorXml("l", QString()));
    // The served eye is written into the template element itself, so after both eyes it holds the
    // last one, "l". A panel therefore has to be built before the next eye is written.
    EXPECT_EQ(tree->child(0)->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("l"));
    // Each panel drew with its own eye: the right eye's first plate is the
    // pool's first, the left eye's its second (from an unsorted pool).
    auto unsorted = build(colorXml("", poolXml({"p0.png", "p1.png", "p2.png"}, 1, false)) + colorXml("r", QString()) +
                          colorXml("l", QString()));
    EXPECT_EQ(qobject_cast<ColorTestGUI*>(unsorted->panels.value(0))->plates.first()->pictureName,
              QStringLiteral("p0.png"));
    EXPECT_EQ(qobject_cast<ColorTestGUI*>(unsorted->panels.value(1))->plates.first()->pictureName,
              QStringLiteral("p1.png"));
}

TEST_F(ColorStepTest, AReplacedPanelIsDeleted) {
    parse(stepXml(QStringLiteral("ColorK"), colorXml("r", pool("R"))));
    ColorTestStep s(tree.get());
    // QPointer turns null when its object is destroyed. No event loop runs between here and the
    // check, so a deletion merely scheduled with deleteLater would not satisfy it.
    QPointer<TestGUI> first = s.panels.value(0);
    s.addGUI(new ColorTestGUI(tree->child(0)), 0);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(s.panels.size(), 1);
}

struct TitleCase {
    int range;
    const char* title;
    const char* resultTitle;
};

class ColorStepTitleTest : public ColorStepTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(ColorStepTitleTest, NameTheRangeOfTheControlBar) {
    auto s = rightAndLeft();
    // The step was built with range 3, so the other cases hold only if the titles are put together
    // from the control bar's current range at the time of the call.
    s->control->setRange(GetParam().range);
    EXPECT_EQ(s->name(), QString::fromUtf8("Farbtest (Gerät)"));
    EXPECT_EQ(s->title(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(s->resultTitle(), QString::fromUtf8(GetParam().resultTitle));
}

// The title puts the range on a second line, the result title behind a spaced dash. Range 5 has no
// name here, and then the separator has to go as well.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ColorStepTitleTest,
    ::testing::Values(TitleCase{3, "Farbtest (Gerät)\nFernbereich", "Farbtest (Gerät)   -   Fernbereich"},
                      TitleCase{1, "Farbtest (Gerät)\nNahbereich", "Farbtest (Gerät)   -   Nahbereich"},
                      TitleCase{5, "Farbtest (Gerät)", "Farbtest (Gerät)"}));

TEST_F(ColorStepTest, TheResultRecordIsAStepOfTypColorK) {
    auto s = rightAndLeft();
    EXPECT_EQ(s->testType(), 9);
    // The caller owns the record; data is only a typed view of it.
    std::unique_ptr<StructureElement> record(s->resultData());
    auto* data = dynamic_cast<TestStepData*>(record.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->typ(), QStringLiteral("ColorK"));
    // One child for each eye's panel, right and left.
    EXPECT_EQ(record->childCount(), 2);
    EXPECT_FALSE(s->icon(false).isNull());
    EXPECT_FALSE(s->icon(true).isNull());
}

// Entered as a picture test: ring off, display to the distance, the other
// eye occluded, the current plate on the display.
TEST_F(ColorStepTest, EnteringSendsTheFirstEyesPlateAtTheStepsDistance) {
    // The ring has to be on beforehand for entering to have something to switch off; the paging
    // test below does without it and finds no light command in the queue.
    ringOn();
    auto s = rightAndLeft();
    // As the main window enters a step: the queue is cleared first, so the
    // link no longer knows where the display is.
    link->clearQueue();
    sent();
    s->enter();
    const qint32 position = *DisplayPosition::forDistance(6.0);
    QByteArray bytes(4, '\0');
    // Builds the four bytes of the position with the lowest first, as MOVE_DISPLAY carries them: a
    // position of 5000 would give 88 13 00 00.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((position >> (8 * i)) & 0xFF);
    EXPECT_EQ(sent(), QStringList({"SWITCH_LIGHTS 00", "MOVE_DISPLAY " + QString::fromLatin1(bytes.toHex()),
                                   "SET_FILTER 01", display("images/F-R-Nr-1-7.png")}));
    EXPECT_TRUE(s->keepOccluder);
    ASSERT_TRUE(s->nextEye());
    // The display already stands at the distance and the ring is off, so changing the eye sends
    // only the filter and the left eye's plate.
    EXPECT_EQ(sent(), QStringList({"SET_FILTER 03", display("images/F-L-Nr-1-7.png")}));
}

TEST_F(ColorStepTest, ThePictureButtonsPageTheCurrentEyesPlatesAndCountThem) {
    auto s = rightAndLeft();
    QLabel counter;
    s->setPicCountInfoLabel(&counter);
    link->clearQueue();
    s->enter();
    const QStringList entered = queuedCommands(*link);
    // Stops the test here if the queue looks different, because the first two entries are reused
    // by index below.
    ASSERT_EQ(entered.size(), 3);  // MOVE_DISPLAY, SET_FILTER, the plate
    s->setNextCurTestPic();
    EXPECT_EQ(counter.text(), QStringLiteral("Bild 2 / 3"));
    // The superseded plate goes; the move and the filter stay for the step.
    EXPECT_EQ(queuedCommands(*link), QStringList({entered[0], entered[1], display("images/F-R-Nr-2-14.png")}));
    // The first of these two steps reaches picture 3, the second has nowhere to go and must leave
    // the counter there.
    s->setNextCurTestPic();
    s->setNextCurTestPic();
    EXPECT_EQ(counter.text(), QStringLiteral("Bild 3 / 3"));
    s->setPrevCurTestPic();
    EXPECT_EQ(counter.text(), QStringLiteral("Bild 2 / 3"));
    // The left eye's panel has its own position, which paging the right eye must not move.
    EXPECT_EQ(qobject_cast<ColorTestGUI*>(s->panels.value(1))->currentPlate, 0);
}

TEST_F(ColorStepTest, AnAnswerThatMovesOnUpdatesTheCounterItself) {
    auto s = rightAndLeft();
    QLabel counter;
    s->setPicCountInfoLabel(&counter);
    s->enter();
    // The click goes straight to the panel and not through the step's picture buttons, so the
    // label given to the step must have reached the panel.
    qobject_cast<ColorTestGUI*>(s->currentPanel)->checkOK->click();
    EXPECT_EQ(counter.text(), QStringLiteral("Bild 2 / 3"));
}

TEST_F(ColorStepTest, ThePictureButtonsWithoutAPanelForTheEyeDoNothing) {
    // A template alone builds no panel, so entering, paging and counting all have to cope with an
    // eye that has none.
    auto s = build(colorXml("", pool("T")));
    QLabel counter(QStringLiteral("unchanged"));
    s->setPicCountInfoLabel(&counter);
    s->enter();
    s->setNextCurTestPic();
    s->setPrevCurTestPic();
    EXPECT_EQ(counter.text(), QStringLiteral("unchanged"));
    EXPECT_TRUE(picturesIn(queuedCommands(*link)).isEmpty());
}

TEST_F(ColorStepTest, ClearingTheStepStartsEveryEyeAgainAtItsFirstPlate) {
    auto s = rightAndLeft();
    s->enter();
    auto* right = qobject_cast<ColorTestGUI*>(s->currentPanel);
    // Three answers on three plates: the first two move on, the third stays on the last plate, so
    // the reset to plate 0 below is a real change.
    right->checkOK->click();
    right->checkOK->click();
    right->checkOK->click();
    EXPECT_TRUE(s->done == false);  // the left eye is still open
    // Emits the control bar's signal directly to run the step's own clearing. The pointer to the
    // right panel is used afterwards, so clearing has to reset the panel and not replace it.
    emit s->control->clearCurrentStep();
    EXPECT_EQ(right->currentPlate, 0);
    EXPECT_FALSE(right->plates.last()->isAnswered());
    EXPECT_EQ(right->resultState(), TestGUI::Incomplete);
    EXPECT_FALSE(s->modified);
}

}  // namespace
