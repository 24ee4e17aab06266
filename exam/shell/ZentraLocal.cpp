// Construction, start-up, the clock, closing and the way back to
// Mirelta_Main.
#include "shell/ZentraLocal.h"

#include "shell/forms/LoadGui.h"
#include "shell/forms/LoadGuiSmall.h"
#include "shell/forms/LogWindow.h"

#include "framework/images/GuiImages.h"
#include "framework/images/ImageCache.h"
#include "framework/images/StatusLamp.h"
#include "framework/symbols/SymbolButtonPool.h"
#include "framework/widgets/DistanceUnitLabel.h"
#include "framework/widgets/GlassesWidget.h"

#include "framework/steps/TestStep.h"

#include "model/StructureElement.h"

#include "model/Eyes.h"
#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"
#include <platform/ExamLanguage.h>
#include <platform/ExamPlatform.h>
#include <platform/SiblingWindow.h>

#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kClockPeriodMs = 30000;
const char* const kSiblingTitle = "Mirelta_Main";

}  // namespace

ZentraLocal::ZentraLocal(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), waitDialog(std::make_unique<LoadGuiSmall>(nullptr, Qt::WindowFlags(), QString())) {
    // No paint-on-screen attribute: on Qt 6 it leaves the window blank.
    ui.setupUi(this);
    formPlaces = {ui.qfTestframe->geometry(), ui.qfButNextPrevTest->geometry(), ui.qfVisusMinus->geometry(),
                  ui.qfVisusPlus->geometry(), ui.pBShowPreview->iconSize()};
    // Every step's spectacle-type selector comes to lie here.
    GlassesWidget::styleComboPanel(ui.qfGlassBox);
    ui.pbMenue->setText(tr("Menü"));
    ui.pbResetAllTests->hide();
    ui.pbPrintSummary->hide();
    ui.qlPrintGarb->hide();
    ui.TopInfoLinks->setText(QString());

    refreshTime();
    refreshTimer = new QTimer(this);
    connect(refreshTimer, &QTimer::timeout, this, &ZentraLocal::refreshTime);
    refreshTimer->start(kClockPeriodMs);

    const ProgramFolder& folder = ExamPlatform::current().folder();
    const int eyeOrder = folder.setting(QStringLiteral("eyeorder"), 0).toInt();
    const ExamLanguage examLanguage = ExamLanguage::of(folder);
    const QString& language = examLanguage.name;
    placeEyeButtons(eyeOrder);
    if (examLanguage.germanIcons()) {
        visusPlusIconPath = GuiImages::path(QStringLiteral("TestGui/Icon_KPlus.png"));
        visusMinusIconPath = GuiImages::path(QStringLiteral("TestGui/Icon_KMinus.png"));
    } else {
        visusPlusIconPath = GuiImages::path(QStringLiteral("TestGui/Icon_VPlusEngl.png"));
        visusMinusIconPath = GuiImages::path(QStringLiteral("TestGui/Icon_VMinusEngl.png"));
    }
    if (language == QLatin1String("Francais")) {
        for (QPushButton* button : {ui.pbTest_AM_L, ui.pbTest_AM_M, ui.pbTest_AM_R}) {
            QFont font = button->font();
            font.setPointSize(font.pointSize() - 4);
            button->setFont(font);
        }
    }
    ui.pbPrintSummary->setText(QStringLiteral("   ") + tr("drucken") + QStringLiteral("..."));
    ui.pbResetAllTests->setText(QStringLiteral("   ") + tr("nochmal") + QStringLiteral("..."));
}

ZentraLocal::~ZentraLocal() {
    // The link is a child and goes with the window; its thread ends there
    // if closeApp did not end it.
    if (::ZentraCom == link) ::ZentraCom = nullptr;
    delete link;
    link = nullptr;
    // The steps are children of the test area; the settings and results
    // pages were taken out of it at times, so they are deleted here by
    // pointer, which also takes them out of the widget tree.
    qDeleteAll(steps);
    steps.clear();
    if (imageCache == ownCache.get()) imageCache = nullptr;
    if (symbolButtons == ownButtons.get()) symbolButtons = nullptr;
    // The metre label is a child of the information panel and goes with it.
    if (distanceUnitLabel && isAncestorOf(distanceUnitLabel)) distanceUnitLabel = nullptr;
}

void ZentraLocal::placeEyeButtons(int eyeOrder) {
    QPushButton* const buttonOfEye[Eyes::EyeCount] = {ui.pbTest_AM_L, ui.pbTest_AM_M, ui.pbTest_AM_R};
    for (QPushButton* button : buttonOfEye) ui.eyeButton_layout->removeWidget(button);
    for (int eye = 0; eye < Eyes::EyeCount; ++eye)
        ui.eyeButton_layout->addWidget(buttonOfEye[eye], 0, Eyes::positionOfEye(eyeOrder, eye), 1, 1);
}

void ZentraLocal::setSplashProgress(int value) {
    if (!splash) return;
    // The bar draws itself at once for every new value, and loading gives
    // it one for each step, many times within one frame of the screen. So
    // it draws at most once a frame (and always at its end); in between it
    // only takes the value, which the next drawing shows.
    constexpr qint64 frameMs = 16;
    QProgressBar* bar = splash->ui.pbStatusbar;
    const bool draw = !splashDrawn.isValid() || splashDrawn.elapsed() >= frameMs || value >= bar->maximum();
    // Should no new value come (a template that cannot be read, its message
    // box over the splash), the bar draws again as soon as events are served.
    if (!draw && bar->updatesEnabled()) QTimer::singleShot(frameMs, bar, [bar] { bar->setUpdatesEnabled(true); });
    bar->setUpdatesEnabled(draw);
    bar->setValue(value);
    if (draw) splashDrawn.start();
}

void ZentraLocal::init() {
    setSplashProgress(4);
    ownCache = std::make_unique<ImageCache>();
    imageCache = ownCache.get();
    imageCache->preload();
    ownButtons = std::make_unique<SymbolButtonPool>();
    symbolButtons = ownButtons.get();
    reconnect();
    setSplashProgress(15);
}

void ZentraLocal::reconnect() {
    slotAddLogEntry(QStringLiteral("ZentraLocal::reconnect()"));
    link = new class ZentraCom(this, true, linkSetup.host, linkSetup.port, linkSetup.endpoints, linkSetup.timing);
    ::ZentraCom = link;
    connect(link, &ZentraCom::setInfoToLogWindow, this, &ZentraLocal::slotAddLogEntry);
    connect(link, &ZentraCom::shutdownRequested, this, &ZentraLocal::closeApp);
    connect(link, &ZentraCom::reconnected, this, &ZentraLocal::sendCurrentStateAgain, Qt::QueuedConnection);
    link->ledsEnabled = true;
    StatusLamp::attach(*link, *ui.lb_LED);
    if (linkSetup.startThread) link->start(QThread::InheritPriority);
    slotAddLogEntry(QStringLiteral("ZentraLocal::reconnect()"));
}

void ZentraLocal::slotAddLogEntry(QString entry) {
    // Only an attached log window shows the line; this program attaches none.
    if (logWindow) logWindow->slotAddLogEntry(entry);
}

QString ZentraLocal::clockText(const QDateTime& time) { return time.toString(QStringLiteral("hh:mm  dd.MM.yyyy")); }

void ZentraLocal::refreshTime() { ui.TopInfoRechts->setText(clockText(QDateTime::currentDateTime())); }

void ZentraLocal::stopLink() {
    if (!link) return;
    link->setExitCmd();
    // The link thread never waits for this one, so the wait ends when its
    // body returns (at worst after a connection try or a restart pause).
    while (link->isRunning()) QThread::msleep(100);
}

void ZentraLocal::closeApp() {
    stopLink();
    close();
}

void ZentraLocal::closeEvent(QCloseEvent* event) {
    stopLink();
    event->accept();
}

void ZentraLocal::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->key() == 0 || event->key() == Qt::Key_Escape || event->key() == Qt::Key_Alt) {
        qDebug().noquote() << "\n ======= keyPressEvent --> closeApp(); ======== \n\r";
        closeApp();
    }
}

void ZentraLocal::hideTestGUI() {
    if (siblingWindow && siblingWindow->raise(QLatin1String(kSiblingTitle))) return;
    ExamPlatform::current().notifier().information(this, QString(), QStringLiteral("Main nicht gefunden --> close !"));
    closeApp();
}
