// The distance selectors: the texts of the entries, the presets of both
// stores, exact-value mode with its clamping and warnings, the buttons.
#include "FrameworkFixture.h"

#include "framework/widgets/DistanceUnitLabel.h"
#include "framework/widgets/DistanceWidget.h"
#include "framework/widgets/DistanceWidgetH.h"

#include <QLabel>
#include <QSignalSpy>

using namespace frameworktest;

namespace {

// The metre label of the main window, for the tests' life.
class UnitLabel {
public:
    // window has to stay declared before label: members are built in that order, and the label
    // needs its parent, which also deletes it.
    UnitLabel() : label(new QLabel(QStringLiteral("m"), &window)) { distanceUnitLabel = label; }
    // The global is cleared before window takes the label down with it.
    ~UnitLabel() { distanceUnitLabel = nullptr; }
    // Asks for the label's own hidden flag. The window is never shown, so isVisible() would be
    // false for every entry.
    bool shown() const { return !label->isHidden(); }
    QWidget window;
    QLabel* label;
};

// One slider position of the full range, the text it must give and whether the metre unit stands
// beside it. Only the infinity entry has no unit.
struct TextCase {
    int index;
    const char* text;
    bool unitShown;
};

class DistanceTextTest : public FrameworkFixture, public ::testing::WithParamInterface<TextCase> {};

// Takes the same entry through both selectors, which keep their unit in different places: the
// first uses the global label, the second its own label_2.
TEST_P(DistanceTextTest, EveryEntryHasItsText) {
    UnitLabel unit;
    DistanceWidget widget(GlobalRanges::AllRanges, true);
    // Positions 0 to 15 make sixteen entries, one for each case below.
    ASSERT_EQ(widget.distance_slider->maximum(), 15);
    // Starts on another entry, because a slider that is set to the value it already has emits
    // nothing. Index 0 starts from 1, the others from 0.
    widget.distance_slider->setValue(GetParam().index == 0 ? 1 : 0);
    // Created after the starting move, so that only the move under test is counted.
    QSignalSpy spy(&widget, &DistanceWidget::changed);
    widget.distance_slider->setValue(GetParam().index);
    EXPECT_EQ(widget.distanceText(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(unit.shown(), GetParam().unitShown);
    ASSERT_EQ(spy.count(), 1);
    // The second argument of the signal is the range the widget was built with, not a range worked
    // out from the distance.
    EXPECT_EQ(spy.at(0).at(1).value<GlobalRanges::Range>(), GlobalRanges::AllRanges);

    DistanceWidgetH horizontal(GlobalRanges::AllRanges, true);
    // The same detour as above, so that the text checked below comes from a real move.
    horizontal.distance_slider->setValue(GetParam().index == 0 ? 1 : 0);
    horizontal.distance_slider->setValue(GetParam().index);
    EXPECT_EQ(horizontal.distanceText(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(!horizontal.label_2->isHidden(), GetParam().unitShown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(AllDistances, DistanceTextTest,
                         ::testing::Values(TextCase{0, "0.33", true},
                                           TextCase{1, "0.36", true},
                                           TextCase{2, "0.4", true},
                                           TextCase{3, "0.44", true},
                                           TextCase{4, "0.5", true},
                                           TextCase{5, "0.55", true},
                                           TextCase{6, "0.67", true},
                                           TextCase{7, "0.8", true},
                                           TextCase{8, "1", true},
                                           TextCase{9, "1.5", true},
                                           TextCase{10, "2", true},
                                           TextCase{11, "3", true},
                                           TextCase{12, "4", true},
                                           TextCase{13, "5", true},
                                           TextCase{14, "6", true},
                                           TextCase{15, "unendlich", false}),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // position is used and not a text such as "0.33".
                             return "Entry" + std::to_string(info.param.index);
                         });
// clang-format on

// ---------------------------------------------------------------- presets

struct PresetCase {
    const char* name;
    // Cast to GlobalRanges::Range by the tests, and also the last part of the settings key: 2
    // reads "distance/2".
    int range;
    const char* stored;  // null: no key
    // The entry that must be selected right after construction.
    double selected;
    // The slider's maximum, one less than the number of entries: 4 stands for five entries.
    int lastIndex;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.name; }

class SettingsIniPresetTest : public FrameworkFixture, public ::testing::WithParamInterface<PresetCase> {};

// Writes to both stores before the widget is built, since the preset is taken during construction.
TEST_P(SettingsIniPresetTest, TheStepSelectorTakesItsPresetFromSettingsIni) {
    const PresetCase& c = GetParam();
    // Without a stored text the key stays absent, which is how the cases with a built-in default
    // are reached.
    if (c.stored) platform.setSetting(QStringLiteral("distance/%1").arg(c.range), QString::fromLatin1(c.stored));
    // The default settings store is not Settings.ini.
    platform.defaults().setValue(QStringLiteral("distance/%1").arg(c.range), 3.0);
    UnitLabel unit;
    DistanceWidget widget(static_cast<GlobalRanges::Range>(c.range), true);
    EXPECT_DOUBLE_EQ(widget.distances.currentValue(), c.selected);
    EXPECT_EQ(widget.distance_slider->maximum(), c.lastIndex);
    // A preset does not count as a given distance, so the marker for "none yet" stays.
    EXPECT_DOUBLE_EQ(widget.initialDistance, -1.0);
    EXPECT_TRUE(unit.shown());
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsIniPresetTest,
                         ::testing::Values(PresetCase{"NearDefault", 1, nullptr, 0.4, 4},
                                           PresetCase{"IntermediateDefault", 2, nullptr, 0.67, 7},
                                           PresetCase{"FarDefault", 3, nullptr, 6.0, 7},
                                           PresetCase{"IntermediateNearest", 2, "0.6", 0.55, 7},
                                           PresetCase{"NearTooFar", 1, "10", 0.5, 4}),
                         [](const ::testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

class DefaultStorePresetTest : public FrameworkFixture, public ::testing::WithParamInterface<PresetCase> {};

// The counterpart for the other selector. Here a missing key gives the farthest entry of the range
// and not a fixed default.
TEST_P(DefaultStorePresetTest, TheSettingsSelectorTakesItsPresetFromTheDefaultStore) {
    const PresetCase& c = GetParam();
    if (c.stored)
        platform.defaults().setValue(QStringLiteral("distance/%1").arg(c.range), QString::fromLatin1(c.stored));
    // The other store gets a value that no case expects, so a selector reading the wrong store
    // fails the test.
    platform.setSetting(QStringLiteral("distance/%1").arg(c.range), 0.33);
    DistanceWidgetH widget(static_cast<GlobalRanges::Range>(c.range), true);
    EXPECT_DOUBLE_EQ(widget.currentDistance(), c.selected);
    EXPECT_EQ(widget.distance_slider->maximum(), c.lastIndex);
}

// With no key the last entries are taken: 0.5, 3 and 20, the last being the value behind
// "unendlich". The stored 0.6 is again moved to 0.55.
INSTANTIATE_TEST_SUITE_P(Stores, DefaultStorePresetTest,
                         ::testing::Values(PresetCase{"NearFarthest", 1, nullptr, 0.5, 4},
                                           PresetCase{"IntermediateFarthest", 2, nullptr, 3.0, 7},
                                           PresetCase{"FarFarthest", 3, nullptr, 20.0, 7},
                                           PresetCase{"IntermediateNearest", 2, "0.6", 0.55, 7}),
                         [](const ::testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

class DistanceWidgetTest : public FrameworkFixture {};

// With no range there is no entry to read: the value is -1.0, yet the text is the one for infinity
// and the unit is hidden.
TEST_F(DistanceWidgetTest, WithoutRangeNothingIsSelected) {
    UnitLabel unit;
    DistanceWidget widget(GlobalRanges::NoRange, true);
    EXPECT_DOUBLE_EQ(widget.distances.currentValue(), -1.0);
    EXPECT_EQ(widget.distanceText(), QStringLiteral("unendlich"));
    EXPECT_FALSE(unit.shown());
}

// A distance sent for a foreign range is ignored, so the first widget keeps its preset 0.67. The
// one for all ranges takes it: 1.2 is 0.2 away from 1 and 0.3 from 1.5, which gives 1.
TEST_F(DistanceWidgetTest, SetDistanceOnlyForItsOwnRangeOrAllRanges) {
    DistanceWidget intermediate(GlobalRanges::Intermediate, true);
    intermediate.setDistance(1.2, GlobalRanges::Far);
    EXPECT_DOUBLE_EQ(intermediate.distances.currentValue(), 0.67);
    DistanceWidget all(GlobalRanges::AllRanges, true);
    all.setDistance(1.2, GlobalRanges::Far);
    EXPECT_DOUBLE_EQ(all.distances.currentValue(), 1.0);
}

// While the lock is set, setDistance() neither moves the selection nor records the value as the
// first given distance.
TEST_F(DistanceWidgetTest, ThePresetLockKeepsEverything) {
    DistanceWidget widget(GlobalRanges::Intermediate, true);
    widget.presetLock = true;
    widget.initialDistance = -1.0;
    widget.setDistance(2.0, GlobalRanges::Intermediate);
    EXPECT_DOUBLE_EQ(widget.distances.currentValue(), 0.67);
    EXPECT_DOUBLE_EQ(widget.initialDistance, -1.0);
}

// The first setDistance() fills initialDistance with 5.0, and the 4.0 that follows must not
// overwrite it.
TEST_F(DistanceWidgetTest, TheFirstGivenDistanceIsRemembered) {
    DistanceWidget widget(GlobalRanges::NoRange, true);
    widget.setRange(GlobalRanges::Far);
    widget.setDistance(5.0, GlobalRanges::Far);
    widget.setDistance(4.0, GlobalRanges::Far);
    EXPECT_DOUBLE_EQ(widget.initialDistance, 5.0);
}

// One click is one entry: near goes from 5 to 4, then three clicks on far go over 5 and 6 to
// "unendlich".
TEST_F(DistanceWidgetTest, ButtonsMoveOneEntryAndEnableDisplayMoves) {
    DistanceWidget widget(GlobalRanges::Far, true);
    widget.setDistance(5.0, GlobalRanges::Far);
    // Switched off by hand, so that the check after the click proves the click switched it on.
    link->displayMovesEnabled = false;
    widget.symbol_near->click();
    EXPECT_DOUBLE_EQ(widget.distances.currentValue(), 4.0);
    EXPECT_TRUE(link->displayMovesEnabled.load());
    widget.symbol_far->click();
    widget.symbol_far->click();
    widget.symbol_far->click();
    EXPECT_EQ(widget.distanceText(), QStringLiteral("unendlich"));
    link->displayMovesEnabled = false;
    QSignalSpy spy(&widget, &DistanceWidget::changed);
    // Already on the last entry, so nothing changes and nothing is reported, but display moves are
    // still enabled.
    widget.increment();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(link->displayMovesEnabled.load());
}

// Receivers of sigchanged can count on changed having been emitted before it. One step gives each
// signal once.
TEST_F(DistanceWidgetTest, ChangedAndSigchangedComeTogether) {
    DistanceWidget widget(GlobalRanges::Far, true);
    QStringList order;
    QObject::connect(&widget, &DistanceWidget::changed, [&] { order.append(QStringLiteral("changed")); });
    QObject::connect(&widget, &DistanceWidget::sigchanged, [&] { order.append(QStringLiteral("sigchanged")); });
    widget.decrement();
    EXPECT_EQ(order, (QStringList{"changed", "sigchanged"}));
}

// The entry nearest to 0.7 is 0.67, which is already selected. The slider therefore stays, no
// signal comes, the given text is shown and exact mode remains on.
TEST_F(DistanceWidgetTest, ExactValueShownAsGivenWhenTheEntryDoesNotMove) {
    DistanceWidget widget(GlobalRanges::Intermediate, true);
    ASSERT_DOUBLE_EQ(widget.distances.currentValue(), 0.67);
    QSignalSpy spy(&widget, &DistanceWidget::changed);
    widget.exactValue = true;
    widget.setDistance(0.7, GlobalRanges::Intermediate);
    EXPECT_EQ(widget.distanceText(), QStringLiteral("0.7"));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(widget.exactValue);
}

// The same 0.7 as above, but coming from 2.0 the slider has to move. The move shows and reports
// the entry 0.67 instead of the given value and ends exact mode.
TEST_F(DistanceWidgetTest, ExactValueGivesTheEntryWhenTheSliderMoves) {
    DistanceWidget widget(GlobalRanges::Intermediate, true);
    widget.setDistance(2.0, GlobalRanges::Intermediate);
    QSignalSpy spy(&widget, &DistanceWidget::changed);
    // Set after the move to 2.0, since a slider move switches exact mode off again.
    widget.exactValue = true;
    widget.setDistance(0.7, GlobalRanges::Intermediate);
    EXPECT_EQ(widget.distanceText(), QStringLiteral("0.67"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 0.67);
    EXPECT_FALSE(widget.exactValue);
    EXPECT_TRUE(platform.notifier().notices().isEmpty());
}

// ---------------------------------------------------------------- clamping

struct ClampCase {
    const char* name;
    int index;  // where the slider stands
    // The text put into the widget's value label before valueChanged() is called, as if it had
    // been entered.
    const char* shown;
    // The text that must stand there afterwards. It differs from the entered one when the value
    // was clamped or is shown as infinity.
    const char* text;
    // The distance carried by the changed signal, in metres also where the text says "unendlich".
    double reported;
    // Whether exactly one notice must appear; otherwise there must be none.
    bool warned;
    bool unitShown;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class ExactClampTest : public FrameworkFixture, public ::testing::WithParamInterface<ClampCase> {};

// Calls the slot directly with the slider's present position. The slider itself does not move, so
// it would not call the slot on its own.
TEST_P(ExactClampTest, TheStepSelectorClampsAndWarns) {
    const ClampCase& c = GetParam();
    UnitLabel unit;
    DistanceWidget widget(GlobalRanges::AllRanges, true);
    widget.distance_slider->setValue(c.index);
    QSignalSpy spy(&widget, &DistanceWidget::changed);
    QSignalSpy sig(&widget, &DistanceWidget::sigchanged);
    // Comes after the slider was placed, because that move would already have used up exact mode.
    widget.exactValue = true;
    widget.valueLabel->setText(QString::fromUtf8(c.shown));
    widget.valueChanged(widget.distance_slider->value());
    EXPECT_EQ(widget.distanceText(), QString::fromUtf8(c.text));
    // Also guards the at(0) below. A clamped value must be reported once, not once as entered and
    // once corrected.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), c.reported);
    EXPECT_EQ(sig.count(), 1);
    EXPECT_FALSE(widget.exactValue);
    EXPECT_EQ(unit.shown(), c.unitShown);
    const QList<Notice>& notices = platform.notifier().notices();
    // Has to be an ASSERT, because notices[0] is read below when a warning is due.
    ASSERT_EQ(notices.size(), c.warned ? 1 : 0);
    if (c.warned) {
        EXPECT_EQ(notices[0].kind, Notice::Kind::warning);
        EXPECT_EQ(notices[0].title, QStringLiteral("Zentra"));
        EXPECT_EQ(notices[0].text,
                  QStringLiteral("Die eingegebene Entfernung muss im Intervall von 0.33m - 20m liegen"));
        EXPECT_EQ(notices[0].buttonText, QStringLiteral("Ok"));
    }
}

// The same cases for the other selector, which reads the entered text from distance_indicator
// instead of valueLabel.
TEST_P(ExactClampTest, TheSettingsSelectorClampsAndWarns) {
    const ClampCase& c = GetParam();
    DistanceWidgetH widget(GlobalRanges::AllRanges, true);
    widget.distance_slider->setValue(c.index);
    QSignalSpy spy(&widget, &DistanceWidgetH::changed);
    widget.exactValue = true;
    widget.distance_indicator->setText(QString::fromUtf8(c.shown));
    widget.valueChanged(widget.distance_slider->value());
    EXPECT_EQ(widget.distanceText(), QString::fromUtf8(c.text));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), c.reported);
    EXPECT_FALSE(widget.exactValue);
    EXPECT_EQ(!widget.label_2->isHidden(), c.unitShown);
    const QList<Notice>& notices = platform.notifier().notices();
    ASSERT_EQ(notices.size(), c.warned ? 1 : 0);
    if (c.warned) {
        // This selector's notice has another title, and its text ends with a full stop that the
        // other one lacks.
        EXPECT_EQ(notices[0].title, QStringLiteral("Mirelta"));
        EXPECT_EQ(notices[0].text,
                  QStringLiteral("Die eingegebene Entfernung muss im Intervall von 0.33m - 20m liegen."));
        EXPECT_EQ(notices[0].buttonText, QStringLiteral("Ok"));
    }
}

// Both limits are inside the interval, so 0.33 and 20 pass without a warning. 0.2 is raised to
// 0.33 and 25 lowered to 20, each with a warning. A text that is no number ends like one that is
// too small, while "unendlich" is accepted as 20. 0.7 is kept although it is not an entry.
INSTANTIATE_TEST_SUITE_P(EnteredValues, ExactClampTest,
                         ::testing::Values(ClampCase{"InInterval", 0, "0.7", "0.7", 0.7, false, true},
                                           ClampCase{"Lowest", 0, "0.33", "0.33", 0.33, false, true},
                                           ClampCase{"BelowNearest", 0, "0.2", "0.33", 0.33, true, true},
                                           ClampCase{"NoNumber", 0, "abc", "0.33", 0.33, true, true},
                                           ClampCase{"Twenty", 15, "20", "unendlich", 20.0, false, false},
                                           ClampCase{"AboveTwenty", 0, "25", "unendlich", 20.0, true, false},
                                           ClampCase{"Infinity", 15, "unendlich", "unendlich", 20.0, false, false}),
                         [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

// 1.4 is 0.1 away from 1.5 and 0.4 from 1, so the slider moves from 0.44 to 1.5 and reports that
// entry, not the text.
TEST_F(DistanceWidgetTest, CleanupSelectsTheEntryNearestTheShownText) {
    DistanceWidget widget(GlobalRanges::AllRanges, true);
    widget.distance_slider->setValue(3);
    QSignalSpy spy(&widget, &DistanceWidget::changed);
    widget.valueLabel->setText(QStringLiteral("1.4"));
    widget.cleanupDistanceInput();
    EXPECT_DOUBLE_EQ(widget.distances.currentValue(), 1.5);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 1.5);

    // Nothing moves: the widget reports by itself.
    widget.valueLabel->setText(QStringLiteral("1.5"));
    // The text now equals the selected entry, yet a second report must still come.
    widget.cleanupDistanceInput();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(widget.exactValue);
}

// ---------------------------------------------------------------- the settings selector

class DistanceWidgetHTest : public FrameworkFixture {};

// The button names run against their effect in this selector: symbol_near goes from 4 to 5, and
// two clicks on symbol_far go from 5 back to 3.
TEST_F(DistanceWidgetHTest, TheRightButtonGoesFartherTheLeftNearer) {
    DistanceWidgetH widget(GlobalRanges::Far, true);
    widget.setDistance(4.0, GlobalRanges::Far);
    link->displayMovesEnabled = false;
    // Set to show that a button click leaves exact mode.
    widget.exactValue = true;
    widget.symbol_near->click();
    EXPECT_DOUBLE_EQ(widget.currentDistance(), 5.0);
    EXPECT_TRUE(link->displayMovesEnabled.load());
    EXPECT_FALSE(widget.exactValue);
    widget.symbol_far->click();
    widget.symbol_far->click();
    EXPECT_DOUBLE_EQ(widget.currentDistance(), 3.0);
}

// 4.2 is nearest to the selected entry 4 and is shown as given. 25 is beyond the last entry and is
// shown as infinity, not as a number.
TEST_F(DistanceWidgetHTest, ExactModeShowsTheGivenValue) {
    DistanceWidgetH widget(GlobalRanges::Far, true);
    widget.setDistance(4.0, GlobalRanges::Far);
    widget.exactValue = true;
    widget.setDistance(4.2, GlobalRanges::Far);
    EXPECT_EQ(widget.distanceText(), QStringLiteral("4.2"));
    widget.setDistance(25.0, GlobalRanges::Far);
    EXPECT_EQ(widget.distanceText(), QStringLiteral("unendlich"));
}

// Loading a template hands "no distance" (-1.0) to selectors in exact-value
// mode; that is no value to show as entered.
struct NoDistanceCase {
    const char* name;
    int range;
    // Both -1.0 and 0.0 stand for "no distance" in the cases.
    double distance;
    const char* text;
};

void PrintTo(const NoDistanceCase& c, std::ostream* os) { *os << c.name; }

class ExactNoDistanceTest : public FrameworkFixture, public ::testing::WithParamInterface<NoDistanceCase> {};

// Without a distance the farthest entry of the range is selected even in exact mode, and no
// interval warning may appear.
TEST_P(ExactNoDistanceTest, IsSetAsOutsideExactMode) {
    const NoDistanceCase& c = GetParam();
    const auto range = static_cast<GlobalRanges::Range>(c.range);
    DistanceWidgetH widget(range, true);
    // Starts away from the farthest entry, so that the call under test moves the slider and gives
    // one signal. The near range starts at 0.33, the others at 1.0.
    widget.setDistance(c.range == 1 ? 0.33 : 1.0, range);
    QSignalSpy spy(&widget, &DistanceWidgetH::changed);
    widget.exactValue = true;
    widget.setDistance(c.distance, range);
    EXPECT_EQ(widget.distanceText(), QString::fromUtf8(c.text));
    EXPECT_TRUE(platform.notifier().notices().isEmpty());
    ASSERT_EQ(spy.count(), 1);
    // The report carries the selected entry, never the -1.0 or 0.0 that was passed in.
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), widget.currentDistance());
}

// The results are the last entries of the three ranges: 0.5, 3 and infinity.
INSTANTIATE_TEST_SUITE_P(Loading, ExactNoDistanceTest,
                         ::testing::Values(NoDistanceCase{"NoneNear", 1, -1.0, "0.5"},
                                           NoDistanceCase{"ZeroIntermediate", 2, 0.0, "3"},
                                           NoDistanceCase{"NoneFar", 3, -1.0, "unendlich"}),
                         [](const ::testing::TestParamInfo<NoDistanceCase>& info) {
                             return std::string(info.param.name);
                         });

// Changes the range while exact mode is on, as a selector may meet it during loading. The value
// left is 20, shown as "unendlich", and the missing distance raises no warning.
TEST_F(DistanceWidgetHTest, TheInfinityRangeOnlyHoldsTwentyMetres) {
    DistanceWidgetH widget(GlobalRanges::Far, true);
    widget.setDistance(4.0, GlobalRanges::Far);
    widget.exactValue = true;
    widget.setRange(GlobalRanges::Infinity);
    widget.setDistance(-1.0, GlobalRanges::Infinity);
    widget.exactValue = false;
    EXPECT_EQ(widget.distanceText(), QStringLiteral("unendlich"));
    EXPECT_DOUBLE_EQ(widget.currentDistance(), 20.0);
    EXPECT_TRUE(platform.notifier().notices().isEmpty());
}

// emitChanged() reports on demand: two calls without any move in between give two signals with the
// same entry and range.
TEST_F(DistanceWidgetHTest, EmitChangedReportsTheCurrentEntry) {
    DistanceWidgetH widget(GlobalRanges::Intermediate, true);
    widget.setDistance(1.5, GlobalRanges::Intermediate);
    QSignalSpy spy(&widget, &DistanceWidgetH::changed);
    widget.emitChanged();
    widget.emitChanged();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_DOUBLE_EQ(spy.at(1).at(0).toDouble(), 1.5);
    EXPECT_EQ(spy.at(1).at(1).value<GlobalRanges::Range>(), GlobalRanges::Intermediate);
}

TEST_F(DistanceWidgetHTest, DraggingShowsTheEntryBeforeItIsReported) {
    DistanceWidgetH widget(GlobalRanges::Far, true);
    QSignalSpy spy(&widget, &DistanceWidgetH::changed);
    // Emitted by hand to act like a drag. The slider's value stays as it was, so only the text
    // follows: position 3 of the far range is 3 metres.
    emit widget.distance_slider->sliderMoved(3);
    EXPECT_EQ(widget.distanceText(), QStringLiteral("3"));
    EXPECT_EQ(spy.count(), 0);
}

}  // namespace
