/*
 * Checks that the typed chart elements read the answers stored in a sample exam and write changes
 * back as attribute text. The fixture loads a fresh tree for each of its tests, so what one test
 * sets cannot reach another. A test walks down from the root or a step to the element it wants,
 * compares the values from the file, then sets new ones and reads them back through the getter or
 * the raw attribute. Lookups are guarded by ASSERT, which ends the test before a null element is
 * used. The colour plate test loads another sample and only reads.
 */
#include "ModelTestSupport.h"

#include "model/ChartElements.h"
#include "model/TestConfigElements.h"

using namespace modeltest;

namespace {

class StoredCharts : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests may use root without
    // checking it again.
    void SetUp() override {
        root = loadSample(QStringLiteral("stored-answers.vax"));
        ASSERT_TRUE(root);
    }
    // Owns the whole tree; the raw pointers the tests obtain are valid as long as the fixture
    // holds it.
    std::unique_ptr<StructureElement> root;
};

TEST_F(StoredCharts, QuotasOfTheAcuityStep) {
    // The search starts at the step and not at the root, because the StereoK step has a "Quoten"
    // element of its own with another limit, 60 against the 3 expected here.
    auto* quotas = findAs<QuotasData>(stepOfTyp(root.get(), "SehschaerfeK"), "Quoten");
    ASSERT_TRUE(quotas);
    EXPECT_EQ(quotas->sLim(), 3);
    EXPECT_DOUBLE_EQ(quotas->vLim(), 0.8);
    EXPECT_DOUBLE_EQ(quotas->kLim(), 0.0);
    auto* quota = childAs<QuotaData>(quotas, 0);
    ASSERT_TRUE(quota);
    EXPECT_DOUBLE_EQ(quota->vis(), 0.8);
    EXPECT_DOUBLE_EQ(quota->kon(), 0.0);
    EXPECT_EQ(quota->quo(), 60);

    // The new values cover a negative whole number and fractions. On writing, 0.63 must come out
    // as "0.63" without further digits, and 1.0 as "1" without a decimal point.
    quotas->setSLim(-2);
    quotas->setVLim(0.63);
    quotas->setKLim(12.5);
    quota->setVis(1.0);
    quota->setKon(2.5);
    quota->setQuo(75);
    EXPECT_EQ(quotas->sLim(), -2);
    EXPECT_EQ(quotas->attributeText("VLim"), "0.63");
    EXPECT_DOUBLE_EQ(quotas->kLim(), 12.5);
    EXPECT_EQ(quota->attributeText("Vis"), "1");
    EXPECT_DOUBLE_EQ(quota->kon(), 2.5);
    EXPECT_EQ(quota->quo(), 75);
}

TEST_F(StoredCharts, PictureGroupsAndPictures) {
    auto* acuity = findAs<AcuityConfigData>(root.get(), "SehschaerfeK");
    ASSERT_TRUE(acuity);
    auto* groups = findAs<PictureGroupsData>(acuity, "Bildgruppen");
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->index(), 2);
    auto* group = childAs<PictureGroupData>(groups, 0);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->selectionCount(), 3);
    EXPECT_EQ(group->index(), 1);
    EXPECT_FALSE(group->isSorted());
    EXPECT_TRUE(group->isOk());
    auto* picture = childAs<PictureData>(group, 0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->id(), "Landolt_0_8_1.png-info");
    // ok and nok in the file are no attributes of a picture.
    EXPECT_FALSE(picture->isOk());
    EXPECT_FALSE(picture->isNok());
    EXPECT_FALSE(picture->isMarked());
    // The picture registers its id alone. The marks set further down are therefore held outside
    // the registered attributes, which is why those in the file did not arrive.
    EXPECT_EQ(picture->attributeNames(), QStringList({"Id"}));

    groups->setIndex(0);
    group->setSelectionCount(1);
    group->setIndex(4);
    group->setSorted(true);
    group->setOk(false);
    picture->setId(QStringLiteral("Farbtafel_1.png-info"));
    // From here on the marks do work in memory: ok and marked turn true while nok stays false,
    // each with its own setter.
    picture->setOk(true);
    picture->setNok(false);
    picture->setMarked(true);
    EXPECT_EQ(groups->index(), 0);
    EXPECT_EQ(group->selectionCount(), 1);
    EXPECT_EQ(group->index(), 4);
    // Flags are written as "1" and "0", seen here on the sorted flag just set and the ok flag just
    // cleared.
    EXPECT_EQ(group->attributeText("Sortiert"), "1");
    EXPECT_EQ(group->attributeText("ok"), "0");
    EXPECT_EQ(picture->id(), "Farbtafel_1.png-info");
    EXPECT_TRUE(picture->isOk());
    EXPECT_FALSE(picture->isNok());
    EXPECT_TRUE(picture->isMarked());
}

TEST_F(StoredCharts, SymbolsAndLevelsOfAPicture) {
    auto* picture = findAs<PictureData>(root.get(), "Bild");
    ASSERT_TRUE(picture);
    auto* symbols = findAs<SymbolsData>(picture, "Symbols");
    ASSERT_TRUE(symbols);
    // The count is asserted before the children are taken by index. The first symbol carries
    // well-formed values, the second carries texts that partly fail to convert.
    ASSERT_EQ(symbols->childCount(), 2);

    auto* ring = childAs<SymbolData>(symbols, 0);
    auto* odd = childAs<SymbolData>(symbols, 1);
    ASSERT_TRUE(ring && odd);
    // Both coordinates come from the single attribute "Pos", where a bar separates them.
    EXPECT_EQ(ring->posX(), 120);
    EXPECT_EQ(ring->posY(), 45);
    EXPECT_EQ(ring->typ(), "Landoltring");
    EXPECT_EQ(ring->var(), "a");
    EXPECT_DOUBLE_EQ(ring->vis(), 0.8);
    EXPECT_EQ(ring->deg(), 135);
    EXPECT_DOUBLE_EQ(ring->kon(), 12.5);
    EXPECT_TRUE(ring->isOk());
    EXPECT_FALSE(ring->isNok());

    // Texts that do not convert read their kind's fallback.
    EXPECT_EQ(odd->posX(), 120);
    // The two halves of "Pos" convert separately: the x of 120 survives although the y falls back
    // to 0.
    EXPECT_EQ(odd->posY(), 0);
    EXPECT_DOUBLE_EQ(odd->vis(), 0.0);
    EXPECT_EQ(odd->deg(), 0);
    EXPECT_DOUBLE_EQ(odd->kon(), 0.0);
    EXPECT_TRUE(odd->isOk());   // "-1"
    EXPECT_TRUE(odd->isNok());  // "2"

    // Position is set as a pair since it is written as one text: 3 and -2 become "3|-2", and the
    // minus sign must survive reading back.
    ring->setPos(3, -2);
    ring->setTyp(QStringLiteral("E-Haken"));
    ring->setVar(QStringLiteral("b"));
    ring->setVis(0.63);
    ring->setDeg(270);
    ring->setKon(100.0);
    // Before this ok was true and nok false. Both are turned round by separate calls, as setting
    // one is not expected to change the other.
    ring->setOk(false);
    ring->setNok(true);
    EXPECT_EQ(ring->attributeText("Pos"), "3|-2");
    EXPECT_EQ(ring->posX(), 3);
    EXPECT_EQ(ring->posY(), -2);
    EXPECT_EQ(ring->typ(), "E-Haken");
    EXPECT_EQ(ring->var(), "b");
    EXPECT_DOUBLE_EQ(ring->vis(), 0.63);
    EXPECT_EQ(ring->deg(), 270);
    EXPECT_EQ(ring->attributeText("Kon"), "100");
    EXPECT_FALSE(ring->isOk());
    EXPECT_TRUE(ring->isNok());

    auto* levels = findAs<LevelsData>(picture, "Levels");
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->childCount(), 2);
    auto* passed = childAs<LevelData>(levels, 0);
    auto* failed = childAs<LevelData>(levels, 1);
    ASSERT_TRUE(passed && failed);
    EXPECT_DOUBLE_EQ(passed->vis(), 0.8);
    EXPECT_TRUE(passed->isOk());
    EXPECT_DOUBLE_EQ(failed->vis(), 1.0);
    EXPECT_FALSE(failed->isOk());
    // The failed level becomes a passed one at another acuity, to see that both of its values can
    // be rewritten.
    failed->setVis(0.5);
    failed->setOk(true);
    EXPECT_DOUBLE_EQ(failed->vis(), 0.5);
    EXPECT_TRUE(failed->isOk());
}

TEST_F(StoredCharts, HyperopiaSteps) {
    auto* config = findAs<HyperopiaConfigData>(root.get(), "HyperopieK");
    ASSERT_TRUE(config);
    auto* steps = findAs<HyperopiaStepsData>(config, "HyperopieSchritte");
    ASSERT_TRUE(steps);
    // The stored index 2 lies past the two children, 0 and 1. The getter hands it over as stored
    // and does not limit it to the list, so a caller must check it against childCount().
    EXPECT_EQ(steps->index(), 2);
    ASSERT_EQ(steps->childCount(), 2);
    auto* half = childAs<HyperopiaData>(steps, 0);
    auto* one = childAs<HyperopiaData>(steps, 1);
    ASSERT_TRUE(half && one);
    EXPECT_DOUBLE_EQ(half->dpt(), 0.5);
    EXPECT_FALSE(half->isBetter());
    EXPECT_TRUE(half->isWorse());
    EXPECT_DOUBLE_EQ(one->dpt(), 1.0);
    EXPECT_TRUE(one->isBetter());
    EXPECT_FALSE(one->isWorse());

    steps->setIndex(0);
    // The values are chosen to differ from the file in every field of the first step: 0.5 becomes
    // 1.5, and better and worse change places.
    half->setDpt(1.5);
    half->setBetter(true);
    half->setWorse(false);
    EXPECT_EQ(steps->index(), 0);
    EXPECT_EQ(half->attributeText("Dpt"), "1.5");
    EXPECT_TRUE(half->isBetter());
    EXPECT_FALSE(half->isWorse());
}

TEST_F(StoredCharts, PhoriaFindings) {
    auto* config = findAs<PhoriaConfigData>(root.get(), "PhorieK");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->eyeMode(), Eyes::Both);
    auto* phoria = findAs<PhoriaData>(config, "Phorie");
    ASSERT_TRUE(phoria);
    // Exo and eso are both true here, so the element does not treat the directions as excluding
    // each other. A flag reads true for numbers other than 1 as well, while empty or unreadable
    // text reads false.
    EXPECT_TRUE(phoria->isExo());
    EXPECT_TRUE(phoria->isEso());  // "2"
    EXPECT_FALSE(phoria->isHypo());
    EXPECT_FALSE(phoria->isHyperi());  // empty
    EXPECT_FALSE(phoria->isOrtho());   // "no"

    // Each of the five flags is set to the opposite of what the file gave, so a setter that wrote
    // to the wrong attribute would show.
    phoria->setExo(false);
    phoria->setEso(false);
    phoria->setHypo(true);
    phoria->setHyperi(true);
    phoria->setOrtho(true);
    EXPECT_FALSE(phoria->isExo());
    EXPECT_FALSE(phoria->isEso());
    EXPECT_TRUE(phoria->isHypo());
    EXPECT_TRUE(phoria->isHyperi());
    EXPECT_EQ(phoria->attributeText("Ortho"), "1");
}

TEST_F(StoredCharts, AmslerAnswerMarks) {
    auto* amsler = findAs<AmslerConfigData>(root.get(), "AmslerK");
    ASSERT_TRUE(amsler);
    EXPECT_EQ(amsler->eyeMode(), Eyes::Right);
    auto* spot = findAs<SpotData>(amsler, "Spot");
    auto* square = findAs<SquareData>(amsler, "Square");
    auto* parallel = findAs<ParallelData>(amsler, "Parallel");
    ASSERT_TRUE(spot && square && parallel);
    // These marks are numbers with three states, -1, 0 and 1, and not flags. Text that does not
    // convert gives 0, whereas a missing attribute gives -1, so the two cases stay
    // distinguishable.
    EXPECT_EQ(spot->ok(), 0);
    EXPECT_EQ(square->ok(), 0);     // "abc"
    EXPECT_EQ(parallel->ok(), -1);  // absent

    // A value outside the three states is replaced when it is written: 2 is stored as "-1". The
    // raw text is checked as well, to show that the getter is not what corrects it.
    spot->setOk(2);
    square->setOk(1);
    parallel->setOk(0);
    EXPECT_EQ(spot->attributeText("ok"), "-1");
    EXPECT_EQ(spot->ok(), -1);
    EXPECT_EQ(square->ok(), 1);
    EXPECT_EQ(parallel->ok(), 0);
}

TEST_F(StoredCharts, StereoPictureRows) {
    TestStepData* step = stepOfTyp(root.get(), "StereoK");
    ASSERT_TRUE(step);
    auto* quotas = findAs<QuotasData>(step, "Quoten");
    // "StereoK" names both the step and the configuration element below it, so the two lookups
    // return different types.
    auto* stereo = findAs<StereopsisConfigData>(step, "StereoK");
    ASSERT_TRUE(quotas && stereo);
    EXPECT_EQ(quotas->sLim(), 60);
    EXPECT_EQ(stereo->eyeMode(), Eyes::Both);
    auto* groups = findAs<PictureGroupsData>(stereo, "Bildgruppen");
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->index(), 1);
    auto* group = childAs<PictureGroupData>(groups, 0);
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->isSorted());
    auto* picture = childAs<PictureData>(group, 0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->id(), "Stereo_100.png-info");
    auto* upper = findAs<StereoUpperData>(picture, "ObereReihe");
    auto* lower = findAs<StereoLowerData>(picture, "UntereReihe");
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->ok(), 1);
    EXPECT_EQ(lower->ok(), 0);
    // Here -1 is a regular value to set, and the upper and lower rows keep separate marks.
    upper->setOk(-1);
    lower->setOk(1);
    EXPECT_EQ(upper->attributeText("ok"), "-1");
    EXPECT_EQ(lower->ok(), 1);
}

// The colour plate panel reads its plate pool below its element.
TEST(ColourPlates, PoolOfTheFullExam) {
    const auto root = loadSample(QStringLiteral("full-exam.vax"));
    ASSERT_TRUE(root);
    // Taken by position: the configuration must be the first child of the step.
    auto* color = childAs<ColorConfigData>(stepOfTyp(root.get(), "ColorK"), 0);
    ASSERT_TRUE(color);
    EXPECT_EQ(color->eyeMode(), Eyes::Right);
    auto* groups = findAs<PictureGroupsData>(color, "Bildgruppen");
    ASSERT_TRUE(groups);
    auto* pool = childAs<PictureGroupData>(groups, 0);
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->selectionCount(), 3);
    EXPECT_FALSE(pool->isSorted());
    // Asserted, not just expected, because the loop below uses the child's index in a list of five
    // ids.
    ASSERT_EQ(pool->childCount(), 5);
    // Named as the panel reads its caption and figure:
    // Farbtafel-<series>-Nr-<plate>-<figure>.
    const QStringList ids = {"Farbtafel-Rotgruen-Nr-1-3.png-info", "Farbtafel-Rotgruen-Nr-2-6.png-info",
                             "Farbtafel-Rotgruen-Nr-3-15.png-info", "Farbtafel-Rotgruen-Nr-4-42.png-info",
                             "Farbtafel-Blaugelb-Nr-1-7.png-info"};
    for (int i = 0; i < pool->childCount(); ++i) {
        auto* plate = childAs<PictureData>(pool, i);
        ASSERT_TRUE(plate);
        // Compared position by position, so the order of the plates in the file counts too.
        EXPECT_EQ(plate->id(), ids[i]);
        auto* symbol = findAs<SymbolData>(plate, "Symbol");
        ASSERT_TRUE(symbol);
        // Neither mark is set, which is how an unanswered plate reads.
        EXPECT_FALSE(symbol->isOk());
        EXPECT_FALSE(symbol->isNok());
    }
}

}  // namespace
