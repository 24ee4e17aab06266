// Chart pages: groups of pictures and their quotas, the tab widget's
// stepping between levels, its results, and which pictures it takes.
#include "ChartFixture.h"

#include "framework/symbols/SymbolGroupTestbox.h"
#include "framework/symbols/SymbolTabWidget.h"
#include "framework/symbols/SymbolTestbox.h"
#include "framework/symbols/SymbolWidget.h"

#include "model/ChartElements.h"
#include "doubles/PlatformDoubles.h"

#include <QCheckBox>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

// Builds picture groups and tab widgets from small XML texts, marks symbols or ticks lines in
// them, and checks what they report. The first fixture makes one group at a time for the quota and
// result cases; a second one, further down, loads groups into a tab widget for stepping, clearing,
// picture choice and result data. Both keep the parsed tree as a member, because groups and tabs
// are built from a raw pointer into it. The pictures share one set of buttons, so a picture is
// laid out with createGui before its buttons are clicked.
class SymbolGroupTest : public ChartFixture {
protected:
    std::unique_ptr<StructureElement> tree;

    // A sorted group of `pictures` pictures of `symbols` rings each.
    std::unique_ptr<SymbolGroupTestbox> group(int pictures, int symbols, double visus, QMap<double, int>* quotas) {
        QString xml = QStringLiteral("<Bildgruppe Sortiert=\"1\" Auswahlmenge=\"%1\">").arg(pictures);
        for (int i = 0; i < pictures; ++i) xml += pictureXml(QStringLiteral("p%1").arg(i), symbols, visus);
        tree = parseXml(xml + QStringLiteral("</Bildgruppe>"));
        // The group gets a raw pointer while the fixture keeps the tree, so a second call would
        // free the elements an earlier group was built from.
        return std::make_unique<SymbolGroupTestbox>(tree.get(), false, 0, quotas, 0);
    }

    // Marks `count` symbols, picture after picture, each picture laid out
    // as the chart test shows it.
    static void mark(SymbolGroupTestbox& g, int count) {
        // With 5 symbols a picture and a count of 9, the first picture takes 5 marks and the
        // second 4. At the second picture's last button the count is 0 and the walk ends there.
        for (SymbolTestbox* picture : g.pictures()) {
            picture->createGui();
            for (SymbolWidget* button : picture->buttons()) {
                if (count-- <= 0) return;
                button->click();
            }
        }
    }
};

// The quota is a percentage of the symbols in the whole group: 9 of 15 is exactly 60 and passes, 8
// of 15 is about 53 and fails. Without a map the quota field is not handed over and half is
// enough, so 5 of 10 passes and 4 of 10 does not.
struct QuotaCase {
    int pictures;
    int symbols;
    bool withMap;
    int quota;
    int marked;
    bool passes;
};

class GroupQuotaTest : public SymbolGroupTest, public ::testing::WithParamInterface<QuotaCase> {};

TEST_P(GroupQuotaTest, PassesAtItsQuota) {
    const QuotaCase& c = GetParam();
    // Declared before the group so that it outlives it, since the group is given a pointer to this
    // map.
    QMap<double, int> quotas{{0.5, c.quota}};
    auto g = group(c.pictures, c.symbols, 0.5, c.withMap ? &quotas : nullptr);
    mark(*g, c.marked);
    EXPECT_EQ(g->passed(), c.passes);
    // Whichever picture is shown, the count is the group's.
    g->tabs->setCurrentIndex(0);
    // A count taken from the first picture alone would pass the failing cases: with 8 of 15
    // marked, that picture has 5 of 5. The verdict has to stay the same after the turn.
    g->updateState();
    EXPECT_EQ(g->passed(), c.passes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Quotas, GroupQuotaTest,
                         ::testing::Values(QuotaCase{3, 5, true, 60, 9, true},
                                           QuotaCase{3, 5, true, 60, 8, false},
                                           QuotaCase{2, 5, false, 0, 5, true},
                                           QuotaCase{2, 5, false, 0, 4, false},
                                           QuotaCase{2, 5, true, 80, 8, true},
                                           QuotaCase{2, 5, true, 80, 7, false}));
// clang-format on

TEST_F(SymbolGroupTest, AGroupWithoutSymbolsNeverPasses) {
    // The picture has no symbols, so marks and total are both 0. That must not read as a quota
    // that is met, although a plain comparison of 0 with 0 would say so.
    tree = parseXml(QStringLiteral("<Bildgruppe Sortiert=\"1\"><Bild Id=\"e\"/></Bildgruppe>"));
    SymbolGroupTestbox g(tree.get(), false, 0, nullptr, 0);
    g.updateState();
    EXPECT_FALSE(g.passed());
    EXPECT_FALSE(g.hasResult());
}

// How many of the 3 pictures get one mark, and whether that is a result. Half of 3 is 1.5, so 1
// picture is too few and 2 are enough.
struct HasResultCase {
    int answered;
    bool result;
};

class GroupHasResultTest : public SymbolGroupTest, public ::testing::WithParamInterface<HasResultCase> {};

TEST_P(GroupHasResultTest, HalfThePicturesAnswered) {
    auto g = group(3, 5, 0.5, nullptr);
    for (int i = 0; i < GetParam().answered; ++i) {
        g->pictures().at(i)->createGui();
        g->pictures().at(i)->buttons().first()->click();  // 1 of 15 symbols: the group box stays off
    }
    // At most 3 of 15 symbols are marked, below the half needed without a map, so a true hasResult
    // here comes from the answered pictures and not from a passed group.
    EXPECT_FALSE(g->passed());
    EXPECT_EQ(g->hasResult(), GetParam().result);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pictures, GroupHasResultTest,
                         ::testing::Values(HasResultCase{0, false},
                                           HasResultCase{1, false},
                                           HasResultCase{2, true},
                                           HasResultCase{3, true}));
// clang-format on

TEST_F(SymbolGroupTest, ResultVisusGradesEachLevelAgainstItsQuota) {
    tree = parseXml(QStringLiteral("<Bildgruppe Sortiert=\"1\">%1%2%3%4</Bildgruppe>")
                        .arg(pictureXml(QStringLiteral("a"), 1, 0.5), pictureXml(QStringLiteral("b"), 1, 0.5),
                             pictureXml(QStringLiteral("c"), 1, 0.63), pictureXml(QStringLiteral("d"), 1, 0.63)));
    QMap<double, int> quotas{{0.5, 60}, {0.63, 60}};
    SymbolGroupTestbox g(tree.get(), false, 0, &quotas, 0);
    // Level 0.5 gets 2 of 2 lines, 100 percent, and level 0.63 gets 1 of 2, 50 percent. The result
    // is the highest level whose share reaches its quota.
    g.pictures().at(0)->lineBoxes().first()->setChecked(true);
    g.pictures().at(1)->lineBoxes().first()->setChecked(true);
    g.pictures().at(2)->lineBoxes().first()->setChecked(true);
    EXPECT_DOUBLE_EQ(g.resultVisus(), 0.5);  // 0.63: 1 of 2 is below 60
    // The group sees this late change because it reads the quotas through the pointer when asked.
    // A share of 50 now meets a quota of 50, so the limit itself counts as reached.
    quotas[0.63] = 50;
    EXPECT_DOUBLE_EQ(g.resultVisus(), 0.63);
    quotas.remove(0.63);
    EXPECT_DOUBLE_EQ(g.resultVisus(), 0.5);  // a level without a quota does not count
    SymbolGroupTestbox withoutMap(tree.get(), false, 0, nullptr, 0);
    EXPECT_DOUBLE_EQ(withoutMap.resultVisus(), -1.0);
}

TEST_F(SymbolGroupTest, AnsweredPicturesAreStarredInTheirTabs) {
    tree = parseXml(QStringLiteral("<Bildgruppe Sortiert=\"1\">%1%2</Bildgruppe>")
                        .arg(pictureXml(QStringLiteral("a"), 1, 0.5), pictureXml(QStringLiteral("b"), 3, 0.5)));
    SymbolGroupTestbox g(tree.get(), false, 0, nullptr, 0);
    EXPECT_EQ(g.tabs->tabText(0), QStringLiteral("1"));
    SymbolTestbox* single = g.pictures().at(0);
    single->createGui();
    // Ticking the line and unticking it again leaves lineTicked false.
    single->lineBoxes().first()->setChecked(false);
    single->buttons().first()->click();
    EXPECT_EQ(g.tabs->tabText(0), QStringLiteral("*1"));
    single->lineBoxes().first()->setChecked(false);  // the operator unticks the line
    single->buttons().first()->click();              // and unmarks the symbol
    EXPECT_EQ(g.tabs->tabText(0), QStringLiteral("1"));
    g.pictures().at(1)->createGui();
    // No symbol is clicked in the second picture: a line ticked by hand is enough for the star.
    g.pictures().at(1)->lineBoxes().first()->setChecked(true);
    EXPECT_EQ(g.tabs->tabText(1), QStringLiteral("*2"));
}

// A tab widget over pages of the given visus levels, one single picture each.
class TabStepTest : public ChartFixture {
protected:
    // Declared before the tabs, so it is destroyed after them: the pages are built from elements
    // of this tree.
    std::unique_ptr<StructureElement> tree;
    std::unique_ptr<SymbolTabWidget> tabs;

    // Each level becomes a group of one picture with two symbols at that visus. The start goes
    // into the Index attribute and names the page shown first, counted from 0.
    void load(const QList<double>& levels, int start) {
        QString xml = QStringLiteral("<Bildgruppen Index=\"%1\">").arg(start);
        for (int i = 0; i < levels.size(); ++i)
            xml += QStringLiteral("<Bildgruppe Auswahlmenge=\"1\" Sortiert=\"1\">%1</Bildgruppe>")
                       .arg(pictureXml(QStringLiteral("p%1").arg(i), 2, levels.at(i)));
        tree = parseXml(xml + QStringLiteral("</Bildgruppen>"));
        // The third argument picks the kind of page: 0 gives visus levels, and the contrast tests
        // pass 1. The tab text is the level or the percentage accordingly.
        tabs = std::make_unique<SymbolTabWidget>(true, true, 0, nullptr);
        // The second argument settles which picture of a group is taken: 0 and 1 stand for the two
        // eyes, and the 3 used further down leaves the choice to the random source.
        tabs->loadPages(tree.get(), 0);
    }
};

// Pages in XML order, the page to start from, and the tab expected after one step either way.
// Steps follow the level and not the tab's position; where no smaller or bigger level exists, the
// tab stays.
struct StepCase {
    QList<double> levels;
    int start;
    const char* down;  // tab text after stepping down from the start
    const char* up;
    bool smaller;
    bool bigger;
};

class TabStepCases : public TabStepTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TabStepCases, StepsToTheNextLevel) {
    const StepCase& c = GetParam();
    load(c.levels, c.start);
    EXPECT_EQ(tabs->existsSmallerVisus(), c.smaller);
    EXPECT_EQ(tabs->existsBiggerVisus(), c.bigger);
    tabs->setTestVisusMinus();
    EXPECT_EQ(tabs->currentTabText(), QString::fromLatin1(c.down));
    // Stepping down may have moved the page, so the step up begins at the start page again.
    tabs->setCurrentIndex(c.start);
    tabs->setTestVisusPlus();
    EXPECT_EQ(tabs->currentTabText(), QString::fromLatin1(c.up));
}

// In the unsorted list 1, 0.5, 0.8, 0.63 the start at position 1 is the lowest level. There is no
// step down, and the step up goes to 0.63 at position 3, past the 0.8 next to it. Three pages of
// 0.8 offer no step, because an equal level is neither smaller nor bigger.
INSTANTIATE_TEST_SUITE_P(Levels, TabStepCases,
                         ::testing::Values(StepCase{{0.5, 0.63, 0.8, 1}, 1, "0.5", "0.8", true, true},
                                           StepCase{{0.5, 0.63, 0.8, 1}, 3, "0.8", "1", true, false},
                                           StepCase{{0.5, 0.63, 0.8, 1}, 0, "0.5", "0.63", false, true},
                                           StepCase{{1, 0.5, 0.8, 0.63}, 1, "0.5", "0.63", false, true},
                                           StepCase{{0.8}, 0, "0.8", "0.8", false, false},
                                           StepCase{{0.8, 0.8, 0.8}, 1, "0.8", "0.8", false, false}));

TEST_F(TabStepTest, ContrastTabsStepOnTheirPercentages) {
    QString xml = QStringLiteral("<Bildgruppen>");
    for (double contrast : {50.0, 25.0, 12.5})
        xml += QStringLiteral("<Bildgruppe Auswahlmenge=\"1\">%1</Bildgruppe>")
                   .arg(pictureXml(QStringLiteral("k%1").arg(contrast), 2, 0.5, contrast));
    tree = parseXml(xml + QStringLiteral("</Bildgruppen>"));
    tabs = std::make_unique<SymbolTabWidget>(true, true, 1, nullptr);
    tabs->loadPages(tree.get(), 0);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("12.5%"));
    EXPECT_TRUE(qobject_cast<SymbolContrastTestbox*>(tabs->widget(0)));
    tabs->setTestKontrastMinus();
    EXPECT_EQ(tabs->currentTabText(), QStringLiteral("25%"));
    EXPECT_TRUE(tabs->existsBiggerKontrast());
    tabs->setTestKontrastPlus();
    EXPECT_EQ(tabs->currentTabText(), QStringLiteral("50%"));
    EXPECT_FALSE(tabs->existsBiggerKontrast());
}

TEST_F(TabStepTest, ResultContrastIsTheLowestRecognised) {
    QString xml = QStringLiteral("<Bildgruppen>");
    for (double contrast : {25.0, 50.0, 10.0})
        xml += QStringLiteral("<Bildgruppe Auswahlmenge=\"1\">%1</Bildgruppe>")
                   .arg(pictureXml(QStringLiteral("k%1").arg(contrast), 2, 0.5, contrast));
    tree = parseXml(xml + QStringLiteral("</Bildgruppen>"));
    tabs = std::make_unique<SymbolTabWidget>(true, true, 1, nullptr);
    tabs->loadPages(tree.get(), 0);
    qobject_cast<SymbolTestbox*>(tabs->widget(0))->lineBoxes().first()->setChecked(true);
    qobject_cast<SymbolTestbox*>(tabs->widget(2))->lineBoxes().first()->setChecked(true);
    // The -1 of the unticked page has to be left out before the lowest value is taken, or it would
    // win over 10.
    EXPECT_DOUBLE_EQ(tabs->resultContrast(), 10.0);  // pages give 25, -1 and 10
    EXPECT_TRUE(tabs->hasResult());
}

TEST_F(TabStepTest, ClearContentsEmptiesEveryPageAndReturnsToTheStart) {
    load({0.5, 0.8}, 1);
    auto* page = qobject_cast<SymbolTestbox*>(tabs->widget(0));
    page->lineBoxes().first()->setChecked(true);
    tabs->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(tabs->resultVisus(), 0.5);
    tabs->clearContents();
    EXPECT_FALSE(tabs->hasResult());
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(tabs->resultVisus(), -1.0);
}

TEST_F(TabStepTest, ClearContentsEmptiesGroupPagesAndTurnsThemBackToTheirFirstPicture) {
    // The first group asks for one picture and becomes a plain picture page; the second asks for
    // two and becomes a group page, which the cast below relies on.
    tree = parseXml(QStringLiteral("<Bildgruppen><Bildgruppe Auswahlmenge=\"1\">%1</Bildgruppe>"
                                   "<Bildgruppe Sortiert=\"1\" Auswahlmenge=\"2\">%2%3</Bildgruppe></Bildgruppen>")
                        .arg(pictureXml(QStringLiteral("a"), 2, 0.5), pictureXml(QStringLiteral("b"), 2, 0.8),
                             pictureXml(QStringLiteral("c"), 2, 0.8)));
    tabs = std::make_unique<SymbolTabWidget>(true, true, 0, nullptr);
    tabs->loadPages(tree.get(), 0);
    auto* group = qobject_cast<SymbolGroupTestbox*>(tabs->widget(1));
    ASSERT_NE(group, nullptr);
    for (SymbolTestbox* picture : group->pictures()) picture->lineBoxes().first()->setChecked(true);
    group->tabs->setCurrentIndex(1);
    ASSERT_TRUE(tabs->hasResult());
    tabs->clearContents();
    EXPECT_FALSE(tabs->hasResult());
    // These are the pointers used before clearing: the pages are emptied in place and not built
    // anew.
    for (SymbolTestbox* picture : group->pictures()) EXPECT_FALSE(picture->hasRecognised());
    EXPECT_EQ(group->currentIndex(), 0);
}

TEST_F(TabStepTest, TwoEyesTakeDifferentPicturesOfOneGroup) {
    tree = parseXml(QStringLiteral("<Bildgruppen><Bildgruppe Auswahlmenge=\"1\">%1%2%3</Bildgruppe></Bildgruppen>")
                        .arg(pictureXml(QStringLiteral("a"), 2, 0.5), pictureXml(QStringLiteral("b"), 2, 0.5),
                             pictureXml(QStringLiteral("c"), 2, 0.5)));
    SymbolTabWidget right(true, true, 0, nullptr);
    SymbolTabWidget left(true, true, 0, nullptr);
    // Both widgets load the same tree and differ in the second argument alone: 0 takes the first
    // picture and 1 the second.
    right.loadPages(tree.get(), 0);
    left.loadPages(tree.get(), 1);
    EXPECT_EQ(qobject_cast<SymbolTestbox*>(right.widget(0))->pictureName(), QStringLiteral("a"));
    EXPECT_EQ(qobject_cast<SymbolTestbox*>(left.widget(0))->pictureName(), QStringLiteral("b"));
}

// Without an eye the picture is chosen by the random source: r = 0 takes
// the first candidate, r = 32767 the last; the index never leaves the list.
struct RandomCase {
    // Returned for each draw, so this one number decides the single picture and both pictures of
    // the group.
    int r;
    const char* single;
    QStringList group;
};

class RandomChoiceTest : public TabStepTest, public ::testing::WithParamInterface<RandomCase> {};

TEST_P(RandomChoiceTest, TakesThePictureTheNumberNames) {
    ScriptedRandom random({GetParam().r});
    // Installed before the pages are loaded, because the pictures are drawn during loadPages.
    platform.setRandom(random);
    tree = parseXml(QStringLiteral("<Bildgruppen><Bildgruppe Auswahlmenge=\"1\">%1%2%3</Bildgruppe>"
                                   "<Bildgruppe Auswahlmenge=\"2\" Sortiert=\"0\">%4%5%6</Bildgruppe></Bildgruppen>")
                        .arg(pictureXml(QStringLiteral("a"), 2, 0.5), pictureXml(QStringLiteral("b"), 2, 0.5),
                             pictureXml(QStringLiteral("c"), 2, 0.5), pictureXml(QStringLiteral("d"), 2, 0.8),
                             pictureXml(QStringLiteral("e"), 2, 0.8), pictureXml(QStringLiteral("f"), 2, 0.8)));
    SymbolTabWidget tabs(true, true, 0, nullptr);
    tabs.loadPages(tree.get(), 3);
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(qobject_cast<SymbolTestbox*>(tabs.widget(0))->pictureName(), QString::fromLatin1(GetParam().single));
    auto* g = qobject_cast<SymbolGroupTestbox*>(tabs.widget(1));
    ASSERT_NE(g, nullptr);
    QStringList names;
    for (SymbolTestbox* picture : g->pictures()) names.append(picture->pictureName());
    EXPECT_EQ(names, GetParam().group);
    EXPECT_EQ(random.calls(), 3);
}

// The number is scaled to the candidates still left. 16384 lies half way up the range, so it takes
// b, the middle of a, b and c. In the second group it takes e from d, e and f, and then f, the
// upper of the remaining d and f.
INSTANTIATE_TEST_SUITE_P(Numbers, RandomChoiceTest,
                         ::testing::Values(RandomCase{0, "a", {QStringLiteral("d"), QStringLiteral("e")}},
                                           RandomCase{32767, "c", {QStringLiteral("f"), QStringLiteral("e")}},
                                           RandomCase{16384, "b", {QStringLiteral("e"), QStringLiteral("f")}}));

TEST_F(TabStepTest, GroupsWithoutPicturesAddNoPage) {
    ScriptedRandom random({32767});
    platform.setRandom(random);
    DebugLines debug;
    // The first three groups are empty and ask for one picture, for three, and for two in sorted
    // order. The fourth has a picture and must still get its page.
    tree = parseXml(QStringLiteral("<Bildgruppen><Bildgruppe Auswahlmenge=\"1\"/><Bildgruppe Auswahlmenge=\"3\"/>"
                                   "<Bildgruppe Auswahlmenge=\"2\" Sortiert=\"1\"/><Bildgruppe Auswahlmenge=\"1\">%1"
                                   "</Bildgruppe></Bildgruppen>")
                        .arg(pictureXml(QStringLiteral("only"), 2, 0.5)));
    tabs = std::make_unique<SymbolTabWidget>(true, true, 0, nullptr);
    tabs->loadPages(tree.get(), 3);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("0.5"));
    EXPECT_TRUE(debug.contains(QStringLiteral("has no pictures")));

    // A group made directly from an empty element draws nothing either.
    auto empty = parseXml(QStringLiteral("<Bildgruppe Auswahlmenge=\"4\"/>"));
    SymbolGroupTestbox g(empty.get(), false, 4, nullptr, 3);
    EXPECT_EQ(g.count(), 0);
    EXPECT_FALSE(g.hasResult());
    EXPECT_DOUBLE_EQ(g.contrastResult(), -1.0);
    EXPECT_TRUE(g.currentPictureName().isEmpty());
    g.showCurrentTestbox();
}

TEST_F(TabStepTest, AnUnsortedGroupRepeatsMarkedPicturesWhenTooFewAreLeft) {
    tree = parseXml(QStringLiteral("<Bildgruppen><Bildgruppe Auswahlmenge=\"3\" Sortiert=\"0\">%1%2</Bildgruppe>"
                                   "</Bildgruppen>")
                        .arg(pictureXml(QStringLiteral("a"), 2, 0.5), pictureXml(QStringLiteral("b"), 2, 0.5)));
    SymbolTabWidget tabs(true, true, 0, nullptr);
    // Three pictures are asked for and two exist. With argument 0 the first free picture is taken,
    // so a and b come first; then none is free and the choice starts over with a.
    tabs.loadPages(tree.get(), 0);
    auto* g = qobject_cast<SymbolGroupTestbox*>(tabs.widget(0));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->count(), 3);
    EXPECT_EQ(g->pictures().at(0)->pictureName(), QStringLiteral("a"));
    EXPECT_EQ(g->pictures().at(1)->pictureName(), QStringLiteral("b"));
    EXPECT_EQ(g->pictures().at(2)->pictureName(), QStringLiteral("a"));
}

TEST_F(TabStepTest, ResultDataDescribesEveryPage) {
    tree = parseXml(QStringLiteral("<Bildgruppen Index=\"1\"><Bildgruppe Auswahlmenge=\"1\">%1</Bildgruppe>"
                                   "<Bildgruppe Sortiert=\"1\" Auswahlmenge=\"2\">%2%3</Bildgruppe></Bildgruppen>")
                        .arg(pictureXml(QStringLiteral("a"), 2, 0.5), pictureXml(QStringLiteral("b"), 2, 0.8),
                             pictureXml(QStringLiteral("c"), 2, 0.8)));
    SymbolTabWidget tabs(true, true, 0, nullptr);
    tabs.loadPages(tree.get(), 0);
    std::unique_ptr<PictureGroupsData> result(tabs.resultData());
    EXPECT_EQ(result->index(), 1);
    ASSERT_EQ(result->childCount(), 2);
    auto* single = dynamic_cast<PictureGroupData*>(result->child(0));
    auto* group = dynamic_cast<PictureGroupData*>(result->child(1));
    // A page with a single picture is described as a group too, with a selection of 1, and as
    // sorted although its XML has no Sortiert.
    EXPECT_EQ(single->selectionCount(), 1);
    EXPECT_TRUE(single->isSorted());
    EXPECT_EQ(group->selectionCount(), 2);
    EXPECT_EQ(group->childCount(), 2);
    EXPECT_FALSE(group->isOk());
}

}  // namespace
