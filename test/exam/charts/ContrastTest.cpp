// The contrast and glare steps and their shared panel: graded as the lowest
// contrast recognised against the limit, titled with the chart visus, the
// glare ring following the current step.
#include "ChartFixture.h"

#include "charts/contrast/ContrastTestGUI.h"
#include "charts/contrast/ContrastTestStep.h"
#include "framework/steps/TeststepControl.h"
#include "framework/symbols/SymbolTabWidget.h"
#include "framework/symbols/SymbolTestbox.h"
#include "framework/symbols/SymbolWidget.h"

#include "model/ChartElements.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

#include <QCheckBox>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

// Pages of 50 %, 25 % and 2.5 % contrast, all at the given visus.
QString contrastChart(double visus = 0.5) {
    QString groups;
    // Numbers the pictures K1 to K3, so that each page has a file name of its own and a changed
    // page shows up as a different picture.
    int n = 0;
    for (double contrast : {50.0, 25.0, 2.5})
        groups += QStringLiteral("<Bildgruppe Auswahlmenge=\"1\">%1</Bildgruppe>")
                      .arg(pictureXml(QStringLiteral("K%1.png-info").arg(++n), 5, visus, contrast));
    return QStringLiteral("<Bildgruppen>") + groups + QStringLiteral("</Bildgruppen>");
}

QString step(const QString& typ, const QString& body, const QString& range = QStringLiteral("3")) {
    // All three arguments go in with one call, so a percent sign inside the body is never taken
    // for a placeholder. Range 3 gives titles with "Fernbereich", while range 5 gives bare ones.
    return QStringLiteral(
               "<Testschritt Typ=\"%1\" Distanz=\"6\" Bereich=\"%2\" Sehhilfe=\"0\" Mod=\"0\">%3"
               "</Testschritt>")
        .arg(typ, range, body);
}

// The tag fills both the opening and the closing element. The default serves the glare step too,
// which builds its panels from KontrastK elements.
QString eyeXml(const QString& eye, const QString& chart, const QString& tag = QStringLiteral("KontrastK")) {
    return QStringLiteral("<%1 Augenmodus=\"%2\">%3</%1>").arg(tag, eye, chart);
}

class ContrastTest : public ChartFixture {
protected:
    // Holds the elements of the step built last. A test that keeps two steps in use has to move
    // the first tree out before the next build().
    std::unique_ptr<StructureElement> tree;

    template <class Step>
    std::unique_ptr<Step> build(const QString& xml) {
        tree = parseXml(xml);
        return std::make_unique<Step>(tree.get());
    }

    // Ticks the line of the page with the given contrast.
    static void tickContrast(ContrastTestGUI& panel, const QString& tabText) {
        // Looks the page up by its tab text, so callers depend on the contrast and not on the
        // page's position.
        for (int i = 0; i < panel.tabs->count(); ++i) {
            if (panel.tabs->tabText(i) != tabText) continue;
            auto* picture = qobject_cast<SymbolTestbox*>(panel.tabs->widget(i));
            ASSERT_NE(picture, nullptr);
            // The line boxes are read only after createGui(), as the picture's controls are laid
            // out there.
            picture->createGui();
            picture->lineBoxes().first()->setChecked(true);
            return;
        }
        // Without this a mistyped tab text would tick nothing, and the test would go on with an
        // ungraded panel.
        ADD_FAILURE() << "no page " << tabText.toStdString();
    }
};

// One grading, run for both steps. The state is 0 for a pass and 1 for a contrast that misses the
// limit or was not recognised; ticked lists tab texts.
struct GradeCase {
    const char* limit;  // nullptr: no "Quoten"
    QStringList ticked;
    const char* text;
    int state;
};

class ContrastGradeTest : public ContrastTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(ContrastGradeTest, GradesTheLowestContrastAgainstTheLimit) {
    const GradeCase& c = GetParam();
    const QString limits =
        c.limit ? QStringLiteral("<Quoten KLim=\"%1\"/>").arg(QString::fromLatin1(c.limit)) : QString();
    // Both steps share the panel class, so every row must give the same text and state in each of
    // them.
    for (const char* typ : {"KontrastK", "BlendungK"}) {
        SCOPED_TRACE(typ);
        // The step of the previous round is local to the loop body and already gone when its tree
        // is replaced here.
        tree = parseXml(step(QString::fromLatin1(typ), limits + eyeXml(QStringLiteral("r"), contrastChart())));
        std::unique_ptr<TestStep> s;
        if (QLatin1String(typ) == QLatin1String("KontrastK"))
            s = std::make_unique<ContrastTestStep>(tree.get());
        else
            s = std::make_unique<GlareTestStep>(tree.get());
        auto* panel = qobject_cast<ContrastTestGUI*>(s->panels.value(0));
        ASSERT_NE(panel, nullptr);
        // An untouched panel is incomplete, which is distinct from the "nicht erkannt" of a panel
        // that was used without success.
        EXPECT_EQ(panel->resultText(), QStringLiteral("unvollständig"));
        EXPECT_EQ(panel->resultState(), TestGUI::Incomplete);
        for (const QString& page : c.ticked) tickContrast(*panel, page);
        // With nothing to tick, one symbol is clicked instead: the panel now has an entry, but no
        // recognised line to take a contrast from.
        if (c.ticked.isEmpty()) {
            auto* picture = qobject_cast<SymbolTestbox*>(panel->tabs->widget(0));
            picture->createGui();
            picture->buttons().first()->click();  // marked, but no line recognised
        }
        // With 50% and 25% ticked the lowest is 25: a limit of 25 passes because equality counts,
        // a limit of 24.9 fails. The text has one decimal, so the page "25%" reads "Kontrast
        // 25.0%".
        EXPECT_EQ(panel->resultText(), QString::fromUtf8(c.text));
        EXPECT_EQ(panel->resultState(), c.state);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Grades, ContrastGradeTest,
    ::testing::Values(GradeCase{"2.5", {"50%", "25%", "2.5%"}, "Kontrast 2.5%", 0},
                      GradeCase{"25", {"50%", "25%"}, "Kontrast 25.0%", 0},  // equal to the limit passes
                      GradeCase{"24.9", {"50%", "25%"}, "Kontrast 25.0%", 1},
                      GradeCase{"2.4", {"50%", "25%", "2.5%"}, "Kontrast 2.5%", 1},
                      GradeCase{"-1", {"50%"}, "Kontrast 50.0%", 0},  // a negative limit passes all
                      GradeCase{nullptr, {"50%"}, "Kontrast 50.0%", 0},
                      GradeCase{"25", {}, "nicht erkannt", 1}));
// clang-format on

TEST_F(ContrastTest, QuotasAreKeyedByContrastOrByVisusAndBlendungElementsGiveNoPanel) {
    // Each Quote carries both a visus and a contrast, so the same elements show which of the two a
    // step uses as its key.
    const QString limits = QStringLiteral(
        "<Quoten KLim=\"5\"><Quote Vis=\"0.5\" Kon=\"25\" Quo=\"60\"/>"
        "<Quote Vis=\"0.8\" Kon=\"2.5\" Quo=\"80\"/></Quoten>");
    auto contrast = build<ContrastTestStep>(step(QStringLiteral("KontrastK"), limits + eyeXml("r", contrastChart())));
    EXPECT_DOUBLE_EQ(contrast->contrastLimit, 5.0);
    // Keyed by Kon: 25 leads to 60 and 2.5 to 80. The map sorts by key, so the order in the file
    // does not matter.
    EXPECT_EQ(contrast->quotas, (QMap<double, int>{{2.5, 80}, {25.0, 60}}));
    EXPECT_TRUE(contrast->visusButtons);
    EXPECT_TRUE(contrast->contrastButtons);
    EXPECT_EQ(contrast->testType(), 3);

    auto glare = build<GlareTestStep>(
        step(QStringLiteral("BlendungK"),
             limits + eyeXml("r", contrastChart()) + eyeXml("l", contrastChart(), QStringLiteral("BlendungK"))));
    // The same two elements keyed by Vis: 0.5 leads to 60 and 0.8 to 80.
    EXPECT_EQ(glare->quotas, (QMap<double, int>{{0.5, 60}, {0.8, 80}}));
    // The left eye was given as a BlendungK element, which is passed over, so only key 0 remains;
    // eye 1 then reports state 3 for want of a panel.
    EXPECT_EQ(glare->panels.keys(), QList<int>{0});
    EXPECT_EQ(glare->resultState(1), 3);
    EXPECT_EQ(glare->testType(), 6);
    EXPECT_TRUE(glare->contrastButtons);

    // Without Quoten the limit is -1, and a negative limit passes any contrast, as the grade table
    // shows.
    auto none = build<ContrastTestStep>(step(QStringLiteral("KontrastK"), eyeXml("b", contrastChart())));
    EXPECT_DOUBLE_EQ(none->contrastLimit, -1.0);
    EXPECT_TRUE(none->quotas.isEmpty());
}

// A step's type, range and chart visus with both expected titles. An empty visus list stands for a
// single right panel without pages.
struct TitleCase {
    const char* typ;
    const char* range;
    QList<double> visus;  // chart visus of the right and the left panel; empty: no pages
    const char* title;
    const char* resultTitle;
};

class ContrastTitleTest : public ContrastTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(ContrastTitleTest, TitlesNameTheRangeAndTheChartVisus) {
    const TitleCase& c = GetParam();
    QString body;
    // The panel must exist even without pages; its missing visus then appears in the title as -1.
    if (c.visus.isEmpty()) body = eyeXml("r", QString());
    for (int i = 0; i < c.visus.size(); ++i) body += eyeXml(i ? "l" : "r", contrastChart(c.visus[i]));
    tree = parseXml(step(QString::fromLatin1(c.typ), body, QString::fromLatin1(c.range)));
    std::unique_ptr<TestStep> s;
    if (QLatin1String(c.typ) == QLatin1String("KontrastK"))
        s = std::make_unique<ContrastTestStep>(tree.get());
    else
        s = std::make_unique<GlareTestStep>(tree.get());
    EXPECT_EQ(s->title(), QString::fromUtf8(c.title));
    EXPECT_EQ(s->resultTitle(), QString::fromUtf8(c.resultTitle));
}

// The first two rows put the lower visus once left and once right, and both titles show 0.5, so
// the lowest level wins whatever the order. The padding before the dash belongs to the text and
// differs between the two types.
INSTANTIATE_TEST_SUITE_P(
    Titles, ContrastTitleTest,
    ::testing::Values(
        TitleCase{
            "KontrastK", "3", {0.8, 0.5}, "Kontrast\nFernbereich, 0.5", "Kontrast               -   Fernbereich, 0.5"},
        TitleCase{
            "BlendungK", "3", {0.5, 0.8}, "Blendung\nFernbereich, 0.5", "Blendung              -   Fernbereich, 0.5"},
        TitleCase{"KontrastK", "5", {0.5}, "Kontrast", "Kontrast"},
        TitleCase{"BlendungK", "5", {0.5}, "Blendung", "Blendung"},
        TitleCase{"KontrastK", "3", {}, "Kontrast\nFernbereich, -1", "Kontrast               -   Fernbereich, -1"}));

// A negative value means no level yet, and otherwise the smaller one wins. Zero is a real level:
// it replaces -1 and is not replaced by 0.5.
TEST_F(ContrastTest, ChartVisusRules) {
    EXPECT_DOUBLE_EQ(combineChartVisus(-1, 0.8), 0.8);
    EXPECT_DOUBLE_EQ(combineChartVisus(0.8, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(combineChartVisus(0.5, 0.8), 0.5);
    EXPECT_DOUBLE_EQ(combineChartVisus(0.5, -1), 0.5);  // a page without symbols never replaces a level
    EXPECT_DOUBLE_EQ(combineChartVisus(-1, 0), 0);
    EXPECT_DOUBLE_EQ(combineChartVisus(0, 0.5), 0.5);
}

// Both steps inside a sequence: the glare ring is on exactly while the glare
// step is current.
TEST_F(ContrastTest, GlareThenContrastThenGlareSwitchesTheRingOnOffOn) {
    auto contrast = build<ContrastTestStep>(step(QStringLiteral("KontrastK"), eyeXml("r", contrastChart())));
    // The next build() overwrites tree; moving it out keeps the contrast step's elements alive
    // while both steps are entered.
    auto contrastTree = std::move(tree);
    auto glare = build<GlareTestStep>(step(QStringLiteral("BlendungK"), eyeXml("r", contrastChart())));
    frameworktest::MainWindowStub window;
    contrast->setMainWindow(&window);
    glare->setMainWindow(&window);
    // Starts with the ring off and drops that command, so the list below begins with the glare
    // step's own.
    link->switchLights(false);
    sent();
    QStringList lights;
    // The same glare step is entered twice, so switching on has to belong to entering and not to
    // construction.
    for (TestStep* s : std::initializer_list<TestStep*>{glare.get(), contrast.get(), glare.get()}) {
        s->enter();
        for (const QString& command : sent())
            if (command.startsWith(QLatin1String("SWITCH_LIGHTS"))) lights.append(command);
    }
    // The whole list is compared, so a repeated or missing switch fails as well as a wrong one.
    EXPECT_EQ(lights, (QStringList{QStringLiteral("SWITCH_LIGHTS 01"), QStringLiteral("SWITCH_LIGHTS 00"),
                                   QStringLiteral("SWITCH_LIGHTS 01")}));
}

TEST_F(ContrastTest, TheMinusAndPlusButtonsStepTheContrastAndTheLabelFollows) {
    auto s = build<ContrastTestStep>(step(QStringLiteral("KontrastK"), eyeXml("r", contrastChart())));
    frameworktest::MainWindowStub window;
    s->setMainWindow(&window);
    auto* panel = qobject_cast<ContrastTestGUI*>(s->panels.value(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->contrastLabel.text(), QStringLiteral("   Kontrast: ") + panel->tabs->currentTabText());
    sent();
    s->enter();
    // Reading the pictures also uses them up, which is why the later count of one covers only the
    // page change.
    ASSERT_FALSE(shownPictures().isEmpty());
    const QString before = panel->tabs->currentTabText();
    // Takes whichever direction is open from the current page, so the press is sure to change the
    // page wherever the panel starts.
    const bool lower = panel->existsSmallerKontrast();
    if (lower)
        s->setTestVisusMinus();
    else
        s->setTestVisusPlus();
    EXPECT_NE(panel->tabs->currentTabText(), before);
    EXPECT_EQ(panel->contrastLabel.text(), QStringLiteral("   Kontrast: ") + panel->tabs->currentTabText());
    EXPECT_EQ(shownPictures().size(), 1);  // the new page's picture
    EXPECT_EQ(panel->getTestVisusCount(), 3);

    // Clearing leaves the label as it is.
    const QString label = panel->contrastLabel.text();
    // The step has no Quoten, so 50% is enough to pass and gives clear() a grade to remove.
    tickContrast(*panel, QStringLiteral("50%"));
    EXPECT_EQ(panel->resultState(), TestGUI::Passed);
    panel->clear();
    EXPECT_EQ(panel->resultState(), TestGUI::Incomplete);
    EXPECT_EQ(panel->contrastLabel.text(), label);
}

TEST_F(ContrastTest, ResultElements) {
    const QString limits = QStringLiteral("<Quoten KLim=\"5\"><Quote Vis=\"0.5\" Kon=\"25\" Quo=\"60\"/></Quoten>");
    auto contrast = build<ContrastTestStep>(step(QStringLiteral("KontrastK"), limits + eyeXml("r", contrastChart())));
    std::unique_ptr<StructureElement> result(contrast->resultData());
    EXPECT_EQ(result->attributeText(QStringLiteral("Typ")), QStringLiteral("KontrastK"));
    auto* q = result->findElement(QuotasData::tag());
    ASSERT_NE(q, nullptr);
    // The contrast step writes back its limit and the Kon of each quota, the value it is keyed by.
    EXPECT_EQ(q->attributeText(QStringLiteral("KLim")), QStringLiteral("5"));
    ASSERT_EQ(q->childCount(), 1);
    EXPECT_EQ(q->child(0)->attributeText(QStringLiteral("Kon")), QStringLiteral("25"));
    auto* eye = dynamic_cast<ContrastConfigData*>(result->findElement(ContrastConfigData::tag()));
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("r"));

    auto glare = build<GlareTestStep>(step(QStringLiteral("BlendungK"), limits + eyeXml("r", contrastChart())));
    std::unique_ptr<StructureElement> glareResult(glare->resultData());
    EXPECT_EQ(glareResult->attributeText(QStringLiteral("Typ")), QStringLiteral("BlendungK"));
    auto* gq = glareResult->findElement(QuotasData::tag());
    ASSERT_NE(gq, nullptr);
    // The glare step leaves KLim out of its result and writes the quota with its Vis, matching its
    // own key.
    EXPECT_TRUE(gq->attributeText(QStringLiteral("KLim")).isEmpty());
    ASSERT_EQ(gq->childCount(), 1);
    EXPECT_EQ(gq->child(0)->attributeText(QStringLiteral("Vis")), QStringLiteral("0.5"));
    // The glare result stores its eyes as the contrast kind of element too, the same kind its
    // panels are read from.
    EXPECT_NE(glareResult->findElement(ContrastConfigData::tag()), nullptr);
}

}  // namespace
