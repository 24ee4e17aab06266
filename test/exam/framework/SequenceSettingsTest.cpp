// The settings step: presets from the default settings store, from the
// template and from the exam configuration, their broadcast to the steps,
// its clearing, its result and its enter.
#include "FrameworkFixture.h"

#include "framework/sequence/SequenceSettingsWidget.h"
#include "framework/widgets/DistanceUnitLabel.h"
#include "framework/widgets/DistanceWidgetH.h"
#include "framework/widgets/GlassesWidget.h"
#include "framework/widgets/HeightWidget.h"

#include "model/SequenceElements.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextEdit>

using namespace frameworktest;

namespace {

using Preset = std::pair<double, int>;

// The steps that the tests build hold a pointer to notes and a connection that writes into
// presets. Both are members of the fixture, so they outlive a step held in a local variable of the
// test body.
class SequenceSettingsTest : public FrameworkFixture {
protected:
    std::unique_ptr<SequenceSettingsWidget> makeStep() {
        auto step = std::make_unique<SequenceSettingsWidget>(&notes);
        // Connected after construction, so reports sent while the step is being built are not in
        // the list.
        QObject::connect(step.get(), &SequenceSettingsWidget::rangePresetChanged,
                         [this](double d, GlobalRanges::Range r) {
                             // The range goes in as its number so that a report can be compared as
                             // a plain pair: near is 1, intermediate 2 and far 3.
                             presets.append({d, int(r)});
                         });
        return step;
    }
    QStringList texts(const SequenceSettingsWidget& step) const {
        QStringList shown;
        for (const DistanceWidgetH* selector : step.presetWidgets) shown.append(selector->distanceText());
        return shown;
    }
    QTextDocument notes;
    QList<Preset> presets;
};

// The value 1.0 goes into the settings file under the key that the next test uses in the defaults
// store. The middle selector must still show 0.67, so the two stores are kept apart.
TEST_F(SequenceSettingsTest, AnEmptyStoreGivesTheDefaultPresets) {
    platform.setSetting(QStringLiteral("distance/2"), 1.0);  // Settings.ini is not the store
    auto step = makeStep();
    EXPECT_EQ(texts(*step), (QStringList{"0.4", "0.67", "6"}));
    ASSERT_EQ(step->presetWidgets.size(), 3);
    EXPECT_EQ(step->presetWidgets[0]->range, GlobalRanges::Near);
    EXPECT_EQ(step->presetWidgets[2]->range, GlobalRanges::Far);
    EXPECT_DOUBLE_EQ(step->presetWidgets[1]->initialDistance, 0.67);
}

// The digit in the key is the range, so distance/2 presets the middle selector. 0.6 is not one of
// its entries; 0.55 is 0.05 away and 0.67 is 0.07 away, so 0.55 wins. The near range has no key
// here and keeps 0.4.
TEST_F(SequenceSettingsTest, AStoredPresetTakesTheNearestEntry) {
    platform.defaults().setValue(QStringLiteral("distance/2"), 0.6);
    platform.defaults().setValue(QStringLiteral("distance/3"), 4.0);
    auto step = makeStep();
    EXPECT_EQ(texts(*step), (QStringList{"0.4", "0.55", "4"}));
}

// A negative distance means that the configuration gives none, and the selector goes to its
// farthest entry: 0.5 for near, and 20.0, shown as unendlich, for far. The far selector still
// reports range 3 then, not infinity.
TEST_F(SequenceSettingsTest, ConfigurationDistancesWithoutValues) {
    auto step = makeStep();
    step->setDistances(-1.0, 1.0, -1.0);
    EXPECT_EQ(texts(*step), (QStringList{"0.5", "1", "unendlich"}));
    EXPECT_EQ(step->presetWidgets[0]->range, GlobalRanges::Near);
    EXPECT_DOUBLE_EQ(step->presetWidgets[2]->currentDistance(), 20.0);
    ASSERT_GE(presets.size(), 3);
    EXPECT_EQ(presets.last(), Preset(20.0, 3));
    EXPECT_TRUE(presets.contains(Preset(1.0, 2)));
    EXPECT_TRUE(presets.contains(Preset(0.5, 1)));
    EXPECT_TRUE(platform.notifier().notices().isEmpty());
    for (const DistanceWidgetH* selector : step->presetWidgets) EXPECT_FALSE(selector->exactValue);
}

// 0.43 is shown and broadcast unrounded, while currentDistance() gives 0.44. Text and report
// therefore cannot be derived from currentDistance() for a distance outside the list.
TEST_F(SequenceSettingsTest, ConfigurationDistancesAreShownAsGiven) {
    auto step = makeStep();
    step->setDistances(0.43, 2.4, 5.0);
    EXPECT_EQ(texts(*step), (QStringList{"0.43", "2.4", "5"}));
    EXPECT_EQ(presets, (QList<Preset>{{0.43, 1}, {2.4, 2}, {5.0, 3}}));
    EXPECT_DOUBLE_EQ(step->presetWidgets[0]->currentDistance(), 0.44);
}

// The order of the elements matters. The infinity element comes first and changes the range of the
// far selector to Infinity, so the far element with 2.0 that follows finds no selector of its
// range and the text stays unendlich. The near selector has no element and keeps 0.4.
TEST_F(SequenceSettingsTest, InfinityMovesTheFarSelectorForGood) {
    auto step = makeStep();
    SettingsData settings;
    settings.setVisualAid(3);
    auto* infinity = new SettingData;
    infinity->setValues(4, -1.0);
    settings.addChild(infinity);
    auto* far = new SettingData;
    far->setValues(3, 2.0);
    settings.addChild(far);
    auto* intermediate = new SettingData;
    intermediate->setValues(2, 1.5);
    settings.addChild(intermediate);
    QSignalSpy glasses(step.get(), &SequenceSettingsWidget::glassesPresetChanged);
    step->loadSettings(&settings);
    EXPECT_EQ(step->presetWidgets[2]->range, GlobalRanges::Infinity);
    EXPECT_EQ(texts(*step), (QStringList{"0.4", "1.5", "unendlich"}));
    EXPECT_EQ(glasses.count(), 1);
    EXPECT_EQ(step->glassesWidget->combo->currentIndex(), 3);
    EXPECT_TRUE(platform.notifier().notices().isEmpty());
}

TEST_F(SequenceSettingsTest, AnEmptyTemplateDistanceShowsTheEntryAndNoWarning) {
    auto step = makeStep();
    step->presetWidgets[0]->setDistance(0.36, GlobalRanges::Near);
    SettingsData settings;
    auto* none = new SettingData;
    none->setValues(1, -1.0);
    settings.addChild(none);
    auto* zero = new SettingData;
    zero->setValues(1, 0.0);
    settings.addChild(zero);
    // Drops what the setup recorded. After that, two elements without a distance, -1.0 and 0.0,
    // lead to a single report: the second leaves the selector at 0.5 and adds none.
    presets.clear();
    step->loadSettings(&settings);
    // Without a stored preset the near selector stands on its farthest entry.
    EXPECT_EQ(texts(*step).at(0), QStringLiteral("0.5"));
    EXPECT_EQ(presets, QList<Preset>{Preset(0.5, 1)});
    EXPECT_TRUE(platform.notifier().notices().isEmpty());
}

TEST_F(SequenceSettingsTest, ASpectacleTypeOutsideTheListIsNone) {
    auto step = makeStep();
    step->glassesWidget->combo->setCurrentIndex(4);
    SettingsData settings;
    settings.setVisualAid(12);
    step->loadSettings(&settings);
    EXPECT_EQ(step->glassesWidget->combo->currentIndex(), 0);
}

// A test step element also carries a spectacle type, but loadSettings() takes values from a
// SettingsData alone. The 5 must not reach the box, and no preset may be reported.
TEST_F(SequenceSettingsTest, AnElementOfAnotherClassChangesNothing) {
    auto step = makeStep();
    step->glassesWidget->combo->setCurrentIndex(2);
    TestStepData other;
    other.setVisualAid(5);
    step->loadSettings(&other);
    EXPECT_EQ(step->glassesWidget->combo->currentIndex(), 2);
    EXPECT_TRUE(presets.isEmpty());
}

TEST_F(SequenceSettingsTest, TheSpectacleTypeReachesOnlyUnmodifiedSteps) {
    auto settings = makeStep();
    PlainStep fresh;
    PlainStep modified;
    auto* panel = new FakePanel;
    modified.addGUI(panel, 0);
    // Grading makes this step modified before the signals are connected. The fresh step has had no
    // grade, so it takes type 3, while the modified one keeps 0.
    panel->grade(TestGUI::Passed);
    for (PlainStep* step : {&fresh, &modified}) {
        QObject::connect(settings.get(), &SequenceSettingsWidget::glassesPresetChanged, step,
                         &TestStep::glassesPresetChanged);
        QObject::connect(settings.get(), &SequenceSettingsWidget::rangePresetChanged, step,
                         &TestStep::rangePresetChanged);
    }
    QSignalSpy changed(settings.get(), &SequenceSettingsWidget::changed);
    settings->glassesWidget->combo->setCurrentIndex(3);
    EXPECT_EQ(fresh.glasses(), 3);
    EXPECT_EQ(modified.glasses(), 0);
    EXPECT_EQ(changed.count(), 1);
}

// clear() reports the three presets even when nothing has changed, which the second call shows:
// three entries for one call, six for two.
TEST_F(SequenceSettingsTest, ClearingTwiceBroadcastsTheSamePresetsTwice) {
    auto step = makeStep();
    step->glassesWidget->combo->setCurrentIndex(5);
    notes.setPlainText(QStringLiteral("Brille vergessen"));
    presets.clear();
    step->clear();
    step->clear();
    const QList<Preset> once{{0.4, 1}, {0.67, 2}, {6.0, 3}};
    EXPECT_EQ(presets, once + once);
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_EQ(step->glassesWidget->combo->currentIndex(), 0);
}

TEST_F(SequenceSettingsTest, ClearingBringsAMovedSelectorBack) {
    auto step = makeStep();
    step->presetWidgets[1]->distance_slider->setValue(6);
    presets.clear();
    step->clear();
    EXPECT_EQ(texts(*step), (QStringList{"0.4", "0.67", "6"}));
    EXPECT_EQ(presets.last(), Preset(6.0, 3));
    EXPECT_EQ(presets.count(Preset(0.67, 2)), 2);  // the move back, then the report
}

TEST_F(SequenceSettingsTest, ResultDataHoldsTheTypeAndEveryPreset) {
    auto step = makeStep();
    step->glassesWidget->combo->setCurrentIndex(6);
    // resultData() hands over an element that the caller must delete, hence the unique_ptr. The
    // children come in selector order, so child i carries range i + 1.
    std::unique_ptr<StructureElement> result(step->resultData());
    auto* settings = dynamic_cast<SettingsData*>(result.get());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->visualAid(), 6);
    ASSERT_EQ(settings->childCount(), 3);
    const double distances[] = {0.4, 0.67, 6.0};
    for (int i = 0; i < 3; ++i) {
        auto* setting = dynamic_cast<SettingData*>(settings->child(i));
        ASSERT_NE(setting, nullptr);
        EXPECT_EQ(setting->range(), i + 1);
        EXPECT_DOUBLE_EQ(setting->distance(), distances[i]);
    }
}

// Entering sends the switch-off only if the link remembers lit lights. The first enter finds them
// dark and sends SCREENSAVER alone; with lastLights set, the second adds SWITCH_LIGHTS 00 after
// it. sent() returns what came since its last call, so the first command is not counted twice.
TEST_F(SequenceSettingsTest, EnterShowsTheScreensaverAndSwitchesALitRingOff) {
    QWidget window;
    auto* unit = new QLabel(QStringLiteral("m"), &window);
    distanceUnitLabel = unit;
    auto step = makeStep();
    step->enter();
    EXPECT_EQ(sent(), QStringList{"SCREENSAVER"});
    link->lastLights = true;
    step->enter();
    EXPECT_EQ(sent(), (QStringList{"SCREENSAVER", "SWITCH_LIGHTS 00"}));
    EXPECT_TRUE(unit->isHidden());
    EXPECT_EQ(step->currentEye, 3);
    // The label is a child of window and dies with it at the end of the test, so the shared
    // pointer is set back to null first.
    distanceUnitLabel = nullptr;
}

TEST_F(SequenceSettingsTest, ThePageIsTheContainer) {
    auto step = makeStep();
    EXPECT_EQ(step->widget(), step->container.data());
    EXPECT_EQ(step->name(), QStringLiteral("Voreinstellungen"));
    EXPECT_TRUE(step->title().isEmpty());
    EXPECT_TRUE(step->icon(false).isNull());
    EXPECT_EQ(step->testType(), 0);
    EXPECT_EQ(step->rangeLabels.size(), 3);
    EXPECT_EQ(step->rangeLabels[0]->size(), QSize(123, 120));
    EXPECT_TRUE(step->container->isAncestorOf(step->heightWidget));
    EXPECT_FALSE(step->container->isAncestorOf(step->notesEdit));
}

struct ComboCase {
    const char* language;
    QSize size;
};

class SettingsComboTest : public FrameworkFixture, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(SettingsComboTest, TheSpectacleBoxIsWiderInFrench) {
    if (GetParam().language) platform.setSetting(QStringLiteral("language"), QString::fromLatin1(GetParam().language));
    QTextDocument notes;
    SequenceSettingsWidget step(&notes);
    QComboBox* combo = step.glassesWidget->combo;
    EXPECT_EQ(combo->size(), GetParam().size);
    EXPECT_EQ(combo->minimumSize(), GetParam().size);
    EXPECT_EQ(combo->font().pointSize(), 19);
    EXPECT_TRUE(combo->hasFrame());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Languages, SettingsComboTest,
                         ::testing::Values(ComboCase{nullptr, {280, 40}},
                                           ComboCase{"Englisch", {280, 40}},
                                           ComboCase{"Francais", {350, 40}}),
                         [](const ::testing::TestParamInfo<ComboCase>& info) {
                             // A std::string must not be built from a null pointer, so the case
                             // without a language gets its own name.
                             return std::string(info.param.language ? info.param.language : "Missing");
                         });
// clang-format on

}  // namespace
