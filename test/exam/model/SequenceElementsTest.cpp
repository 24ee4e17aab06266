/*
 * Loads sample templates through the reader and checks the typed view that the sequence elements
 * give of the stored attributes. Tests reach an element by its position, by its Typ or by its tag,
 * cast it to the expected class and then compare its getters. The full template is reloaded for
 * each fixture test, while the other tests load their own samples or build elements in code.
 * Positions matter throughout: in the full template child 0 holds the settings and the steps begin
 * at child 1.
 */
#include "ModelTestSupport.h"

#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

#include <QSet>

using namespace modeltest;

namespace {

// A fatal assertion in SetUp keeps the test body from running, so the tests below may use root
// without checking it again.
class FullExam : public ::testing::Test {
protected:
    void SetUp() override {
        root = loadSample(QStringLiteral("full-exam.vax"));
        ASSERT_TRUE(root);
        ASSERT_NE(dynamic_cast<SequenceData*>(root.get()), nullptr);
    }
    // Owns the whole tree; the raw pointers that childAs, findAs and stepOfTyp return are valid
    // only as long as it lives.
    std::unique_ptr<StructureElement> root;
};

// 24 different types come first, then six repeats, so 30 steps are expected after the settings.
// Comparing the complete lists also catches a missing, surplus or swapped step.
TEST_F(FullExam, UsesEveryTestTypeOnceInOrder) {
    const QStringList expected = {"ExamK", "SehschaerfeK", "Akkommodation", "KontrastK", "BlendungK", "HyperopieK",
                                  "StereoK", "AmslerK", "Astigmatism", "Dog", "Duochrom", "Fusions", "ColorK",
                                  "IshiharaK", "VelhagenK", "PeriK", "PeriMonoL", "PeriMonoR", "PhorieK",
                                  "PhorieHorizontal", "PhorieHorizontalT2", "PhorieVertikal", "PhorieVertikalT2",
                                  "Recovery",
                                  // DOG, duochrome, fusion and astigmatism again, with stored answers.
                                  "Dog", "Duochrom", "Fusions", "Astigmatism",
                                  // Glare recovery again: with an element per eye, and with a template
                                  // element ahead of an eye's one.
                                  "Recovery", "Recovery"};
    QStringList typs;
    for (int i = 1; i < root->childCount(); ++i) {
        auto* step = childAs<TestStepData>(root.get(), i);
        // childAs reports a wrong class without stopping the test, so this assertion has to stand
        // before the pointer is used.
        ASSERT_TRUE(step);
        typs.append(step->typ());
    }
    EXPECT_EQ(typs, expected);
}

TEST_F(FullExam, EveryStepHoldsElementsOfItsTyp) {
    for (int i = 1; i < root->childCount(); ++i) {
        auto* step = childAs<TestStepData>(root.get(), i);
        ASSERT_TRUE(step);
        // The glare step's panels are built from contrast elements.
        const QString configTag = step->typ() == QLatin1String("BlendungK") ? QStringLiteral("KontrastK") : step->typ();
        bool found = false;
        // Looks at direct children only and accepts the tag at any position among them.
        for (int c = 0; c < step->childCount(); ++c) found = found || step->child(c)->tagName() == configTag;
        EXPECT_TRUE(found) << step->typ().toStdString();
        // Every element names its eye, but the new glare recovery test.
        auto* config = dynamic_cast<ConfigData*>(step->findElement(configTag));
        // config is null when the search finds no ConfigData; a missing element has already been
        // reported by the check above.
        if (config && step->typ() != QLatin1String("Recovery")) {
            EXPECT_NE(config->eyeMode(), Eyes::NoEye) << step->typ().toStdString();
        }
    }
}

TEST_F(FullExam, SettingsPresetEachRange) {
    auto* settings = childAs<SettingsData>(root.get(), 0);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->visualAid(), 0);
    ASSERT_EQ(settings->childCount(), 3);
    const double distances[] = {0.4, 0.67, 6.0};
    for (int i = 0; i < 3; ++i) {
        auto* setting = childAs<SettingData>(settings, i);
        ASSERT_TRUE(setting);
        // Range numbers start at 1 while children start at 0, so child 0 belongs to range 1 with
        // 0.4 and child 2 to range 3 with 6.0.
        EXPECT_EQ(setting->range(), i + 1);
        EXPECT_DOUBLE_EQ(setting->distance(), distances[i]);
    }

    // Nesting the calls is fine: when no step matches, stepOfTyp returns null and childAs turns
    // that into a failure of its own.
    auto* exam = childAs<ExamConfigData>(stepOfTyp(root.get(), "ExamK"), 0);
    ASSERT_TRUE(exam);
    EXPECT_DOUBLE_EQ(exam->nearDistance(), 0.4);
    EXPECT_DOUBLE_EQ(exam->middleDistance(), 0.67);
    EXPECT_DOUBLE_EQ(exam->farDistance(), 6.0);
}

TEST(SequenceElements, StoredValuesReadInTheirKinds) {
    const auto root = loadSample(QStringLiteral("stored-answers.vax"));
    ASSERT_TRUE(root);

    auto* settings = childAs<SettingsData>(root.get(), 0);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->visualAid(), 2);
    auto* noPreset = childAs<SettingData>(settings, 2);
    ASSERT_TRUE(noPreset);
    EXPECT_EQ(noPreset->range(), 3);
    // -1 stands for a distance that was not given, the same value a newly built step returns in
    // the next test.
    EXPECT_DOUBLE_EQ(noPreset->distance(), -1.0);

    TestStepData* examStep = stepOfTyp(root.get(), "ExamK");
    ASSERT_TRUE(examStep);
    EXPECT_DOUBLE_EQ(examStep->distance(), -1.0);
    EXPECT_FALSE(examStep->isMod());
    auto* exam = childAs<ExamConfigData>(examStep, 0);
    ASSERT_TRUE(exam);
    EXPECT_DOUBLE_EQ(exam->nearDistance(), -1.0);
    EXPECT_DOUBLE_EQ(exam->middleDistance(), 0.67);
    // 0 is a value in its own right and must not be mixed up with the -1 that nearDistance
    // returns.
    EXPECT_DOUBLE_EQ(exam->farDistance(), 0.0);

    TestStepData* acuity = stepOfTyp(root.get(), "SehschaerfeK");
    ASSERT_TRUE(acuity);
    EXPECT_DOUBLE_EQ(acuity->distance(), 5.0);
    EXPECT_EQ(acuity->range(), 3);
    EXPECT_EQ(acuity->visualAid(), 4);
    EXPECT_TRUE(acuity->isMod());
}

TEST(SequenceElements, WritersStoreTheirKindsText) {
    SettingsData settings;
    settings.setVisualAid(7);
    EXPECT_EQ(settings.attributeText("Sehhilfe"), "7");
    EXPECT_EQ(settings.visualAid(), 7);

    SettingData setting;
    // One call writes both attributes, Bereich and Distanz.
    setting.setValues(2, 0.67);
    EXPECT_EQ(setting.attributeText("Bereich"), "2");
    EXPECT_EQ(setting.attributeText("Distanz"), "0.67");
    EXPECT_EQ(setting.range(), 2);
    EXPECT_DOUBLE_EQ(setting.distance(), 0.67);

    TestStepData step;
    EXPECT_DOUBLE_EQ(step.distance(), -1.0);
    step.setDistance(20.0);
    step.setVisualAid(3);
    step.setRange(4);
    step.setTyp(QStringLiteral("StereoK"));
    step.setMod(true);
    // Whole numbers are stored without decimals, so 20.0 becomes "20", while 0.67 above keeps its
    // two.
    EXPECT_EQ(step.attributeText("Distanz"), "20");
    EXPECT_DOUBLE_EQ(step.distance(), 20.0);
    EXPECT_EQ(step.visualAid(), 3);
    EXPECT_EQ(step.range(), 4);
    EXPECT_EQ(step.typ(), "StereoK");
    EXPECT_EQ(step.attributeText("Mod"), "1");
    // Clearing the flag writes "0" and does not leave the old "1" behind.
    step.setMod(false);
    EXPECT_EQ(step.attributeText("Mod"), "0");
    EXPECT_FALSE(step.isMod());
}

TEST(SequenceElements, UnreadElementsStayInTheTree) {
    const auto root = loadSample(QStringLiteral("skipped-elements.vax"));
    ASSERT_TRUE(root);

    // Zusatz and the lower-case testschritt are not registered.
    QStringList tags;
    // The complete list fixes the positions used below: steps stand at 3 to 6, so child 5 is the
    // third step and child 6 the last.
    for (int i = 0; i < root->childCount(); ++i) tags.append(root->child(i)->tagName());
    EXPECT_EQ(tags, QStringList({"Device", "Entfernungsbereiche", "Untersuchung", "Testschritt", "Testschritt",
                                 "Testschritt", "Testschritt"}));

    auto* device = childAs<DeviceData>(root.get(), 0);
    auto* ranges = childAs<DistanceData>(root.get(), 1);
    ASSERT_TRUE(device && ranges);
    EXPECT_EQ(device->attributeText("Softwarename"), "Mirelta_Exam");
    EXPECT_EQ(ranges->attributeText("Fernbereich_Max"), "20");
    EXPECT_EQ(ranges->attributeNames().size(), 9);

    // A Typ in another letter case names no test; what stands below it is
    // still kept.
    auto* lowerDog = childAs<TestStepData>(root.get(), 5);
    ASSERT_TRUE(lowerDog);
    EXPECT_EQ(lowerDog->typ(), "dog");
    // Types are compared with regard to case, so "dog" differs from the tag of the class.
    EXPECT_NE(lowerDog->typ(), DogConfigData::tag());
    auto* identity = findAs<IdentityData>(lowerDog, "Identitaet");
    auto* notes = findAs<NotesData>(lowerDog, "NotesK");
    auto* glare = findAs<GlareConfigData>(lowerDog, "BlendungK");
    // findAs returns null after reporting a failure, so all three are checked together before the
    // first is read.
    ASSERT_TRUE(identity && notes && glare);
    EXPECT_EQ(identity->attributeNames().size(), 12);
    EXPECT_EQ(identity->attributeText("gdtid"), "42");
    EXPECT_EQ(notes->text(), "Notiz");
    EXPECT_EQ(glare->eyeMode(), Eyes::Right);
    EXPECT_EQ(glare->attributeText("Index"), "1");

    // Two exam steps: both stay, in order.
    auto* secondExam = childAs<ExamConfigData>(childAs<TestStepData>(root.get(), 6), 0);
    ASSERT_TRUE(secondExam);
    EXPECT_DOUBLE_EQ(secondExam->farDistance(), 6.0);
}

TEST(SequenceElements, SettingsOnlyTemplateHasNoSteps) {
    const auto root = loadSample(QStringLiteral("settings-only.vax"));
    ASSERT_TRUE(root);
    // With a single child that is the settings element, no step can be present.
    ASSERT_EQ(root->childCount(), 1);
    auto* settings = childAs<SettingsData>(root.get(), 0);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->visualAid(), 1);
}

}  // namespace
