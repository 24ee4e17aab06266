// The manual plate set tests, Ishihara and Velhagen, one table for both:
// the step's names, numbers and instruction panel, what entering sends, and
// the panel's two answers, their grading, clearing and records.
#include "PlatesFixture.h"

#include "framework/steps/TeststepControl.h"
#include "answerpanels/plates/IshiharaTestStep.h"
#include "answerpanels/plates/VelhagenTestStep.h"

#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

using namespace platetest;

namespace {

// Everything in which the two tests differ. The typ serves both as the Typ of the step and as the
// tag of its child elements, and the two factories return new objects that the caller must own.
struct PlateSet {
    const char* typ;
    const char* name;
    int testType;
    // Stands between name and range in the result title. The two sets differ in the number of
    // leading blanks, so the text is compared exactly and must not be tidied.
    const char* separator;
    std::function<PlateSetTestStep*(StructureElement*)> step;
    std::function<PlateSetTestGUI*(StructureElement*)> panel;
};

// Failure messages then show the typ; the struct holds std::function members, whose bytes would
// tell a reader nothing.
void PrintTo(const PlateSet& c, std::ostream* os) { *os << c.typ; }

const PlateSet kIshihara{"IshiharaK",
                         "Ishihara",
                         8,
                         "               -   ",
                         [](StructureElement* e) { return new IshiharaTestStep(e); },
                         [](StructureElement* e) { return new IshiharaTestGUI(e); }};
const PlateSet kVelhagen{"VelhagenK",
                         "Velhagen",
                         7,
                         "              -   ",
                         [](StructureElement* e) { return new VelhagenTestStep(e); },
                         [](StructureElement* e) { return new VelhagenTestGUI(e); }};

// The test base class comes in through PlatesFixture, so only the parameter interface is added
// here; deriving from TestWithParam as well would bring in a second test base.
class PlateSetTest : public PlatesFixture, public ::testing::WithParamInterface<PlateSet> {
protected:
    QString typ() const { return QString::fromLatin1(GetParam().typ); }
    // Omitted arguments still write their attributes, with empty text. The default element
    // therefore has Ok and Nok present but blank, as in the blank row of the restore table.
    QString setXml(const QString& eye, const QString& ok = QString(), const QString& nok = QString()) const {
        return QStringLiteral("<%1 Augenmodus=\"%2\" Ok=\"%3\" Nok=\"%4\"/>").arg(typ(), eye, ok, nok);
    }
    // The caller owns the step, while the elements it is built on belong to the fixture's tree,
    // which parse() replaces on each call.
    std::unique_ptr<PlateSetTestStep> step(const QString& body, int range = 0) {
        return std::unique_ptr<PlateSetTestStep>(GetParam().step(parse(stepXml(typ(), body, range))));
    }
    // Builds the panel straight from one element for the right eye, without a step around it.
    std::unique_ptr<PlateSetTestGUI> panel(const QString& ok = QString(), const QString& nok = QString()) {
        return std::unique_ptr<PlateSetTestGUI>(GetParam().panel(parse(setXml(QStringLiteral("r"), ok, nok))));
    }
    // "correct", "wrong" or "none".
    static QString ticked(const PlateSetTestGUI& p) {
        if (p.checkCorrect->isChecked() && !p.checkWrong->isChecked()) return QStringLiteral("correct");
        if (p.checkWrong->isChecked() && !p.checkCorrect->isChecked()) return QStringLiteral("wrong");
        // No test expects the text both, so a panel with both boxes ticked fails any comparison
        // made with this helper.
        return p.checkCorrect->isChecked() ? QStringLiteral("both") : QStringLiteral("none");
    }
};

// The AmslerK between the elements gets no panel. The element with an empty eye gets key 3, beside
// 0 for r and 1 for l, and its attribute must remain empty: building the step may not write an eye
// into it.
TEST_P(PlateSetTest, OnePanelPerElementOfTheTestUnderItsEyeAsWritten) {
    auto s = step(setXml("r") + "<AmslerK Augenmodus=\"l\"/>" + setXml("") + setXml("l"));
    EXPECT_EQ(s->panels.keys(), QList<int>({0, 1, 3}));
    EXPECT_TRUE(s->manualTest);
    EXPECT_EQ(tree->child(2)->attributeText(QStringLiteral("Augenmodus")), QString());
    EXPECT_EQ(s->testType(), GetParam().testType);
    // resultData() hands over a new element, so the test takes ownership of it.
    std::unique_ptr<StructureElement> record(s->resultData());
    EXPECT_EQ(dynamic_cast<TestStepData*>(record.get())->typ(), typ());
    EXPECT_FALSE(s->icon(true).isNull());
}

// A step stored with range 1 is titled Nahbereich, on a second line in the title and behind the
// set's own separator in the result title. Range 5 adds no range text, so both titles are just the
// name.
TEST_P(PlateSetTest, TitlesNameTheStoredRange) {
    const QString name = QString::fromLatin1(GetParam().name);
    auto s = step(setXml("r"), 1);
    // Moves the control away from the stored range, so titles that followed the control would lose
    // their Nahbereich here.
    s->control->setRange(5);
    EXPECT_EQ(s->name(), name);
    EXPECT_EQ(s->title(), name + QStringLiteral("\nNahbereich"));
    EXPECT_EQ(s->resultTitle(), name + QString::fromLatin1(GetParam().separator) + QStringLiteral("Nahbereich"));
    auto all = step(setXml("r"), 5);
    EXPECT_EQ(all->title(), name);
    EXPECT_EQ(all->resultTitle(), name);
}

// The device shows its screensaver and occludes neither eye; the display
// stays where it is and no picture is sent.
TEST_P(PlateSetTest, EnteringShowsTheScreensaverWithTheRingOffAndNoOccluder) {
    // The ring has to be on first, otherwise the switch-off expected on entering would have
    // nothing to change.
    ringOn();
    auto s = step(setXml("r") + setXml("l"), 3);
    // Reading the sent commands also empties the list, so the check below sees just what entering
    // adds.
    sent();
    s->enter();
    EXPECT_EQ(sent(), QStringList({"SCREENSAVER", "SWITCH_LIGHTS 00", "SET_FILTER 00"}));
    ASSERT_TRUE(s->nextEye());
    // Ring and filter were already set for the first eye, so moving to the second one repeats the
    // screensaver alone.
    EXPECT_EQ(sent(), QStringList({"SCREENSAVER"}));
}

TEST_P(PlateSetTest, TheInstructionPanelNamesThePlates) {
    auto s = step(setXml("r"));
    QLabel* text = nullptr;
    // The label is found by the start of its text, because the step offers no member for it here;
    // the full text is compared afterwards.
    for (QLabel* label : s->findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Bitte"))) text = label;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(),
              QString::fromUtf8("Bitte prüfen Sie die Farbsehfähigkeit des Probanden mit Hilfe der \n%1-Farbtafeln.\n")
                  .arg(QString::fromLatin1(GetParam().name)));
    EXPECT_FALSE(text->wordWrap());
    QList<int> lines;
    // A QLabel is a QFrame too, so this search also returns the labels. The shape test keeps the
    // horizontal rules, of which there must be exactly one, 430 wide.
    for (QFrame* frame : s->findChildren<QFrame*>())
        if (frame->frameShape() == QFrame::HLine) lines.append(frame->width());
    EXPECT_EQ(lines, QList<int>({430}));
}

// A new panel has none of its three boxes ticked, not even checkNone. That differs from a cleared
// panel, although both count as incomplete.
TEST_P(PlateSetTest, AFreshPanelHasNoAnswer) {
    auto p = panel();
    EXPECT_EQ(ticked(*p), QStringLiteral("none"));
    EXPECT_FALSE(p->checkNone->isChecked());
    EXPECT_EQ(p->resultText(), QString::fromUtf8("unvollständig"));
    EXPECT_EQ(p->resultState(), TestGUI::Incomplete);
    EXPECT_EQ(p->checkCorrect->text(),
              QString::fromLatin1(GetParam().name) + QStringLiteral("-Testtafeln richtig erkannt"));
    EXPECT_EQ(p->checkWrong->text(),
              QString::fromLatin1(GetParam().name) + QStringLiteral("-Testtafeln falsch erkannt"));
}

// Uses click() instead of setChecked(), so the panel reacts as it does to the operator. The first
// tick must vanish by itself and text and state must follow the new answer.
TEST_P(PlateSetTest, TheOtherAnswerReplacesTheFirst) {
    auto p = panel();
    p->checkCorrect->click();
    EXPECT_EQ(p->resultText(), QStringLiteral("regelrecht"));
    EXPECT_EQ(p->resultState(), TestGUI::Passed);
    p->checkWrong->click();
    EXPECT_EQ(ticked(*p), QStringLiteral("wrong"));
    EXPECT_EQ(p->resultText(), QStringLiteral("nicht regelrecht"));
    EXPECT_EQ(p->resultState(), TestGUI::Failed);
}

// Starts from a restored answer, so clearing has something to remove. The tick moves to checkNone,
// and a later click on an answer must take it away from there again.
TEST_P(PlateSetTest, ClearLeavesNeitherAnswer) {
    auto p = panel(QStringLiteral("1"), QStringLiteral("0"));
    p->clear();
    EXPECT_EQ(ticked(*p), QStringLiteral("none"));
    EXPECT_TRUE(p->checkNone->isChecked());
    EXPECT_EQ(p->resultText(), QString::fromUtf8("unvollständig"));
    EXPECT_EQ(p->resultState(), TestGUI::Incomplete);
    // The next click answers again.
    p->checkCorrect->click();
    EXPECT_EQ(p->resultState(), TestGUI::Passed);
}

// The state is written as a number and compared with the panel's result state: 0 goes with the
// correct answer (Passed), 1 with the wrong one (Failed) and 2 with no answer (Incomplete).
struct RestoreCase {
    const char* ok;
    const char* nok;
    const char* ticked;
    int state;
};

// Adds nothing to the fixture. It gives the restore test a suite name of its own, which is why it
// needs its own instantiation at the end.
class PlateSetRestoreTest : public PlateSetTest {};

TEST_P(PlateSetRestoreTest, RestoresTheStoredAnswer) {
    // A text counts as set when it reads as a number other than 0: -1 ticks the box, while ja, x
    // and blank text do not.
    const RestoreCase cases[] = {{"1", "0", "correct", 0},
                                 {"0", "1", "wrong", 1},
                                 // Both set: the second restore wins.
                                 {"1", "1", "wrong", 1},
                                 {"", "", "none", 2},
                                 {"-1", "0", "correct", 0},
                                 {"ja", "x", "none", 2}};
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(std::string(c.ok) + "/" + c.nok);
        // Each row gets a new panel, since the answer is restored while the panel is built and an
        // earlier row's tick must not carry over.
        auto p = panel(QString::fromLatin1(c.ok), QString::fromLatin1(c.nok));
        EXPECT_EQ(ticked(*p), QString::fromLatin1(c.ticked));
        EXPECT_EQ(p->resultState(), c.state);
    }
    // Only an element of the test is read.
    auto other = std::unique_ptr<PlateSetTestGUI>(GetParam().panel(parse(QStringLiteral("<Dog Ok=\"1\"/>"))));
    EXPECT_EQ(ticked(*other), QStringLiteral("none"));
}

// The eye in the record comes from the argument, not from the element: the panel was built for r,
// yet resultData(2) writes b. After a clear both answers are written as 0, not left blank.
TEST_P(PlateSetTest, TheRecordHoldsBothAnswers) {
    auto p = panel();
    p->checkCorrect->click();
    std::unique_ptr<StructureElement> record(p->resultData(0));
    EXPECT_EQ(record->tagName(), typ());
    EXPECT_EQ(record->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("r"));
    EXPECT_EQ(record->attributeText(QStringLiteral("Ok")), QStringLiteral("1"));
    EXPECT_EQ(record->attributeText(QStringLiteral("Nok")), QStringLiteral("0"));
    p->clear();
    record.reset(p->resultData(2));
    EXPECT_EQ(record->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("b"));
    EXPECT_EQ(record->attributeText(QStringLiteral("Ok")), QStringLiteral("0"));
    EXPECT_EQ(record->attributeText(QStringLiteral("Nok")), QStringLiteral("0"));
}

// The name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores; the typ would also do, but a name with a blank or hyphen would not.
INSTANTIATE_TEST_SUITE_P(Tests, PlateSetTest, ::testing::Values(kIshihara, kVelhagen),
                         [](const ::testing::TestParamInfo<PlateSet>& info) { return std::string(info.param.name); });
// A parameterized suite runs only where it is instantiated, so the derived fixture needs this line
// besides the one above.
INSTANTIATE_TEST_SUITE_P(Tests, PlateSetRestoreTest, ::testing::Values(kIshihara, kVelhagen),
                         [](const ::testing::TestParamInfo<PlateSet>& info) { return std::string(info.param.name); });

}  // namespace
