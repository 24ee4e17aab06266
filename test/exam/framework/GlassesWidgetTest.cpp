// The spectacle-type selector: names, template values, the font by
// language, and its change reports.
#include "FrameworkFixture.h"

#include "framework/sequence/SequenceSettingsWidget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTextDocument>

using namespace frameworktest;

namespace {

struct NameCase {
    int value;
    const char* name;
};

class GlassesNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(GlassesNameTest, EveryTypeHasItsNameAndOthersNone) {
    EXPECT_EQ(GlassesWidget::glassesName(static_cast<GlassesWidget::Glasses>(GetParam().value)),
              QString::fromUtf8(GetParam().name));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Types, GlassesNameTest,
                         ::testing::Values(NameCase{0, "ohne"},
                                           NameCase{1, "Lesebrille"},
                                           NameCase{2, "Bifokalbrille"},
                                           NameCase{3, "Trifokalbrille"},
                                           NameCase{4, "Gleitsichtbrille"},
                                           NameCase{5, "BAP-Brille"},
                                           NameCase{6, "Kontaktlinsen"},
                                           NameCase{7, "Fernbrille"},
                                           NameCase{8, ""},
                                           NameCase{-1, ""},
                                           NameCase{1000, ""}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             return info.param.value < 0 ? std::string("Minus1")
                                                         : "Value" + std::to_string(info.param.value);
                         });
// clang-format on

TEST(GlassesFrom, NumbersOutsideTheListAreNone) {
    EXPECT_EQ(GlassesWidget::glassesFrom(7), GlassesWidget::DistanceGlasses);
    EXPECT_EQ(GlassesWidget::glassesFrom(0), GlassesWidget::NoGlasses);
    EXPECT_EQ(GlassesWidget::glassesFrom(8), GlassesWidget::NoGlasses);
    EXPECT_EQ(GlassesWidget::glassesFrom(-3), GlassesWidget::NoGlasses);
}

class GlassesWidgetTest : public FrameworkFixture {};

TEST_F(GlassesWidgetTest, TheComboListsTheNamesAndReportsEveryNewIndexOnce) {
    GlassesWidget widget(true);
    ASSERT_EQ(widget.combo->count(), 8);
    EXPECT_EQ(widget.combo->itemText(5), QStringLiteral("BAP-Brille"));
    EXPECT_EQ(widget.combo->currentIndex(), 0);
    EXPECT_EQ(widget.combo->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(widget.combo->hasFrame());
    QSignalSpy spy(&widget, &GlassesWidget::changed);
    widget.combo->setCurrentIndex(0);
    EXPECT_EQ(spy.count(), 0);
    widget.combo->setCurrentIndex(6);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<GlassesWidget::Glasses>(), GlassesWidget::ContactLenses);
}

TEST_F(GlassesWidgetTest, ADisabledWidgetHasADisabledCombo) {
    GlassesWidget widget(false);
    EXPECT_FALSE(widget.combo->isEnabled());
}

// The combo as it is drawn, at one size whatever its surroundings.
QImage drawn(QComboBox* combo) {
    combo->setFixedSize(160, 30);
    combo->window()->show();
    return combo->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The combo rules reach a selector both ways: from its own sheet when it
// is shown on its own, and from the panel that holds every step's selector.
TEST_F(GlassesWidgetTest, TheComboLooksTheSameOnItsOwnAndInTheSelectorPanel) {
    GlassesWidget alone(true);
    const QImage own = drawn(alone.combo);
    EXPECT_FALSE(alone.combo->styleSheet().isEmpty());

    QWidget panel;
    GlassesWidget::styleComboPanel(&panel);
    auto* layout = new QHBoxLayout(&panel);
    GlassesWidget moved(true);
    layout->addWidget(moved.combo);
    const QImage inPanel = drawn(moved.combo);
    EXPECT_TRUE(moved.combo->styleSheet().isEmpty());
    EXPECT_EQ(own, inPanel);

    // Not the same because neither is styled.
    QComboBox plain;
    plain.setFont(alone.combo->font());
    plain.setFrame(false);
    plain.addItem(alone.combo->itemText(0));
    EXPECT_NE(drawn(&plain), own);
}

struct PopupCase {
    const char* name;
    bool inPanel;        // under a panel that carries the combo rules
    bool measuredFirst;  // the size hint asked before the font changes
    int laterPointSize;  // a font set after construction; 0: none
};

class GlassesPopupTest : public FrameworkFixture, public ::testing::WithParamInterface<PopupCase> {};

// The popup list is built when the combo is first measured or opened, and
// then shows every type in the combo's font of that moment.
TEST_P(GlassesPopupTest, TheFirstOpenedPopupHasTheItemsAndTheComboFont) {
    const PopupCase& c = GetParam();
    QWidget panel;
    if (c.inPanel) GlassesWidget::styleComboPanel(&panel);
    auto* layout = new QHBoxLayout(&panel);
    GlassesWidget widget(true);
    QComboBox* combo = widget.combo;
    const QFont later(QStringLiteral("Arial"), c.laterPointSize);
    if (c.laterPointSize && !c.measuredFirst) combo->setFont(later);
    layout->addWidget(c.inPanel ? static_cast<QWidget*>(combo) : &widget);
    combo->ensurePolished();
    EXPECT_EQ(combo->findChild<QAbstractItemView*>(), nullptr) << "no popup list before it is measured or opened";
    panel.show();
    if (c.laterPointSize && c.measuredFirst) {
        const QSize hint = combo->sizeHint();
        combo->setFont(later);
        EXPECT_GT(combo->sizeHint().height(), hint.height()) << "the size hint follows the font";
    }

    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // Once measured it is a plain combo again: a font given after its list
    // was styled stays with the combo, as in any QComboBox under a sheet.
    if (!c.measuredFirst) {
        EXPECT_EQ(list->font(), combo->font());
        EXPECT_EQ(list->window()->font(), combo->font());
    }
    ASSERT_EQ(list->model()->rowCount(), GlassesWidget::GlassesCount);
    for (int row = 0; row < GlassesWidget::GlassesCount; ++row)
        EXPECT_EQ(list->model()->index(row, 0).data().toString(),
                  GlassesWidget::glassesName(static_cast<GlassesWidget::Glasses>(row)));

    combo->hidePopup();
    EXPECT_FALSE(list->isVisible());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Placings, GlassesPopupTest,
                         ::testing::Values(PopupCase{"Alone", false, false, 0},
                                           PopupCase{"InPanel", true, false, 0},
                                           PopupCase{"AloneResizedBeforeMeasuring", false, false, 19},
                                           PopupCase{"InPanelResizedBeforeMeasuring", true, false, 19},
                                           PopupCase{"InPanelResizedAfterMeasuring", true, true, 19}),
                         [](const ::testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });
// clang-format on

// A plain combo set up as the selector is, its popup built with it before
// any sheet reached it: the selector's own popup, built late, looks the same.
TEST_F(GlassesWidgetTest, TheLateBuiltPopupLooksLikeOneBuiltWithTheCombo) {
    const auto openedList = [](QWidget& panel, QComboBox* combo) {
        GlassesWidget::styleComboPanel(&panel);
        auto* layout = new QHBoxLayout(&panel);
        layout->addWidget(combo);
        combo->setFixedSize(160, 30);
        panel.show();
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        return list->window()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    GlassesWidget widget(true);
    QWidget panel;
    const QImage late = openedList(panel, widget.combo);

    auto* plain = new QComboBox;
    plain->setFont(widget.combo->font());
    plain->setFocusPolicy(Qt::NoFocus);
    plain->setFrame(false);
    for (int i = 0; i < widget.combo->count(); ++i) plain->addItem(widget.combo->itemText(i));
    ASSERT_NE(plain->findChild<QAbstractItemView*>(), nullptr) << "the plain combo builds its popup with its font";
    QWidget plainPanel;
    const QImage early = openedList(plainPanel, plain);

    EXPECT_FALSE(late.isNull());
    EXPECT_EQ(late.size(), early.size());
    EXPECT_EQ(late, early);
}

// What a row of the open list shows: its pixels that are the selection
// colour, those of dark text, those of the text's edges blended into the
// selection colour, and any other.
struct RowLook {
    int selection = 0;
    int text = 0;
    int edge = 0;
    int other = 0;
    int total() const { return selection + text + edge + other; }
};

std::ostream& operator<<(std::ostream& os, const RowLook& look) {
    return os << "{selection " << look.selection << ", text " << look.text << ", edge " << look.edge << ", other "
              << look.other << "}";
}

const QColor kSelection(251, 244, 172);

RowLook rowLook(QAbstractItemView* list, int row) {
    QWidget* popup = list->window();
    const QImage image = popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect area = list->visualRect(list->model()->index(row, 0)).intersected(list->viewport()->rect());
    area.adjust(2, 2, -2, -2);  // clear of the row's edges
    area = area.translated(list->viewport()->mapTo(popup, QPoint(0, 0))).intersected(image.rect());
    RowLook look;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double r = c.redF() / kSelection.redF(), g = c.greenF() / kSelection.greenF(),
                         b = c.blueF() / kSelection.blueF();
            if (c == kSelection)
                ++look.selection;
            else if (qMax(c.red(), qMax(c.green(), c.blue())) < 64)
                ++look.text;
            else if (qAbs(r - g) < 0.08 && qAbs(r - b) < 0.08 && r < 1.0)
                ++look.edge;  // black text antialiased over the selection
            else
                ++look.other;
        }
    return look;
}

// The finger on a row of the open list, as the touch panel moves it.
void touch(QAbstractItemView* list, int row) {
    const QPointF at = list->visualRect(list->model()->index(row, 0)).center();
    QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
}

struct ListCase {
    const char* name;
    bool settingsPage;  // the settings page's selector, else a step's in the main window's panel
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class GlassesListTest : public FrameworkFixture, public ::testing::WithParamInterface<ListCase> {};

// The current entry as the list opens, and the entry under the finger, are
// black text on the selection colour; the current entry, no longer under
// the finger, goes back to the list's colour.
TEST_P(GlassesListTest, TheHighlightedEntryIsBlackTextOnTheSelectionColour) {
    QTextDocument notes;
    std::unique_ptr<SequenceSettingsWidget> settings;
    std::unique_ptr<GlassesWidget> glasses;
    QWidget panel;
    QComboBox* combo = nullptr;
    if (GetParam().settingsPage) {
        settings = std::make_unique<SequenceSettingsWidget>(&notes);
        settings->widget()->resize(554, 420);
        settings->widget()->show();
        combo = settings->glassesWidget->combo;
    } else {
        GlassesWidget::styleComboPanel(&panel);
        auto* layout = new QHBoxLayout(&panel);
        glasses = std::make_unique<GlassesWidget>(true);
        layout->addWidget(glasses->combo);
        glasses->combo->setFixedSize(160, 30);
        panel.show();
        combo = glasses->combo;
    }
    ASSERT_EQ(combo->currentIndex(), 0);

    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->currentIndex().row(), 0);
    const auto expectHighlighted = [](const RowLook& look, const char* what) {
        EXPECT_GT(look.selection, look.total() / 2) << what << ": " << look;
        EXPECT_GT(look.text, 10) << what << ": " << look;
        EXPECT_EQ(look.other, 0) << what << ": " << look;
    };
    expectHighlighted(rowLook(list, 0), "the current entry");

    touch(list, 2);
    ASSERT_EQ(list->currentIndex().row(), 2) << "the finger moves the highlight";
    expectHighlighted(rowLook(list, 2), "the entry under the finger");
    const RowLook current = rowLook(list, 0);
    EXPECT_EQ(current.selection, 0) << current;
    EXPECT_GT(current.text, 10) << current;
    EXPECT_LT(current.text, current.total() / 2) << current;
    combo->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(Selectors, GlassesListTest,
                         ::testing::Values(ListCase{"StepSelector", false}, ListCase{"SettingsPage", true}),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

struct FontCase {
    const char* language;  // null: no key
    int pointSize;
};

class GlassesFontTest : public FrameworkFixture, public ::testing::WithParamInterface<FontCase> {};

TEST_P(GlassesFontTest, FrenchTextsGetAPointLess) {
    if (GetParam().language) platform.setSetting(QStringLiteral("language"), QString::fromLatin1(GetParam().language));
    GlassesWidget widget(true);
    EXPECT_EQ(widget.combo->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(widget.combo->font().pointSize(), GetParam().pointSize);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Languages, GlassesFontTest,
                         ::testing::Values(FontCase{nullptr, 11},
                                           FontCase{"Deutsch", 11},
                                           FontCase{"English", 11},
                                           FontCase{"Englisch", 11},
                                           FontCase{"Francais", 10}),
                         [](const ::testing::TestParamInfo<FontCase>& info) {
                             return std::string(info.param.language ? info.param.language : "Missing");
                         });
// clang-format on

}  // namespace
