#pragma once
// The printed exam report: title, practice, subject and company fields, the
// exam line and date, and the summary table, drawn on a PrintCanvas in the
// printer's device units.
#include "shell/report/SummaryCells.h"
#include "platform/ReportPrinter.h"
#include <QDate>
#include <QString>
#include <QVector>

struct ReportContent {
    QString examLine;         // the main window's exam line ("Untersuchung: G37")
    QString practiceName;     // Settings.ini practice/name
    QString practiceAddress;  // Settings.ini practice/address, lines split at "\n"
    QDate date;
    QVector<SummaryRow> rows;  // every step after the settings step, in order
};

enum class ReportOutcome {
    Printed,
    NoPrinter,  // no printer to print on: nothing was drawn
    Aborted,    // the printer refused the document, a page or its end
};

ReportOutcome printExamReport(const ReportContent& content, ReportPrinter& printer);
