/*
 * Checks how the config records of an exam turn stored attribute texts into eye modes, result
 * codes, flags and LED lists, and what their setters write back. The StoredAnswers tests look
 * records up by name in a sample tree, assert the values as loaded, then overwrite them and read
 * again through the typed getter or the raw attributeText. The loaded values must therefore be
 * checked before the first setter runs. The remaining tests build records in code or load a second
 * sample, to cover initial values, list lengths and chart variants.
 */
#include "ModelTestSupport.h"

#include "model/ChartElements.h"
#include "model/TestConfigElements.h"

using namespace modeltest;

namespace {

class StoredAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        root = loadSample(QStringLiteral("stored-answers.vax"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use root
        // without checking it again.
        ASSERT_TRUE(root);
    }

    // Resolves a record in two steps: the step with the given typ, then its child at index, taken
    // as Config. Check the result for null before using it, as the tests do with one combined
    // ASSERT_TRUE.
    template <typename Config>
    Config* config(const char* typ, int index = 0) {
        return childAs<Config>(stepOfTyp(root.get(), QString::fromLatin1(typ)), index);
    }

    // Owns the loaded tree. The raw pointers from config() end with it, and a new fixture per test
    // keeps the writes of one test out of the next.
    std::unique_ptr<StructureElement> root;
};

TEST_F(StoredAnswers, EyeModes) {
    auto* acuity = findAs<AcuityConfigData>(root.get(), "SehschaerfeK");
    auto* akkomo = config<AkkomoConfigData>("Akkommodation");
    auto* hyperopia = config<HyperopiaConfigData>("HyperopieK");
    auto* contrast = config<ContrastConfigData>("KontrastK");
    ASSERT_TRUE(acuity && akkomo && hyperopia && contrast);
    EXPECT_EQ(acuity->eyeMode(), Eyes::Right);
    EXPECT_EQ(akkomo->eyeMode(), Eyes::Left);
    EXPECT_EQ(hyperopia->eyeMode(), Eyes::Both);
    // "L" is not "l".
    EXPECT_EQ(contrast->eyeMode(), Eyes::NoEye);

    contrast->setEyeMode(Eyes::Left);
    EXPECT_EQ(contrast->attributeText("Augenmodus"), "l");
    // 7 is no eye code, so it is stored as "none" instead of "7" and reads back as NoEye.
    contrast->setEyeMode(7);
    EXPECT_EQ(contrast->attributeText("Augenmodus"), "none");
    EXPECT_EQ(contrast->eyeMode(), Eyes::NoEye);
}

TEST_F(StoredAnswers, AnswerCodesOfTheSingleAnswerTests) {
    auto* akkomo = config<AkkomoConfigData>("Akkommodation");
    auto* astigmatism = config<AstigmatismConfigData>("Astigmatism");
    auto* dog = config<DogConfigData>("Dog");
    auto* duochrome = config<DuochromeConfigData>("Duochrom");
    auto* fusion = config<FusionsConfigData>("Fusions");
    ASSERT_TRUE(akkomo && astigmatism && dog && duochrome && fusion);

    EXPECT_EQ(akkomo->guiRange(), 35);
    EXPECT_EQ(astigmatism->testOK(), 0);
    EXPECT_EQ(astigmatism->testAngle(), "5");
    EXPECT_EQ(dog->testOK(), 3);
    EXPECT_EQ(duochrome->testOK(), 1);
    EXPECT_EQ(fusion->testOK(), -1);  // "none"

    akkomo->setGuiRange(-4);
    astigmatism->setTestOK(1);
    astigmatism->setTestAngle(QStringLiteral("7"));
    // Dog keeps 2 as it is, while duochrome below turns 5 into -1, so the two testOK values follow
    // different rules.
    dog->setTestOK(2);
    duochrome->setTestOK(5);
    fusion->setTestOK(0);
    EXPECT_EQ(akkomo->guiRange(), -4);
    EXPECT_EQ(astigmatism->testOK(), 1);
    EXPECT_EQ(astigmatism->testAngle(), "7");
    EXPECT_EQ(dog->attributeText("TestOK"), "2");
    EXPECT_EQ(duochrome->attributeText("TestOK"), "-1");
    EXPECT_EQ(duochrome->testOK(), -1);
    EXPECT_EQ(fusion->attributeText("TestOK"), "0");
    EXPECT_EQ(fusion->testOK(), 0);
}

TEST_F(StoredAnswers, PlateSetFlags) {
    auto* ishihara = config<IshiharaConfigData>("IshiharaK");
    auto* velhagen = config<VelhagenConfigData>("VelhagenK");
    ASSERT_TRUE(ishihara && velhagen);
    EXPECT_TRUE(ishihara->isOk());  // "-1"
    EXPECT_FALSE(ishihara->isNok());
    EXPECT_FALSE(velhagen->isOk());
    EXPECT_TRUE(velhagen->isNok());

    ishihara->setOk(false);
    ishihara->setNok(true);
    velhagen->setOk(true);
    velhagen->setNok(false);
    // Checked on the raw text because "-1" and "1" both read as true; the getter could not tell
    // which one was written.
    EXPECT_EQ(ishihara->attributeText("Ok"), "0");
    EXPECT_EQ(ishihara->attributeText("Nok"), "1");
    EXPECT_TRUE(velhagen->isOk());
    EXPECT_FALSE(velhagen->isNok());
}

TEST_F(StoredAnswers, VisualFieldLedLists) {
    auto* both = config<PeriConfigData>("PeriK");
    auto* left = config<PeriMonoLConfigData>("PeriMonoL");
    auto* right = config<PeriMonoRConfigData>("PeriMonoR");
    ASSERT_TRUE(both && left && right);

    EXPECT_EQ(both->ok(), 7);
    const QList<int> states = both->ledStates();
    // Must stop the test on a wrong size, since at() below requires a valid index. Entry i belongs
    // to LED i+1, so at(27) is LED28.
    ASSERT_EQ(states.size(), 28);
    EXPECT_EQ(states.at(0), 1);
    EXPECT_EQ(states.at(1), 0);
    EXPECT_EQ(states.at(2), -1);
    EXPECT_EQ(states.at(4), 0);  // "x"
    EXPECT_EQ(states.at(26), 0);
    EXPECT_EQ(states.at(27), 0);  // LED28 absent

    EXPECT_EQ(left->ok(), -1);
    EXPECT_EQ(left->ledStates().first(), 1);
    EXPECT_EQ(right->ok(), 3);
    EXPECT_EQ(right->ledStates().at(15), 1);
    EXPECT_EQ(right->ledStates().at(27), 1);

    QList<int> written;
    // Cycles through -1, 0, 1, so neighbours differ and a shift by one would show. LED3 has index
    // 2, and 2 % 3 - 1 gives 1; LED28 has index 27 and gives -1.
    for (int led = 0; led < 28; ++led) written.append(led % 3 - 1);
    right->setLedStates(written);
    right->setOk(-1);
    EXPECT_EQ(right->ledStates(), written);
    // The raw texts pin the numbering from 1. The round trip above would still pass if reader and
    // writer were shifted alike.
    EXPECT_EQ(right->attributeText("LED1"), "-1");
    EXPECT_EQ(right->attributeText("LED3"), "1");
    EXPECT_EQ(right->attributeText("LED28"), "-1");
    EXPECT_EQ(right->attributeText("Ok"), "-1");
}

TEST(VisualFieldLedList, ShortListWritesOnlyItsEntries) {
    PeriMonoLConfigData element;
    // Fills all 28 entries with 1 first, so entries the shorter list leaves alone can be told from
    // ones reset to 0.
    element.setLedStates(QList<int>(28, 1));
    element.setLedStates({0, -1, 0});
    const QList<int> states = element.ledStates();
    ASSERT_EQ(states.size(), 28);
    EXPECT_EQ(states.mid(0, 3), QList<int>({0, -1, 0}));
    EXPECT_EQ(states.mid(3), QList<int>(25, 1));

    // An empty list must not clear stored states: the 25 entries from LED4 on still hold 1.
    element.setLedStates({});
    EXPECT_EQ(element.ledStates().mid(3), QList<int>(25, 1));

    // Entries past the 28th have no LED.
    element.setLedStates(QList<int>(40, -1));
    EXPECT_EQ(element.ledStates(), QList<int>(28, -1));
    EXPECT_TRUE(element.attributeText("LED29").isNull());
}

TEST(VisualFieldLedList, NewElementReadsZeroes) {
    PeriConfigData element;
    EXPECT_EQ(element.ledStates(), QList<int>(28, 0));
    EXPECT_EQ(element.ok(), 0);
    EXPECT_EQ(element.attributeNames().size(), 30);
}

TEST_F(StoredAnswers, PhoriaChartAndRecoveryRecords) {
    auto* horizontal = config<PhorieHorizontalConfigData>("PhorieHorizontal");
    auto* recovery = config<RecoveryConfigData>("Recovery");
    ASSERT_TRUE(horizontal && recovery);
    EXPECT_EQ(horizontal->eyeMode(), Eyes::Both);
    EXPECT_EQ(horizontal->attributeText("TestNote"), "3");
    horizontal->setTestOK(0);
    horizontal->setTestNote(QStringLiteral("5"));
    EXPECT_EQ(horizontal->attributeText("TestOK"), "0");
    EXPECT_EQ(horizontal->attributeText("TestNote"), "5");

    EXPECT_EQ(recovery->testTime(), "45");
    EXPECT_EQ(recovery->testAge(), "45");
    // The sample holds 45 in both fields, so only two different values show that time and age are
    // stored apart.
    recovery->setTestTime(QStringLiteral("12"));
    recovery->setTestAge(QStringLiteral("63"));
    EXPECT_EQ(recovery->testTime(), "12");
    EXPECT_EQ(recovery->testAge(), "63");
    // The readers hand out copies.
    QString copy = recovery->testAge();
    copy.append('!');
    EXPECT_EQ(recovery->testAge(), "63");
}

// The chart variants of the phoria test write alike.
TEST(PhoriaChartRecords, EveryVariantWritesResultAndNote) {
    const auto root = loadSample(QStringLiteral("full-exam.vax"));
    ASSERT_TRUE(root);
    for (const char* typ : {"PhorieHorizontal", "PhorieHorizontalT2", "PhorieVertikal", "PhorieVertikalT2"}) {
        auto* record = childAs<PhoriaChartConfigData>(stepOfTyp(root.get(), typ), 0);
        // The loop runs the same lines for four variants, so the message has to name the typ. A
        // failure here ends the test, and later variants are not tried.
        ASSERT_TRUE(record) << typ;
        EXPECT_EQ(record->tagName(), typ);
        EXPECT_EQ(record->eyeMode(), Eyes::Both);
        EXPECT_EQ(record->attributeText("TestOK"), "-1");
        record->setTestOK(1);
        record->setTestNote(QStringLiteral("B"));
        EXPECT_EQ(record->attributeText("TestOK"), "1");
        EXPECT_EQ(record->attributeText("TestNote"), "B");
        // Written after a 1, so the "-1" below can only come from this call and not from the
        // loaded value, which was "-1" too.
        record->setTestOK(3);
        EXPECT_EQ(record->attributeText("TestOK"), "-1");
    }
}

// The starting value depends on the record: testOK begins at -1 for astigmatism, duochrome and
// fusion but at 0 for dog, so no single number means unanswered across records.
TEST(ConfigRecords, NewRecordsReadTheirInitialValues) {
    EXPECT_EQ(AstigmatismConfigData().testOK(), -1);
    EXPECT_EQ(AstigmatismConfigData().testAngle(), "none");
    EXPECT_EQ(DogConfigData().testOK(), 0);
    EXPECT_EQ(DuochromeConfigData().testOK(), -1);
    EXPECT_EQ(FusionsConfigData().testOK(), -1);
    EXPECT_EQ(AkkomoConfigData().guiRange(), 0);
    EXPECT_EQ(RecoveryConfigData().testTime(), "-1");
    EXPECT_EQ(RecoveryConfigData().testAge(), "none");
    EXPECT_FALSE(IshiharaConfigData().isOk());
    EXPECT_EQ(AcuityConfigData().eyeMode(), Eyes::NoEye);
}

TEST(ConfigRecords, RecordBuiltInCodeFindsItsSubElements) {
    AmslerConfigData amsler;
    amsler.setEyeMode(Eyes::Right);
    auto* spot = new SpotData;
    spot->setOk(1);
    amsler.addChild(spot);
    amsler.addChild(new SquareData);
    // Compares pointers, so the lookup has to return the added child itself, not an equal element.
    EXPECT_EQ(amsler.findElement("Spot"), spot);
    // The cast is unchecked and relies on the "Square" child being the SquareData added above.
    EXPECT_EQ(static_cast<SquareData*>(amsler.findElement("Square"))->ok(), -1);
    EXPECT_EQ(amsler.findElement("Parallel"), nullptr);
}

}  // namespace
