#pragma once
// The texts of one row of the exam summary, as the result table on screen
// and the printed report both show them: step title, spectacles, distance,
// and the result of the right eye, the left eye and both eyes.
#include <QString>
#include <array>

class TestStep;

struct SummaryRow {
    QString step;                         // TestStep::title (name, line break, range name)
    QString glasses;                      // the spectacle type's name
    QString distance;                     // "unendlich" at exactly 20 m, "0.40" above 0, " - " otherwise
    std::array<int, 3> state{{3, 3, 3}};  // TestStep::resultState of eyes 0, 1, 2
    std::array<QString, 3> eyes;          // the result texts shown for eyes 0, 1, 2
};

// The distance as the summary shows it (translated in the main window's context).
QString summaryDistance(double metres);
// The result text of one eye as the summary shows it, from its state and text.
QString summaryResult(int state, const QString& text);
// The whole row of a step.
SummaryRow summaryRow(TestStep& step);
