// The colour plate panel: its plates, the operator's answers, paging, the
// picture counter, clearing and its record.
#include "PlatesFixture.h"

#include "answerpanels/plates/ColorTestGUI.h"
#include "answerpanels/plates/ColorWidget.h"

#include "model/ChartElements.h"
#include "model/TestConfigElements.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace platetest;
using frameworktest::queuedCommands;

namespace {

// With a count of 0 and the sorted flag set, the panel takes all three in this order. The "-info"
// ending is not part of the picture: the third one is sent as "images/a-S-x-3-11.png".
const QStringList kThree = {QStringLiteral("a-S-x-1-5.png-info"), QStringLiteral("a-S-x-2-8.png-info"),
                            QStringLiteral("a-S-x-3-11.png-info")};

// "+" recognised, "x" not recognised, "." unanswered, per plate; the
// current plate in brackets.
QString plateStates(const ColorTestGUI& panel) {
    // "+[x]." reads as plate 0 recognised, plate 1 current and not recognised, plate 2 still open.
    // One string thus checks the answers, their positions and the current plate together.
    QString text;
    for (int i = 0; i < panel.plates.size(); ++i) {
        const ColorWidget* plate = panel.plates[i];
        const QChar mark = plate->isOK() ? QLatin1Char('+') : plate->isNOK() ? QLatin1Char('x') : QLatin1Char('.');
        text += i == panel.currentPlate ? QStringLiteral("[") + mark + QStringLiteral("]") : QString(mark);
    }
    return text;
}

// Which box shows the current plate's answer: "ok", "nok" or "none".
QString boxes(const ColorTestGUI& panel) {
    // The boxes are asked in a fixed order, so the first checked one names the result. "nothing"
    // means that no box is checked at all, a state kept apart from "none" so that a comparison
    // with "none" fails on it.
    if (panel.checkOK->isChecked()) return QStringLiteral("ok");
    if (panel.checkNOK->isChecked()) return QStringLiteral("nok");
    return panel.checkNone->isChecked() ? QStringLiteral("none") : QStringLiteral("nothing");
}

// Joins the indexes of the plates that are not hidden, so "1" means exactly plate 1 and "01" would
// mean that two plates show at once.
QString visiblePlates(const ColorTestGUI& panel) {
    QString shown;
    // isHidden reports only an explicit hide. isVisible would be false for each plate here,
    // because the tests never show the panel itself.
    for (int i = 0; i < panel.plates.size(); ++i)
        if (!panel.plates[i]->isHidden()) shown += QString::number(i);
    return shown;
}

// The DISPLAY_IMAGE command of a picture path as queuedCommands shows it.
QString display(const char* path) {
    return QStringLiteral("DISPLAY_IMAGE ") + QString::fromLatin1(QByteArray(path).toHex());
}

class ColorPanelTest : public PlatesFixture {
protected:
    // The meaning of count depends on sorted: 0 with a sorted pool gives all ids, while the
    // NothingDrawn case below shows that 0 with an unsorted pool gives no plate. The index counts
    // from 0.
    std::unique_ptr<ColorTestGUI> panel(const QString& eye, const QStringList& ids, int count, bool sorted,
                                        int index = 0) {
        return std::make_unique<ColorTestGUI>(parse(colorXml(eye, poolXml(ids, count, sorted, index))));
    }
    std::unique_ptr<ColorTestGUI> sortedThree() { return panel(QStringLiteral("r"), kThree, 0, true); }
};

TEST_F(ColorPanelTest, StartsAtThePlateOfTheStoredIndexWithNothingAnswered) {
    auto p = panel(QStringLiteral("r"), kThree, 0, true, 1);
    // Stored index 1 makes the second of three plates current. Only that plate is shown, and its
    // open answer is reflected by the third box.
    EXPECT_EQ(plateStates(*p), QStringLiteral(".[.]."));
    EXPECT_EQ(visiblePlates(*p), QStringLiteral("1"));
    EXPECT_EQ(boxes(*p), QStringLiteral("none"));
    EXPECT_EQ(p->resultText(), QString::fromUtf8("unvollständig"));
    EXPECT_EQ(p->checkOK->text(), QString::fromUtf8(" erkannt"));
    EXPECT_EQ(p->checkNOK->text(), QString::fromUtf8(" nicht erkannt"));
}

// The eye picks the first plate of an unsorted pool, the shared random
// source the others.
TEST_F(ColorPanelTest, AnUnsortedPoolIsDrawnThroughTheProgramsRandomSource) {
    const QStringList four = {QStringLiteral("p0.png"), QStringLiteral("p1.png"), QStringLiteral("p2.png"),
                              QStringLiteral("p3.png")};
    // The script is set once before the loop, yet the second plate is p3 for each eye. The first
    // plate leaves the pool before the draw: with "l", p1 is taken, and p3 is the last of the
    // remaining p0, p2 and p3.
    script({32767});
    const char* expected[] = {"p0.png p3.png", "p1.png p3.png", "p2.png p3.png"};
    const char* eyes[] = {"r", "l", "b"};
    for (int e = 0; e < 3; ++e) {
        auto p = panel(QString::fromLatin1(eyes[e]), four, 2, false);
        QStringList names;
        for (const ColorWidget* plate : p->plates) names.append(plate->pictureName);
        // The eye is added to the failure message because the three rounds share this one line.
        EXPECT_EQ(names.join(QLatin1Char(' ')), QString::fromLatin1(expected[e])) << eyes[e];
    }
}

TEST_F(ColorPanelTest, EnterSendsTheCurrentPlateAndCountsThePlates) {
    auto p = panel(QStringLiteral("r"), kThree, 0, true, 2);
    // Takes away what has been sent up to here, so that the next call returns only what enter()
    // causes.
    sent();
    p->enter();
    EXPECT_EQ(sent(), QStringList({display("images/a-S-x-3-11.png")}));
    // The picture numbers count from 1 while the plate index counts from 0: index 2 is picture 3
    // of 3.
    EXPECT_EQ(p->pictureCount, 3);
    EXPECT_EQ(p->currentPicture, 3);
}

struct IndexCase {
    // The stored index as written in the element, followed by the plate expected to be current.
    // With three plates, 7 and 3 both end at plate 2, and 3 is the first value past the end; -2
    // ends at plate 0.
    int index;
    int current;
};

class ColorPanelIndexTest : public ColorPanelTest, public ::testing::WithParamInterface<IndexCase> {};

// A stored index that names no plate: the panel still shows, sends, pages
// and records on plates that exist.
TEST_P(ColorPanelIndexTest, AStoredIndexOutsideThePlatesIsClamped) {
    auto p = panel(QStringLiteral("r"), kThree, 0, true, GetParam().index);
    EXPECT_EQ(p->currentPlate, GetParam().current);
    EXPECT_EQ(visiblePlates(*p), QString::number(GetParam().current));
    sent();
    p->enter();
    EXPECT_EQ(picturesIn(sent()).size(), 1);
    p->checkNOK->click();
    // The plate is looked up by the expected index and not by currentPlate, because the click may
    // already have moved on. Starting at plate 0 the panel goes to plate 1, while on plate 2 it
    // stays.
    EXPECT_TRUE(p->plates[GetParam().current]->isNOK());
    // One step back and one forward must both stay inside the plates, whichever end the stored
    // index was clamped to.
    p->prevSubPic();
    p->nextSubPic();
    // The caller owns the record. The group found below points into it, so the record has to live
    // until the end of the test.
    std::unique_ptr<StructureElement> record(p->resultData(0));
    auto* groups = dynamic_cast<PictureGroupsData*>(record->findElement(PictureGroupsData::tag()));
    ASSERT_NE(groups, nullptr);
    // A range is checked because the clicked answer leaves the cases on different plates: those
    // clamped to 2 end on 2, the one clamped to 0 ends on 1.
    EXPECT_GE(groups->index(), 0);
    EXPECT_LT(groups->index(), 3);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Indexes, ColorPanelIndexTest,
                         ::testing::Values(IndexCase{7, 2},
                                           IndexCase{3, 2},
                                           IndexCase{-2, 0}));
// clang-format on

struct EmptyCase {
    const char* name;
    const char* xml;
};

// GoogleTest finds this overload through the namespace of the type. Without it, a failing case
// would be printed as the raw bytes of the struct.
void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class ColorPanelEmptyTest : public ColorPanelTest, public ::testing::WithParamInterface<EmptyCase> {};

// Entering, paging and clicking all work on the current plate elsewhere, so each of them is called
// here with no plate to work on. Nothing may be sent and no answer may be counted.
TEST_P(ColorPanelEmptyTest, APanelWithoutPlatesDoesNothingButGrade) {
    ColorTestGUI p(parse(QString::fromLatin1(GetParam().xml)));
    EXPECT_TRUE(p.plates.isEmpty());
    sent();
    p.enter();
    p.nextSubPic();
    p.prevSubPic();
    p.checkOK->click();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(p.resultState(), TestGUI::Incomplete);
    p.clear();
    EXPECT_EQ(p.resultText(), QString::fromUtf8("unvollständig"));
    std::unique_ptr<StructureElement> record(p.resultData(1));
    // The record must not contain a picture that the panel never had.
    EXPECT_EQ(record->findElement(PictureData::tag()), nullptr);
}

// The cases take away one level at a time: no picture groups, groups without a group, a picture
// where a group is expected, and a group that draws none of its pictures. The names become part of
// the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Elements, ColorPanelEmptyTest,
    ::testing::Values(EmptyCase{"NoPictureGroups", "<ColorK Augenmodus=\"r\"/>"},
                      EmptyCase{"NoPictureGroup", "<ColorK Augenmodus=\"r\"><Bildgruppen Index=\"2\"/></ColorK>"},
                      EmptyCase{"FirstChildNoGroup",
                                "<ColorK Augenmodus=\"r\"><Bildgruppen Index=\"1\"><Bild Id=\"a.png\"/>"
                                "</Bildgruppen></ColorK>"},
                      EmptyCase{"NothingDrawn",
                                "<ColorK Augenmodus=\"r\"><Bildgruppen Index=\"1\"><Bildgruppe Auswahlmenge=\"0\" "
                                "Sortiert=\"0\"><Bild Id=\"a.png\"/></Bildgruppe></Bildgruppen></ColorK>"}),
    [](const ::testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.name); });

struct AnswerCase {
    const char* name;
    // Per step: '+' click "erkannt", 'x' click "nicht erkannt", '>' next,
    // '<' previous.
    const char* actions;
    // The states use the notation of plateStates and the boxes the words of boxes, both read after
    // the last action.
    const char* states;
    const char* boxes;
    // The cases expect 0 when all plates are recognised, 1 as soon as one is not recognised, even
    // with others open, and 2 when none has failed but some are open.
    int resultState;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class ColorPanelAnswerTest : public ColorPanelTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ColorPanelAnswerTest, RecordsEachClickOnThePlateCurrentAtTheClick) {
    auto p = sortedThree();
    // The temporary string lives until the loop ends, since the range expression keeps it. A
    // character without a matching branch is skipped silently, so a typing error in a case shows
    // only through its expected values.
    for (const char action : std::string(GetParam().actions)) {
        if (action == '+') p->checkOK->click();
        if (action == 'x') p->checkNOK->click();
        if (action == '>') p->nextSubPic();
        if (action == '<') p->prevSubPic();
    }
    EXPECT_EQ(plateStates(*p), QString::fromLatin1(GetParam().states));
    EXPECT_EQ(boxes(*p), QString::fromLatin1(GetParam().boxes));
    EXPECT_EQ(p->resultState(), GetParam().resultState);
    // Whatever the sequence of clicks and steps, the flag has to be true again at the end.
    EXPECT_TRUE(p->acceptTicks);
}

// Two traces: "+<x" answers plate 0, moves to plate 1, goes back and changes plate 0, then moves
// to plate 1 again, giving "x[.].". "+++<x" ends on plate 1 with plate 2 already answered, so the
// change leaves the panel there and gives "+[x]+".
INSTANTIATE_TEST_SUITE_P(Clicks, ColorPanelAnswerTest,
                         ::testing::Values(
                             // An answer moves on to the next plate while that one is open.
                             AnswerCase{"RecognisedMovesOn", "+", "+[.].", "none", 2},
                             AnswerCase{"AllRecognised", "+++", "++[+]", "ok", 0},
                             AnswerCase{"NotRecognisedFailsAtOnce", "x", "x[.].", "none", 1},
                             AnswerCase{"OneNotRecognisedAmongRecognised", "++x", "++[x]", "nok", 1},
                             // Back on an answered plate whose next plate is answered too: the
                             // panel stays.
                             AnswerCase{"ChangingWithTheNextAnswered", "+++<x", "+[x]+", "nok", 1},
                             // Changing an answer toggles both boxes: only the click counts, on
                             // the plate it was given on, and the panel moves on once.
                             AnswerCase{"ChangingMovesOnOnce", "+<x", "x[.].", "none", 1},
                             AnswerCase{"ChangingBackMovesOnOnce", "x<+", "+[.].", "none", 2},
                             // The same answer again is no change.
                             AnswerCase{"SameAnswerAgain", "+<+", "+[.].", "none", 2},
                             AnswerCase{"OnTheLastPlateItStays", ">>+x", "..[x]", "nok", 1}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(ColorPanelTest, BoxesThePanelSetsItselfAreNoAnswers) {
    auto p = sortedThree();
    // setChecked changes a box without emitting clicked, unlike click(). The panel has to tell the
    // two apart, or showing a stored answer while paging would record it again.
    p->checkOK->setChecked(true);
    p->checkNOK->setChecked(true);
    EXPECT_EQ(plateStates(*p), QStringLiteral("[.].."));
}

TEST_F(ColorPanelTest, AnAnswerThatMovesOnSendsTheNextPlateOnce) {
    auto p = sortedThree();
    p->enter();
    p->checkOK->click();
    p->prevSubPic();
    // Read without emptying the queue. The answer replaced the waiting plate 1-5 with 2-8; going
    // back then added 1-5 behind it, since a step back to the first plate drops no picture.
    EXPECT_EQ(picturesIn(queuedCommands(*link)), QStringList({"images/a-S-x-2-8.png", "images/a-S-x-1-5.png"}));
    p->checkNOK->click();  // changes plate 1, moves on to plate 2 and no further
    EXPECT_EQ(picturesIn(queuedCommands(*link)), QStringList({"images/a-S-x-2-8.png"}));
    EXPECT_EQ(p->currentPlate, 1);
}

TEST_F(ColorPanelTest, PagingShowsOneAnswerPerPlateAndStopsAtTheEnds) {
    auto p = sortedThree();
    p->checkNOK->click();
    p->prevSubPic();
    // The answer moved the panel to plate 1, so the step back has to bring the box of plate 0 up
    // again.
    EXPECT_EQ(boxes(*p), QStringLiteral("nok"));
    p->prevSubPic();
    EXPECT_EQ(p->currentPlate, 0);
    // Three steps from plate 0 with only two plates ahead: the last one must leave the panel on
    // plate 2.
    p->nextSubPic();
    p->nextSubPic();
    p->nextSubPic();
    EXPECT_EQ(plateStates(*p), QStringLiteral("x.[.]"));
    EXPECT_EQ(visiblePlates(*p), QStringLiteral("2"));
    EXPECT_EQ(boxes(*p), QStringLiteral("none"));
}

// The queue keeps what the step's enter queued behind a move in flight;
// only the superseded picture goes, and only when the new plate is neither
// the last (forwards) nor the first (backwards).
TEST_F(ColorPanelTest, PagingDropsOnlyTheWaitingPictures) {
    auto p = sortedThree();
    // The distance appears in the queue as four bytes with the lowest first: 5000 is 0x1388 and is
    // shown as 88130000. These two commands are what paging has to leave alone.
    link->moveDisplay(5000);
    link->setFilter(1);
    p->enter();
    p->nextSubPic();
    EXPECT_EQ(queuedCommands(*link),
              QStringList({"MOVE_DISPLAY 88130000", "SET_FILTER 01", display("images/a-S-x-2-8.png")}));
    // Plate 2 is the last one, so the picture of plate 1 stays queued in front of it. The step
    // back to plate 1 then drops both pictures and queues its own.
    p->nextSubPic();
    EXPECT_EQ(picturesIn(queuedCommands(*link)), QStringList({"images/a-S-x-2-8.png", "images/a-S-x-3-11.png"}));
    p->prevSubPic();
    EXPECT_EQ(queuedCommands(*link),
              QStringList({"MOVE_DISPLAY 88130000", "SET_FILTER 01", display("images/a-S-x-2-8.png")}));
    p->prevSubPic();
    EXPECT_EQ(picturesIn(queuedCommands(*link)), QStringList({"images/a-S-x-2-8.png", "images/a-S-x-1-5.png"}));
}

TEST_F(ColorPanelTest, TheCounterFollowsAnAnswerThatMovesOn) {
    auto p = sortedThree();
    QLabel counter;
    p->picCountLabel = &counter;
    p->enter();
    p->checkOK->click();
    EXPECT_EQ(counter.text(), QStringLiteral("Bild 2 / 3"));
}

TEST_F(ColorPanelTest, ASinglePlateLeavesTheCounterAndDoesNotPage) {
    auto p = panel(QStringLiteral("r"), {QStringLiteral("a-b-c-d.png")}, 0, true);
    // The text is one that a single plate could not produce, so finding it unchanged shows that
    // the panel did not write to the label.
    QLabel counter(QStringLiteral("Bild 9 / 9"));
    p->picCountLabel = &counter;
    p->enter();
    sent();
    p->nextSubPic();
    p->checkOK->click();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(counter.text(), QStringLiteral("Bild 9 / 9"));
    EXPECT_EQ(p->resultState(), TestGUI::Passed);
}

TEST_F(ColorPanelTest, ClearForgetsEveryAnswerAndGoesBackToTheFirstPlateQuietly) {
    auto p = sortedThree();
    p->enter();
    p->checkOK->click();
    p->checkNOK->click();
    // The two answers have left the panel on plate 2. Their pictures are taken away here, so that
    // the last check sees only what clear() sends, which must be nothing although the current
    // plate changes.
    sent();
    p->clear();
    EXPECT_EQ(plateStates(*p), QStringLiteral("[.].."));
    EXPECT_EQ(visiblePlates(*p), QStringLiteral("0"));
    EXPECT_EQ(boxes(*p), QStringLiteral("none"));
    EXPECT_EQ(p->currentPicture, 1);
    EXPECT_EQ(p->pictureCount, 3);
    EXPECT_EQ(p->resultText(), QString::fromUtf8("unvollständig"));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(p->acceptTicks);
}

TEST_F(ColorPanelTest, ARecordReadBackGivesTheSamePlatesCurrentPlateAndAnswers) {
    const QStringList four = {QStringLiteral("p0.png-info"), QStringLiteral("p1.png-info"),
                              QStringLiteral("p2.png-info"), QStringLiteral("p3.png-info")};
    // The left eye takes p1 first, and the two scripted values choose the other two plates. The
    // drawn order therefore differs from the pool's order, which makes the comparison below
    // meaningful.
    script({32767, 0});
    auto p = panel(QStringLiteral("l"), four, 3, false);
    p->checkOK->click();
    p->checkNOK->click();
    std::unique_ptr<StructureElement> record(p->resultData(1));
    EXPECT_EQ(record->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("l"));
    auto* group = dynamic_cast<PictureGroupData*>(record->findElement(PictureGroupData::tag()));
    ASSERT_NE(group, nullptr);
    // The pool was unsorted, but the record holds plates already drawn. Marked as sorted, they are
    // taken in the written order when read back and not drawn a second time.
    EXPECT_TRUE(group->isSorted());
    ColorTestGUI again(record.get());
    QStringList before, after;
    for (const ColorWidget* plate : p->plates) before.append(plate->pictureName);
    for (const ColorWidget* plate : again.plates) after.append(plate->pictureName);
    EXPECT_EQ(after, before);
    // The brackets in the text make this compare the current plate as well as the answers: "+x[.]"
    // on both sides.
    EXPECT_EQ(plateStates(again), plateStates(*p));
    EXPECT_EQ(again.resultState(), TestGUI::Failed);
}

}  // namespace
