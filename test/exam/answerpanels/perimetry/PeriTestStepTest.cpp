// The three visual-field steps through what they queue on the link: how
// they are built from their element, the run from "Start" to its end with a
// scripted random source, the grading, the stored answers, the clearing,
// leaving and re-entering the step, and the chart as the operator sees it.
#include "AnswerFixture.h"

#include "answerpanels/perimetry/PeriLedStyle.h"
#include "answerpanels/perimetry/PeriTestGUIs.h"
#include "answerpanels/perimetry/PeriTestSteps.h"
#include "shell/StepTypes.h"

#include "model/Eyes.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"
#include "devicelink/link/ZentraCom.h"
#include "doubles/PlatformDoubles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

using namespace answertest;

namespace {

// Both ends are included, so range(0, 27) is every LED.
QSet<int> range(int from, int to) {
    QSet<int> leds;
    for (int led = from; led <= to; ++led) leds.insert(led);
    return leds;
}

// What sets the three steps apart, so that one test body can loop over all of them.
struct Kind {
    // Serves both as the step's Typ and as the tag of its panel element.
    const char* typ;
    int eye;
    // The eye mode the element is given when its own text is empty.
    const char* eyeText;
    // The filter position that enter() sends for this eye.
    int filter;
    QSet<int> leds;
    // The class name exam loading is expected to produce for this Typ.
    const char* stepClass;
};

// The three must come before kKinds, which copies them. Their filters are 3 for the left eye, 1
// for the right and 0 for both.
const Kind kLeft{"PeriMonoL", 1, "l", 3, range(0, 7) + QSet<int>{12, 13, 14}, "PeriMonoLTestStep"};
const Kind kRight{"PeriMonoR", 0, "r", 1, range(16, 22) + range(24, 27), "PeriMonoRTestStep"};
const Kind kBoth{"PeriK", 2, "b", 0, range(0, 27), "PeriTestStep"};
const Kind kKinds[] = {kLeft, kRight, kBoth};

const QList<int> kScript = {5, 31000, 17, 9, 27, 123, 4, 18000, 2, 11, 26, 8, 700, 13, 1, 25, 19, 3};

// LED 0, for example, gives "SWITCH_LEDS 01000000".
QString ledsCommand(int led) {
    return QStringLiteral("SWITCH_LEDS ") + QString::fromLatin1(peri::ledMask(led).toHex());
}
const QString kAllOff = QStringLiteral("SWITCH_LEDS 00000000");

// The LED a SWITCH_LEDS command lights, -1 for all off or another command.
int litBy(const QString& command) {
    for (int led = 0; led < peri::LedCount; ++led)
        if (command == ledsCommand(led)) return led;
    return -1;
}

class PeriStepTest : public AnswerFixture {
protected:
    // The scripted numbers are installed before any step is built, so the panels draw from them
    // and the runs are repeatable.
    PeriStepTest() : random(kScript) { platform.setRandom(random); }

    // The step of `kind` over one element with the given eye text, built and
    // reset as exam loading does.
    TestStep* build(const Kind& kind, const QString& eyeText = QString(), bool reset = true) {
        // The Ok and LED values are leftovers of an earlier run; the tests of stored answers rely
        // on them being present and yet not taken over.
        const QString element = QStringLiteral("<%1 Augenmodus=\"%2\" Ok=\"3\" LED1=\"1\" LED4=\"0\"/>")
                                    .arg(QLatin1String(kind.typ), eyeText);
        // The old step was built over the old tree, so it has to go before the tree is replaced.
        step.reset();
        tree = parseXml(stepXml(QLatin1String(kind.typ), element));
        if (!tree) return nullptr;
        const QString typ = QLatin1String(kind.typ);
        if (typ == QLatin1String("PeriMonoL"))
            step.reset(new PeriMonoLTestStep(tree.get()));
        else if (typ == QLatin1String("PeriMonoR"))
            step.reset(new PeriMonoRTestStep(tree.get()));
        else
            step.reset(new PeriTestStep(tree.get()));
        // Left out only by a test that wants to watch the first clearing itself.
        if (reset) step->resetStep();
        return step.get();
    }

    // Each of these steps has a single panel, so the first key is enough. Not to be called for a
    // step without panels, as firstKey() needs a non-empty map.
    TestGUI* panel() const { return step->panels.value(step->panels.firstKey(), nullptr); }

    // The run and the chart belong to a separate base class of the panel, reached by a cast across
    // from TestGUI.
    peri::PanelRun& run() const { return dynamic_cast<peri::Panel*>(panel())->run; }

    QWidget* chart() const { return dynamic_cast<peri::Panel*>(panel())->chart; }

    // Goes through the real button, so a disabled button ignores the press as it would for the
    // operator.
    void pressFirst() { run().firstButton()->click(); }
    void pressSecond() { run().secondButton()->click(); }

    // Answers from "Start" to the end; every LED seen but `notSeen`. The
    // LEDs lit, in order, from what was queued.
    QList<int> answerAll(int notSeen = -1) {
        // Empties the queue, so what is left afterwards comes from this run alone.
        sent();
        // On a cleared panel this is "Start". In the middle of a run it answers the lit LED as
        // seen, and that LED is then missing from the returned list.
        pressFirst();
        QList<int> lit;
        // Gives up after 29 answers, so a run that does not end makes the test fail instead of
        // hang.
        for (int answers = 0; answers < peri::LedCount + 1 && run().model().current() >= 0; ++answers) {
            // Taken from the model; the commands stay in the queue, so a caller can compare the
            // two.
            const int led = run().model().current();
            lit.append(led);
            if (led == notSeen)
                pressSecond();
            else
                pressFirst();
        }
        return lit;
    }

    // Asks the panel for a fresh result element, which the caller then owns. The cast gives null
    // if it is of another class.
    std::unique_ptr<PeriLedConfigData> stored() const {
        return std::unique_ptr<PeriLedConfigData>(dynamic_cast<PeriLedConfigData*>(panel()->resultData(panel()->eye)));
    }

    ScriptedRandom random;
    // Declared before the step, so it is destroyed after the step that was built over it.
    std::unique_ptr<StructureElement> tree;
    std::unique_ptr<TestStep> step;
};

// ---------------------------------------------------------------- building

TEST_F(PeriStepTest, EachStepHasOnePanelForItsOwnEyeWhateverTheElementSays) {
    // clang-format off
    const struct {
        Kind kind;
        const char* eyeText;
        // The eye text found in the element afterwards: an empty one is filled in, one already set
        // is kept.
        const char* stored;
    } cases[] = {
        {kLeft, "", "l"},
        {kLeft, "r", "r"},
        {kRight, "", "r"},
        {kRight, "b", "b"},
        {kBoth, "", "b"},
        {kBoth, "l", "l"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.typ);
        SCOPED_TRACE(c.eyeText);
        ASSERT_TRUE(build(c.kind, QLatin1String(c.eyeText)));
        // The panel is filed under the step's own eye even where the element names another: a
        // PeriMonoL step with "r" keeps "r" in its element but still has its panel at 1.
        ASSERT_EQ(step->panels.keys(), QList<int>{c.kind.eye});
        EXPECT_EQ(Eyes::modeText(static_cast<ConfigData*>(tree->child(0))->eyeMode()), QLatin1String(c.stored));
        EXPECT_EQ(step->testType(), 9);
        EXPECT_FALSE(step->binocularFilter);
        EXPECT_FALSE(step->manualTest);
    }
}

// Takes the path of exam loading, from the Typ through the table of step types to the created
// object, where build() calls the constructors directly.
TEST_F(PeriStepTest, ExamLoadingBuildsEachStepByItsTypAndResetsIt) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.typ);
        const StepType* type = findStepType(QLatin1String(kind.typ));
        ASSERT_NE(type, nullptr);
        // The table entry asks for a reset once the step is wired; without it the step would not
        // start out cleared.
        EXPECT_EQ(type->after, AfterWiring::ResetStep);
        tree = parseXml(stepXml(QLatin1String(kind.typ), QStringLiteral("<%1/>").arg(QLatin1String(kind.typ))));
        std::unique_ptr<TestStep> made(type->create(static_cast<TestStepData*>(tree.get())));
        EXPECT_STREQ(made->metaObject()->className(), kind.stepClass);
        EXPECT_EQ(made->panels.keys(), QList<int>{kind.eye});
    }
}

TEST_F(PeriStepTest, AStepWithoutItsElementHasNoPanelAndShowsNothing) {
    // The child belongs to the other eye's step, so the left-eye step does not take it, although
    // its eye text is "l".
    tree = parseXml(stepXml(QStringLiteral("PeriMonoL"), QStringLiteral("<PeriMonoR Augenmodus=\"l\"/>")));
    PeriMonoLTestStep withoutPanel(tree.get());
    EXPECT_TRUE(withoutPanel.panels.isEmpty());
    withoutPanel.enter();
    // Other commands are allowed, as a step without panels may still switch the ring.
    for (const QString& command : sent())
        EXPECT_FALSE(command.startsWith(QStringLiteral("DISPLAY_IMAGE"))) << command.toStdString();
}

TEST_F(PeriStepTest, NamesIconsAndTheResultElement) {
    const struct {
        Kind kind;
        const char* name;
    } cases[] = {{kLeft, "Gesichtsfeld Monokular Links"},
                 {kRight, "Gesichtsfeld Monokular Rechts"},
                 {kBoth, "Gesichtsfeld (Auto)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.typ);
        build(c.kind);
        EXPECT_EQ(step->name(), QString::fromUtf8(c.name));
        // The template's range is 0 by default, which adds "kein Bereich" on the second line.
        EXPECT_EQ(step->title(), QString::fromUtf8(c.name) + QStringLiteral(" \nkein Bereich"));
        EXPECT_FALSE(step->icon(false).isNull());
        EXPECT_FALSE(step->icon(true).isNull());
        std::unique_ptr<StructureElement> result(step->resultData());
        EXPECT_EQ(static_cast<TestStepData*>(result.get())->typ(), QLatin1String(c.kind.typ));
        // The result holds exactly one child, the panel's own, with the same tag as the element
        // the step was built from.
        ASSERT_EQ(result->childCount(), 1);
        EXPECT_EQ(result->child(0)->tagName(), QLatin1String(c.kind.typ));
    }
}

// ---------------------------------------------------------------- enter

TEST_F(PeriStepTest, EnterSwitchesTheRingOffOccludesAndShowsThePictureWithoutLightingAnything) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.typ);
        build(kind);
        // No step uses position 4, so the filter is a change for each of them and has to be sent.
        link->lastFilter = 4;
        ringOn();
        step->enter();
        // The whole queue is compared, so a SWITCH_LEDS here would fail: the first LED is lit by
        // "Start", not by entering.
        EXPECT_EQ(sent(),
                  (QStringList{QStringLiteral("SWITCH_LIGHTS 00"), QStringLiteral("SET_FILTER 0%1").arg(kind.filter),
                               QStringLiteral("DISPLAY_IMAGE ") +
                                   QString::fromLatin1(QByteArray("images/PerimetrieTest.png").toHex())}));
    }
}

// ---------------------------------------------------------------- the run

TEST_F(PeriStepTest, ARunLightsItsOwnSetOnceEachAndEndsWithAllOff) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.typ);
        build(kind);
        step->enter();
        const QList<int> lit = answerAll();
        EXPECT_EQ(lit.size(), kind.leds.size());
        EXPECT_EQ(QSet<int>(lit.begin(), lit.end()), kind.leds);
        QList<int> fromPackets;
        QStringList commands = sent();
        ASSERT_FALSE(commands.isEmpty());
        // The closing command is taken off first, so that what remains is one command per LED.
        EXPECT_EQ(commands.takeLast(), kAllOff);
        for (const QString& command : commands) fromPackets.append(litBy(command));
        // A command that does not light exactly one LED turns into -1 in this list and breaks the
        // comparison, as would a changed order.
        EXPECT_EQ(fromPackets, lit);
        EXPECT_EQ(panel()->resultState(), TestGUI::Passed);
        EXPECT_EQ(panel()->resultText(), QStringLiteral("regelrecht"));
    }
}

// Follows the two buttons through three states: cleared, running and finished.
TEST_F(PeriStepTest, TheEndStateOfTheButtons) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.typ);
        build(kind);
        // Cleared: "Start" only.
        EXPECT_EQ(run().firstButton()->text(), QStringLiteral("Start"));
        EXPECT_TRUE(run().firstButton()->isEnabled());
        EXPECT_TRUE(run().secondButton()->isHidden());
        // The same first button starts the run and from then on means "erkannt"; the second
        // appears only while there is something to answer.
        pressFirst();
        EXPECT_EQ(run().firstButton()->text(), QStringLiteral("erkannt"));
        EXPECT_EQ(run().secondButton()->text(), QStringLiteral("nicht erkannt"));
        EXPECT_FALSE(run().secondButton()->isHidden());
        // The run is already going, so the first press in here answers the LED that is lit.
        answerAll();
        EXPECT_EQ(run().firstButton()->text(), QStringLiteral("Test abgeschlossen."));
        EXPECT_FALSE(run().firstButton()->isEnabled());
        EXPECT_TRUE(run().secondButton()->isHidden());
        // Looks at the real chart's buttons, so the last LED's button must have been unchecked
        // too.
        for (QRadioButton* button : chart()->findChildren<QRadioButton*>()) EXPECT_FALSE(button->isChecked());
    }
}

// One "nicht erkannt" already decides the outcome, but the panel stays incomplete until every LED
// of its set has been answered.
TEST_F(PeriStepTest, OneLedNotSeenFailsOnlyOnceTheRunHasEnded) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.typ);
        build(kind);
        pressFirst();
        pressSecond();
        EXPECT_EQ(panel()->resultState(), TestGUI::Incomplete);
        EXPECT_EQ(panel()->resultText(), QStringLiteral("unvollständig"));
        while (run().model().current() >= 0) pressFirst();
        EXPECT_EQ(panel()->resultState(), TestGUI::Failed);
        EXPECT_EQ(panel()->resultText(), QStringLiteral("nicht regelrecht"));
        // Done means answered to the end, whatever the grade.
        EXPECT_TRUE(step->done);
    }
}

// ---------------------------------------------------------------- stored answers

TEST_F(PeriStepTest, StoredAnswersBeforeDuringAndAfterTheRun) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.typ);
        build(kind);
        // Before "Start": the own set untested, the rest seen; the element's
        // stored answers are not restored.
        auto before = stored();
        // The template came with Ok=3, so -1 shows that a cleared panel reports no lit LED instead
        // of the old value.
        EXPECT_EQ(before->ok(), -1);
        EXPECT_EQ(Eyes::modeText(before->eyeMode()), QLatin1String(kind.eyeText));
        const QList<int> states = before->ledStates();
        for (int led = 0; led < peri::LedCount; ++led)
            EXPECT_EQ(states[led], kind.leds.contains(led) ? -1 : 1) << "LED" << led + 1;
        pressFirst();
        const int lit = run().model().current();
        // While an LED is lit, ok() carries its number rather than a grade; it is back at -1 after
        // the run.
        EXPECT_EQ(stored()->ok(), lit);
        pressSecond();
        while (run().model().current() >= 0) pressFirst();
        auto after = stored();
        EXPECT_EQ(after->ok(), -1);
        const QList<int> answered = after->ledStates();
        // Only the first LED was answered with the second button, so it alone reads 0. LEDs
        // outside the panel's set keep their 1.
        for (int led = 0; led < peri::LedCount; ++led) EXPECT_EQ(answered[led], led == lit ? 0 : 1) << "LED" << led + 1;
    }
}

// ---------------------------------------------------------------- clearing and leaving

TEST_F(PeriStepTest, ClearingALitPanelSwitchesTheLedOffAndStartsAgain) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.typ);
        build(kind);
        pressFirst();
        // Answers the first LED, so the clearing happens with one answer stored and a second LED
        // lit.
        pressFirst();
        sent();
        step->resetStep();
        // One all-off command and nothing else: clearing touches neither the ring, the filter nor
        // the picture.
        EXPECT_EQ(sent(), QStringList{kAllOff});
        EXPECT_EQ(run().firstButton()->text(), QStringLiteral("Start"));
        EXPECT_TRUE(run().secondButton()->isHidden());
        EXPECT_EQ(run().model().current(), -1);
        EXPECT_EQ(panel()->resultState(), TestGUI::Incomplete);
        // A cleared panel has nothing lit: clearing again sends nothing.
        step->resetStep();
        EXPECT_TRUE(sent().isEmpty());
    }
}

TEST_F(PeriStepTest, OnlyTheSingleEyePanelsReportTheirClearing) {
    // clang-format off
    const struct {
        Kind kind;
        bool reported;
    } cases[] = {
        {kLeft, true},
        {kRight, true},
        {kBoth, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.typ);
        // Built without the reset, so the spy can be attached before the first clearing takes
        // place.
        build(c.kind, QString(), false);
        QSignalSpy entries(panel(), &TestGUI::valueEntered);
        step->resetStep();
        // Only whether the clearing is reported counts, not how often.
        EXPECT_EQ(entries.count() > 0, c.reported);
        // A report of cleared values must not make the step count as done.
        EXPECT_FALSE(step->done);
    }
}

TEST_F(PeriStepTest, LeavingTheStepSwitchesTheLitLedOffAndReEnteringLightsItAgain) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.typ);
        build(kind);
        // The step has to be visible first; hiding a widget that is not shown would send no hide
        // event, and the LED would stay lit.
        step->show();
        step->enter();
        pressFirst();
        const int led = run().model().current();
        pressSecond();
        // The LED that is lit when the step is left. It has not been answered yet, so it must be
        // the one to come back.
        const int next = run().model().current();
        sent();
        // The window leaves the step: its page is hidden.
        step->hide();
        EXPECT_EQ(sent(), QStringList{kAllOff});
        step->show();
        step->enter();
        const QStringList again = sent();
        ASSERT_FALSE(again.isEmpty());
        // Lighting comes last, after whatever else entering sends.
        EXPECT_EQ(again.last(), ledsCommand(next));
        EXPECT_EQ(run().model().current(), next);
        // The answer given before leaving keeps its colour.
        EXPECT_EQ(run().model().led(led).button->palette().color(QPalette::Active, QPalette::Light),
                  peri::notRecognisedColour());
        // Entering while lit lights nothing twice.
        step->enter();
        for (const QString& command : sent())
            EXPECT_FALSE(command.startsWith(QStringLiteral("SWITCH_LEDS"))) << command.toStdString();
        // Nothing lit: leaving sends nothing.
        answerAll();
        sent();
        // The run has ended with everything off, so hiding the page has nothing left to switch.
        step->hide();
        EXPECT_TRUE(sent().isEmpty());
    }
}

// ---------------------------------------------------------------- the chart

TEST_F(PeriStepTest, TheChartStaysSmallAndItsButtonsAreIndependent) {
    build(kBoth);
    EXPECT_EQ(chart()->maximumSize(), QSize(624, 372));
    // The maximum size has to hold against a resize as well, not only as a stored value.
    chart()->resize(2000, 2000);
    EXPECT_LE(chart()->width(), 624);
    EXPECT_LE(chart()->height(), 372);
    const QList<QRadioButton*> buttons = chart()->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 28);
    for (QRadioButton* button : buttons) {
        // Outside a run the buttons are not checkable, and setChecked() would have no effect on
        // them.
        button->setCheckable(true);
        // With auto-exclusive buttons each check would clear the one before, and only the last
        // would still be checked in the loop below.
        button->setChecked(true);
    }
    for (QRadioButton* button : buttons) EXPECT_TRUE(button->isChecked()) << button->objectName().toStdString();
}

// The colour in the middle of a button's indicator, as the program's style
// draws it.
QColor indicatorColour(QRadioButton* button) {
    // Draws the button through its style, so the test sees the painted colour and not just the
    // palette entry.
    const QImage image = button->grab().toImage();
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
    // Off the centre, where the checked dot is not.
    const QPoint probe = indicator.center() + QPoint(0, -indicator.height() / 3 + 1);
    // The grabbed image is in device pixels while the probe point is in logical ones, so at a
    // ratio of 2 both coordinates are doubled.
    return image.pixelColor(probe * image.devicePixelRatio());
}

// A palette can hold the right colour while a style sheet paints over it; this test looks at the
// pixels instead.
TEST_F(PeriStepTest, TheAnswerColoursShowInTheProgramsStyle) {
    build(kLeft);
    step->resize(554, 349);
    step->show();
    step->enter();
    pressFirst();
    // The first LED is answered as not seen and the second as seen. LED 8 is outside the left-eye
    // set and keeps its grey shade.
    const int notSeen = run().model().current();
    pressSecond();
    const int seen = run().model().current();
    pressFirst();
    // clang-format off
    const struct {
        int led;
        QColor colour;
    } cases[] = {
        {seen, peri::recognisedColour()},
        {notSeen, peri::notRecognisedColour()},
        {8, peri::greyShade()},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.led);
        const QColor shown = indicatorColour(run().model().led(c.led).button);
        // Up to 24 per channel may be lost to the style's shading.
        EXPECT_NEAR(shown.red(), c.colour.red(), 24);
        EXPECT_NEAR(shown.green(), c.colour.green(), 24);
        EXPECT_NEAR(shown.blue(), c.colour.blue(), 24);
    }
}

// The chart at the size the program shows it: the step in the main
// window's 554 x 349 test frame, its layout settled.
class ShownChart {
public:
    explicit ShownChart(TestStep& step) : step(step) {
        auto* layout = new QHBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        // This makes the frame the step's parent, although the test fixture goes on owning the
        // step.
        layout->addWidget(&step);
        frame.resize(554, 349);
        frame.show();
        // Right-to-left parts of the form find their place over a few passes.
        for (int pass = 0; pass < 3; ++pass) {
            // Lets pending layout events run; the grab after it forces a full paint and with it
            // any layout still outstanding.
            QApplication::processEvents();
            frame.grab();
        }
    }
    // Takes the step out before the frame is destroyed. The frame would otherwise delete it as a
    // child, and the fixture would delete it a second time.
    ~ShownChart() { step.setParent(nullptr); }

    QWidget frame;
    TestStep& step;
};

TEST(PeriPictures, TheInnerDisplayHasThePictureTheStepsShow) {
    // The folder comes from a string macro joined to the file name at compile time, so it has to
    // be defined as a quoted literal. A file that cannot be read gives an empty image and fails
    // the size check.
    const QImage picture(QStringLiteral(EXAM_DEVICE_PICTURES "/PerimetrieTest.png"));
    EXPECT_EQ(picture.size(), QSize(800, 600));
}

// With the LED model's table of chart buttons: the real chart's button of
// each LED is the one of that name.
TEST_F(PeriStepTest, EachLedIsBoundToTheChartButtonOfItsNumber) {
    for (const Kind& kind : kKinds) {
        build(kind);
        for (int led = 0; led < peri::LedCount; ++led) {
            // Asserted, because the next check reads the button's name through this pointer.
            ASSERT_TRUE(run().model().led(led).button) << kind.typ << " LED " << led;
            EXPECT_EQ(run().model().led(led).button->objectName(),
                      QStringLiteral("rbLed_%1").arg(peri::chartButtonOf(led)))
                << kind.typ << " LED " << led;
        }
    }
}

// Maps the middle of each button's indicator from the background widget into the picture and looks
// at the colour there, so a button moved in the form, or a changed picture, shows up as a wrong
// colour.
TEST_F(PeriStepTest, EveryButtonSitsOverItsLedMarkOnTheChartPicture) {
    const QImage picture(QStringLiteral(":/ZentraLocal/Resources/guiImages/TestGui/PeriBackground.png"));
    ASSERT_EQ(picture.size(), QSize(992, 672));
    build(kBoth);
    // Lays the step out at its real size first; before that the button positions would mean
    // nothing.
    ShownChart shown(*step);
    auto* chartWidget = dynamic_cast<PeriTestGUI*>(panel())->chart;
    QWidget* background = chartWidget->qfBackground;
    // The picture is a border image: 4-pixel slices, the rest stretched.
    const double sx = (picture.width() - 8) / double(background->width() - 8);
    const double sy = (picture.height() - 8) / double(background->height() - 8);
    for (QRadioButton* button : chartWidget->buttons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        QStyleOptionButton option;
        option.initFrom(button);
        const QRectF indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
        const QPointF centre =
            QPointF(button->mapTo(background, QPoint(0, 0))) + indicator.center() + QPointF(0.5, 0.5);
        // Undoes the stretching: the border is taken off, the rest scaled and the border added
        // again. With a factor of 2, x = 250 on the widget lands on 4 + 246 * 2 = 496 in the
        // picture.
        const QPoint onPicture(int(4 + (centre.x() - 4) * sx), int(4 + (centre.y() - 4) * sy));
        const QColor mark = picture.pixelColor(onPicture);
        // The amber middle of a LED mark.
        EXPECT_GT(mark.red(), 200);
        EXPECT_GT(mark.green(), 140);
        EXPECT_LT(mark.blue(), 110);
    }
}

}  // namespace
