// What every chart panel does when it shows its current page: the page's
// picture laid out in the panel's grid on the shared symbol buttons, the
// picture on the inner display, and the panel's picture count and number.
#include "ChartFixture.h"

#include "charts/acuity/AcuityTestGUI.h"
#include "charts/akkomo/AkkomoTestGUI.h"
#include "charts/contrast/ContrastTestGUI.h"
#include "charts/hyperopia/HyperopiaTestGUI.h"
#include "framework/steps/TestGUI.h"
#include "framework/symbols/SymbolGroupTestbox.h"
#include "framework/symbols/SymbolTabWidget.h"
#include "framework/symbols/SymbolTestbox.h"
#include "framework/symbols/SymbolWidget.h"

#include "model/TestConfigElements.h"

#include <gtest/gtest.h>

#include <functional>

using namespace charttest;

namespace {

// A single picture of visus 0.5, then a sorted group of two of visus 1.
QString chart() {
    return QStringLiteral(
               "<Bildgruppen><Bildgruppe Auswahlmenge=\"1\">%1</Bildgruppe>"
               "<Bildgruppe Auswahlmenge=\"2\" Sortiert=\"1\">%2%3</Bildgruppe></Bildgruppen>")
        .arg(pictureXml(QStringLiteral("P_0_5.png-info"), 5, 0.5, 50),
             pictureXml(QStringLiteral("P_1_a.png-info"), 5, 1.0, 25),
             pictureXml(QStringLiteral("P_1_b.png-info"), 5, 1.0, 25));
}

struct PanelCase {
    const char* tag;
    std::function<TestGUI*(StructureElement*, QMap<double, int>*)> make;
    std::function<SymbolTabWidget*(TestGUI&)> pages;
    int symbolSize;  // the grid the panel lays its pictures out in
    // The panel's visus (or contrast) button that leads from the single
    // picture to the group.
    void (TestGUI::*towardGroup)();
};


void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.tag; }

class ChartPagesTest : public ChartFixture, public ::testing::WithParamInterface<PanelCase> {
protected:
    // The panel of the case on chart(), for the right eye; null when the
    // chart is not read.
    std::unique_ptr<TestGUI> makePanel() {
        config = parseXml(QStringLiteral("<%1 Augenmodus=\"r\">%2</%1>").arg(QLatin1String(GetParam().tag), chart()));
        if (!config) return nullptr;
        return std::unique_ptr<TestGUI>(GetParam().make(config.get(), &quotas));
    }
    // The panel's picture count and number, reset before, as set by enter().
    QString enterAndCount(TestGUI& panel) {
        panel.pictureCount = 0;
        panel.currentPicture = 0;
        sent();
        panel.enter();
        return QStringLiteral("%1 / %2").arg(panel.currentPicture).arg(panel.pictureCount);
    }
    // The picture the shared symbol buttons are laid out in, and their size.
    static void expectButtonsOn(const SymbolTestbox* picture, int size) {
        SymbolWidget* button = symbolButtons->button(0);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->box(), picture);
        EXPECT_EQ(button->minimumWidth(), size);
        EXPECT_EQ(button->minimumHeight(), size);
    }
    // What the press of `button` left: the pictures sent since, the panel's
    // picture number and count, and the picture on the symbol buttons.
    void expectShown(const char* button, const TestGUI& panel, const QStringList& pictures, const QString& count,
                     const SymbolTestbox* picture) {
        SCOPED_TRACE(button);
        EXPECT_EQ(shownPictures(), pictures);
        EXPECT_EQ(QStringLiteral("%1 / %2").arg(panel.currentPicture).arg(panel.pictureCount), count);
        expectButtonsOn(picture, GetParam().symbolSize);
    }

    std::unique_ptr<StructureElement> config;
    QMap<double, int> quotas;
};

TEST_P(ChartPagesTest, EnteringShowsTheCurrentPageAndCountsItsPictures) {
    const PanelCase& c = GetParam();
    std::unique_ptr<TestGUI> panel = makePanel();
    ASSERT_NE(panel, nullptr);
    SymbolTabWidget* pages = c.pages(*panel);
    ASSERT_EQ(pages->count(), 2);
    ASSERT_EQ(pages->currentIndex(), 0);

    EXPECT_EQ(enterAndCount(*panel), QStringLiteral("1 / 1"));
    EXPECT_EQ(shownPictures(), QStringList{QStringLiteral("images/P_0_5.png")});
    expectButtonsOn(qobject_cast<SymbolTestbox*>(pages->widget(0)), c.symbolSize);

    pages->setCurrentIndex(1);
    auto* group = qobject_cast<SymbolGroupTestbox*>(pages->currentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(enterAndCount(*panel), QStringLiteral("1 / 2"));
    EXPECT_EQ(shownPictures(), QStringList{QStringLiteral("images/P_1_a.png")});
    expectButtonsOn(group->pictures().at(0), c.symbolSize);

    group->tabs->setCurrentIndex(1);
    EXPECT_EQ(enterAndCount(*panel), QStringLiteral("2 / 2"));
    EXPECT_EQ(shownPictures(), QStringList{QStringLiteral("images/P_1_b.png")});
    expectButtonsOn(group->pictures().at(1), c.symbolSize);
}

// The operator's way through a group: the panel's own visus and picture
// buttons, each change of picture sent to the device and laid out on the
// symbol buttons without a further enter().
TEST_P(ChartPagesTest, ThePictureButtonsShowAndSendTheGroupsOtherPicture) {
    const PanelCase& c = GetParam();
    std::unique_ptr<TestGUI> panel = makePanel();
    ASSERT_NE(panel, nullptr);
    SymbolTabWidget* pages = c.pages(*panel);
    ASSERT_EQ(enterAndCount(*panel), QStringLiteral("1 / 1"));
    sent();

    (panel.get()->*c.towardGroup)();
    auto* group = qobject_cast<SymbolGroupTestbox*>(pages->currentWidget());
    ASSERT_NE(group, nullptr);
    const QStringList first{QStringLiteral("images/P_1_a.png")};
    expectShown("visus", *panel, first, QStringLiteral("1 / 2"), group->pictures().at(0));
    panel->nextSubPic();
    expectShown("next", *panel, {QStringLiteral("images/P_1_b.png")}, QStringLiteral("2 / 2"), group->pictures().at(1));
    // The last picture: nothing further to show or send.
    panel->nextSubPic();
    expectShown("next on the last", *panel, {}, QStringLiteral("2 / 2"), group->pictures().at(1));
    panel->prevSubPic();
    expectShown("previous", *panel, first, QStringLiteral("1 / 2"), group->pictures().at(0));
}

template <class Panel>
SymbolTabWidget* tabsOf(TestGUI& panel) {
    return static_cast<Panel&>(panel).tabs;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Panels, ChartPagesTest,
    ::testing::Values(
        PanelCase{"SehschaerfeK", [](StructureElement* e, QMap<double, int>* q) -> TestGUI* { return new AcuityTestGUI(e, q, -1); }, tabsOf<AcuityTestGUI>, 80, &TestGUI::setTestVisusPlus},
        PanelCase{"KontrastK", [](StructureElement* e, QMap<double, int>* q) -> TestGUI* { return new ContrastTestGUI(e, q, -1); }, tabsOf<ContrastTestGUI>, 80, &TestGUI::setTestVisusMinus},
        PanelCase{"Akkommodation", [](StructureElement* e, QMap<double, int>* q) -> TestGUI* { return new AkkomoTestGUI(e, q, -1); }, tabsOf<AkkomoTestGUI>, 66, &TestGUI::setTestVisusPlus},
        PanelCase{"HyperopieK", [](StructureElement* e, QMap<double, int>*) -> TestGUI* { return new HyperopiaTestGUI(e, nullptr); }, [](TestGUI& p) { return static_cast<HyperopiaTestGUI&>(p).chart; }, 66, &TestGUI::setTestVisusPlus}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.tag); });
// clang-format on

}  // namespace
