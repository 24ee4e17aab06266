// The summary table, the visus, dioptre and picture controls beside a step,
// and printing the report.
#include "shell/ZentraLocal.h"

#include "shell/forms/InfoWindow.h"
#include "shell/forms/LoadGuiSmall.h"
#include "shell/report/ExamReport.h"
#include "shell/report/SummaryCells.h"

#include "charts/hyperopia/HyperopiaTestGUI.h"
#include "framework/images/ImageCache.h"
#include "framework/sequence/SequenceResultWidget.h"
#include "framework/images/GuiImages.h"

#include "model/Eyes.h"
#include <platform/ExamPlatform.h>

#include <QDate>
#include <QDebug>
#include <QTableWidget>

namespace {

// Step, glasses and distance, then one column per eye from column 3 on. The header labels and the
// "3 + eye" below depend on this layout.
constexpr int kSummaryColumns = 6;
// Three lines of the bold 9-point cells: a long step name wraps to two
// lines above its range ("Gesichtsfeld Monokular / Rechts / kein Bereich").
constexpr int kRowHeight = 44;
// Beyond this many steps (settings and results step counted) the table
// needs its scroll buttons.
constexpr int kStepsWithoutScrolling = 10;

// The item belongs to nobody until setItem hands it to the table, which then deletes it.
QTableWidgetItem* centred(const QString& text, const QFont& font) {
    auto* item = new QTableWidgetItem(text);
    item->setFont(font);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// A graded result is coloured, except the acuity and accommodation texts
// (their value says more than the colour).
QTableWidgetItem* resultItem(int state, const QString& text, const QFont& font) {
    QTableWidgetItem* item = centred(text, font);
    // Only the green and red of states 0 and 1 are held back for these texts; the backgrounds of
    // state 2 and of the remaining states apply to them too. The test goes by the first letters,
    // so it depends on how the summary words its results.
    const bool plainText = text.startsWith(QLatin1String("Visus")) || text.startsWith(QLatin1String("Max"));
    switch (state) {
    case 0:
        if (!plainText) item->setForeground(QColor(Qt::darkGreen));
        break;
    case 1:
        if (!plainText) item->setForeground(QColor(Qt::red));
        break;
    case 2: item->setBackground(QColor(239, 237, 146)); break;
    default: item->setBackground(QColor(197, 197, 197)); break;
    }
    return item;
}

// A text of Settings.ini. An unquoted value with commas reads as a list of
// its parts; it is one text all the same.
QString settingText(const QString& key) {
    const QVariant value = ExamPlatform::current().folder().setting(key, QString());
    // toString gives an empty text for a list of several parts, so the parts are joined again:
    // "Hill Road 5" and "Newtown" become "Hill Road 5, Newtown".
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

}  // namespace

// Builds the table anew from the steps' present results on each call, so no row has to be matched
// with an older one. Does nothing until the results step exists.
void ZentraLocal::updateResultWidget() {
    if (!resultsStep) return;
    QTableWidget* table = resultsStep->table;
    // This drops the header labels along with the cells, which is why they are set again below.
    table->clear();
    // Hidden while it is filled, so that it is not redrawn cell by cell; shown again at the end.
    table->hide();
    table->setColumnCount(kSummaryColumns);
    table->setHorizontalHeaderLabels({tr("Testschritt"), tr("Sehhilfe"), tr("Entfernung"), Eyes::eyeName(Eyes::Right),
                                      Eyes::eyeName(Eyes::Left), Eyes::eyeName(Eyes::Both)});
    QFont font(QStringLiteral("Arial"), 9);
    font.setWeight(QFont::Bold);

    // Settings and results step have no row; never fewer than none.
    const int rows = qMax(0, int(steps.size()) - 2);
    table->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        // The offset passes over the settings step at index 0, and the row count stops short of
        // the last step. With 12 steps there are 10 rows, for the steps 1 to 10.
        TestStep* step = steps.at(row + 1);
        const SummaryRow cells = summaryRow(*step);
        auto* title = new QTableWidgetItem(step->icon(false), cells.step);
        title->setFont(font);
        table->setItem(row, 0, title);
        table->setItem(row, 1, centred(cells.glasses, font));
        table->setItem(row, 2, centred(cells.distance, font));
        for (int eye = 0; eye < Eyes::EyeCount; ++eye)
            table->setItem(row, 3 + eye, resultItem(cells.state[eye], cells.eyes[eye], font));
        table->setRowHeight(row, kRowHeight);
        // The divisor counts all steps, so the bar ends below 100: with 12 steps the last row
        // gives 100 * 10 / 12 = 83. The loop runs only with three steps or more, so it is never
        // zero.
        waitDialog->ui.pBSmall->setValue(100 * (row + 1) / int(steps.size()));
    }
    // Ten steps make 8 rows, 352 pixels high, and still go without the buttons; the eleventh
    // brings them.
    const bool scroll = steps.size() > kStepsWithoutScrolling;
    resultsStep->pbScrollUp->setVisible(scroll);
    resultsStep->pbScrollDown->setVisible(scroll);
    table->show();
}

void ZentraLocal::setNextTestPic() {
    if (currentStep) currentStep->setNextCurTestPic();
}

void ZentraLocal::setPrevTestPic() {
    if (currentStep) currentStep->setPrevCurTestPic();
}

void ZentraLocal::setTestVisusMinus() {
    if (!currentStep) return;
    currentStep->setTestVisusMinus();
    // The move may lead from a single picture to a group or back, so the picture buttons are
    // decided again after it.
    followPictureCount();
}

void ZentraLocal::setTestVisusPlus() {
    if (!currentStep) return;
    currentStep->setTestVisusPlus();
    followPictureCount();
}

void ZentraLocal::setVisusMinusVisible(bool visible) { ui.pbTest_VisusMINUS->setVisible(visible); }

void ZentraLocal::setVisusPlusVisible(bool visible) { ui.pbTest_VisusPLUS->setVisible(visible); }

void ZentraLocal::showHideTestPicCount() {
    // The previous button leads and the other two follow it. isVisible is also false while a
    // parent is hidden, so the answer only counts with the window on screen.
    const bool visible = ui.pbTest_PicPrev->isVisible();
    ui.pbTest_PicNext->setVisible(visible);
    ui.lbTest_PicCount->setVisible(visible);
}

void ZentraLocal::showVisusGroup() {
    ui.qfVisusMinus->show();
    ui.qfVisusPlus->show();
    ui.qfVisusMiddle->show();
    ui.pbTest_VisusMINUS->setEnabled(true);
    ui.pbTest_VisusPLUS->setEnabled(true);
    ui.pbTest_VisusMINUS->setText(QString());
    ui.pbTest_VisusPLUS->setText(QString());
    // The cache is there from init() on. Without it, or without the image, the group is shown all
    // the same and the buttons keep the icons they had.
    if (!imageCache) return;
    if (const QIcon* plus = imageCache->icon(GuiImages::path(QStringLiteral("TestGui/Icon_VPlus.png"))))
        ui.pbTest_VisusPLUS->setIcon(*plus);
    if (const QIcon* minus = imageCache->icon(GuiImages::path(QStringLiteral("TestGui/Icon_VMinus.png"))))
        ui.pbTest_VisusMINUS->setIcon(*minus);
}

void ZentraLocal::showVisusGroupLanguageIcons() {
    ui.qfVisusMinus->show();
    ui.qfVisusPlus->show();
    ui.qfVisusMiddle->show();
    ui.pbTest_VisusMINUS->setText(QString());
    ui.pbTest_VisusPLUS->setText(QString());
    if (!imageCache) return;
    // Both paths were chosen in the constructor by the exam language, so a later change of
    // language does not reach them.
    if (const QIcon* plus = imageCache->icon(visusPlusIconPath)) ui.pbTest_VisusPLUS->setIcon(*plus);
    if (const QIcon* minus = imageCache->icon(visusMinusIconPath)) ui.pbTest_VisusMINUS->setIcon(*minus);
}

void ZentraLocal::hideVisusGroup() {
    ui.qfVisusMinus->hide();
    ui.qfVisusPlus->hide();
    ui.qfVisusMiddle->hide();
}

void ZentraLocal::showPicCount() {
    ui.pbTest_PicPrev->show();
    ui.pbTest_PicNext->show();
    ui.lbTest_PicCount->show();
}

void ZentraLocal::hidePicCount() {
    ui.pbTest_PicPrev->hide();
    ui.pbTest_PicNext->hide();
    ui.lbTest_PicCount->hide();
}

void ZentraLocal::setStepControlsVisible(bool visible) {
    // The casts give the list's entries one common type, which the braces need. All of them are
    // switched together, so true also brings back one that was hidden singly.
    for (QWidget* widget :
         {static_cast<QWidget*>(ui.lbTest_TopInfo), static_cast<QWidget*>(ui.label),
          static_cast<QWidget*>(ui.lbTestDistanceArea), static_cast<QWidget*>(ui.label_7),
          static_cast<QWidget*>(ui.lbEyeMode), static_cast<QWidget*>(ui.label_3), static_cast<QWidget*>(ui.qfGlassBox),
          static_cast<QWidget*>(ui.label_2), static_cast<QWidget*>(ui.qfDistanceBox), static_cast<QWidget*>(ui.label_5),
          static_cast<QWidget*>(ui.qfDistanceSlider), static_cast<QWidget*>(ui.pbTeststeptReset)})
        widget->setVisible(visible);
}

void ZentraLocal::showDptGroup() {
    ui.qfDptMinus->show();
    ui.qfDptPlus->show();
    ui.qfDptMiddle->show();
}

namespace {

// Null without a step, without a panel and for a panel of another kind, so callers need just this
// one check.
HyperopiaTestGUI* hyperopiaPanel(TestStep* step) {
    return step ? qobject_cast<HyperopiaTestGUI*>(step->currentPanel) : nullptr;
}

}  // namespace

void ZentraLocal::updateDptButtons() {
    if (!currentStep) return;
    ui.pbTest_DptMinus->setText(currentStep->getPrevDPT());
    ui.pbTest_DptPlus->setText(currentStep->getNextDPT());
    // At either end of the range the button leading beyond it disappears: with 5 values plus is
    // hidden at index 4 and minus at index 0, and with a single value both are. For other panels
    // only the texts change.
    if (HyperopiaTestGUI* panel = hyperopiaPanel(currentStep)) {
        const int index = panel->currentDptIndex();
        ui.pbTest_DptPlus->setVisible(index != panel->getTestVisusCount() - 1);
        ui.pbTest_DptMinus->setVisible(index != 0);
    }
}

void ZentraLocal::slotDptPlus() {
    HyperopiaTestGUI* panel = hyperopiaPanel(currentStep);
    if (!panel) return;
    panel->dptPlus();
    qDebug().noquote()
        << QStringLiteral("idx: %1 -i: %2\r").arg(panel->getTestVisusCount()).arg(panel->currentDptIndex());
    // Comes after the panel's move, since texts and visibility are read from the value it now
    // stands on.
    updateDptButtons();
}

void ZentraLocal::slotDptMinus() {
    HyperopiaTestGUI* panel = hyperopiaPanel(currentStep);
    if (!panel) return;
    panel->dptMinus();
    updateDptButtons();
}

// Gathers the practice's texts, the exam line as the window shows it, today's date and the steps'
// summary rows, then hands them to the printer. A message box appears unless the outcome is
// Printed.
void ZentraLocal::printExamResult() {
    ReportContent content;
    content.practiceName = settingText(QStringLiteral("practice/name"));
    content.practiceAddress = settingText(QStringLiteral("practice/address"));
    content.examLine = ui.TopInfoMitte->text();
    content.date = QDate::currentDate();
    // Starts at 1 because the settings step at index 0 has no results to report.
    for (int index = 1; index < steps.size(); ++index) content.rows.append(summaryRow(*steps.at(index)));

    // A window that was given no printer is treated like a failed search for one, so both end in
    // the same log line and message.
    const ReportOutcome outcome = reportPrinter ? printExamReport(content, *reportPrinter) : ReportOutcome::NoPrinter;
    if (outcome == ReportOutcome::Printed) return;
    if (outcome == ReportOutcome::NoPrinter) qDebug().noquote() << "Error creating DC";
    InfoWindow message;
    message.setGeometry(0, 65, 800, 354);
    message.setButtons(true, false, false, false);
    message.setStatusVisible(false);
    message.setText(tr("Druckvorgang abgebrochen") + QStringLiteral("...\n") + tr("Es wurde kein Drucker gefunden!"));
    // Blocks until the operator closes the box, so the local object outlives its use.
    message.exec();
}
