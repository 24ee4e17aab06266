// The cells of a summary row, as the result table and the report show them.
#include "shell/report/SummaryCells.h"

#include <framework/steps/TestGUI.h>
#include <framework/steps/TestStep.h>
#include <framework/steps/TeststepControl.h>
#include <framework/widgets/GlassesWidget.h>
#include "doubles/TestPlatform.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this through the namespace of QString, so it has to stay outside the unnamed
// namespace below.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

TEST(SummaryCells, Distance) {
    // Distances are rounded to two decimals, so 19.999 shows the digits 20.00 and not the word for
    // infinity. Zero and negative values count as no distance and show the dash.
    const struct {
        double metres;
        const char* shown;
    } cases[] = {
        {20.0, "unendlich"},
        {0.4, "0.40"},
        {6.0, "6.00"},
        {0.33, "0.33"},
        // Only exactly 20 m is infinity.
        {19.999, "20.00"},
        {20.5, "20.50"},
        {0.0, " - "},
        {-1.0, " - "},
    };
    for (const auto& c : cases) EXPECT_EQ(summaryDistance(c.metres), QString::fromUtf8(c.shown)) << c.metres;
}

TEST(SummaryCells, Result) {
    // The state decides whether the text counts. States 0 and 1 pass it through, even when empty;
    // 2 replaces it with the unfinished text, and 3 or an unknown state such as -1 with the dash.
    const struct {
        int state;
        const char* text;
        const char* shown;
    } cases[] = {
        {0, "Visus 1.00", "Visus 1.00"},
        {1, "nicht bestanden", "nicht bestanden"},
        {0, "", ""},
        {2, "whatever the panel says", " unvollständig "},
        {3, "", " - "},
        {3, "stale text", " - "},
        {-1, "x", " - "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summaryResult(c.state, QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.state;
}

// The least a TestGUI needs to be created: the result is set at construction and the other
// overrides do nothing.
class Panel : public TestGUI {
public:
    Panel(const QString& text, int state) { setResult(text, state); }
    StructureElement* resultData(int) override { return nullptr; }
    void enter() override {}
};

// A step without real content. Title, name and result title give the same text, so the expected
// step cell does not depend on which of them summaryRow reads.
class Step : public TestStep {
public:
    explicit Step(QString title) : TestStep(0, GlobalRanges::AllRanges, 1, 1), title_(std::move(title)) {}
    const QIcon& icon(bool) override { return icon_; }
    QString title() override { return title_; }
    QString name() override { return title_; }
    QString resultTitle() override { return title_; }
    int testType() override { return 0; }

private:
    QString title_;
    QIcon icon_;
};

TEST(SummaryCells, RowOfAStep) {
    TestPlatform platform;
    Step step(QStringLiteral("Sehschärfe\nFerne"));
    // Exactly 20 m, the one distance shown as "unendlich".
    step.control->setDistance(20.0, GlobalRanges::AllRanges);
    step.control->setGlasses(GlassesWidget::ReadingGlasses);
    step.addGUI(new Panel(QStringLiteral("Visus 0.80"), TestGUI::Passed), 0);
    // The second argument is the place in the row's arrays. Place 1 stays free on purpose, and the
    // text given here must not show up, because the state is Incomplete.
    step.addGUI(new Panel(QStringLiteral("ignored"), TestGUI::Incomplete), 2);

    const SummaryRow row = summaryRow(step);
    EXPECT_EQ(row.step, QStringLiteral("Sehschärfe\nFerne"));
    EXPECT_EQ(row.glasses, GlassesWidget::glassesName(GlassesWidget::ReadingGlasses));
    EXPECT_FALSE(row.glasses.isEmpty());
    EXPECT_EQ(row.distance, QStringLiteral("unendlich"));
    // Passed is 0 and Incomplete is 2; the 3 in the middle is what a place without a panel gets.
    EXPECT_EQ(row.state, (std::array<int, 3>{{0, 3, 2}}));
    EXPECT_EQ(row.eyes[0], QStringLiteral("Visus 0.80"));
    // No panel for the left eye.
    EXPECT_EQ(row.eyes[1], QStringLiteral(" - "));
    EXPECT_EQ(row.eyes[2], QStringLiteral(" unvollständig "));
}

}  // namespace
