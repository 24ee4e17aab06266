#include "framework/sequence/SequenceResultWidget.h"

#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

namespace {

// The step column wider than the result columns, so that no step name
// needs more than two lines; together no wider than the table's seen part
// (705 pixels left of the scroll buttons).
constexpr int kColumnWidths[] = {150, 110, 75, 120, 120, 120};

}  // namespace

SequenceResultWidget::SequenceResultWidget() : TestStep(7, 0, 1, 1) {
    // The form lays the page out; the panel layouts of the base are not
    // used.
    delete layout();
    stepLayout = nullptr;
    stepGrid = nullptr;
    panelGrid = nullptr;
    setupUi(this);

    table = tableWidget;
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFocusPolicy(Qt::NoFocus);
    table->setContextMenuPolicy(Qt::NoContextMenu);
    table->setAlternatingRowColors(true);
    table->setMouseTracking(true);
    table->setAutoScroll(false);
    table->setAutoScrollMargin(0);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QFont font = table->font();
    font.setPointSize(10);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    table->setFont(font);
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setStyleSheet(QStringLiteral("QWidget{\tbackground-color: white;border-radius: 15;}"));
    verticalScrollBar->setMinimum(0);
    table->setVerticalScrollBar(verticalScrollBar);
}

const QIcon& SequenceResultWidget::icon(bool) {
    static const QIcon none;
    return none;
}

QString SequenceResultWidget::title() { return QString(); }
QString SequenceResultWidget::name() { return TestStep::tr("Zusammenfassung"); }
QString SequenceResultWidget::resultTitle() { return QString(); }
int SequenceResultWidget::testType() { return 0; }
QWidget* SequenceResultWidget::widget() { return qfResultFrame; }

void SequenceResultWidget::enter() {
    if (ZentraCom) {
        ZentraCom->showScreensaver();
        // The glare ring is switched off on every entry, whatever the link
        // remembers.
        ZentraCom->lastLights = true;
        ZentraCom->switchLights(false);
    }
    TestStep::enter();
}

QTableWidget* SequenceResultWidget::setColumnWidths() {
    for (int column = 0; column < int(std::size(kColumnWidths)); ++column)
        table->setColumnWidth(column, kColumnWidths[column]);
    return table;
}
