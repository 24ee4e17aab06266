// The English and French translations built beside the program, and the
// names of the spectacle types, translated once and kept.
#include "framework/steps/TestStep.h"
#include "framework/widgets/GlassesWidget.h"

#include "doubles/TestPlatform.h"

#include <QComboBox>
#include <QFile>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

QString languages() { return QStringLiteral(EXAM_LANGUAGES_DIR); }

// Context and source are the lookup key, so they must match the program's texts letter by letter;
// the other two are the expected results in UTF-8.
struct TextCase {
    const char* context;
    const char* source;
    const char* english;
    const char* french;
};

class TranslationFileTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TranslationFileTest, EnglishAndFrenchCarryTheText) {
    const TextCase& c = GetParam();
    // Each language gets its own translator, which is asked directly and never installed, so
    // neither language can answer for the other.
    for (const auto& [language, expected] : {std::pair{"Englisch", c.english}, std::pair{"Francais", c.french}}) {
        QTranslator translator;
        // The assertion ends the case at the first file that does not load, since lookups in an
        // empty translator would only add follow-up failures.
        ASSERT_TRUE(translator.load(QStringLiteral("mirelta_") + QLatin1String(language), languages())) << language;
        // An unknown text comes back as a null string, not as the source. That is why "Mirelta"
        // and "m" are worth listing although they read the same in all languages.
        EXPECT_EQ(translator.translate(c.context, c.source), QString::fromUtf8(expected))
            << language << " " << c.source;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TranslationFileTest,
                         ::testing::Values(TextCase{"GlassesWidget", "ohne", "none", "aucune"},
                                           TextCase{"GlassesWidget", "BAP-Brille", "VDU glasses",
                                                    "lunettes pour écran"},
                                           TextCase{"TestStep", "Zusammenfassung", "Summary", "Résumé"},
                                           TextCase{"TestStep", "Binokular", "Binocular", "Binoculaire"},
                                           TextCase{"TestGUI", "unvollständig", "incomplete", "incomplet"},
                                           TextCase{"DistanceWidget", "unendlich", "infinity", "infini"},
                                           TextCase{"DistanceWidgetH", "Mirelta", "Mirelta", "Mirelta"},
                                           TextCase{"SequenceSettingsWidget", "Voreinstellung der Entfernungen",
                                                    "Distance presets", "Préréglage des distances"},
                                           TextCase{"DistanceGuiHClass", "m", "m", "m"},
                                           TextCase{"GlobalRanges", "Nahbereich", "Near range", "Vision de près"}),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                             // Contexts repeat and test names must be unique, so the index is
                             // appended: GlassesWidget_0, GlassesWidget_1, TestStep_2.
                             std::string name = std::string(info.param.context) + "_" + std::to_string(info.index);
                             return name;
                         });

TEST(GlassesNames, AreTranslatedOnceAndKept) {
    TestPlatform platform;
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral("mirelta_Englisch"), languages()));
    QCoreApplication::installTranslator(&english);
    // This has to be the first request for a name in the process. Names are kept from then on, so
    // an earlier request without the translator would have fixed the German text.
    EXPECT_EQ(GlassesWidget::glassesName(GlassesWidget::WorkplaceGlasses), QStringLiteral("VDU glasses"));
    // From here on a new translation would yield the German source "BAP-Brille", so an English
    // answer below can only be the kept one.
    QCoreApplication::removeTranslator(&english);

    EXPECT_EQ(GlassesWidget::glassesName(GlassesWidget::WorkplaceGlasses), QStringLiteral("VDU glasses"));
    GlassesWidget widget(true);
    // Only the workplace name was requested while English was installed, yet "ohne" shows as
    // "none" too: the first request translates the whole list, not just the entry asked for.
    EXPECT_EQ(widget.combo->itemText(0), QStringLiteral("none"));
}

}  // namespace
