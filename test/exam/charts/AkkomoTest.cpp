// The accommodation step and its panels: the free distance read from the
// step's distance widget, turned into maximal and usable accommodation, each
// eye keeping its own distance.
#include "ChartFixture.h"

#include "charts/akkomo/AkkomoTestGUI.h"
#include "charts/akkomo/AkkomoTestStep.h"
#include "framework/steps/TeststepControl.h"
#include "framework/symbols/SymbolTabWidget.h"
#include "framework/widgets/DistanceWidget.h"

#include "model/ChartElements.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

// One row of the text table: a free distance in metres and the texts expected for it. A null
// longText means that only the short form is compared.
struct TextCase {
    double distance;
    const char* shortText;
    const char* longText;
};

class AkkomoTextTest : public ::testing::TestWithParam<TextCase> {};

// texts() is called without a panel or step, so the wording and arithmetic are checked apart from
// any widget.
TEST_P(AkkomoTextTest, TextsOfAFreeDistance) {
    const AccommodationTexts t = AkkomoTestGUI::texts(GetParam().distance);
    EXPECT_EQ(t.shortText, QString::fromUtf8(GetParam().shortText));
    if (GetParam().longText) {
        EXPECT_EQ(t.longText, QString::fromUtf8(GetParam().longText));
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, AkkomoTextTest,
                         ::testing::Values(TextCase{0.5, "Max 2.0dpt/0.5m\nGbr 1.0dpt/1m",
                                                    "Max.  Akkommodation:   2.0dpt  -  freie Strecke:   0.5m\n"
                                                    "Gebr. Akkommodation:   1.0dpt  -  freie Strecke:   1m"},
                                           TextCase{0.4, "Max 2.5dpt/0.4m\nGbr 1.3dpt/0.8m", nullptr},  // 1.25 goes up
                                           TextCase{0.95, "Max 1.1dpt/0.95m\nGbr 0.6dpt/1.7m", nullptr},
                                           TextCase{19, "Max 0.1dpt/19m\nGbr 0.1dpt/10m",
                                                    nullptr},  // 19 is still a number
                                           TextCase{20, "Max 0.1dpt/U\nGbr 0.1dpt/10m",
                                                    "Max.  Akkommodation:   0.1dpt  -  freie Strecke:   unendlich\n"
                                                    "Gebr. Akkommodation:   0.1dpt  -  freie Strecke:   10m"}));

TEST(AkkomoRounding, HalvesGoUp) {
    // 1.25 is exactly representable, so this is a true half: 12.5 tenths become 13. The last case
    // keeps a far distance from reading 0.0 dpt, since 1/20 m is 0.05 dpt.
    EXPECT_DOUBLE_EQ(AkkomoTestGUI::roundTenth(1.25), 1.3);
    EXPECT_DOUBLE_EQ(AkkomoTestGUI::roundTenth(1.24), 1.2);
    EXPECT_DOUBLE_EQ(AkkomoTestGUI::roundTenth(0.05), 0.1);
}

// Two groups of one picture each, visus 0.5 first. The order matters, because the entry test
// expects the first group's picture on the display.
QString chart() {
    return QStringLiteral(
               "<Bildgruppen><Bildgruppe Auswahlmenge=\"1\">%1</Bildgruppe>"
               "<Bildgruppe Auswahlmenge=\"1\">%2</Bildgruppe></Bildgruppen>")
        .arg(pictureXml(QStringLiteral("EHaken_klein_0_5.png-info"), 4, 0.5),
             pictureXml(QStringLiteral("EHaken_klein_0_8.png-info"), 4, 0.8));
}

// Distanz 0.4 is where the distance widget stands after construction. The limit 0.5 and the quota
// of 75 at visus 0.5 are read back by the tests below.
QString step(const QString& body) {
    return QStringLiteral(
               "<Testschritt Typ=\"Akkommodation\" Distanz=\"0.4\" Bereich=\"1\" Sehhilfe=\"0\" Mod=\"0\">"
               "<Quoten VLim=\"0.5\"><Quote Vis=\"0.5\" Quo=\"75\"/></Quoten>%1</Testschritt>")
        .arg(body);
}

// guiRange is in whole centimetres: 40 stands for 0.4 m, and 0 for an eye without a distance of
// its own. The chart is inserted last, so nothing in it can be taken for a placeholder of the
// earlier arguments.
QString eye(const QString& mode, int guiRange) {
    return QStringLiteral("<Akkommodation Augenmodus=\"%1\" GuiRange=\"%2\">%3</Akkommodation>")
        .arg(mode)
        .arg(guiRange)
        .arg(chart());
}

class AkkomoTest : public ChartFixture {
protected:
    // Owns the elements the step is built from. As a fixture member it outlives the step held by
    // the test body; another build() replaces it.
    std::unique_ptr<StructureElement> tree;

    std::unique_ptr<AkkomoTestStep> build(const QString& xml) {
        tree = parseXml(xml);
        return std::make_unique<AkkomoTestStep>(tree.get());
    }
    // The cast is unchecked and a missing eye yields null, so e must be a key of s.panels: 0 for
    // "r", 1 for "l".
    AkkomoTestGUI* panel(AkkomoTestStep& s, int e) { return static_cast<AkkomoTestGUI*>(s.panels.value(e)); }
};

TEST_F(AkkomoTest, StartingDistancesComeFromGuiRange) {
    auto s = build(step(eye("r", 40) + eye("l", 0)));
    // Stops here if an eye is missing, because panel() would return null for it in the lines
    // below.
    ASSERT_EQ(s->panels.keys(), (QList<int>{0, 1}));
    EXPECT_DOUBLE_EQ(panel(*s, 0)->freeDistance, 0.4);
    EXPECT_TRUE(panel(*s, 0)->ownDistance);
    // GuiRange 0 falls back to 2.0 m and leaves ownDistance false, which tells a default from a
    // configured 2 m.
    EXPECT_DOUBLE_EQ(panel(*s, 1)->freeDistance, 2.0);
    EXPECT_FALSE(panel(*s, 1)->ownDistance);
    EXPECT_TRUE(s->control->distanceWidget->presetLock);
    EXPECT_TRUE(s->firstEntryPending);
    EXPECT_TRUE(s->visusButtons);
    EXPECT_DOUBLE_EQ(s->visusLimit, 0.5);
    EXPECT_EQ(s->quotas.value(0.5), 75);
    // A starting distance is no finding: the right eye has its own 0.4 m and is still incomplete.
    for (TestGUI* p : s->panels) {
        EXPECT_TRUE(p->active);
        EXPECT_EQ(p->resultState(), TestGUI::Incomplete);
    }
    EXPECT_EQ(s->testType(), 1);
    EXPECT_EQ(s->name(), QStringLiteral("Akkommodation"));
    EXPECT_EQ(s->title(), QStringLiteral("Akkommodation \nNahbereich"));
    EXPECT_EQ(s->resultTitle(), QStringLiteral("Akkommodation           -   Nahbereich"));
    // Compares addresses: both arguments must yield the same icon object, not merely equal ones.
    EXPECT_EQ(&s->icon(true), &s->icon(false));
    EXPECT_FALSE(s->icon(true).isNull());
}

// Inside a sequence: entering puts the eye's distance into the widget
// without grading; the operator's move grades; each eye keeps its distance.
TEST_F(AkkomoTest, EachEyeGradesAndKeepsItsOwnDistance) {
    auto s = build(step(eye("r", 40) + eye("l", 0)));
    frameworktest::MainWindowStub window;
    s->setMainWindow(&window);
    QLabel count;
    s->setPicCountInfoLabel(&count);
    s->show();
    DistanceWidget* widget = s->control->distanceWidget;
    AkkomoTestGUI* right = panel(*s, 0);
    AkkomoTestGUI* left = panel(*s, 1);
    link->switchLights(true);   // as the glare step leaves it
    link->moveDisplay(176847);  // and at 6 m
    // Drops the commands of the set-up, so that the next sent() holds only what enter() caused.
    sent();
    s->enter();
    ASSERT_EQ(s->currentEye, 0);
    // MOVE_DISPLAY carries the micrometres in hexadecimal, lowest byte first: 58512 is 0xe490 and
    // appears as 90e40000.
    const QStringList first = sent();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first(), QStringLiteral("SWITCH_LIGHTS 00"));
    EXPECT_TRUE(first.contains(QStringLiteral("SET_FILTER 01"))) << first.join(' ').toStdString();
    EXPECT_DOUBLE_EQ(widget->distances.currentValue(), 0.4);
    EXPECT_EQ(right->resultState(), TestGUI::Incomplete);  // entering does not grade
    EXPECT_EQ(shownPicturesFrom(first), QStringList{QStringLiteral("images/EHaken_klein_0_5.png")});
    // The widget stood at 0.4 m since construction, and the display goes
    // there too (58512 micrometres for 0.4 m); the entry stays manual.
    EXPECT_EQ(first.count(QStringLiteral("MOVE_DISPLAY 90e40000")), 1) << first.join(' ').toStdString();
    EXPECT_TRUE(s->manualTest);

    widget->decrement();  // the operator finds a nearer point
    const double nearer = widget->distances.currentValue();
    // The size of a widget step is not fixed here, so the value is read back. Without a real move
    // the checks below would only compare the starting distance with itself.
    ASSERT_LT(nearer, 0.4);
    EXPECT_DOUBLE_EQ(right->freeDistance, nearer);
    EXPECT_EQ(right->resultState(), TestGUI::Passed);
    EXPECT_EQ(right->resultText(), AkkomoTestGUI::texts(nearer).shortText);
    EXPECT_EQ(right->accommodationText(), AkkomoTestGUI::texts(nearer).longText);
    EXPECT_EQ(right->accommodationLabel->text(), right->accommodationText());
    EXPECT_TRUE(widget->distance_slider->isEnabled());  // still adjustable
    EXPECT_TRUE(s->modified);
    // The widget is shared by both eyes, but its move may reach only the panel of the current eye.
    EXPECT_EQ(left->resultState(), TestGUI::Incomplete);

    // Changing eyes loads the other panel's distance into the widget. That must not count as an
    // operator's move, or the left eye would be graded unseen.
    ASSERT_TRUE(s->nextEye());
    EXPECT_EQ(left->resultState(), TestGUI::Incomplete);
    ASSERT_TRUE(s->previousEye());
    EXPECT_DOUBLE_EQ(widget->distances.currentValue(), nearer);
    EXPECT_EQ(right->resultText(), AkkomoTestGUI::texts(nearer).shortText);

    // A later entry is no longer manual: the base moves the display to the
    // bar's distance before the panel's own distance comes back.
    link->moveDisplay(0);
    // Discards the move to 0 just made; otherwise it would itself satisfy the check for a leading
    // MOVE_DISPLAY.
    sent();
    s->enter();
    const QStringList later = sent();
    ASSERT_FALSE(later.isEmpty());
    EXPECT_TRUE(later.first().startsWith(QLatin1String("MOVE_DISPLAY"))) << later.join(' ').toStdString();
    EXPECT_FALSE(s->manualTest);
}

TEST_F(AkkomoTest, ClearGoesBackToTwoMetresAndResultKeepsTheDistance) {
    auto s = build(step(eye("r", 40)));
    s->show();
    s->enter();
    AkkomoTestGUI* right = panel(*s, 0);
    DistanceWidget* widget = s->control->distanceWidget;
    widget->decrement();
    // Clearing proves something only if there is a grade to take away.
    ASSERT_EQ(right->resultState(), TestGUI::Passed);

    // Set directly, past the widget, to get a value between two centimetres: 66.6 is cut to 66,
    // not rounded to 67.
    right->freeDistance = 0.666;
    // The caller owns the element that resultData() returns, hence the unique_ptr.
    std::unique_ptr<StructureElement> result(right->resultData(0));
    EXPECT_EQ(result->attributeText(QStringLiteral("GuiRange")), QStringLiteral("66"));
    EXPECT_EQ(result->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("r"));

    const int emitted = [&] {
        int n = 0;
        QObject::connect(right, &TestGUI::valueEntered, [&n] { ++n; });
        right->clear();
        return n;
    }();
    EXPECT_EQ(right->resultState(), TestGUI::Incomplete);
    EXPECT_EQ(right->resultText(), QStringLiteral("unvollständig"));
    EXPECT_TRUE(right->accommodationLabel->text().isEmpty());
    // Clearing goes to the 2 m default, not back to the 0.4 m this eye started with.
    EXPECT_DOUBLE_EQ(right->freeDistance, 2.0);
    EXPECT_TRUE(widget->presetLock);
    EXPECT_LE(emitted, 1);  // only the base's own report, no grading

    // At 2.0 m clearing leaves the widget alone.
    const double before = widget->distances.currentValue();
    right->clear();
    EXPECT_DOUBLE_EQ(widget->distances.currentValue(), before);

    // Taken after clear(): the step's result still carries its type and the configured limit.
    std::unique_ptr<StructureElement> stepResult(s->resultData());
    EXPECT_EQ(stepResult->attributeText(QStringLiteral("Typ")), QStringLiteral("Akkommodation"));
    auto* q = stepResult->findElement(QuotasData::tag());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->attributeText(QStringLiteral("VLim")), QStringLiteral("0.5"));
}

TEST_F(AkkomoTest, APanelWithoutItsControlBarIsIncomplete) {
    auto config = parseXml(eye("r", 0));
    QMap<double, int> map;
    // Built without a step, so there is no control bar to read a distance from, and active has to
    // be set by hand.
    AkkomoTestGUI p(config.get(), &map, -1);
    p.active = true;
    p.show();
    p.updateResult();
    EXPECT_EQ(p.resultState(), TestGUI::Incomplete);
    // Here the label names the incomplete state, whereas clear() in the test above leaves it
    // empty.
    EXPECT_EQ(p.accommodationLabel->text(), QStringLiteral("unvollständig"));
}

}  // namespace
