/*
 * Turns one test step into the strings of its summary row. summaryRow asks the step for title,
 * glasses, distance and three eye results, and keeps each raw state beside its text.
 */
#include "shell/report/SummaryCells.h"

#include "framework/steps/TestStep.h"
#include "framework/widgets/GlassesWidget.h"

#include <QCoreApplication>

namespace {

// The distance at which the device shows infinity.
constexpr double kInfinityMetres = 20.0;

}  // namespace

QString summaryDistance(double metres) {
    if (metres == kInfinityMetres) return QCoreApplication::translate("ZentraLocal", "unendlich");
    // Two decimals with a point: 0.4 gives "0.40". Since infinity needs exactly 20.0, 19.999 ends
    // up here as "20.00"; zero and negative values fall through to the dash.
    if (metres > 0) return QString::number(metres, 'f', 2);
    return QStringLiteral(" - ");
}

QString summaryResult(int state, const QString& text) {
    switch (state) {
    case 0:
    case 1: return text;
    case 2: return QLatin1Char(' ') + QCoreApplication::translate("ZentraLocal", "unvollständig") + QLatin1Char(' ');
    // State 3, the default in SummaryRow, lands here, and the step's own text is dropped.
    default: return QStringLiteral(" - ");
    }
}

SummaryRow summaryRow(TestStep& step) {
    SummaryRow row;
    row.step = step.title();
    row.glasses = GlassesWidget::glassesName(static_cast<GlassesWidget::Glasses>(step.glasses()));
    row.distance = summaryDistance(step.distance());
    for (int eye = 0; eye < 3; ++eye) {
        row.state[eye] = step.resultState(eye);
        row.eyes[eye] = summaryResult(row.state[eye], step.resultText(eye));
    }
    return row;
}
