#pragma once
// The last page of every exam: the summary table, one row per test step
// and one column per eye, which the main window fills when the page is
// shown, with two large scroll buttons beside it. Entering the page puts
// the inner display into its screensaver and switches the glare ring off.
// No meta object of its own: its texts belong to the context "TestStep".
#include "framework/steps/TestStep.h"
#include "ui_SequenzresultGui.h"

class QTableWidget;

class SequenceResultWidget : public TestStep, public Ui::SequenzresultGuiClass {
public:
    SequenceResultWidget();

    const QIcon& icon(bool done) override;
    QString title() override;
    QString name() override;
    QString resultTitle() override;
    int testType() override;
    QWidget* widget() override;
    void enter() override;

    // The widths of columns 0 to 5; returns the table.
    QTableWidget* setColumnWidths();

    QTableWidget* table;
};
