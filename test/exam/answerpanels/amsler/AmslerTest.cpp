// The Amsler grid step and panel: the three questions and their grading,
// the answers restored from and written to the template's elements, the
// step's titles and what entering it sends to the device.
#include "AnswerFixture.h"

#include "answerpanels/amsler/AmslerTestGUI.h"
#include "answerpanels/amsler/AmslerTestStep.h"
#include "framework/steps/TeststepControl.h"

#include "model/ChartElements.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using answertest::parseXml;

namespace {

// The four texts go into the element as given, so an empty one leaves ok="", which the panel reads
// as not answered. The one arg call with four texts fills the places in a single pass.
QString amslerXml(const QString& eye, const QString& spot, const QString& square, const QString& parallel) {
    return QStringLiteral(
               "<AmslerK Augenmodus=\"%1\"><Spot ok=\"%2\"/><Square ok=\"%3\"/><Parallel ok=\"%4\"/></AmslerK>")
        .arg(eye, spot, square, parallel);
}

QString stepXml(const QString& body, int range = 1) {
    return answertest::stepXml(QStringLiteral("AmslerK"), body, range);
}

// 'y' "ja", 'n' "nein", '-' unanswered, per question in row order.
QString answers(const AmslerTestGUI& panel) {
    const QCheckBox* boxes[][2] = {
        {panel.spotYes, panel.spotNo}, {panel.squareYes, panel.squareNo}, {panel.parallelYes, panel.parallelNo}};
    QString text;
    for (const auto& q : boxes) text += q[0]->isChecked() ? 'y' : q[1]->isChecked() ? 'n' : '-';
    return text;
}

// Clicks like the operator, so the panel's own handling runs. given needs three characters; a '-'
// leaves its question as it is, so a second call can change one answer and keep the others.
void click(AmslerTestGUI& panel, const QString& given) {
    QCheckBox* boxes[][2] = {
        {panel.spotYes, panel.spotNo}, {panel.squareYes, panel.squareNo}, {panel.parallelYes, panel.parallelNo}};
    for (int q = 0; q < 3; ++q) {
        if (given[q] == 'y') boxes[q][0]->click();
        if (given[q] == 'n') boxes[q][1]->click();
    }
}

class AmslerTest : public answertest::AnswerFixture {
protected:
    // Owned by the fixture, so it outlives the panels and steps a test builds on it. A further
    // call of element or step replaces it, so a test makes one such call.
    std::unique_ptr<StructureElement> tree;
    AmslerConfigData* element(const QString& xml) {
        tree = parseXml(xml);
        // Null when the root is not an Amsler element, as in the Dog row of the restore cases; the
        // panel is then built on a null element.
        return dynamic_cast<AmslerConfigData*>(tree.get());
    }
    std::unique_ptr<AmslerTestStep> step(const QString& xml) {
        tree = parseXml(xml);
        return std::make_unique<AmslerTestStep>(tree.get());
    }
};

const QString kSuspicion = QString::fromUtf8("Verdacht auf Netz-\nhautschädigung");
const QString kIncomplete = QString::fromUtf8("unvollständig");

// clicks uses the letters of click(). The state is 0 for three times "ja", 1 for a "nein" among
// three answers and 2 while a question is open.
struct GradeCase {
    const char* clicks;
    const char* text;
    int state;
};

class AmslerGradeTest : public AmslerTest, public ::testing::WithParamInterface<GradeCase> {};

// An open question outranks a "nein": "-n-" gives 2 although one answer is "nein", while "yyn",
// with nothing open, gives 1.
TEST_P(AmslerGradeTest, GradesTheAnswersGiven) {
    AmslerTestGUI panel(element(amslerXml("r", "", "", "")));
    click(panel, QString::fromLatin1(GetParam().clicks));
    EXPECT_EQ(panel.resultText(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(panel.resultState(), GetParam().state);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Answers, AmslerGradeTest,
                         ::testing::Values(GradeCase{"y--", "unvollständig", 2},
                                           // No "nein" yet, but one question is still open.
                                           GradeCase{"yy-", "unvollständig", 2},
                                           GradeCase{"yyy", "regelrecht", 0},
                                           GradeCase{"yyn", "Verdacht auf Netz-\nhautschädigung", 1},
                                           GradeCase{"nnn", "Verdacht auf Netz-\nhautschädigung", 1},
                                           GradeCase{"-n-", "unvollständig", 2}));
// clang-format on

TEST_F(AmslerTest, ChangingAnAnswerRegradesAndKeepsOneAnswerPerQuestion) {
    AmslerTestGUI panel(element(amslerXml("r", "", "", "")));
    click(panel, QStringLiteral("yyn"));
    // Touches the third question alone: "yyn" becomes "yyy", the "nein" box loses its tick and the
    // state goes from 1 to 0.
    click(panel, QStringLiteral("--y"));
    EXPECT_EQ(answers(panel), QStringLiteral("yyy"));
    EXPECT_EQ(panel.resultState(), TestGUI::Passed);
}

struct RestoreCase {
    const char* xml;
    const char* answers;
    const char* text;
};

class AmslerRestoreTest : public AmslerTest, public ::testing::WithParamInterface<RestoreCase> {};

// Code 1 ticks "ja", 0 ticks "nein", and -1 leaves the question open. The text tells whether
// something was restored: a single answer is enough for a grade, here "unvollständig", whereas
// none leaves the text empty.
TEST_P(AmslerRestoreTest, TicksWhatTheElementStores) {
    AmslerTestGUI panel(element(QString::fromLatin1(GetParam().xml)));
    EXPECT_EQ(answers(panel), QString::fromLatin1(GetParam().answers));
    EXPECT_EQ(panel.resultText(), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Elements, AmslerRestoreTest,
    ::testing::Values(
        RestoreCase{"<AmslerK Augenmodus=\"r\"><Spot ok=\"1\"/><Square ok=\"-1\"/><Parallel ok=\"0\"/></AmslerK>",
                    "y-n", "unvollständig"},
        RestoreCase{"<AmslerK Augenmodus=\"r\"><Spot ok=\"1\"/><Square ok=\"1\"/><Parallel ok=\"1\"/></AmslerK>", "yyy",
                    "regelrecht"},
        RestoreCase{"<AmslerK Augenmodus=\"l\"><Spot ok=\"0\"/><Square ok=\"1\"/><Parallel ok=\"1\"/></AmslerK>", "nyy",
                    "Verdacht auf Netz-\nhautschädigung"},
        // Nothing to restore: the panel keeps its first, empty result.
        RestoreCase{"<AmslerK Augenmodus=\"r\"><Spot ok=\"\"/><Square ok=\"\"/><Parallel ok=\"\"/></AmslerK>", "---",
                    ""},
        // Codes outside 0 and 1, and a missing answer, restore nothing.
        RestoreCase{"<AmslerK Augenmodus=\"r\"><Spot ok=\"2\"/><Parallel ok=\"ja\"/></AmslerK>", "---", ""},
        RestoreCase{"<AmslerK Augenmodus=\"r\"><Square ok=\"0\"/></AmslerK>", "-n-", "unvollständig"},
        // Only an Amsler element is read.
        RestoreCase{"<Dog Augenmodus=\"r\"><Spot ok=\"1\"/></Dog>", "---", ""}));

TEST_F(AmslerTest, ClearLeavesEveryQuestionUnansweredAndReportsTheUnticks) {
    AmslerTestGUI panel(element(amslerXml("r", "1", "1", "0")));
    // Connected after the panel has restored its answers "yyn", so that just the signals from
    // clear are counted.
    QSignalSpy entered(&panel, &TestGUI::valueEntered);
    panel.clear();
    EXPECT_EQ(answers(panel), QStringLiteral("---"));
    EXPECT_TRUE(panel.spotNone->isChecked() && panel.squareNone->isChecked() && panel.parallelNone->isChecked());
    // A cleared panel is graded, unlike a new one with nothing to restore, whose text is empty.
    EXPECT_EQ(panel.resultText(), kIncomplete);
    EXPECT_EQ(panel.resultState(), TestGUI::Incomplete);
    // Three answers lose their ticks, so at least three signals come; the exact number is left
    // open.
    EXPECT_GE(entered.count(), 3);
}

// eye is the number handed to resultData and eyeText what it must write for it: 0 gives "r", 1
// gives "l" and 7 gives "none".
struct RecordCase {
    const char* clicks;
    int eye;
    const char* eyeText;
    const char* spot;
    const char* square;
    const char* parallel;
};

class AmslerRecordTest : public AmslerTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(AmslerRecordTest, WritesTheAnswersAsSpotSquareParallel) {
    AmslerTestGUI panel(element(amslerXml("r", "", "", "")));
    click(panel, QString::fromLatin1(GetParam().clicks));
    // The caller owns the record. Its eye comes from the argument, not from the panel's element:
    // that one says "r", yet eye 1 must give "l".
    std::unique_ptr<StructureElement> record(panel.resultData(GetParam().eye));
    auto* amsler = dynamic_cast<AmslerConfigData*>(record.get());
    ASSERT_NE(amsler, nullptr);
    EXPECT_EQ(amsler->attributeText(QStringLiteral("Augenmodus")), QString::fromLatin1(GetParam().eyeText));
    // Stops here on a wrong count, since the loop below reads children 0 to 2. An unanswered
    // question has a child too, with the code -1.
    ASSERT_EQ(record->childCount(), 3);
    const char* expected[] = {GetParam().spot, GetParam().square, GetParam().parallel};
    const QString tags[] = {SpotData::tag(), SquareData::tag(), ParallelData::tag()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(record->child(i)->tagName(), tags[i]);
        EXPECT_EQ(record->child(i)->attributeText(QStringLiteral("ok")), QString::fromLatin1(expected[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(Records, AmslerRecordTest,
                         ::testing::Values(RecordCase{"---", 1, "l", "-1", "-1", "-1"},
                                           RecordCase{"yn-", 0, "r", "1", "0", "-1"},
                                           RecordCase{"nyy", 7, "none", "0", "1", "1"}));

TEST_F(AmslerTest, ARecordReadBackRestoresTheSameAnswers) {
    AmslerTestGUI panel(element(amslerXml("r", "", "", "")));
    // Written as 0, -1 and 1: the open question in the middle must come back open, not as a
    // "nein".
    click(panel, QStringLiteral("n-y"));
    std::unique_ptr<StructureElement> record(panel.resultData(0));
    AmslerTestGUI again(record.get());
    EXPECT_EQ(answers(again), QStringLiteral("n-y"));
}

TEST_F(AmslerTest, OnePanelPerAmslerElementUnderItsEyeAsWritten) {
    auto s = step(stepXml(amslerXml("r", "", "", "") + QStringLiteral("<Dog Augenmodus=\"l\"/>") +
                          QStringLiteral("<AmslerK><Spot ok=\"1\"/></AmslerK>") + amslerXml("l", "", "", "")));
    // The keys are eyes, not positions: 0 is right, 1 is left and 3 stands for the element without
    // an eye. The Dog element among them gives no panel.
    EXPECT_EQ(s->panels.keys(), QList<int>({0, 1, 3}));
    EXPECT_TRUE(s->manualTest);
    // The element without an eye keeps it unset.
    EXPECT_EQ(tree->child(2)->attributeText(QStringLiteral("Augenmodus")), QString());
    EXPECT_EQ(s->testType(), 2);
}

TEST_F(AmslerTest, AStepWithoutAmslerElementsHasNoPanelAndShowsNone) {
    auto s = step(stepXml(QStringLiteral("<Dog Augenmodus=\"b\"/>")));
    EXPECT_TRUE(s->panels.isEmpty());
    s->enter();
    EXPECT_EQ(s->currentPanel, nullptr);
}

struct TitleCase {
    int range;
    const char* title;
    const char* resultTitle;
};

class AmslerTitleTest : public AmslerTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(AmslerTitleTest, NameTheStoredRange) {
    // The range under test is stored in the element; the control is then set to another one, 3 for
    // the range 5 and 5 for the others, so a title taken from the control would show.
    auto s = step(stepXml(amslerXml("r", "", "", ""), GetParam().range));
    // The control bar's range is not the one the titles name.
    s->control->setRange(GetParam().range == 5 ? 3 : 5);
    EXPECT_EQ(s->name(), QStringLiteral("Amsler"));
    EXPECT_EQ(s->title(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(s->resultTitle(), QString::fromUtf8(GetParam().resultTitle));
}

// Range 5 has no name, so both titles end after "Amsler". The blanks before the dash belong to the
// expected text.
INSTANTIATE_TEST_SUITE_P(
    Ranges, AmslerTitleTest,
    ::testing::Values(TitleCase{1, "Amsler\nNahbereich", "Amsler                  -   Nahbereich"},
                      TitleCase{3, "Amsler\nFernbereich", "Amsler                  -   Fernbereich"},
                      TitleCase{0, "Amsler\nkein Bereich", "Amsler                  -   kein Bereich"},
                      TitleCase{5, "Amsler", "Amsler"}));

TEST_F(AmslerTest, TheResultRecordIsAStepOfTypAmsler) {
    auto s = step(stepXml(amslerXml("r", "1", "1", "1") + amslerXml("l", "", "", "")));
    std::unique_ptr<StructureElement> record(s->resultData());
    auto* data = dynamic_cast<TestStepData*>(record.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->typ(), QStringLiteral("AmslerK"));
    // One child per panel, the left eye's included although nothing was answered there.
    ASSERT_EQ(record->childCount(), 2);
    EXPECT_EQ(record->child(0)->child(0)->attributeText(QStringLiteral("ok")), QStringLiteral("1"));
}

// The device shows its screensaver and occludes neither eye; the display
// stays where it is and no picture is sent, for either eye.
TEST_F(AmslerTest, EnteringShowsTheScreensaverWithTheRingOffAndNoOccluder) {
    // The ring must be on beforehand, or entering would have nothing to switch off and
    // SWITCH_LIGHTS would not be sent.
    ringOn();
    auto s = step(stepXml(amslerXml("r", "", "", "") + amslerXml("l", "", "", ""), 3));
    // Takes out what was sent up to here; sent returns the commands since its last call.
    sent();
    s->enter();
    EXPECT_EQ(sent(), QStringList({"SCREENSAVER", "SWITCH_LIGHTS 00", "SET_FILTER 00"}));
    ASSERT_TRUE(s->nextEye());
    EXPECT_EQ(s->currentEye, 1);
    // The occluder is at 0 already; the ring is off.
    EXPECT_EQ(sent(), QStringList({"SCREENSAVER"}));
}

TEST_F(AmslerTest, TheInstructionPanelTellsTheOperatorWhatToDo) {
    auto s = step(stepXml(amslerXml("r", "", "", "")));
    QStringList texts;
    // Found by its first word; it stays null when no label starts with that, which the assertion
    // below catches before the use.
    QLabel* text = nullptr;
    for (QLabel* label : s->findChildren<QLabel*>()) {
        texts.append(label->text());
        if (label->text().startsWith(QStringLiteral("Bitte"))) text = label;
    }
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Anweisung für manuellen Test")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Bitte halten Sie dem Probanden den Amsler-Test in einem Abstand von 40cm "
                                           "vor das jeweilige Auge!\n"));
    EXPECT_TRUE(text->wordWrap());
    EXPECT_EQ(text->font().pointSize(), 11);
    QList<int> lines;
    // QLabel is a QFrame too, so the search also returns the labels; the shape keeps the
    // horizontal lines alone, of which there must be one, 510 wide.
    for (QFrame* frame : s->findChildren<QFrame*>())
        if (frame->frameShape() == QFrame::HLine) lines.append(frame->width());
    EXPECT_EQ(lines, QList<int>({510}));
}

}  // namespace
