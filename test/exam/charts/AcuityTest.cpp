// The acuity step and its panels: built from a template step, graded
// against the visus limit, driving the device inside a step sequence.
#include "ChartFixture.h"

#include "charts/acuity/AcuityTestGUI.h"
#include "charts/acuity/AcuityTestStep.h"
#include "framework/steps/TeststepControl.h"
#include "framework/symbols/SymbolGroupTestbox.h"
#include "framework/symbols/SymbolTabWidget.h"
#include "framework/symbols/SymbolTestbox.h"
#include "framework/symbols/SymbolWidget.h"

#include "model/ChartElements.h"
#include "model/SequenceElements.h"
#include "model/TemplateReader.h"
#include "model/TestConfigElements.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

// The limit goes into the XML as given, so a caller can pass text that is no number, such as
// "abc", to try the reader's handling of it. The quotas themselves are fixed: 60 for visus 0.5 and
// 0.8, 80 for visus 1.
QString quotas(const QString& limit) {
    return QStringLiteral(
               "<Quoten VLim=\"%1\"><Quote Vis=\"0.5\" Quo=\"60\"/><Quote Vis=\"0.8\" Quo=\"60\"/>"
               "<Quote Vis=\"1\" Quo=\"80\"/></Quoten>")
        .arg(limit);
}

// The groups follow one another in rising visus, and tests address them by that position: page 0
// holds 0.5, page 1 holds 0.8 and page 2 holds the two pictures of visus 1. The prefix starts each
// picture name, so a name such as "R_0_8.png-info" tells which chart it came from. Reordering the
// groups breaks the page numbers used in tickLine and the grade cases.
QString chart(const QString& prefix) {
    return QStringLiteral(
               "<Bildgruppen><Bildgruppe Auswahlmenge=\"1\">%1</Bildgruppe>"
               "<Bildgruppe Auswahlmenge=\"1\">%2</Bildgruppe>"
               "<Bildgruppe Auswahlmenge=\"2\" Sortiert=\"1\">%3%4</Bildgruppe></Bildgruppen>")
        .arg(pictureXml(prefix + QStringLiteral("_0_5.png-info"), 5, 0.5),
             pictureXml(prefix + QStringLiteral("_0_8.png-info"), 5, 0.8),
             pictureXml(prefix + QStringLiteral("_1_a.png-info"), 5, 1.0),
             pictureXml(prefix + QStringLiteral("_1_b.png-info"), 5, 1.0));
}

// Range and body are filled in by one arg call, which replaces both markers in a single pass, so a
// percent sign inside the body is not taken for another marker.
QString step(const QString& body, const QString& range = QStringLiteral("3")) {
    return QStringLiteral(
               "<Testschritt Typ=\"SehschaerfeK\" Distanz=\"6\" Bereich=\"%1\" Sehhilfe=\"0\" Mod=\"0\">%2"
               "</Testschritt>")
        .arg(range, body);
}

class AcuityTest : public ChartFixture {
protected:
    // The step gets only a raw pointer into this tree. As a member of the fixture the tree
    // outlives the steps, which are locals of the test bodies.
    std::unique_ptr<StructureElement> tree;

    // Each call replaces the tree and so destroys the one an earlier step was built from. A test
    // that builds two steps should read whatever depends on the first tree before it builds the
    // second.
    std::unique_ptr<AcuityTestStep> build(const QString& xml) {
        tree = parseXml(xml);
        return std::make_unique<AcuityTestStep>(tree.get());
    }

    // Ticks the line of the page with that visus in the panel.
    static void tickLine(AcuityTestGUI& panel, int page) {
        // A failed ASSERT leaves only this helper, not the calling test, and it compiles here
        // because the function returns void. The check also catches a page that holds something
        // other than a picture.
        auto* picture = qobject_cast<SymbolTestbox*>(panel.tabs->widget(page));
        ASSERT_NE(picture, nullptr);
        picture->createGui();  // the operator ticks what is on screen
        picture->lineBoxes().first()->setChecked(true);
    }
};

// One row of the grading table. State 0 is expected when the best visus reaches the limit or when
// there is no usable limit; 1 is expected when it falls short or nothing was recognised. An empty
// page list selects the branch that marks a symbol without ticking a line.
struct GradeCase {
    const char* limit;  // nullptr: no "Quoten"
    QList<int> tickedPages;
    const char* text;
    int state;
};

// AcuityTest already brings the gtest base class, so WithParamInterface adds only the parameter
// and avoids a second Test base.
class AcuityGradeTest : public AcuityTest, public ::testing::WithParamInterface<GradeCase> {};

// The highest ticked visus counts, and meeting the limit exactly is enough: with pages 0 and 1
// ticked the best is 0.80, which passes a limit of 0.8 but fails 0.81. With only page 0 ticked,
// 0.50 fails 0.8. The limit "abc" grades like a missing one.
TEST_P(AcuityGradeTest, GradesTheBestVisusAgainstTheLimit) {
    const GradeCase& c = GetParam();
    const QString limits = c.limit ? quotas(QString::fromLatin1(c.limit)) : QString();
    auto s = build(step(limits + QStringLiteral("<SehschaerfeK Augenmodus=\"r\">") + chart(QStringLiteral("L")) +
                        QStringLiteral("</SehschaerfeK>")));
    AcuityTestGUI* panel = qobject_cast<AcuityTestGUI*>(s->panels.value(0));
    ASSERT_NE(panel, nullptr);
    // Checked before any input, because an untouched panel must read as incomplete rather than as
    // failed.
    EXPECT_EQ(panel->resultText(), QStringLiteral("unvollständig"));
    for (int page : c.tickedPages) tickLine(*panel, page);
    if (c.tickedPages.isEmpty()) {
        // Something marked, but no line reached its quota.
        auto* picture = qobject_cast<SymbolTestbox*>(panel->tabs->widget(0));
        picture->createGui();
        // One click on a symbol is enough to leave the incomplete state without reaching a quota,
        // which separates "nicht erkannt" from "unvollständig".
        picture->buttons().first()->click();
    }
    EXPECT_EQ(panel->resultText(), QString::fromUtf8(c.text));
    EXPECT_EQ(panel->resultState(), c.state);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Grades, AcuityGradeTest,
    ::testing::Values(GradeCase{"0.8", {0, 1}, "Visus 0.80", 0},
                      GradeCase{"0.81", {0, 1}, "Visus 0.80", 1},
                      GradeCase{"0.8", {0}, "Visus 0.50", 1},
                      GradeCase{"0.5", {0}, "Visus 0.50", 0},
                      GradeCase{nullptr, {0}, "Visus 0.50", 0},
                      GradeCase{"0.7", {}, "nicht erkannt", 1},
                      GradeCase{nullptr, {}, "nicht erkannt", 1},
                      GradeCase{"abc", {0}, "Visus 0.50", 0}));
// clang-format on

TEST_F(AcuityTest, ReadsQuotasAndLimitFromAnywhereBelowTheStep) {
    // Here in the eye's element; a later Quote of a visus replaces the earlier.
    auto s = build(step(QStringLiteral("<SehschaerfeK Augenmodus=\"l\">") + quotas(QStringLiteral("0.7")) +
                        QStringLiteral("</SehschaerfeK>")));
    EXPECT_DOUBLE_EQ(s->visusLimit, 0.7);
    EXPECT_EQ(s->quotas.value(0.8), 60);
    EXPECT_EQ(s->quotas.size(), 3);
    EXPECT_TRUE(s->visusButtons);
    EXPECT_EQ(s->testType(), 1);
    auto none = build(step(QStringLiteral("<SehschaerfeK Augenmodus=\"l\"/>")));
    // A step without quotas reports the limit as -1, a value no real visus can have, so it cannot
    // be confused with a limit that was read.
    EXPECT_DOUBLE_EQ(none->visusLimit, -1.0);
    EXPECT_TRUE(none->quotas.isEmpty());
}

// The modes are listed in document order, which matters for the outcome. "none" yields no panel of
// its own, so three modes can lead to two eyes.
struct SharingCase {
    QStringList modes;
    QList<int> eyes;
    QStringList firstPictures;  // of each eye's panel, in eye order
};

class AcuitySharingTest : public AcuityTest, public ::testing::WithParamInterface<SharingCase> {};

TEST_P(AcuitySharingTest, EyesWithoutAChartTakeTheSharedOne) {
    QString body;
    for (const QString& mode : GetParam().modes) {
        // Only "l" is left without a chart. The others use their mode as prefix, so the first
        // picture's name shows whose chart a panel received.
        const QString own = mode == QLatin1String("l") ? QString() : chart(mode);
        body += QStringLiteral("<SehschaerfeK Augenmodus=\"%1\">%2</SehschaerfeK>").arg(mode, own);
    }
    auto s = build(step(body));
    EXPECT_EQ(s->panels.keys(), GetParam().eyes);
    QStringList names;
    for (TestGUI* panel : s->panels) {
        auto* picture = qobject_cast<SymbolTestbox*>(qobject_cast<AcuityTestGUI*>(panel)->tabs->widget(0));
        // A panel whose first page is no picture still adds an entry, which keeps the names lined
        // up with the eyes.
        names.append(picture ? picture->pictureName() : QString());
    }
    EXPECT_EQ(names, GetParam().firstPictures);
}

// Order decides. With "none" first, both eyes show its chart, even "r", which has one of its own.
// With "r" before "none", "r" keeps its own chart and only "l" takes the shared one.
INSTANTIATE_TEST_SUITE_P(
    Orders, AcuitySharingTest,
    ::testing::Values(SharingCase{{"none", "r", "l"}, {0, 1}, {"none_0_5.png-info", "none_0_5.png-info"}},
                      SharingCase{{"r", "none", "l"}, {0, 1}, {"r_0_5.png-info", "none_0_5.png-info"}},
                      SharingCase{{"r", "l"}, {0, 1}, {"r_0_5.png-info", ""}}));

TEST_F(AcuityTest, TitlesAndIcons) {
    auto far = build(step(QStringLiteral("<SehschaerfeK Augenmodus=\"r\"/>")));
    EXPECT_EQ(far->name(), QStringLiteral("Sehschärfe"));
    EXPECT_TRUE(far->title().startsWith(QStringLiteral("Sehschärfe \n")));
    // The title for range 3 spans two lines, while the result title must fit on one and uses a
    // dash between its parts instead.
    EXPECT_FALSE(far->resultTitle().contains(QLatin1Char('\n')));
    EXPECT_TRUE(far->resultTitle().contains(QStringLiteral("          -   ")));
    auto all = build(step(QStringLiteral("<SehschaerfeK Augenmodus=\"r\"/>"), QStringLiteral("5")));
    EXPECT_EQ(all->title(), QStringLiteral("Sehschärfe"));
    EXPECT_FALSE(far->icon(false).isNull());
    EXPECT_FALSE(far->icon(true).isNull());
    // Comparing addresses shows that both steps hand out the same icon object rather than one
    // each.
    EXPECT_EQ(&far->icon(true), &all->icon(true));
}

// The step inside its sequence: entering it switches the glare ring off,
// moves the display, sets the filter and shows the panel's picture.
TEST_F(AcuityTest, EnteringShowsThePictureOfTheCurrentPage) {
    auto s = build(step(quotas(QStringLiteral("0.8")) + QStringLiteral("<SehschaerfeK Augenmodus=\"r\">") +
                        chart(QStringLiteral("R")) + QStringLiteral("</SehschaerfeK><SehschaerfeK Augenmodus=\"l\">") +
                        chart(QStringLiteral("L")) + QStringLiteral("</SehschaerfeK>")));
    frameworktest::MainWindowStub window;
    s->setMainWindow(&window);
    QLabel count;
    s->setPicCountInfoLabel(&count);
    link->switchLights(true);  // as the glare step leaves it
    // Reading the sent commands also empties the record, so the list taken after enter holds only
    // what enter caused.
    sent();
    s->enter();
    const QStringList commands = sent();
    ASSERT_GE(commands.size(), 3) << commands.join(' ').toStdString();
    EXPECT_EQ(commands.first(), QStringLiteral("SWITCH_LIGHTS 00"));
    EXPECT_TRUE(commands.join(' ').contains(QLatin1String("SET_FILTER")));
    // The last command carries the picture path as hex after its first space. Decoding it gives a
    // readable path, in which the "-info" ending of the picture's id is gone.
    const QString picture = QString::fromLatin1(QByteArray::fromHex(commands.last().section(' ', 1).toLatin1()));
    EXPECT_EQ(picture, QStringLiteral("images/R_0_5.png"));
    EXPECT_EQ(count.text(), QStringLiteral("Bild 1 / 1"));
    // Visus 0.5 is the lowest group, so there is nothing to step down to and only the plus button
    // shows.
    EXPECT_FALSE(window.minusVisible);
    EXPECT_TRUE(window.plusVisible);

    // Up to the group of visus 1: its first picture, 1 of 2; then the next.
    s->setTestVisusPlus();
    s->setTestVisusPlus();
    // Each step up sends one picture, so two steps leave two entries: the 0.8 picture and then the
    // first one of visus 1.
    EXPECT_EQ(shownPictures(), (QStringList{QStringLiteral("images/R_0_8.png"), QStringLiteral("images/R_1_a.png")}));
    EXPECT_EQ(count.text(), QStringLiteral("Bild 1 / 2"));
    EXPECT_FALSE(window.plusVisible);
    s->setNextCurTestPic();
    EXPECT_EQ(shownPictures(), QStringList{QStringLiteral("images/R_1_b.png")});
    EXPECT_EQ(count.text(), QStringLiteral("Bild 2 / 2"));
    s->setNextCurTestPic();  // the last picture: nothing changes
    EXPECT_TRUE(shownPictures().isEmpty());
    EXPECT_EQ(count.text(), QStringLiteral("Bild 2 / 2"));
    s->setPrevCurTestPic();
    EXPECT_EQ(shownPictures(), QStringList{QStringLiteral("images/R_1_a.png")});

    // The next eye shows its own chart from its own start.
    ASSERT_TRUE(s->nextEye());
    // The right eye was left at visus 1, yet the left one begins at 0.5, so the position is not
    // carried over between eyes.
    EXPECT_EQ(shownPictures(), QStringList{QStringLiteral("images/L_0_5.png")});
    s->setNextCurTestPic();  // a single picture: 1 / 1 stays
    EXPECT_EQ(count.text(), QStringLiteral("Bild 1 / 1"));
}

// The ids cover a parent path, a slash, a backslash and an embedded null character. The elements
// are built by hand since XML cannot hold a null character.
TEST_F(AcuityTest, APictureNameThatIsNoFileNameIsNotShown) {
    for (const QString& id : {QStringLiteral("../x.png-info"), QStringLiteral("a/b.png-info"),
                              QStringLiteral("a\\b.png-info"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")}) {
        SCOPED_TRACE(id.toStdString());
        auto config = std::make_unique<AcuityConfigData>();
        config->setEyeMode(0);
        auto* groups = new PictureGroupsData;
        auto* group = new PictureGroupData;
        group->setSelectionCount(1);
        auto* picture = new PictureData;
        picture->setId(id);
        group->addChild(picture);
        groups->addChild(group);
        config->addChild(groups);
        QMap<double, int> map;
        // The panel receives plain pointers to the configuration and the quota map, so both are
        // declared before it and destroyed after it. The -1 matches the limit of a step without
        // quotas.
        AcuityTestGUI panel(config.get(), &map, -1);
        // Must exist before enter is called, since the message checked below is written during
        // that call.
        DebugLines debug;
        sent();
        panel.enter();
        EXPECT_TRUE(shownPictures().isEmpty());
        EXPECT_TRUE(debug.contains(QStringLiteral("is not a single file name")));
    }
}

TEST_F(AcuityTest, APanelWithoutPicturesStaysIncompleteAndShowsNothing) {
    auto s = build(step(QStringLiteral("<SehschaerfeK Augenmodus=\"b\"/>")));
    // Panels are keyed by eye: "r" is 0, "l" is 1 and "b" is 2.
    TestGUI* panel = s->panels.value(2);
    ASSERT_NE(panel, nullptr);
    sent();
    panel->enter();
    panel->nextSubPic();
    EXPECT_TRUE(shownPictures().isEmpty());
    EXPECT_EQ(panel->resultState(), TestGUI::Incomplete);
    EXPECT_EQ(panel->getTestVisusCount(), 0);
}

TEST_F(AcuityTest, ClearAndResults) {
    auto s = build(step(quotas(QStringLiteral("0.8")) + QStringLiteral("<SehschaerfeK Augenmodus=\"r\">") +
                        chart(QStringLiteral("R")) + QStringLiteral("</SehschaerfeK>")));
    auto* panel = qobject_cast<AcuityTestGUI*>(s->panels.value(0));
    // Only the 0.8 line is ticked. The 0.5 line below it stays open, and the result still passes
    // the limit of 0.8.
    tickLine(*panel, 1);
    EXPECT_EQ(panel->resultState(), TestGUI::Passed);
    EXPECT_TRUE(s->modified);

    // The caller owns the returned tree. The pointers looked up below point into it and are valid
    // only as long as this one lives.
    std::unique_ptr<StructureElement> result(s->resultData());
    auto* data = dynamic_cast<TestStepData*>(result.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->attributeText(QStringLiteral("Typ")), QStringLiteral("SehschaerfeK"));
    auto* limits = dynamic_cast<QuotasData*>(result->findElement(QuotasData::tag()));
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->attributeText(QStringLiteral("VLim")), QStringLiteral("0.8"));
    ASSERT_EQ(limits->childCount(), 3);
    // Quotas are written in rising visus, so the third child is visus 1, and whole numbers appear
    // as "1", not "1.0".
    EXPECT_EQ(limits->child(2)->attributeText(QStringLiteral("Vis")), QStringLiteral("1"));
    EXPECT_EQ(limits->child(2)->attributeText(QStringLiteral("Quo")), QStringLiteral("80"));
    auto* eye = dynamic_cast<AcuityConfigData*>(result->findElement(AcuityConfigData::tag()));
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->attributeText(QStringLiteral("Augenmodus")), QStringLiteral("r"));
    ASSERT_NE(eye->findElement(PictureGroupsData::tag()), nullptr);

    panel->clear();
    EXPECT_EQ(panel->resultState(), TestGUI::Incomplete);
    EXPECT_FALSE(panel->tabs->hasResult());
}

// The sample template's acuity step, with the pictures the generator draws.
TEST_F(AcuityTest, TheSampleTemplatesAcuityStepGradesItsCharts) {
    TemplateReader::Result loaded = TemplateReader::readFile(QStringLiteral(EXAM_TEMPLATE_DIR "/full-exam.vax"));
    ASSERT_EQ(loaded.outcome, TemplateReader::Outcome::Loaded);
    StructureElement* acuityStep = nullptr;
    // Looks only at the direct children of the root and stops at the first acuity step.
    for (int i = 0; i < loaded.root->childCount() && !acuityStep; ++i) {
        if (loaded.root->child(i)->attributeText(QStringLiteral("Typ")) == QLatin1String("SehschaerfeK"))
            acuityStep = loaded.root->child(i);
    }
    ASSERT_NE(acuityStep, nullptr);
    // The step works on an element inside the loaded template, which is declared earlier and
    // therefore outlives it.
    AcuityTestStep s(acuityStep);
    ASSERT_EQ(s.panels.size(), 3);
    auto* right = qobject_cast<AcuityTestGUI*>(s.panels.value(0));
    EXPECT_EQ(right->getTestVisusCount(), 5);
    sent();
    s.enter();
    const QStringList shown = shownPictures();
    ASSERT_FALSE(shown.isEmpty());
    // Dropping seven characters removes "images/", so "images/a.png" is looked up as "a.png" in
    // the folder of device pictures.
    EXPECT_TRUE(QFile::exists(QStringLiteral(EXAM_DEVICE_PICTURES "/") + shown.last().mid(7)))
        << shown.last().toStdString();
}

}  // namespace
