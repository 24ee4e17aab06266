// The DOG, duochrome and fusion steps: what entering them sends, how the
// stored answer is restored, graded and written back, the answer boxes'
// behaviour, clearing, and the duochrome's French fonts.
#include "AnswerFixture.h"

#include "answerpanels/dog/DogTestGUI.h"
#include "answerpanels/dog/DogTestStep.h"
#include "answerpanels/dog/DuochromeTestGUI.h"
#include "answerpanels/dog/DuochromeTestStep.h"
#include "answerpanels/dog/FusionsTestGUI.h"
#include "answerpanels/dog/FusionsTestStep.h"
#include "answerpanels/dog/PictureWidgets.h"

#include "framework/steps/TeststepControl.h"

#include "model/Eyes.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"
#include "devicelink/link/ZentraCom.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace answertest;

namespace {

// Checks three answer steps at two levels: complete steps created through a table of families, and
// bare panels built directly from a parsed element. In both cases a snippet of XML becomes an
// element, the step or panel reads its stored answer from it, and the test compares the boxes,
// grade, text and result element, or the commands sent to the device. Calls to sent() drain what
// has gone out since the previous call, so the order of ringOn(), enter() and sent() is part of
// each check. The fixture owns the element tree behind a step, and building another step replaces
// that tree.
struct Family {
    // Used as the step's Typ, as the tag of its child element and as the expected typ of the
    // result, so it has to match the XML spelling: "Duochrom" here, although the display name is
    // "Duochrome".
    const char* typ;
    std::function<TestStep*(StructureElement*)> create;
    const char* name;
    // Compared with the sent payload byte for byte, so its length counts too:
    // "images/DOG_test.png" has to arrive as 19 bytes.
    const char* picture;
    // Appended to "SET_FILTER 0" to form the expected command, so 2 gives "SET_FILTER 02". It has
    // to stay a single digit for that pattern to hold.
    int filter;
};

// The order matters: later tests pick rows by index and pair them with stored codes. With the
// first two rows swapped, the clearing test would give Duochrom the code "2", which grades as
// incomplete, and its precondition would fail.
const Family kFamilies[] = {
    {"Dog", [](StructureElement* e) -> TestStep* { return new DogTestStep(e); }, "DOG", "images/DOG_test.png", 2},
    {"Duochrom", [](StructureElement* e) -> TestStep* { return new DuochromeTestStep(e); }, "Duochrome",
     "images/Duochrome_test.png", 0},
    {"Fusions", [](StructureElement* e) -> TestStep* { return new FusionsTestStep(e); }, "Fusionstest",
     "images/Fusions_test.png", 2},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Family.
// Without it a failing parameter would be printed as raw bytes instead of, say, "Dog".
void PrintTo(const Family& f, std::ostream* os) { *os << f.typ; }

// Shared by the plain tests and, through FamilyEnterTest, by the parameterised ones.
class DogFamilyTest : public AnswerFixture {
protected:
    // Keeps the elements alive while a step built from them is in use. As a fixture member it
    // outlives the local steps of a test body.
    std::unique_ptr<StructureElement> tree;
    // Assigning the new tree frees the previous one, so pointers obtained from an earlier call
    // dangle afterwards. The caller gets a borrowed pointer.
    StructureElement* element(const QString& typ, const QString& children, int range = 0) {
        tree = parseXml(stepXml(typ, children, range));
        return tree.get();
    }
    // A step of the family with one element of its own tag.
    std::unique_ptr<TestStep> build(const Family& f, const QString& attributes, int range = 0) {
        // For the Dog row and Augenmodus="r" this yields <Dog Augenmodus="r"/>. Both placeholders
        // are filled in one arg() call, so a percent sign inside the attributes is not taken for
        // another placeholder.
        const QString child = QStringLiteral("<%1 %2/>").arg(QLatin1String(f.typ), attributes);
        return std::unique_ptr<TestStep>(f.create(element(QLatin1String(f.typ), child, range)));
    }
};

// WithParamInterface adds GetParam() without bringing in a second testing::Test base, which the
// fixture already has through AnswerFixture.
class FamilyEnterTest : public DogFamilyTest, public testing::WithParamInterface<Family> {};

// The ring goes off before the picture; the occluder follows the binocular
// filter flag; the picture path goes without terminator; a second enter
// leaves the ring alone.
TEST_P(FamilyEnterTest, EnteredWithTheRingOnSwitchesItOffSetsTheFilterAndShowsThePicture) {
    const Family& f = GetParam();
    std::unique_ptr<TestStep> step = build(f, QStringLiteral("Augenmodus=\"r\""));
    // Has to precede enter(): the switch-off is the first of the three expected commands, and it
    // is sent because the ring is on.
    ringOn();
    step->enter();
    const QStringList commands = sent();
    // An assertion rather than an expectation, because the lines below index up to commands[2].
    ASSERT_EQ(commands.size(), 3);
    EXPECT_EQ(commands[0], QStringLiteral("SWITCH_LIGHTS 00"));
    EXPECT_EQ(commands[1], QStringLiteral("SET_FILTER 0%1").arg(f.filter));
    EXPECT_EQ(pictureOf(commands[2]), QLatin1String(f.picture));
    const QByteArray packet = lastPacket();
    // The path starts after 32 bytes, and byte 28 of those carries its length. For the duochrome
    // picture that byte must be 25.
    const QByteArray payload = packet.mid(32);
    EXPECT_EQ(payload.size(), qstrlen(f.picture));
    // Plain char may be signed, so without the cast a length above 127 would compare as a negative
    // number.
    EXPECT_EQ(static_cast<unsigned char>(packet[28]), payload.size());
    EXPECT_FALSE(payload.contains('\0'));

    step->enter();
    const QStringList again = sent();
    // The filter is not repeated either: the one command left is the picture.
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(pictureOf(again[0]), QLatin1String(f.picture));
}

// The eye is read correctly from the element but does not decide the panel: with "l" the config
// still reports that mode, while the step holds a single panel under Eyes::Both.
TEST_P(FamilyEnterTest, OnePanelForBothEyesWhateverTheElementSays) {
    const Family& f = GetParam();
    for (const char* eye : {"r", "l", "b", ""}) {
        SCOPED_TRACE(eye);
        std::unique_ptr<TestStep> step = build(f, QStringLiteral("Augenmodus=\"%1\"").arg(QLatin1String(eye)));
        EXPECT_EQ(step->panels.keys(), QList<int>({int(Eyes::Both)}));
        auto* config = dynamic_cast<ConfigData*>(tree->child(0));
        ASSERT_NE(config, nullptr);
        // The empty string stands for a blank attribute, for which the element itself falls back
        // to Eyes::Both; the other three go through modeFromText().
        EXPECT_EQ(config->eyeMode(), *eye ? Eyes::modeFromText(QLatin1String(eye)) : int(Eyes::Both));
    }
}

TEST_P(FamilyEnterTest, WithoutItsElementFirstTheStepHasNoPanelAndSendsNoPicture) {
    const Family& f = GetParam();
    // The second list does contain the step's own tag, but behind an Astigmatism element, which
    // shows that the step looks at its first child and does not search for a match.
    for (const char* children : {"", "<Astigmatism Augenmodus=\"b\"/><Dog/><Duochrom/><Fusions/>"}) {
        SCOPED_TRACE(children);
        std::unique_ptr<TestStep> step(f.create(element(QLatin1String(f.typ), QString::fromLatin1(children))));
        EXPECT_TRUE(step->panels.isEmpty());
        // Repeated in each pass because the previous enter() switched the ring off. The lights
        // command then proves that enter() ran, although neither filter nor picture follows.
        ringOn();
        step->enter();
        EXPECT_EQ(sent(), QStringList{QStringLiteral("SWITCH_LIGHTS 00")});
    }
}

TEST_P(FamilyEnterTest, NamesTitlesTypeAndResultTyp) {
    const Family& f = GetParam();
    // Range 3 is expected to add "Fernbereich" to both titles, while range 5 further down leaves
    // the bare name.
    std::unique_ptr<TestStep> step = build(f, QStringLiteral("Augenmodus=\"b\""), 3);
    const QString name = QString::fromUtf8(f.name);
    EXPECT_EQ(step->name(), name);
    EXPECT_EQ(step->title(), name + QStringLiteral(" \nFernbereich"));
    EXPECT_EQ(step->resultTitle(), name + QStringLiteral("   -   Fernbereich"));
    EXPECT_EQ(step->testType(), 9);
    EXPECT_FALSE(step->icon(false).isNull());
    EXPECT_FALSE(step->icon(true).isNull());
    // Equal cache keys would mean that both states hand out the same icon.
    EXPECT_NE(step->icon(false).cacheKey(), step->icon(true).cacheKey());
    // The result is a separate tree owned by the caller, hence the unique_ptr.
    std::unique_ptr<StructureElement> result(step->resultData());
    auto* data = dynamic_cast<TestStepData*>(result.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->typ(), QLatin1String(f.typ));
    ASSERT_EQ(data->childCount(), 1);
    EXPECT_EQ(data->child(0)->tagName(), QLatin1String(f.typ));

    // This replaces the fixture's tree, so the first step's checks have to be finished by now.
    std::unique_ptr<TestStep> every = build(f, QStringLiteral("Augenmodus=\"b\""), 5);
    EXPECT_EQ(every->title(), name);
    EXPECT_EQ(every->resultTitle(), name);
}

// Runs the four parameterised tests once per row, which makes twelve.
INSTANTIATE_TEST_SUITE_P(Tests, FamilyEnterTest, testing::ValuesIn(kFamilies));

// ---------------------------------------------------------------- DOG answers

struct DogCase {
    const char* stored;
    int ticked;  // 0 none, else the answer number
    // Matches the TestGUI grades used further down: 0 is Passed, 1 is Failed and 2 is Incomplete.
    int state;
    const char* text;
    // What resultData() writes back. Unknown codes are normalised, not preserved: a stored "4"
    // ticks nothing, grades as incomplete and comes back as "0".
    const char* written;
};

TEST_F(DogFamilyTest, DogCodesRestoreTheirAnswerAndGrade) {
    // clang-format off
    const DogCase cases[] = {
        {"1", 1, 0, "regelrecht", "1"},
        {"2", 2, 1, "nicht regelrecht", "2"},
        {"3", 3, 1, "nicht regelrecht", "3"},
        {"0", 0, 2, "unvollständig", "0"},
        {"4", 0, 2, "unvollständig", "0"},
        {"x", 0, 2, "unvollständig", "0"},
        {"-1", 0, 2, "unvollständig", "0"},
        {"", 0, 2, "unvollständig", "0"},
    };
    // clang-format on
    for (const DogCase& c : cases) {
        SCOPED_TRACE(c.stored);
        std::unique_ptr<StructureElement> parsed =
            parseXml(QStringLiteral("<Dog Augenmodus=\"b\" TestOK=\"%1\"/>").arg(QLatin1String(c.stored)));
        auto* stored = dynamic_cast<DogConfigData*>(parsed.get());
        ASSERT_NE(stored, nullptr);
        // Built without a step. The parsed element is declared before the panel and therefore
        // outlives it.
        DogTestGUI panel(stored);
        EXPECT_EQ(panel.yesBox->isChecked(), c.ticked == 1);
        EXPECT_EQ(panel.convergingBox->isChecked(), c.ticked == 2);
        EXPECT_EQ(panel.divergingBox->isChecked(), c.ticked == 3);
        EXPECT_EQ(panel.resultState(), c.state);
        EXPECT_EQ(panel.resultText(), QString::fromUtf8(c.text));
        std::unique_ptr<StructureElement> result(panel.resultData(Eyes::Both));
        EXPECT_EQ(result->attributeText(QStringLiteral("TestOK")), QLatin1String(c.written));
        EXPECT_EQ(result->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("b"));
    }
}

// ---------------------------------------------------------------- duochrome and fusion answers

struct TwoCase {
    const char* stored;
    int ticked;  // 1 first answer, 0 second, -1 none
    int state;
    const char* text;
    // An unanswered panel writes "-1" here, not the "0" of the DOG step, because "0" is a real
    // answer for these two: the second box.
    const char* written;
};

// Pointers to members let one body serve panels whose boxes have different names. The first
// pointer must be the box for code "1", the second the box for code "0".
template <class Panel, class Config>
void checkTwoAnswers(const char* tag, QCheckBox* Panel::*first, QCheckBox* Panel::*second) {
    // clang-format off
    const TwoCase cases[] = {
        {"1", 1, 0, "regelrecht", "1"},
        {"0", 0, 1, "nicht regelrecht", "0"},
        {"-1", -1, 2, "unvollständig", "-1"},
        {"", -1, 2, "unvollständig", "-1"},
        {"2", -1, 2, "unvollständig", "-1"},
        {"ja", -1, 2, "unvollständig", "-1"},
    };
    // clang-format on
    for (const TwoCase& c : cases) {
        SCOPED_TRACE(testing::Message() << tag << " \"" << c.stored << "\"");
        std::unique_ptr<StructureElement> parsed = parseXml(
            QStringLiteral("<%1 Augenmodus=\"b\" TestOK=\"%2\"/>").arg(QLatin1String(tag), QLatin1String(c.stored)));
        auto* stored = dynamic_cast<Config*>(parsed.get());
        ASSERT_NE(stored, nullptr);
        Panel panel(stored);
        // The parentheses are needed because -> binds more tightly than .* does.
        EXPECT_EQ((panel.*first)->isChecked(), c.ticked == 1);
        EXPECT_EQ((panel.*second)->isChecked(), c.ticked == 0);
        EXPECT_EQ(panel.resultState(), c.state);
        EXPECT_EQ(panel.resultText(), QString::fromUtf8(c.text));
        std::unique_ptr<StructureElement> result(panel.resultData(Eyes::Both));
        EXPECT_EQ(result->tagName(), QLatin1String(tag));
        EXPECT_EQ(result->attributeText(QStringLiteral("TestOK")), QLatin1String(c.written));
    }
}

TEST_F(DogFamilyTest, DuochromeAndFusionRestoreThreeStateAnswers) {
    // Green takes the place of code "1" and so grades as "regelrecht"; red is code "0" and grades
    // as "nicht regelrecht".
    checkTwoAnswers<DuochromeTestGUI, DuochromeConfigData>("Duochrom", &DuochromeTestGUI::greenBox,
                                                           &DuochromeTestGUI::redBox);
    checkTwoAnswers<FusionsTestGUI, FusionsConfigData>("Fusions", &FusionsTestGUI::yesBox, &FusionsTestGUI::noBox);
}

TEST_F(DogFamilyTest, AnswerTextsOfThePanels) {
    std::unique_ptr<StructureElement> dog = parseXml(QStringLiteral("<Dog/>"));
    // The static_cast relies on the parser creating a DogConfigData for the Dog tag, which the
    // restore test confirms with a dynamic_cast.
    DogTestGUI dogPanel(static_cast<DogConfigData*>(dog.get()));
    EXPECT_EQ(dogPanel.questionLabel->text(),
              QStringLiteral("Prüfen Sie ob der Proband die Buchstaben \"DOG\" korrekt erkennt."));
    EXPECT_EQ(dogPanel.yesBox->text(), QStringLiteral("Ja"));
    EXPECT_EQ(dogPanel.convergingBox->text(), QStringLiteral("Nein - Zusammenlaufend"));
    EXPECT_EQ(dogPanel.divergingBox->text(), QStringLiteral("Nein - Auseinanderlaufend"));

    std::unique_ptr<StructureElement> duo = parseXml(QStringLiteral("<Duochrom/>"));
    DuochromeTestGUI duoPanel(static_cast<DuochromeConfigData*>(duo.get()));
    EXPECT_EQ(duoPanel.questionLabel->text(),
              QStringLiteral("Prüfen Sie ob der Proband die kleineren Kreise im grünen oder roten Rechteck "
                             "schärfer wahrnimmt."));
    EXPECT_EQ(duoPanel.greenBox->text(), QStringLiteral("grüne Kreise schärfer"));
    EXPECT_EQ(duoPanel.redBox->text(), QStringLiteral("rote Kreise schärfer"));

    std::unique_ptr<StructureElement> fus = parseXml(QStringLiteral("<Fusions/>"));
    FusionsTestGUI fusPanel(static_cast<FusionsConfigData*>(fus.get()));
    EXPECT_EQ(fusPanel.questionLabel->text(),
              QStringLiteral("Prüfen Sie ob der Proband die beiden Striche vertikal untereinander wahrnimmt."));
    EXPECT_EQ(fusPanel.yesBox->text(), QStringLiteral("Ja"));
    EXPECT_EQ(fusPanel.noBox->text(), QStringLiteral("Nein"));
    EXPECT_TRUE(fusPanel.questionLabel->font().bold());
    EXPECT_TRUE(fusPanel.questionLabel->wordWrap());
}

// ---------------------------------------------------------------- answering

TEST_F(DogFamilyTest, TickingAnotherAnswerLeavesOnlyItTickedAndRegrades) {
    // Starts from a stored "1" so that the click has a ticked box to release and a passed grade to
    // change.
    std::unique_ptr<TestStep> step = build(kFamilies[0], QStringLiteral("Augenmodus=\"b\" TestOK=\"1\""));
    auto* panel = static_cast<DogTestGUI*>(step->panels.value(Eyes::Both));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->resultState(), TestGUI::Passed);
    // Attached after the build, so signals emitted during construction are not counted.
    QSignalSpy changed(step.get(), &TestStep::changed);

    panel->divergingBox->click();
    EXPECT_FALSE(panel->yesBox->isChecked());
    EXPECT_TRUE(panel->divergingBox->isChecked());
    EXPECT_EQ(panel->resultState(), TestGUI::Failed);
    EXPECT_EQ(panel->resultText(), QStringLiteral("nicht regelrecht"));
    // The number is left open, since one click changes two boxes: one goes off and another comes
    // on.
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(step->modified);
    EXPECT_TRUE(step->done);
    std::unique_ptr<StructureElement> result(panel->resultData(Eyes::Both));
    EXPECT_EQ(result->attributeText(QStringLiteral("TestOK")), QStringLiteral("3"));

    // A click on the ticked answer does not untick it.
    panel->divergingBox->click();
    // Qt does not let a click untick the checked button of an auto-exclusive group.
    EXPECT_TRUE(panel->divergingBox->isChecked());
}

TEST_F(DogFamilyTest, ClearingUnticksEveryAnswerOfAStoredStep) {
    // clang-format off
    const std::pair<const Family*, const char*> cases[] = {
        {&kFamilies[0], "2"},
        {&kFamilies[1], "0"},
        {&kFamilies[2], "1"},
    };
    // clang-format on
    for (const auto& [family, stored] : cases) {
        SCOPED_TRACE(family->typ);
        std::unique_ptr<TestStep> step =
            build(*family, QStringLiteral("Augenmodus=\"b\" TestOK=\"%1\"").arg(QLatin1String(stored)));
        TestGUI* panel = step->panels.value(Eyes::Both);
        // Makes sure there is an answer to clear; otherwise the checks below would pass without
        // the clear doing anything.
        ASSERT_NE(panel->resultState(), TestGUI::Incomplete);
        // Emitting the control's signal exercises the connection from the control to the panel,
        // not just the panel's own clearing.
        emit step->control->clearCurrentStep();
        for (QCheckBox* box : panel->findChildren<QCheckBox*>())
            EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
        EXPECT_EQ(panel->resultState(), TestGUI::Incomplete);
        EXPECT_EQ(panel->resultText(), QStringLiteral("unvollständig"));
        EXPECT_FALSE(step->done);
        // Still answers like radio buttons after the clear.
        QList<QCheckBox*> boxes = panel->findChildren<QCheckBox*>();
        // Qt refuses to untick the checked button of an auto-exclusive group, so a clear that
        // lifts the exclusiveness has to restore it. If it stayed off, the first box would still
        // be ticked after the second click.
        boxes.first()->click();
        boxes.last()->click();
        EXPECT_FALSE(boxes.first()->isChecked());
        EXPECT_TRUE(boxes.last()->isChecked());
    }
}

TEST_F(DogFamilyTest, AnswerBoxesAreBoldTwelvePointRadioBoxesWithoutFocus) {
    std::unique_ptr<StructureElement> dog = parseXml(QStringLiteral("<Dog/>"));
    DogTestGUI panel(static_cast<DogConfigData*>(dog.get()));
    for (QCheckBox* box : {panel.yesBox, panel.convergingBox, panel.divergingBox}) {
        SCOPED_TRACE(box->text().toStdString());
        EXPECT_TRUE(box->autoExclusive());
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(box->font().bold());
        EXPECT_EQ(box->font().pointSize(), 12);
        EXPECT_GE(box->minimumWidth(), 100);
        EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("Test_VOK.png")));
    }
    EXPECT_EQ(panel.yesBox->maximumWidth(), 120);
    EXPECT_EQ(panel.convergingHint->size(), QSize(85, 30));
    EXPECT_EQ(panel.divergingHint->size(), QSize(130, 30));
    // A null pixmap here would mean that the hint's image could not be loaded.
    EXPECT_FALSE(panel.convergingHint->pixmap().isNull());
    EXPECT_FALSE(panel.divergingHint->pixmap().isNull());
    EXPECT_EQ(panel.dogWidget()->maximumSize(), QSize(400, 300));
    EXPECT_FALSE(panel.dogWidget()->picture->pixmap().isNull());
}

// Of the languages tried, "Francais" lowers the duochrome boxes from 12 to 10 points. The fusion
// panel, built under the same setting, serves as the control.
TEST_F(DogFamilyTest, OnlyFrancaisMakesTheDuochromeAnswersTwoPointsSmaller) {
    // clang-format off
    const std::pair<const char*, int> cases[] = {
        {nullptr, 12},
        {"Francais", 10},
        {"English", 12},
        {"Deutsch", 12},
    };
    // clang-format on
    for (const auto& [language, points] : cases) {
        SCOPED_TRACE(language ? language : "(none)");
        // The row without a language must come first, because a setting made in one pass stays for
        // the next. It is set before the panel is constructed, and the English row after the
        // French one shows that the size returns to 12.
        if (language) platform.setSetting(QStringLiteral("language"), QString::fromLatin1(language));
        std::unique_ptr<StructureElement> duo = parseXml(QStringLiteral("<Duochrom/>"));
        DuochromeTestGUI panel(static_cast<DuochromeConfigData*>(duo.get()));
        EXPECT_EQ(panel.greenBox->font().pointSize(), points);
        EXPECT_EQ(panel.redBox->font().pointSize(), points);
        EXPECT_TRUE(panel.greenBox->font().bold());
        // Fusion and DOG keep their size in every language.
        std::unique_ptr<StructureElement> fus = parseXml(QStringLiteral("<Fusions/>"));
        FusionsTestGUI fusion(static_cast<FusionsConfigData*>(fus.get()));
        EXPECT_EQ(fusion.yesBox->font().pointSize(), 12);
    }
}

}  // namespace
