// Shows the framework's pages and widgets in an 800 x 480 window, where the
// main window would place them, to look at them (for example on a private
// Xvfb): framework_viewer settings | results | widgets | acuity [template]
// | contrast | glare | akkomo | hyperopia | stereo [template]
#include "charts/acuity/AcuityTestGUI.h"
#include "charts/acuity/AcuityTestStep.h"
#include "charts/akkomo/AkkomoTestStep.h"
#include "charts/contrast/ContrastTestStep.h"
#include "charts/hyperopia/HyperopiaTestStep.h"
#include "charts/stereo/StereopsisTestStep.h"
#include "framework/images/ImageCache.h"
#include "framework/sequence/SequenceResultWidget.h"
#include "framework/symbols/SymbolButtonPool.h"
#include "framework/symbols/SymbolTabWidget.h"
#include "framework/symbols/SymbolTestbox.h"
#include "framework/symbols/SymbolWidget.h"
#include "framework/sequence/SequenceSettingsWidget.h"
#include "framework/widgets/DistanceUnitLabel.h"
#include "framework/widgets/DistanceWidget.h"
#include "framework/widgets/DistanceWidgetH.h"
#include "framework/widgets/GlassesWidget.h"
#include "framework/widgets/HeightWidget.h"

#include "model/StructureElement.h"
#include "model/TemplateReader.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextStream>
#include <QTimer>

namespace {

// The first step of the template with the given "Typ".
StructureElement* firstStepOfType(const TemplateReader::Result& exam, const QString& type) {
    // The root is tested ahead of every access because a template without one would otherwise be
    // dereferenced; the loop then ends at once and the result is null. Only direct children of the
    // root are examined. The pointer returned leads into the exam's own tree, so it may be used
    // only while that tree exists.
    for (int i = 0; exam.root && i < exam.root->childCount(); ++i) {
        if (exam.root->child(i)->attributeText(QStringLiteral("Typ")) == type) return exam.root->child(i);
    }
    return nullptr;
}

// The window owns the frame through Qt's parent link, so no caller deletes it. With zero margins,
// a widget added to the layout fills the frame right up to its border.
QFrame* testFrame(QWidget* window, const QRect& place) {
    auto* frame = new QFrame(window);
    frame->setGeometry(place);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    return frame;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before any font or widget. It also takes the options Qt knows out of argv, so
    // argv[1] is read afterwards: "-platform offscreen results" leaves "results" there.
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("Arial"), 9));
    // Without an argument the settings page is shown. A name that matches no branch below ends in
    // the last one, which shows the loose widgets.
    const QString screen = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("settings");

    QWidget window;
    window.setFixedSize(800, 480);
    QTextDocument notes;
    // Made after the application and gone before it; the steps go first.
    ImageCache cache;
    // The global points at a local object, so it is valid only until main returns. It is set
    // before any step or widget is built.
    imageCache = &cache;
    cache.preload();
    SymbolButtonPool buttons;
    symbolButtons = &buttons;
    // Declared ahead of step, so it is destroyed after it: the step is built over an element of
    // this tree.
    TemplateReader::Result exam;
    std::unique_ptr<TestStep> step;

    if (screen == QLatin1String("settings")) {
        auto settings = std::make_unique<SequenceSettingsWidget>(&notes);
        // As the main window does before it takes the page.
        settings->widget()->resize(595, 450);
        // Adding the widget makes the frame its parent, and the layout then fits it to the frame.
        testFrame(&window, {8, 49, 554, 349})->layout()->addWidget(settings->widget());
        step = std::move(settings);
    } else if (screen == QLatin1String("results")) {
        auto results = std::make_unique<SequenceResultWidget>();
        // The page's own table is filled directly, so the layout can be judged without running an
        // exam.
        QTableWidget* table = results->table;
        // The columns must exist first: labels and items for columns outside the table are not
        // taken over.
        table->setColumnCount(6);
        table->setHorizontalHeaderLabels({QStringLiteral("Testschritt"), QStringLiteral("Sehhilfe"),
                                          QStringLiteral("Entf."), QStringLiteral("Rechts"), QStringLiteral("Links"),
                                          QStringLiteral("Binokular")});
        for (int row = 0; row < 14; ++row) {
            table->insertRow(row);
            table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("Sehschärfe %1").arg(row + 1)));
            // The row number modulo 8 runs through the glasses codes 0 to 7 and starts over, so
            // row 9 shows code 1. The table takes ownership of each item.
            table->setItem(row, 1, new QTableWidgetItem(GlassesWidget::glassesName(GlassesWidget::Glasses(row % 8))));
            table->setItem(row, 2, new QTableWidgetItem(QStringLiteral("6")));
            for (int column = 3; column < 6; ++column)
                table->setItem(row, column, new QTableWidgetItem(QStringLiteral("regelrecht")));
        }
        results->setColumnWidths();
        // The frame is two pixels wider than the window, so its right edge lies outside the
        // visible area.
        testFrame(&window, {0, 62, 802, 360})->layout()->addWidget(results->widget());
        step = std::move(results);
    } else if (screen == QLatin1String("acuity")) {
        // The first acuity step of the template, its right eye, the page of
        // visus 0.5 with two symbols marked.
        const QString path =
            argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(EXAM_TEMPLATE_DIR "/full-exam.vax");
        // Kept in the outer variable and not in this block, as the step goes on using the tree
        // after the block ends.
        exam = TemplateReader::readFile(path);
        StructureElement* stepData = nullptr;
        for (int i = 0; exam.root && i < exam.root->childCount() && !stepData; ++i) {
            if (exam.root->child(i)->attributeText(QStringLiteral("Typ")) == QLatin1String("SehschaerfeK"))
                stepData = exam.root->child(i);
        }
        // Reached both when the file gave no tree and when the tree has no acuity step; the
        // message is the same for either.
        if (!stepData) {
            QTextStream(stderr) << "no acuity step in " << path << Qt::endl;
            return 1;
        }
        auto acuity = std::make_unique<AcuityTestStep>(stepData);
        testFrame(&window, {8, 49, 554, 349})->layout()->addWidget(acuity->widget());
        acuity->enter();
        // The panel is looked up after enter(). If it is of another class the cast gives null, and
        // the marks and the result label are left out.
        if (auto* panel = qobject_cast<AcuityTestGUI*>(acuity->currentPanel)) {
            panel->tabs->setCurrentIndex(1);
            if (auto* picture = qobject_cast<SymbolTestbox*>(panel->tabs->currentWidget())) {
                // The buttons are clicked as a user would click them, so the panel's own handling
                // runs. The page must hold at least three symbols for index 2 to exist.
                picture->buttons().at(0)->click();
                picture->buttons().at(2)->click();
            }
            // Read after the clicks so that the text can reflect them. The label sits at x 580,
            // clear of the frame, which ends at 562.
            auto* result = new QLabel(panel->resultText(), &window);
            result->setGeometry(580, 60, 200, 30);
        }
        step = std::move(acuity);
    } else if (const QMap<QString, QString> types{{QStringLiteral("contrast"), QStringLiteral("KontrastK")},
                                                  {QStringLiteral("glare"), QStringLiteral("BlendungK")},
                                                  {QStringLiteral("akkomo"), QStringLiteral("Akkommodation")},
                                                  {QStringLiteral("hyperopia"), QStringLiteral("HyperopieK")},
                                                  {QStringLiteral("stereo"), QStringLiteral("StereoK")}};
               types.contains(screen)) {
        // The first step of that test in the template, entered on its first eye.
        const QString path =
            argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(EXAM_TEMPLATE_DIR "/full-exam.vax");
        exam = TemplateReader::readFile(path);
        StructureElement* stepData = firstStepOfType(exam, types.value(screen));
        if (!stepData) {
            QTextStream(stderr) << "no " << screen << " step in " << path << Qt::endl;
            return 1;
        }
        // The branch condition admits just the five names compared here, so one line matches and
        // step is set. A name added to the map needs its line here too, or step stays null for the
        // calls below.
        if (screen == QLatin1String("contrast")) step = std::make_unique<ContrastTestStep>(stepData);
        if (screen == QLatin1String("glare")) step = std::make_unique<GlareTestStep>(stepData);
        if (screen == QLatin1String("akkomo")) step = std::make_unique<AkkomoTestStep>(stepData);
        if (screen == QLatin1String("hyperopia")) step = std::make_unique<HyperopiaTestStep>(stepData);
        if (screen == QLatin1String("stereo")) step = std::make_unique<StereopsisTestStep>(stepData);
        testFrame(&window, {8, 49, 554, 349})->layout()->addWidget(step->widget());
        step->enter();
        auto* title = new QLabel(step->title(), &window);
        title->setGeometry(580, 60, 200, 60);
    } else {
        auto* unit = new QLabel(QStringLiteral("m"), &window);
        unit->move(200, 30);
        // The global is set before the distance widgets are created and given their values.
        distanceUnitLabel = unit;
        auto* distance = new DistanceWidget(GlobalRanges::Far, true);
        distance->setParent(&window);
        distance->setGeometry(20, 60, 230, 35);
        distance->setDistance(5.0, GlobalRanges::Far);
        // Taken out of the distance widget and hung on the window, so the position that follows
        // counts from the window's corner.
        distance->valueLabel->setParent(&window);
        distance->valueLabel->move(160, 30);
        auto* horizontal = new DistanceWidgetH(GlobalRanges::Intermediate, true);
        horizontal->setParent(&window);
        horizontal->setGeometry(20, 160, 220, 70);
        horizontal->setDistance(0.67, GlobalRanges::Intermediate);
        auto* glasses = new GlassesWidget(true);
        glasses->setParent(&window);
        glasses->setGeometry(20, 260, 200, 26);
        auto* height = new HeightWidget(&window);
        height->setGeometry(300, 40, 110, 240);
    }

    // Shown last, because children added to a window that is already visible stay hidden until
    // shown themselves.
    window.show();
    // Qt::endl flushes, so the line is out before exec() blocks, and a calling script can wait for
    // it.
    QTextStream(stdout) << "shown: " << screen << Qt::endl;
    return app.exec();
}
