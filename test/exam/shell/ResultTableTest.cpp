// The summary table the window fills on the results page, and the report
// it prints from the same steps.
#include "ShellFixture.h"

#include "shell/forms/InfoWindow.h"

#include "framework/sequence/SequenceResultWidget.h"
#include "framework/steps/TestGUI.h"
#include "framework/steps/TestStep.h"

#include <platform/ReportPrinter.h>

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

using namespace shelltest;

namespace {

// Opens exams built from acuity steps, has the window fill its summary table or print its report,
// and compares cells, headers, visibility and drawn texts with fixed expectations. A test opens
// its template first, because the steps and the results page come from it, and then triggers the
// fill with updateResultWidget or setResultsStep before it reads table(). The step list holds one
// entry before and one after the test steps, so table row n belongs to steps.at(n + 1). The report
// tests hand the window a FakePrinter, whose canvas writes into a Drawn record that the test reads
// afterwards.
class ResultTable : public ShellFixture {
protected:
    // Looks the table up at each call, so a template must have been opened before; in a test that
    // opens several, it follows the current results step.
    QTableWidget& table() { return *window->resultsStep->table; }
};

// States 0 to 2 go to setResult together with text; 3 is this test's own mark for an eye without a
// panel and never reaches setResult. shown differs from text where the table replaces it: state 2
// takes "egal" and must show " unvollständig ".
struct CellCase {
    const char* name;
    int state;
    const char* text;
    const char* shown;
    QColor foreground;  // invalid: the default text colour
    QColor background;  // invalid: no background of its own
};

class ResultCell : public ResultTable, public ::testing::WithParamInterface<CellCase> {};

// The step has a panel for the right eye only, so row 0 holds that eye's result in column 3 and
// the placeholder for the missing left eye in column 4.
TEST_P(ResultCell, ShowsTheEyesResultInItsColour) {
    openTemplate(sequence(acuityStep(QStringLiteral("r"))));
    TestGUI* right = window->steps.at(1)->panels.value(0);
    ASSERT_NE(right, nullptr);
    if (GetParam().state < 3) right->setResult(QString::fromUtf8(GetParam().text), GetParam().state);
    // Has to come after setResult, so that the table is filled from the result just set.
    window->updateResultWidget();
    // A state 3 case reads the column of an eye without a panel.
    const int column = GetParam().state < 3 ? 3 : 4;
    QTableWidgetItem* cell = table().item(0, column);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(cell->textAlignment(), int(Qt::AlignCenter));
    // A default QBrush has the style NoBrush but still reports black as its colour. Mapping it to
    // an invalid QColor keeps "no colour set" distinct from a real black.
    EXPECT_EQ(cell->foreground().style() == Qt::NoBrush ? QColor() : cell->foreground().color(), GetParam().foreground);
    EXPECT_EQ(cell->background().style() == Qt::NoBrush ? QColor() : cell->background().color(), GetParam().background);
    EXPECT_EQ(cell->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(cell->font().pointSize(), 9);
    EXPECT_TRUE(cell->font().bold());
}

// The rows pin down when a colour applies: texts starting with "Visus" or "Max." keep the default
// even when failed, and the match is case-sensitive, so "visus" with state 0 turns green.
const CellCase kCells[] = {
    {"PassedInGreen", 0, "regelrecht", "regelrecht", QColor(Qt::darkGreen), QColor()},
    {"FailedInRed", 1, "nicht regelrecht", "nicht regelrecht", QColor(Qt::red), QColor()},
    {"VisusKeepsTheDefault", 0, "Visus 1.00", "Visus 1.00", QColor(), QColor()},
    {"FailedVisusKeepsTheDefault", 1, "Visus 0.10", "Visus 0.10", QColor(), QColor()},
    {"MaxKeepsTheDefault", 0, "Max. 3.0 dpt", "Max. 3.0 dpt", QColor(), QColor()},
    {"LowerCaseVisusIsColoured", 0, "visus", "visus", QColor(Qt::darkGreen), QColor()},
    {"IncompleteOnYellow", 2, "egal", " unvollständig ", QColor(), QColor(239, 237, 146)},
    {"NoPanelOnGrey", 3, "", " - ", QColor(), QColor(197, 197, 197)},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ResultCell, ::testing::ValuesIn(kCells),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultTable, OneRowPerTestStepUnderSixHeaders) {
    openTemplate(sequence(acuityStep(QStringLiteral("rl")) +
                          acuityStep(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("0.4"))));
    window->setResultsStep();
    // Fatal on a mismatch, because the loop below dereferences the header item of each of the six
    // columns.
    ASSERT_EQ(table().columnCount(), 6);
    QStringList headers;
    for (int column = 0; column < 6; ++column) headers.append(table().horizontalHeaderItem(column)->text());
    EXPECT_EQ(headers,
              (QStringList{QStringLiteral("Testschritt"), QStringLiteral("Sehhilfe"), QStringLiteral("Entfernung"),
                           QStringLiteral("Rechts"), QStringLiteral("Links"), QStringLiteral("Binokular")}));
    ASSERT_EQ(table().rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(table().rowHeight(row), 44);
        EXPECT_EQ(table().item(row, 0)->text(), window->steps.at(row + 1)->title());
        EXPECT_FALSE(table().item(row, 0)->icon().isNull());
    }
    // The first step has right and left panels, so its binocular cell shows the dash. The second
    // is binocular only: a dash under Rechts and, as no result was set, " unvollständig " under
    // Binokular.
    EXPECT_EQ(table().item(0, 5)->text(), QStringLiteral(" - "));
    EXPECT_EQ(table().item(1, 3)->text(), QStringLiteral(" - "));
    EXPECT_EQ(table().item(1, 5)->text(), QStringLiteral(" unvollständig "));
    // isVisibleTo asks whether the table would show if the window did, so the window need not be
    // on screen.
    EXPECT_TRUE(table().isVisibleTo(window.get()));
}

TEST_F(ResultTable, ADoubleClickedRowShowsItsStep) {
    openTemplate(sequence(acuityStep(QStringLiteral("r")) + acuityStep(QStringLiteral("l"))));
    window->setResultsStep();
    // Emitting the signal takes the place of a mouse event. Row 0 stands for steps.at(1), hence
    // index 1 below.
    emit table().cellDoubleClicked(0, 2);
    EXPECT_EQ(window->currentIndex, 1);
}

TEST_F(ResultTable, ScrollButtonsShowBeyondTenSteps) {
    for (const int testSteps : {8, 9}) {
        QString steps;
        for (int i = 0; i < testSteps; ++i) steps += acuityStep(QStringLiteral("r"));
        openTemplate(sequence(steps));
        window->setResultsStep();
        // The limit counts the entries before and after the test steps too: 8 test steps make 10
        // and need no buttons, 9 make 11 and do.
        const bool scroll = testSteps + 2 > 10;
        EXPECT_EQ(window->resultsStep->pbScrollUp->isVisibleTo(window.get()), scroll) << testSteps;
        EXPECT_EQ(window->resultsStep->pbScrollDown->isVisibleTo(window.get()), scroll) << testSteps;
        EXPECT_EQ(table().rowCount(), testSteps);
    }
}

// What the report put on the canvas.
struct Drawn {
    QStringList texts;
    bool ended = false;
};

// Reports success from every call that can fail, so the report runs to its end. It keeps the texts
// in drawing order and drops fonts, positions and lines.
class RecordingCanvas : public PrintCanvas {
public:
    explicit RecordingCanvas(Drawn& drawn) : drawn(drawn) {}
    bool begin(const QString&) override { return true; }
    int pageWidth() const override { return 2400; }
    int pageHeight() const override { return 3300; }
    bool newPage() override { return true; }
    bool end() override {
        drawn.ended = true;
        return true;
    }
    void setFont(const ReportFont&) override {}
    void setBackground(const QColor&) override {}
    void drawText(int, int, const QString& text) override { drawn.texts.append(text); }
    void drawPolyline(const QVector<QPoint>&) override {}

private:
    // A reference, because the report owns the canvas and may destroy it before the test reads the
    // texts; the Drawn must outlive the canvas.
    Drawn& drawn;
};

class FakePrinter : public ReportPrinter {
public:
    std::unique_ptr<PrintCanvas> open() override {
        ++opened;
        // A null canvas is how a missing printer is reported. The attempt is counted before this,
        // so opened is 1 in that case too.
        if (!present) return nullptr;
        return std::make_unique<RecordingCanvas>(drawn);
    }
    bool present = true;
    int opened = 0;
    Drawn drawn;
};

// Closes the next modal message and keeps its text.
void closeNextMessage(QString* text) {
    // Must be called before the click that opens the message: that click blocks in the dialog's
    // own event loop, and the timer fires inside it. The string behind text has to live until
    // then.
    QTimer::singleShot(0, [text] {
        auto* dialog = qobject_cast<InfoWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *text = dialog->ui.lbMiddleInfo->text();
        // Clicked last, after the text has been copied, because it closes the dialog.
        dialog->ui.pbOk->click();
    });
}

TEST_F(ResultTable, WithoutAPrinterTheReportSaysSoAndTheResultsStay) {
    openTemplate(sequence(acuityStep(QStringLiteral("r"))));
    FakePrinter printer;
    printer.present = false;
    window->setReportPrinter(&printer);
    window->setResultsStep();
    QString message;
    closeNextMessage(&message);
    window->ui.pbPrintSummary->click();
    EXPECT_EQ(printer.opened, 1);
    EXPECT_EQ(message, QStringLiteral("Druckvorgang abgebrochen...\nEs wurde kein Drucker gefunden!"));
    // With one test step the results page is index 2, so the failed print has not left it.
    EXPECT_EQ(window->currentIndex, 2);
    EXPECT_EQ(table().rowCount(), 1);
}

TEST_F(ResultTable, TheReportCarriesThePracticeTheExamLineAndEveryStep) {
    // Written by hand, as on the device: unquoted, a comma makes the INI
    // reader return a list; it is one address all the same.
    writeFile(QStringLiteral("Settings.ini"),
              "[practice]\nname=Praxis Dr. Muster\n"
              "address=Hauptstra\xc3\x9f"
              "e 1, Haus B\\n12345 Musterstadt\n");
    openTemplate(sequence(acuityStep(QStringLiteral("r")) + acuityStep(QStringLiteral("l"))));
    FakePrinter printer;
    window->setReportPrinter(&printer);
    window->setResultsStep();
    window->printExamResult();
    EXPECT_TRUE(printer.drawn.ended);
    const QStringList& texts = printer.drawn.texts;
    EXPECT_TRUE(texts.contains(QStringLiteral("Praxis Dr. Muster")));
    // The file holds a backslash followed by n, which the INI reader turns into a line break, so
    // the address is drawn as two texts. The comma must not split the first one.
    EXPECT_TRUE(texts.contains(QStringLiteral("Hauptstraße 1, Haus B"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("12345 Musterstadt")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Untersuchung: exam")));
    // A title can span several lines and the report draws them separately, so only the first is
    // looked up. Both steps share that line, hence the count of 2.
    const QString firstLine = window->steps.at(1)->title().split(QLatin1Char('\n')).first();
    EXPECT_EQ(texts.count(firstLine), 2);
}

}  // namespace
