// The sample template's glare recovery steps built through the answer-panel
// table, as exam loading builds them: panels per eye, and the preset age
// on the panels of a template element.
#include "AnswerFixture.h"

#include "shell/StepTypes.h"

#include "model/SequenceElements.h"
#include "model/TemplateReader.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace answertest;

namespace {

// One row for each Recovery step of the sample, in the order of the template.
struct SampleRow {
    QList<int> eyes;
    QStringList ages;  // TestAge of each panel's result, by eye
};

TEST(RecoverySample, StepsBuildFromTheTableWithThePresetAge) {
    // Declared first so that it is destroyed last, after the steps built while it exists.
    TestPlatform platform;
    TemplateReader::Result loaded = TemplateReader::readFile(QStringLiteral(EXAM_TEMPLATE_DIR "/full-exam.vax"));
    ASSERT_EQ(loaded.outcome, TemplateReader::Outcome::Loaded);
    const StepType* type = findStepType(QStringLiteral("Recovery"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->after, AfterWiring::Nothing);
    // The first and third steps carry the preset age 10 on their panels, while both panels of the
    // second report 0.
    const SampleRow expected[] = {
        {{2}, {QStringLiteral("10")}},
        {{0, 1}, {QStringLiteral("0"), QStringLiteral("0")}},
        {{0, 2}, {QStringLiteral("10"), QStringLiteral("10")}},
    };
    int found = 0;
    for (int i = 0; i < loaded.root->childCount(); ++i) {
        auto* element = dynamic_cast<TestStepData*>(loaded.root->child(i));
        if (!element || element->typ() != QLatin1String("Recovery")) continue;
        // Checked before the row is used, so an extra Recovery step in the template fails the test
        // instead of reading past the table.
        ASSERT_LT(found, int(std::size(expected)));
        SCOPED_TRACE(found);
        std::unique_ptr<TestStep> s(type->create(element));
        EXPECT_EQ(s->panels.keys(), expected[found].eyes);
        const std::unique_ptr<StructureElement> result(s->resultData());
        QStringList ages;
        // The result has one child for each panel in the order of the eyes, so the ages line up
        // with the eye list above.
        for (int c = 0; c < result->childCount(); ++c)
            ages.append(result->child(c)->attributeText(QStringLiteral("TestAge")));
        EXPECT_EQ(ages, expected[found].ages);
        ++found;
    }
    // Catches the opposite case, a template with fewer steps than rows, which the loop alone would
    // pass.
    EXPECT_EQ(found, int(std::size(expected)));
}

}  // namespace

namespace {

// An image that cannot be read has an empty size, so this one comparison covers both a missing
// file and a wrong format.
TEST(RecoverySample, TheDevicePicturesOfBothMeasurementsAreDrawn) {
    for (const char* name : {"Recovery_6_dots_test.png", "Recovery_7_dots_test.png"}) {
        SCOPED_TRACE(name);
        QImage picture(QStringLiteral(EXAM_DEVICE_PICTURES "/") + QString::fromLatin1(name));
        EXPECT_EQ(picture.size(), QSize(800, 600));
    }
}

}  // namespace
