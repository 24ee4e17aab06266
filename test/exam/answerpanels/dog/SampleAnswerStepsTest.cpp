// The DOG, duochrome, fusion and astigmatism steps of the sample exam, built
// as exam loading builds them (by their Typ), and the pictures they send as
// the generator draws them.
#include "AnswerFixture.h"

#include "shell/StepTypes.h"

#include "model/Eyes.h"
#include "model/SequenceElements.h"
#include "model/TemplateReader.h"

#include <QFile>
#include <QImage>
#include <QtMath>

#include <cmath>

#include <gtest/gtest.h>

using namespace answertest;

namespace {

class SampleAnswerStepsTest : public AnswerFixture {};

// Every step of the four tests in the sample: built through the Typ table,
// with panels, restoring its answers, and entering shows a drawn picture.
TEST_F(SampleAnswerStepsTest, TheSampleExamsStepsBuildRestoreAndShowTheirPictures) {
    TemplateReader::Result loaded = TemplateReader::readFile(QStringLiteral(EXAM_TEMPLATE_DIR "/full-exam.vax"));
    ASSERT_EQ(loaded.outcome, TemplateReader::Outcome::Loaded);
    // Typ, eye -> result state, for each of the steps in template order.
    QStringList states;
    for (int i = 0; i < loaded.root->childCount(); ++i) {
        auto* element = dynamic_cast<TestStepData*>(loaded.root->child(i));
        if (!element) continue;
        const QString typ = element->typ();
        if (typ != QLatin1String("Dog") && typ != QLatin1String("Duochrom") && typ != QLatin1String("Fusions") &&
            typ != QLatin1String("Astigmatism"))
            continue;
        SCOPED_TRACE(typ.toStdString());
        const StepType* type = findStepType(typ);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->after, AfterWiring::SetMainWindow);
        std::unique_ptr<TestStep> step(type->create(element));
        ASSERT_FALSE(step->panels.isEmpty());
        QString line = typ;
        for (auto it = step->panels.cbegin(); it != step->panels.cend(); ++it)
            line += QStringLiteral(" %1:%2").arg(it.key()).arg(it.value()->resultState());
        states.append(line);

        frameworktest::MainWindowStub window;
        step->setMainWindow(&window);
        sent();
        step->enter();
        const QStringList commands = sent();
        ASSERT_FALSE(commands.isEmpty());
        const QString shown = pictureOf(commands.last());
        ASSERT_TRUE(shown.startsWith(QStringLiteral("images/"))) << commands.last().toStdString();
        const QImage picture(QStringLiteral(EXAM_DEVICE_PICTURES "/") + shown.mid(7));
        EXPECT_EQ(picture.size(), QSize(800, 600)) << shown.toStdString();
    }
    EXPECT_EQ(states, QStringList({"Astigmatism 0:2 1:2", "Dog 2:2", "Duochrom 2:2", "Fusions 2:2",
                                   // The block with stored answers.
                                   "Dog 2:1", "Duochrom 2:0", "Fusions 2:1", "Astigmatism 0:1 1:0"}));
}

// Sampled colours of the inner display's duochrome chart: red field on the
// left, green on the right, black rings in both.
TEST(DeviceAnswerPictures, TheDuochromeChartIsARedAndAGreenFieldWithRings) {
    const QImage duochrome(QStringLiteral(EXAM_DEVICE_PICTURES "/Duochrome_test.png"));
    ASSERT_EQ(duochrome.size(), QSize(800, 600));
    const QColor left = duochrome.pixelColor(100, 500);
    const QColor right = duochrome.pixelColor(700, 500);
    EXPECT_GT(left.red(), 150);
    EXPECT_LT(left.green(), 60);
    EXPECT_GT(right.green(), 120);
    EXPECT_LT(right.red(), 60);
    int dark = 0;
    for (int y = 60; y < 540; ++y)
        if (qGray(duochrome.pixel(215, y)) < 30 && qGray(duochrome.pixel(585, y)) < 30) ++dark;
    EXPECT_GT(dark, 10);
}

// The astigmatism fan: lines at 0, 30, ... 180 degrees from a common centre
// near the bottom, nothing between them.
TEST(DeviceAnswerPictures, TheAstigmatismChartIsAFanOfSevenLines) {
    const QImage fan(QStringLiteral(EXAM_DEVICE_PICTURES "/Astigmatism_test.png"));
    ASSERT_EQ(fan.size(), QSize(800, 600));
    const double cx = 400, cy = 500, r = 200;
    auto inkAt = [&](double degrees) {
        const double a = qDegreesToRadians(degrees);
        return qGray(fan.pixel(int(cx + r * std::cos(a)), int(cy - r * std::sin(a)))) < 100;
    };
    for (int line = 0; line < 7; ++line) EXPECT_TRUE(inkAt(30.0 * line)) << "line " << line + 1;
    for (int gap = 0; gap < 6; ++gap) EXPECT_FALSE(inkAt(30.0 * gap + 15)) << "between " << gap + 1;
}

}  // namespace
