// The sample template's chart steps built as exam loading builds them, with
// the generator's pictures: every eye has a panel, entering shows a picture
// the generator drew.
#include "ChartFixture.h"

#include "charts/akkomo/AkkomoTestStep.h"
#include "charts/contrast/ContrastTestStep.h"
#include "charts/hyperopia/HyperopiaTestStep.h"
#include "charts/stereo/StereoTabWidget.h"
#include "charts/stereo/StereoWidget.h"
#include "charts/stereo/StereopsisTestGUI.h"
#include "charts/stereo/StereopsisTestStep.h"
#include "charts/stereo/StereopsisTestWidget.h"

#include "model/TemplateReader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace charttest;

namespace {

// The typ is matched against the Typ attribute in the template. The factory returns a new step
// that the caller owns, which lets one test body serve steps of different classes.
struct SampleCase {
    const char* typ;
    std::function<TestStep*(StructureElement*)> make;
    int panels;
};

class SampleChartStepsTest : public ChartFixture, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SampleChartStepsTest, BuildsAndShowsTheGeneratorsPictures) {
    // The stereo symbol files lie in the program's Images folder.
    QDir().mkpath(platform.folder().imagesFolder());
    for (const QString& name : QDir(QStringLiteral(EXAM_DEVICE_PICTURES)).entryList({QStringLiteral("Stereo_*")}))
        QFile::copy(QStringLiteral(EXAM_DEVICE_PICTURES "/") + name,
                    platform.folder().imagesFolder() + QLatin1Char('/') + name);
    TemplateReader::Result loaded = TemplateReader::readFile(QStringLiteral(EXAM_TEMPLATE_DIR "/full-exam.vax"));
    ASSERT_EQ(loaded.outcome, TemplateReader::Outcome::Loaded);
    // Takes the first direct child of the root with the wanted type. The element belongs to the
    // loaded template, which is declared ahead of the step and so outlives it.
    StructureElement* element = nullptr;
    for (int i = 0; i < loaded.root->childCount() && !element; ++i)
        if (loaded.root->child(i)->attributeText(QStringLiteral("Typ")) == QLatin1String(GetParam().typ))
            element = loaded.root->child(i);
    ASSERT_NE(element, nullptr);
    std::unique_ptr<TestStep> s(GetParam().make(element));
    EXPECT_EQ(s->panels.size(), GetParam().panels);
    frameworktest::MainWindowStub window;
    s->setMainWindow(&window);
    s->show();
    // Drops whatever building and showing sent, so the pictures below come from enter().
    sent();
    s->enter();
    const QStringList shown = shownPictures();
    ASSERT_FALSE(shown.isEmpty());
    // Shown names begin with "images/", seven characters; mid(7) leaves the bare file name to look
    // up among the generated pictures.
    EXPECT_TRUE(QFile::exists(QStringLiteral(EXAM_DEVICE_PICTURES "/") + shown.last().mid(7)))
        << shown.last().toStdString();
    // Null for the other step types, which skip this part. A preview that read no file keeps its
    // starting disparity of 1000, so a smaller value proves that the symbol file was found.
    if (auto* stereo = qobject_cast<StereopsisTestGUI*>(s->currentPanel)) {
        StereoWidget* page = stereo->tabs->page(0);
        ASSERT_NE(page, nullptr);
        EXPECT_LT(page->preview->upperDisparity, 1000);  // read from Images/
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SampleChartStepsTest,
    ::testing::Values(
        SampleCase{"KontrastK", [](StructureElement* e) -> TestStep* { return new ContrastTestStep(e); }, 2},
        SampleCase{"BlendungK", [](StructureElement* e) -> TestStep* { return new GlareTestStep(e); }, 2},
        SampleCase{"Akkommodation", [](StructureElement* e) -> TestStep* { return new AkkomoTestStep(e); }, 2},
        SampleCase{"HyperopieK", [](StructureElement* e) -> TestStep* { return new HyperopiaTestStep(e); }, 2},
        SampleCase{"StereoK", [](StructureElement* e) -> TestStep* { return new StereopsisTestStep(e); }, 1}));

}  // namespace
