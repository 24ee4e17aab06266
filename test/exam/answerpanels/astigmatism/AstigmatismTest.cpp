// The astigmatism step: building its panels from the elements (template
// rule, one panel per eye), the coupling of line boxes and "Ja"/"Nein",
// the stored codes, clearing without reporting an entry, and entering.
#include "AnswerFixture.h"

#include "answerpanels/astigmatism/AstigmatismTestGUI.h"
#include "answerpanels/astigmatism/AstigmatismTestStep.h"
#include "answerpanels/astigmatism/AstigmatismWidget.h"

#include "framework/steps/TeststepControl.h"
#include "framework/widgets/DistanceWidget.h"
#include "shell/StepTypes.h"

#include "model/Eyes.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"
#include "devicelink/link/ZentraCom.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

using namespace answertest;

namespace {

// A null eye leaves the attribute out altogether, which makes the element a template for the ones
// after it; Ok stays empty throughout.
QString element(const char* eye, const char* testOk, const char* angle) {
    QString xml = QStringLiteral("<Astigmatism");
    if (eye) xml += QStringLiteral(" Augenmodus=\"%1\"").arg(QLatin1String(eye));
    xml += QStringLiteral(" Ok=\"\" TestOK=\"%1\" TestAngle=\"%2\"/>").arg(QLatin1String(testOk), QLatin1String(angle));
    return xml;
}

class AstigmatismTest : public AnswerFixture {
protected:
    // Owned by the fixture and so still there when a test's step is destroyed. build replaces it,
    // so a test that builds twice ends the first step before.
    std::unique_ptr<StructureElement> tree;
    std::unique_ptr<AstigmatismTestStep> build(const QString& children, int range = 0) {
        tree = parseXml(stepXml(QStringLiteral("Astigmatism"), children, range));
        return std::make_unique<AstigmatismTestStep>(tree.get());
    }
    // The cast is unchecked and relies on this step's panels being AstigmatismTestGUI; ask for an
    // eye the step has, since a missing one gives null.
    static AstigmatismTestGUI* panel(TestStep& step, int eye) {
        return static_cast<AstigmatismTestGUI*>(step.panels.value(eye));
    }
};

// Which boxes are ticked: "J" for "Ja", "N" for "Nein", the line's number.
QString ticks(const AstigmatismTestGUI& p) {
    QString text;
    if (p.yesBox->isChecked()) text += QLatin1Char('J');
    if (p.noBox->isChecked()) text += QLatin1Char('N');
    for (int line = 1; line <= AstigmatismWidget::kLines; ++line)
        if (p.lineForm->lineBox(line)->isChecked()) text += QString::number(line);
    return text;
}

// ticked is in the form of ticks(); state is 0, 1 or 2 and also picks the expected text. The
// written codes differ from the stored ones where those contradict each other or are not valid.
struct RestoreCase {
    const char* testOk;
    const char* angle;
    const char* ticked;
    int state;
    const char* writtenOk;
    const char* writtenAngle;
};

// A line from 1 to 7 outweighs TestOK: "1" with angle "3" restores as "J3" and is written back as
// "0" and "3". Without such a line TestOK decides: "1" ticks "Nein", "0" ticks "Ja", and other
// text such as "x" or "2" ticks nothing. The angle "8" names no line, so "1" with "8" is "N" and
// the angle is written as "-1".
TEST_F(AstigmatismTest, StoredAnswersRestoreGradeAndAreWrittenBack) {
    // clang-format off
    const RestoreCase cases[] = {
        {"-1", "none", "", 2, "-1", "-1"},
        {"0", "3", "J3", 1, "0", "3"},
        {"1", "3", "J3", 1, "0", "3"},
        {"1", "-1", "N", 0, "1", "-1"},
        {"0", "", "J", 1, "0", "-1"},
        {"1", "8", "N", 0, "1", "-1"},
        {"x", "0", "", 2, "-1", "-1"},
        {"", "7", "J7", 1, "0", "7"},
        {"-1", "1", "J1", 1, "0", "1"},
        {"2", "abc", "", 2, "-1", "-1"},
    };
    // clang-format on
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "TestOK \"" << c.testOk << "\" TestAngle \"" << c.angle << "\"");
        std::unique_ptr<StructureElement> parsed = parseXml(element("r", c.testOk, c.angle));
        AstigmatismTestGUI p(static_cast<AstigmatismConfigData*>(parsed.get()));
        EXPECT_EQ(ticks(p), QLatin1String(c.ticked));
        EXPECT_EQ(p.resultState(), c.state);
        const char* texts[] = {"regelrecht", "nicht regelrecht", "unvollständig"};
        EXPECT_EQ(p.resultText(), QString::fromUtf8(texts[c.state]));
        // Asked for the left eye although the element is for the right: the record takes its eye
        // from the argument.
        std::unique_ptr<StructureElement> result(p.resultData(Eyes::Left));
        EXPECT_EQ(result->tagName(), QStringLiteral("Astigmatism"));
        EXPECT_EQ(result->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("l"));
        EXPECT_EQ(result->attributeText(QStringLiteral("TestOK")), QLatin1String(c.writtenOk));
        EXPECT_EQ(result->attributeText(QStringLiteral("TestAngle")), QLatin1String(c.writtenAngle));
        EXPECT_TRUE(p.updateEnabled);
    }
}

// The operator's clicks, one after the other on one panel.
TEST_F(AstigmatismTest, LinesAndAnswersFollowEachOther) {
    std::unique_ptr<StructureElement> parsed = parseXml(element("r", "-1", "none"));
    AstigmatismTestGUI p(static_cast<AstigmatismConfigData*>(parsed.get()));
    QSignalSpy entered(&p, &TestGUI::valueEntered);
    struct Click {
        QCheckBox* box;
        const char* ticked;
        int state;
        const char* writtenOk;
        const char* writtenAngle;
    };
    // A line brings "Ja" with it and replaces the line before (2, then 6). "Nein" takes away both
    // "Ja" and the line, and a later "Ja" does not bring the line back, so the angle stays -1. The
    // second click on "Ja" must not untick it.
    const Click clicks[] = {
        {p.lineForm->lineBox(5), "J5", 1, "0", "5"},
        {p.noBox, "N", 0, "1", "-1"},
        {p.lineForm->lineBox(2), "J2", 1, "0", "2"},
        {p.lineForm->lineBox(6), "J6", 1, "0", "6"},
        {p.noBox, "N", 0, "1", "-1"},
        {p.yesBox, "J", 1, "0", "-1"},
        {p.yesBox, "J", 1, "0", "-1"},
        {p.lineForm->lineBox(1), "J1", 1, "0", "1"},
    };
    int step = 0;
    for (const Click& c : clicks) {
        SCOPED_TRACE(testing::Message() << "click " << ++step);
        c.box->click();
        EXPECT_EQ(ticks(p), QLatin1String(c.ticked));
        EXPECT_EQ(p.resultState(), c.state);
        std::unique_ptr<StructureElement> result(p.resultData(Eyes::Right));
        EXPECT_EQ(result->attributeText(QStringLiteral("TestOK")), QLatin1String(c.writtenOk));
        EXPECT_EQ(result->attributeText(QStringLiteral("TestAngle")), QLatin1String(c.writtenAngle));
        EXPECT_TRUE(p.updateEnabled);
    }
    // Eight clicks, of which the repeated "Ja" changes nothing, so at least seven must be
    // reported.
    EXPECT_GE(entered.count(), 7);
}

// ---------------------------------------------------------------- clearing

TEST_F(AstigmatismTest, ClearUnticksEverythingAndReportsNoEntry) {
    // The name of a case is also its expected ticks. "N" becomes the codes 1 and -1, "J3" becomes
    // 0 and 3; for "J" stored[1] is the closing zero character, so the angle is -1.
    for (const char* stored : {"J3", "N", "J"}) {
        SCOPED_TRACE(stored);
        std::unique_ptr<StructureElement> parsed =
            parseXml(stored[0] == 'N' ? element("r", "1", "-1") : element("r", "0", stored[1] ? "3" : "-1"));
        AstigmatismTestGUI p(static_cast<AstigmatismConfigData*>(parsed.get()));
        ASSERT_EQ(ticks(p), QLatin1String(stored));
        QSignalSpy entered(&p, &TestGUI::valueEntered);
        p.clear();
        EXPECT_EQ(ticks(p), QString());
        EXPECT_EQ(p.resultState(), TestGUI::Incomplete);
        EXPECT_EQ(p.resultText(), QStringLiteral("unvollständig"));
        EXPECT_EQ(entered.count(), 0);
        EXPECT_TRUE(p.updateEnabled);
        // Still answering after the clear.
        p.lineForm->lineBox(4)->click();
        EXPECT_EQ(ticks(p), QStringLiteral("J4"));
        p.noBox->click();
        EXPECT_EQ(ticks(p), QStringLiteral("N"));
    }
}

// A reset must leave the step's settings open: an entry reported while
// clearing would lock them again and mark the step modified.
TEST_F(AstigmatismTest, ResettingTheStepLeavesItsSettingsOpenAndItUnmodified) {
    // The left eye starts at "Nein", so the click on "Ja" below is a change: it marks the step
    // modified and locks the distance slider, both asserted first so that the reset has something
    // to undo.
    std::unique_ptr<AstigmatismTestStep> step = build(element("r", "0", "3") + element("l", "1", "-1"), 3);
    panel(*step, Eyes::Left)->yesBox->click();
    ASSERT_TRUE(step->modified);
    ASSERT_FALSE(step->control->distanceWidget->distance_slider->isEnabled());

    // Set up after the click, so the count covers the reset alone.
    QSignalSpy changed(step.get(), &TestStep::changed);
    step->resetStep();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(step->modified);
    EXPECT_FALSE(step->done);
    EXPECT_TRUE(step->control->distanceWidget->distance_slider->isEnabled());
    for (int eye : {int(Eyes::Right), int(Eyes::Left)}) {
        EXPECT_EQ(ticks(*panel(*step, eye)), QString()) << eye;
        EXPECT_EQ(step->resultState(eye), TestGUI::Incomplete) << eye;
    }
}

// ---------------------------------------------------------------- building

TEST_F(AstigmatismTest, OnePanelPerEyeEachWithItsOwnAnswers) {
    std::unique_ptr<AstigmatismTestStep> step =
        build(element("r", "0", "3") + QStringLiteral("<Dog Augenmodus=\"b\"/>") + element("l", "1", "-1"));
    EXPECT_EQ(step->panels.keys(), QList<int>({int(Eyes::Right), int(Eyes::Left)}));
    EXPECT_EQ(ticks(*panel(*step, Eyes::Right)), QStringLiteral("J3"));
    EXPECT_EQ(ticks(*panel(*step, Eyes::Left)), QStringLiteral("N"));
    EXPECT_EQ(step->resultText(Eyes::Right), QStringLiteral("nicht regelrecht"));
    EXPECT_EQ(step->resultText(Eyes::Left), QStringLiteral("regelrecht"));
}

TEST_F(AstigmatismTest, AnElementWithoutEyeIsTheTemplateOfItselfAndTheElementsAfterIt) {
    std::unique_ptr<AstigmatismTestStep> step =
        build(element("l", "1", "-1") + element(nullptr, "0", "5") + element("r", "1", "-1"));
    // The keys come sorted by eye, not in the order of the elements, which is left, none, right.
    EXPECT_EQ(step->panels.keys(), QList<int>({int(Eyes::Right), int(Eyes::Left), int(Eyes::Both)}));
    // Before the template: its own answers.
    EXPECT_EQ(ticks(*panel(*step, Eyes::Left)), QStringLiteral("N"));
    // The template and the element after it: the template's answers.
    EXPECT_EQ(ticks(*panel(*step, Eyes::Both)), QStringLiteral("J5"));
    EXPECT_EQ(ticks(*panel(*step, Eyes::Right)), QStringLiteral("J5"));
    // The step fills the missing eye into the element itself, unlike the Amsler step, which leaves
    // it unset.
    auto* shared = dynamic_cast<AstigmatismConfigData*>(tree->child(1));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->eyeMode(), Eyes::Both);
    auto* right = dynamic_cast<AstigmatismConfigData*>(tree->child(2));
    EXPECT_EQ(right->eyeMode(), Eyes::Right);
}

// Two elements for one eye: the later panel serves it; the earlier one is
// gone for good, not left hidden and wired to the step.
TEST_F(AstigmatismTest, ASecondPanelForAnEyeReplacesTheFirst) {
    // The first row has two elements for the right eye, the second two without an eye, which both
    // become Eyes::Both. An element without an eye is its own template, so in both rows the later
    // "0" and "6" must win as "J6".
    const QString cases[] = {
        element("r", "1", "-1") + element("r", "0", "6"),
        element(nullptr, "1", "-1") + element(nullptr, "0", "6"),
    };
    for (const QString& children : cases) {
        SCOPED_TRACE(children.toStdString());
        std::unique_ptr<AstigmatismTestStep> step = build(children);
        ASSERT_EQ(step->panels.size(), 1);
        // Searches the step's children instead of its panels, so a replaced panel that still
        // belonged to the step would be found.
        const QList<AstigmatismTestGUI*> alive = step->findChildren<AstigmatismTestGUI*>();
        ASSERT_EQ(alive.size(), 1);
        AstigmatismTestGUI* kept = alive.first();
        EXPECT_EQ(step->panels.first(), kept);
        EXPECT_EQ(ticks(*kept), QStringLiteral("J6"));
        // Reaches the kept panel through the step's wiring, which shows that the replacement was
        // connected.
        emit step->clear();
        EXPECT_EQ(ticks(*kept), QString());
        ringOn();
        step->enter();
        // The step itself is not shown, so isVisible would be false; isVisibleTo asks whether the
        // panel would show along with the step.
        EXPECT_TRUE(kept->isVisibleTo(step.get()));
    }
}

TEST_F(AstigmatismTest, WithoutAstigmatismElementsTheStepHasNoPanels) {
    std::unique_ptr<AstigmatismTestStep> step = build(QStringLiteral("<Dog Augenmodus=\"b\"/>"));
    EXPECT_TRUE(step->panels.isEmpty());
    ringOn();
    step->enter();
    // The ring is switched off even so, but without a panel neither a filter nor a picture
    // follows.
    EXPECT_EQ(sent(), QStringList{QStringLiteral("SWITCH_LIGHTS 00")});
}

// ---------------------------------------------------------------- entering and naming

TEST_F(AstigmatismTest, EnteredWithTheRingOnItSwitchesItOffOccludesAndShowsTheFan) {
    std::unique_ptr<AstigmatismTestStep> step = build(element("r", "-1", "") + element("l", "-1", ""));
    ringOn();
    step->enter();
    // Which eye comes first is asked, not assumed, and the expected filters follow from it: 01 for
    // right, 03 for left.
    const int first = Eyes::eyeAtPosition(0, 0);
    const QStringList commands = sent();
    ASSERT_EQ(commands.size(), 3);
    EXPECT_EQ(commands[0], QStringLiteral("SWITCH_LIGHTS 00"));
    EXPECT_EQ(commands[1], first == Eyes::Right ? QStringLiteral("SET_FILTER 01") : QStringLiteral("SET_FILTER 03"));
    EXPECT_EQ(pictureOf(commands[2]), QStringLiteral("images/Astigmatism_test.png"));
    EXPECT_EQ(step->currentEye, first);

    step->nextEye();
    const QStringList next = sent();
    // The ring is off by now, so the filter and the picture are what remains; the picture is sent
    // again for the second eye.
    ASSERT_EQ(next.size(), 2);
    EXPECT_EQ(next[0], first == Eyes::Right ? QStringLiteral("SET_FILTER 03") : QStringLiteral("SET_FILTER 01"));
    EXPECT_EQ(pictureOf(next[1]), QStringLiteral("images/Astigmatism_test.png"));
}

TEST_F(AstigmatismTest, NameTitlesTypeIconsAndResult) {
    std::unique_ptr<AstigmatismTestStep> step = build(element("r", "0", "2") + element("l", "-1", ""), 1);
    EXPECT_EQ(step->name(), QStringLiteral("Astigmatismus"));
    EXPECT_EQ(step->title(), QStringLiteral("Astigmatismus \nNahbereich"));
    EXPECT_EQ(step->resultTitle(), QStringLiteral("Astigmatismus   -   Nahbereich"));
    EXPECT_EQ(step->testType(), 9);
    EXPECT_FALSE(step->icon(false).isNull());
    EXPECT_FALSE(step->icon(true).isNull());
    std::unique_ptr<StructureElement> result(step->resultData());
    auto* data = dynamic_cast<TestStepData*>(result.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->typ(), QStringLiteral("Astigmatism"));
    ASSERT_EQ(data->childCount(), 2);
    EXPECT_EQ(data->child(0)->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("r"));
    EXPECT_EQ(data->child(0)->attributeText(QStringLiteral("TestAngle")), QStringLiteral("2"));
    EXPECT_EQ(data->child(1)->attributeText(QStringLiteral("TestOK")), QStringLiteral("-1"));

    // The type table must have an entry for this Typ, and its create must build the right class.
    const StepType* type = findStepType(QStringLiteral("Astigmatism"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->after, AfterWiring::SetMainWindow);
    std::unique_ptr<TestStep> made(type->create(static_cast<TestStepData*>(tree.get())));
    EXPECT_NE(dynamic_cast<AstigmatismTestStep*>(made.get()), nullptr);
}

// ---------------------------------------------------------------- the form

// Each line box sits at the end of its line, next to its number.
TEST_F(AstigmatismTest, EachLineBoxLiesNextToItsNumber) {
    AstigmatismWidget form;
    EXPECT_EQ(form.minimumSize(), QSize(500, 250));
    EXPECT_EQ(form.maximumSize(), QSize(500, 250));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form"));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_FALSE(form.label->pixmap().isNull());
    const QList<QLabel*> labels = form.findChildren<QLabel*>();
    for (int line = 1; line <= AstigmatismWidget::kLines; ++line) {
        SCOPED_TRACE(line);
        QCheckBox* box = form.lineBox(line);
        ASSERT_NE(box, nullptr);
        const QLabel* number = nullptr;
        for (const QLabel* label : labels)
            if (label->text() == QString::number(line)) number = label;
        ASSERT_NE(number, nullptr);
        // The distance between the two centres is taken as across plus down: 30 and 9 pass with
        // 39, 25 and 15 fail with 40. Both geometries are relative to a parent, so they compare
        // when box and number share one.
        const QPoint gap = box->geometry().center() - number->geometry().center();
        EXPECT_LT(gap.manhattanLength(), 40);
        EXPECT_EQ(number->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(number->font().pointSize(), 16);
        EXPECT_EQ(box->size(), QSize(30, 30));
        // Lets Qt untick the other lines under the same parent when one is ticked.
        EXPECT_TRUE(box->autoExclusive());
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("Test_HOK.png")));
        // Both pictures at their real paths, the unticked box too.
        EXPECT_TRUE(box->styleSheet().contains(
            QStringLiteral("unchecked {image: url(:/ZentraLocal/Resources/guiImages/TestGui/Test_HNOK.png);}")));
    }
    // Lines count from 1; the numbers just outside 1 to 7 give null instead of a box.
    EXPECT_EQ(form.lineBox(0), nullptr);
    EXPECT_EQ(form.lineBox(8), nullptr);
}

}  // namespace
