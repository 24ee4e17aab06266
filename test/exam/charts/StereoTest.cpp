// The stereo step: the figure preview with its symbol-file reader and its
// drawing, the pages and their verdicts, the panel's grading against the
// quota, inside a step sequence.
#include "ChartFixture.h"

#include "charts/stereo/StereoTabWidget.h"
#include "charts/stereo/StereoWidget.h"
#include "charts/stereo/StereopsisTestGUI.h"
#include "charts/stereo/StereopsisTestStep.h"
#include "charts/stereo/StereopsisTestWidget.h"

#include "model/ChartElements.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"
#include "doubles/PlatformDoubles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

// A stereo symbol file's line for the figure at row key r (1 upper, 3
// lower) and column c.
QString figureLine(int r, int c, const QString& field) {
    // figureLine(1, 1, "400M") gives "Pos11=Ring o400M", and the field "Neutral" gives a figure
    // without disparity.
    return QStringLiteral("Pos%1%2=Ring o%3").arg(r).arg(c).arg(field);
}

class StereoTest : public ChartFixture {
protected:
    // Keeps alive the elements the step was built from; the next build() replaces them.
    std::unique_ptr<StructureElement> tree;

    // An existing file is overwritten. It is closed when the function returns, so its content is
    // on disk before a preview opens it. A failed open ends this helper but not the calling test.
    void writeSymbolFile(const QString& name, const QStringList& lines) {
        const QString folder = platform.folder().imagesFolder();
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join(QLatin1Char('\n')).toLatin1());
    }
    // A picture whose rows have these smallest disparities.
    void writePicture(const QString& name, int upper, int lower) {
        writeSymbolFile(name, {figureLine(1, 1, QString::number(upper) + QLatin1Char('M')),
                               figureLine(1, 2, QStringLiteral("Neutral")),
                               figureLine(3, 4, QString::number(lower) + QLatin1Char('M'))});
    }
    std::unique_ptr<StereopsisTestStep> build(const QString& xml) {
        tree = parseXml(xml);
        return std::make_unique<StereopsisTestStep>(tree.get());
    }
};

// Each picture gets a sorted group of its own, so it becomes a page of its own in the given order,
// with no random choice. The empty ok attributes mean that neither row has been answered.
QString pictures(const QStringList& ids) {
    QString groups;
    for (const QString& id : ids)
        groups += QStringLiteral(
                      "<Bildgruppe Sortiert=\"1\"><Bild Id=\"%1\"><ObereReihe ok=\"\"/>"
                      "<UntereReihe ok=\"\"/></Bild></Bildgruppe>")
                      .arg(id);
    return QStringLiteral("<Bildgruppen Index=\"0\">") + groups + QStringLiteral("</Bildgruppen>");
}

// The quota is the largest disparity, in the unit of the result text, that still passes. The body
// is inserted last, so a percent sign in it cannot be taken for a placeholder.
QString step(const QString& body, int quota, const QString& range = QStringLiteral("3")) {
    return QStringLiteral(
               "<Testschritt Typ=\"StereoK\" Distanz=\"6\" Bereich=\"%1\" Sehhilfe=\"0\" Mod=\"0\">"
               "<Quoten SLim=\"%2\"/>%3</Testschritt>")
        .arg(range)
        .arg(quota)
        .arg(body);
}

// The generator's stereo symbol files, as the program finds them in its
// Images folder: one figure of each row stands out, the lower by twice the
// picture's disparity.
TEST_F(StereoTest, TheGeneratorsStereoFilesGiveTheirDisparities) {
    for (int seconds : {50, 100, 200, 400}) {
        // The file is written under a lower-case name but loaded as "Stereo_50.png-info", so the
        // lookup has to ignore case. The generated lines end in CR LF; they are split there and
        // joined again with LF.
        const QString name = QStringLiteral("Stereo_%1.png-info").arg(seconds);
        QFile generated(QStringLiteral(EXAM_DEVICE_PICTURES "/") + name);
        ASSERT_TRUE(generated.open(QIODevice::ReadOnly)) << name.toStdString();
        writeSymbolFile(name.toLower(), QString::fromLatin1(generated.readAll()).split(QStringLiteral("\r\n")));
        StereopsisTestWidget preview(nullptr);
        preview.loadPicture(name);
        // For 50 the upper row gives 50 and the lower 100, and the largest value in the picture is
        // the lower row's 100.
        EXPECT_EQ(preview.upperDisparity, seconds);
        EXPECT_EQ(preview.lowerDisparity, 2 * seconds);
        EXPECT_EQ(preview.maxDisparity, 2 * seconds);
    }
}

// Row, column and value count only for lines that are stored; in the other cases they are fillers.
struct ParseCase {
    const char* line;
    bool stored;
    int row, column, value;
};

class StereoParseTest : public ::testing::TestWithParam<ParseCase> {};

// Keys count from 1 and results from 0: "Pos35=Ring o7M" gives row 1, column 4, value 7, with row
// key 3 standing for the second row. Text after the M is ignored, as in "50Mx". In the line
// holding both Pos31 and Pos11, Pos11 wins although it stands later, so keys are tried in their
// own order and not in the line's.
TEST_P(StereoParseTest, ReadsTheFigureOfAPositionLine) {
    // Starts at -1, which no case expects, so an output that was not written is noticed.
    int row = -1, column = -1, value = -1;
    const bool stored = StereopsisTestWidget::parseLine(QString::fromLatin1(GetParam().line), row, column, value);
    EXPECT_EQ(stored, GetParam().stored);
    if (!stored) return;
    EXPECT_EQ(row, GetParam().row);
    EXPECT_EQ(column, GetParam().column);
    EXPECT_EQ(value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Lines, StereoParseTest,
                         ::testing::Values(ParseCase{"Pos11=Ring o400M", true, 0, 0, 400},
                                           ParseCase{"Pos15=Ring o50Mx", true, 0, 4, 50},
                                           ParseCase{"Pos31=Ring o120M", true, 1, 0, 120},
                                           ParseCase{"Pos35=Ring o7M", true, 1, 4, 7},
                                           ParseCase{"Pos13=Ring oNeutral", false, 0, 0, 0},
                                           ParseCase{"pos11=Ring o400M", false, 0, 0, 0},  // keys are case-sensitive
                                           ParseCase{"POS11=Ring o400M", false, 0, 0, 0},
                                           ParseCase{"Pos21=Ring o400M", false, 0, 0, 0},      // not a row of the test
                                           ParseCase{"Pos12=Ring", false, 0, 1, 0},            // fewer than three parts
                                           ParseCase{"Pos31=Ring o5M Pos11=", true, 0, 0, 5},  // the first key decides
                                           ParseCase{"Pos14=Ring oabcM", true, 0, 3, 0},       // no number: flat
                                           ParseCase{"Pos14=Ring o-20M", true, 0, 3, -20}));

TEST_F(StereoTest, ThePreviewReadsItsFileFromImagesWhateverTheLetterCase) {
    // The upper row holds 400, 200, 100 and 50, so its smallest is 50 and the largest overall is
    // 400. The final line has an upper-case key and must not overwrite the first figure. There is
    // no line for the lower row, which therefore keeps its starting value of 1000.
    writeSymbolFile(QStringLiteral("stereo_a.PNG-INFO"),
                    {figureLine(1, 1, "400M"), figureLine(1, 2, "200M"), figureLine(1, 3, "Neutral"),
                     figureLine(1, 4, "100M"), figureLine(1, 5, "50M"), QStringLiteral("POS11=Landoltring,1,100,0")});
    PictureData picture;
    picture.setId(QStringLiteral("Stereo_A.png-info"));
    StereopsisTestWidget preview(&picture);
    EXPECT_EQ(preview.pictureName, QStringLiteral("Stereo_A.png-info"));
    EXPECT_EQ(preview.upperDisparity, 50);
    EXPECT_EQ(preview.lowerDisparity, 1000);
    EXPECT_EQ(preview.maxDisparity, 400);
    // The scale leaves a margin above the largest disparity that grows with it: 150 gets 50 more,
    // 181 gets 100 more and 400 gets 200 more.
    EXPECT_EQ(StereopsisTestWidget::scaleFor(preview.maxDisparity), 600);
    // The third figure was "Neutral" and stays at 0, yet the row's smallest value is still 50:
    // flat figures are left out of the minimum.
    EXPECT_EQ(preview.disparities[0][2], 0);
    EXPECT_EQ(StereopsisTestWidget::scaleFor(150), 200);
    EXPECT_EQ(StereopsisTestWidget::scaleFor(181), 281);

    writeSymbolFile(QStringLiteral("negative.png-info"), {figureLine(3, 2, "-20M")});
    preview.loadPicture(QStringLiteral("negative.png-info"));
    // A negative disparity is a value like any other and replaces the starting 1000 as the row's
    // smallest.
    EXPECT_EQ(preview.lowerDisparity, -20);
    EXPECT_EQ(preview.maxDisparity, 400);  // kept from the earlier load

    // A fresh preview for each name, since a used one could carry values over from an earlier
    // load. A file that does not exist and a name with a path in it end alike: nothing is read,
    // and both rows stay at 1000.
    for (const QString& id : {QStringLiteral("missing.png-info"), QStringLiteral("../stereo_a.PNG-INFO")}) {
        StereopsisTestWidget other(nullptr);
        other.loadPicture(id);
        EXPECT_EQ(other.upperDisparity, 1000) << id.toStdString();
        EXPECT_EQ(other.lowerDisparity, 1000);
    }
}

TEST_F(StereoTest, ThePreviewDrawsItsDottedGuides) {
    writeSymbolFile(QStringLiteral("guides.png-info"), {figureLine(1, 1, "400M"), figureLine(3, 3, "100M")});
    StereopsisTestWidget preview(nullptr);
    preview.loadPicture(QStringLiteral("guides.png-info"));
    // grab() renders the widget without showing it. The fixed 32-bit format makes the pixels
    // comparable with qRgb() whatever format the pixmap had.
    const QImage shot = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(380, 300));
    const QRgb grey = qRgb(130, 130, 130);
    // Counts the grey pixels of one column from y0 up to, but not including, y1.
    auto greyIn = [&](int x, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) n += shot.pixel(x, y) == grey;
        return n;
    };
    // The width of 380 is split into five columns of 76, and the guides run through their centres:
    // 38, 114 and so on up to 342. Two pixels to the right there must be no grey, which keeps the
    // guides thin.
    for (int x : {38, 114, 190, 266, 342}) {
        const int n = greyIn(x, 0, 20);
        EXPECT_GT(n, 0) << x;
        EXPECT_LT(n, 20) << x;  // dotted, not solid
        EXPECT_EQ(greyIn(x + 2, 0, 20), 0) << x;
    }
    EXPECT_EQ(shot.pixel(5, 5), qRgb(255, 255, 255));
    // The 400 figure's front face stands 34 pixels out: solid at x 32 + 34.
    EXPECT_EQ(shot.pixel(32 + 34 + 5, 30 + 17 + 30), qRgb(80, 74, 59));
}

// A symbol file may hold any number: a disparity beyond what the preview
// shows is drawn at its limit, the same picture as the limit itself, and the
// depth scale stays in range (100 * v overflowed from 21,474,837 on, the
// scale m + 200 near INT_MAX).
TEST_F(StereoTest, DisparitiesBeyondThePreviewsLimitAreDrawnAtIt) {
    // Each call overwrites the same file and uses a new preview, because the largest disparity
    // survives a reload and would change the scale of the next drawing. The figures sit in
    // opposite corners, first of the upper row and last of the lower.
    const auto shotOf = [&](const QString& upper, const QString& lower) {
        writeSymbolFile(QStringLiteral("wide.png-info"),
                        {figureLine(1, 1, upper + QLatin1Char('M')), figureLine(3, 5, lower + QLatin1Char('M'))});
        StereopsisTestWidget preview(nullptr);
        preview.loadPicture(QStringLiteral("wide.png-info"));
        return preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QString limit = QString::number(StereopsisTestWidget::kLargestShownDisparity);
    // The lower figure gets the negative limit, so that one reference picture covers both ends of
    // the range.
    const QImage atLimit = shotOf(limit, QLatin1Char('-') + limit);
    // The values include the largest int, the value 200 below it, the first one whose hundredfold
    // no longer fits an int, and 10000, just past the limit.
    for (const char* beyond : {"2000000000", "2147483647", "2147483447", "21474837", "10000"})
        EXPECT_TRUE(shotOf(QString::fromLatin1(beyond), QLatin1Char('-') + QString::fromLatin1(beyond)) == atLimit)
            << beyond;
    // The smallest int has no positive counterpart, so it cannot come from the list above and is
    // tried by itself. Negating it before limiting it would overflow.
    EXPECT_TRUE(shotOf(limit, QStringLiteral("-2147483648")) == atLimit);
    EXPECT_FALSE(shotOf(QStringLiteral("9998"), QLatin1Char('-') + limit) == atLimit);  // the comparison sees a change
    EXPECT_EQ(StereopsisTestWidget::scaleFor(2147483647), StereopsisTestWidget::scaleFor(9999));
}

// Answers per page: two letters, upper then lower row; j ja, n nein, - none.
struct GradeCase {
    // A disparity equal to the quota passes: 200 against a quota of 200 gives state 0, against 100
    // state 1.
    int quota;
    QStringList answers;
    const char* text;
    int state;
};

class StereoGradeTest : public StereoTest, public ::testing::WithParamInterface<GradeCase> {
protected:
    // Works by clicks, so the pages' own handling of the boxes runs as well. A "-" clicks nothing
    // and leaves an earlier answer standing, as do pages beyond the end of the list. Each entry
    // needs two characters.
    static void answer(StereopsisTestGUI& panel, const QStringList& answers) {
        for (int i = 0; i < answers.size(); ++i) {
            StereoWidget* page = panel.tabs->page(i);
            const QString a = answers[i];
            if (a[0] == QLatin1Char('j')) page->upperYes->click();
            if (a[0] == QLatin1Char('n')) page->upperNo->click();
            if (a[1] == QLatin1Char('j')) page->lowerYes->click();
            if (a[1] == QLatin1Char('n')) page->lowerNo->click();
        }
    }
};

// The smallest disparity among the rows answered yes is the result. With {"jn", "jj"} those are
// 120, 60 and 30, so the text is "30'", which passes a quota of 60. One recognised row is enough
// for a result, as "j-" shows. Without any, a page denied in both rows gives "nicht regelrecht",
// while a half-answered "n-" stays incomplete. A denied page does not outweigh a later recognised
// one.
TEST_P(StereoGradeTest, GradesTheSmallestRecognisedDisparity) {
    writePicture(QStringLiteral("p1.png-info"), 120, 90);
    writePicture(QStringLiteral("p2.png-info"), 60, 30);
    writePicture(QStringLiteral("p3.png-info"), 200, 150);
    const GradeCase& c = GetParam();
    const QStringList ids{QStringLiteral("p1.png-info"), QStringLiteral("p2.png-info"), QStringLiteral("p3.png-info")};
    auto s = build(
        step(QStringLiteral("<StereoK Augenmodus=\"b\">") + pictures(ids) + QStringLiteral("</StereoK>"), c.quota));
    // Key 2 is the panel for mode "b".
    auto* panel = qobject_cast<StereopsisTestGUI*>(s->panels.value(2));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->resultState(), TestGUI::Incomplete);
    answer(*panel, c.answers);
    EXPECT_EQ(panel->resultText(), QString::fromUtf8(c.text));
    EXPECT_EQ(panel->resultState(), c.state);

    // Cleared after other answers, the same answers grade the same way.
    answer(*panel, {QStringLiteral("nn"), QStringLiteral("jj"), QStringLiteral("n-")});
    panel->clear();
    EXPECT_EQ(panel->resultText(), QStringLiteral("unvollständig"));
    EXPECT_EQ(panel->tabs->state, -1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panel->tabs->page(i)->pageState, -1);
    answer(*panel, c.answers);
    EXPECT_EQ(panel->resultText(), QString::fromUtf8(c.text));
    EXPECT_EQ(panel->resultState(), c.state);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Answers, StereoGradeTest,
    ::testing::Values(GradeCase{60, {"jn", "jj"}, "30'", 0},
                      GradeCase{60, {"nn"}, "nicht regelrecht", 1},
                      GradeCase{60, {"n-"}, "unvollständig", 2},
                      GradeCase{60, {"--", "nn"}, "nicht regelrecht", 1},
                      GradeCase{100, {"--", "--", "j-"}, "200'", 1},
                      GradeCase{200, {"--", "--", "j-"}, "200'", 0},
                      GradeCase{60, {"jn"}, "120'", 1},
                      GradeCase{60, {"nn", "jj"}, "30'", 0}));
// clang-format on

TEST_F(StereoTest, ARecognisedRowWithoutDisparityCountsAThousand) {
    writeSymbolFile(QStringLiteral("flat.png-info"), {figureLine(1, 1, "Neutral")});
    auto s = build(step(QStringLiteral("<StereoK Augenmodus=\"b\">") + pictures({QStringLiteral("flat.png-info")}) +
                            QStringLiteral("</StereoK>"),
                        2000));
    auto* panel = qobject_cast<StereopsisTestGUI*>(s->panels.value(2));
    panel->tabs->page(0)->upperYes->click();
    panel->tabs->page(0)->lowerNo->click();
    EXPECT_EQ(panel->resultText(), QStringLiteral("1000'"));
}

// No box is clicked here: building the step has to tick them from the ok attributes, 0 for no and
// 1 for yes. The denied upper row with 120 is left out, so the result is the lower row's 90,
// within the quota of 100.
TEST_F(StereoTest, StoredAnswersComeBackAndGoOutAgain) {
    writePicture(QStringLiteral("p1.png-info"), 120, 90);
    auto s = build(step(QStringLiteral("<StereoK Augenmodus=\"r\"><Bildgruppen Index=\"0\"><Bildgruppe Sortiert=\"1\">"
                                       "<Bild Id=\"p1.png-info\"><ObereReihe ok=\"0\"/><UntereReihe ok=\"1\"/></Bild>"
                                       "</Bildgruppe></Bildgruppen></StereoK>"),
                        100));
    auto* panel = qobject_cast<StereopsisTestGUI*>(s->panels.value(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->tabs->page(0)->upperNo->isChecked());
    EXPECT_EQ(panel->resultText(), QStringLiteral("90'"));
    EXPECT_EQ(panel->resultState(), TestGUI::Passed);
    // The returned tree belongs to the caller. Its ok values must equal those read in, so that
    // saving and loading leave the answers unchanged.
    std::unique_ptr<StructureElement> result(panel->resultData(0));
    auto* bild = result->findElement(PictureData::tag());
    ASSERT_NE(bild, nullptr);
    EXPECT_EQ(bild->attributeText(QStringLiteral("Id")), QStringLiteral("p1.png-info"));
    EXPECT_EQ(bild->findElement(StereoUpperData::tag())->attributeText(QStringLiteral("ok")), QStringLiteral("0"));
    EXPECT_EQ(bild->findElement(StereoLowerData::tag())->attributeText(QStringLiteral("ok")), QStringLiteral("1"));
}

// The picture p1 does exist with an upper disparity of 120, so the 1000 found below shows that the
// name was refused and not merely looked up in vain. Both kinds of slash count as path separators,
// whatever the platform.
TEST_F(StereoTest, APictureNameThatIsNoFileNameIsNeitherReadNorShown) {
    writePicture(QStringLiteral("p1.png-info"), 120, 90);
    for (const QString& id : {QStringLiteral("../Images/p1.png-info"), QStringLiteral("Images/p1.png-info"),
                              QStringLiteral("Images\\p1.png-info")}) {
        SCOPED_TRACE(id.toStdString());
        auto s = build(
            step(QStringLiteral("<StereoK Augenmodus=\"b\">") + pictures({id}) + QStringLiteral("</StereoK>"), 100));
        auto* panel = qobject_cast<StereopsisTestGUI*>(s->panels.value(2));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->tabs->page(0)->preview->upperDisparity, 1000);
        // Set up before enter(), because the message is expected while the panel tries to show the
        // picture.
        DebugLines debug;
        sent();
        panel->enter();
        EXPECT_TRUE(shownPictures().isEmpty());
        EXPECT_TRUE(debug.contains(QStringLiteral("is not a single file name")));
    }
}

// The number drawn, r, and the place it should select among the four pictures. The cases fit r * 4
// / 32768 rounded down: 16384 gives 2, and the largest draw, 32767, gives 3 and so stays inside
// the group.
struct ChoiceCase {
    int r;
    int index;
};

class StereoChoiceTest : public StereoTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(StereoChoiceTest, AnUnsortedGroupChoosesByTheRandomSource) {
    // The random source must be in place before load(), which makes the choice.
    ScriptedRandom random({GetParam().r});
    platform.setRandom(random);
    tree =
        parseXml(QStringLiteral("<Bildgruppen><Bildgruppe Sortiert=\"0\"><Bild Id=\"a\"/><Bild Id=\"b\"/>"
                                "<Bild Id=\"c\"/><Bild Id=\"d\"/></Bildgruppe><Bildgruppe Sortiert=\"1\">"
                                "<Bild Id=\"e\"/><Bild Id=\"f\"/></Bildgruppe><Bildgruppe Sortiert=\"0\"/>"
                                "</Bildgruppen>"));
    StereoTabWidget tabs;
    tabs.load(tree.get());
    // Three groups give two pages, because the empty one is left out. The sorted group takes its
    // first picture, "e", whatever was drawn.
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.page(0)->pictureName(), QString(QChar('a' + GetParam().index)));
    EXPECT_EQ(tabs.page(1)->pictureName(), QStringLiteral("e"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Draws, StereoChoiceTest,
                         ::testing::Values(ChoiceCase{0, 0},
                                           ChoiceCase{32767, 3},
                                           ChoiceCase{16384, 2}));
// clang-format on

TEST_F(StereoTest, TheStepInsideASequence) {
    writePicture(QStringLiteral("p1.png-info"), 120, 90);
    writePicture(QStringLiteral("p2.png-info"), 60, 30);
    const QString own = pictures({QStringLiteral("p1.png-info")});
    const QString shared = pictures({QStringLiteral("p2.png-info"), QStringLiteral("p1.png-info")});
    // The element with mode "none" is a template: it gets no panel, but its pictures apply to the
    // eyes after it. The right eye comes before it and keeps its single picture; the left eye has
    // the same content of its own but ends up with the template's two.
    auto s = build(step(QStringLiteral("<StereoK Augenmodus=\"r\">%1</StereoK><StereoK Augenmodus=\"none\">%2</StereoK>"
                                       "<StereoK Augenmodus=\"l\">%1</StereoK>")
                            .arg(own, shared),
                        60));
    EXPECT_EQ(s->quota, 60);
    EXPECT_EQ(s->testType(), 10);
    EXPECT_TRUE(s->binocularFilter);
    ASSERT_EQ(s->panels.keys(), (QList<int>{0, 1}));
    EXPECT_EQ(s->panels.value(0)->getTestVisusCount(), 1);  // before the template: its own
    EXPECT_EQ(s->panels.value(1)->getTestVisusCount(), 2);  // after it: the template's
    EXPECT_EQ(s->title(), QStringLiteral("Stereotest\nFernbereich"));
    EXPECT_EQ(s->resultTitle(), QStringLiteral("Stereotest            -   Fernbereich"));

    frameworktest::MainWindowStub window;
    s->setMainWindow(&window);
    QLabel count;
    s->setPicCountInfoLabel(&count);
    // Lights on first, so that entering has to switch them off, and does so before it shows a
    // picture.
    link->switchLights(true);
    sent();
    s->enter();
    const QStringList entered = sent();
    ASSERT_FALSE(entered.isEmpty());
    EXPECT_EQ(entered.first(), QStringLiteral("SWITCH_LIGHTS 00"));
    EXPECT_EQ(shownPicturesFrom(entered), QStringList{QStringLiteral("images/p1.png")});
    // Moving to the other eye starts at that panel's first page, p2, and the step's count becomes
    // that of the current panel.
    ASSERT_TRUE(s->nextEye());
    EXPECT_EQ(shownPictures(), QStringList{QStringLiteral("images/p2.png")});
    EXPECT_EQ(s->getTestVisusCount(), 2);
    s->setNextCurTestPic();
    EXPECT_EQ(shownPictures(), QStringList{QStringLiteral("images/p1.png")});
    EXPECT_EQ(count.text(), QStringLiteral("Bild 2 / 2"));
    s->setNextCurTestPic();  // the last page: nothing changes
    EXPECT_TRUE(shownPictures().isEmpty());
    EXPECT_EQ(count.text(), QStringLiteral("Bild 2 / 2"));

    // The quota has to be written out with the result, since a stored exam is graded against it.
    std::unique_ptr<StructureElement> result(s->resultData());
    EXPECT_EQ(result->attributeText(QStringLiteral("Typ")), QStringLiteral("StereoK"));
    EXPECT_EQ(result->findElement(QuotasData::tag())->attributeText(QStringLiteral("SLim")), QStringLiteral("60"));

    // A step without any eye has no panels, so it must report a count of 0 and take a request for
    // the next picture without failing. Range 5 also drops the dash from the result title.
    auto all = build(step(QString(), 0, QStringLiteral("5")));
    EXPECT_EQ(all->title(), QStringLiteral("Stereotest"));
    EXPECT_EQ(all->resultTitle(), QStringLiteral("Stereotest"));
    EXPECT_EQ(all->getTestVisusCount(), 0);
    all->setNextCurTestPic();  // no panel: nothing happens
    auto middle = build(step(QString(), 0, QStringLiteral("2")));
    EXPECT_EQ(middle->title(), QStringLiteral("Stereotest\nZwischenbereich"));
}

}  // namespace
