#include "model/Eyes.h"
#include "model/GlobalRanges.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include "RunTests.h"

namespace {

// Answers every lookup with "context|source", to show under which context
// a text is looked up.
class ContextEcho : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        return QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(sourceText);
    }
};

TEST(TranslationContext, EyeNamesUseTheEyesContext) {
    EXPECT_EQ(Eyes::eyeName(0), QStringLiteral("Eyes|Rechts"));
    EXPECT_EQ(Eyes::eyeName(1), QStringLiteral("Eyes|Links"));
    EXPECT_EQ(Eyes::eyeName(2), QStringLiteral("Eyes|Binokular"));
    EXPECT_EQ(Eyes::eyeName(3), QStringLiteral("Eyes|Kein"));
}

TEST(TranslationContext, RangeNamesUseTheGlobalRangesContext) {
    const char* names[] = {"kein Bereich", "Nahbereich", "Zwischenbereich",
                           "Fernbereich",  "Unendlich",  "Alle Bereiche"};
    for (int r = 0; r < GlobalRanges::RangeCount; ++r)
        EXPECT_EQ(GlobalRanges::range(r)->name, QStringLiteral("GlobalRanges|") + QString::fromLatin1(names[r]));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Installed before the first name is asked for: the names are translated
    // once and kept.
    ContextEcho echo;
    QCoreApplication::installTranslator(&echo);
    ::testing::InitGoogleTest(&argc, argv);
    return testsupport::runTests();
}
