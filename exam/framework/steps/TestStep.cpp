/*
 * Runs one exam page between its control bar, its answer panels and the device. enter() finds the
 * first eye that has a panel, moves the display and hands over to eyeChanged(), which sets the
 * filter and lets that eye's panel enter; nextEye() and previousEye() choose another eye and go
 * through enter() again. A panel's valueEntered leads to setModified(), which updates modified and
 * done and reports changes by stateChanged. Presets are taken while modified is false, a state
 * that resetStep() and the control bar's clear request restore. Device calls are skipped while
 * ZentraCom is null.
 */
#include "framework/steps/TestStep.h"

#include "framework/steps/DisplayPosition.h"
#include "framework/steps/ExamMainWindow.h"
#include "framework/steps/Occluder.h"
#include "framework/steps/TestGUI.h"
#include "framework/steps/TeststepControl.h"
#include "framework/widgets/DistanceUnitLabel.h"
#include "framework/widgets/DistanceWidget.h"

#include "model/Eyes.h"
#include "model/SequenceElements.h"
#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"
#include <platform/ExamPlatform.h>

#include <QBoxLayout>
#include <QDebug>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSpacerItem>

namespace {

// The eye order is a row of the order table; a value of Settings.ini that
// names no row would make every step walk a row that is not there.
int readEyeOrder() {
    bool ok = false;
    const QVariant value = ExamPlatform::current().folder().setting(QStringLiteral("eyeorder"), 0);
    // Text that is not an integer leaves ok false, so it falls back to order 0 just as a number
    // outside the table does.
    const int order = value.toInt(&ok);
    if (ok && order >= 0 && order < Eyes::OrderCount) return order;
    qDebug().noquote()
        << QStringLiteral("TestStep - eyeorder \"%1\" is not 0 to 5, order 0 is used \r").arg(value.toString());
    return 0;
}

}  // namespace

TestStep::TestStep(int /*first*/, int range, int distanceEnabled, int glassesEnabled)
    : control(new TeststepControl(distanceEnabled != 0, glassesEnabled != 0, range)),
      stepLayout(new QVBoxLayout),
      stepGrid(new QGridLayout),
      panelGrid(new QGridLayout),
      eyeOrder(readEyeOrder()) {
    // The control bar is never shown: the main window takes its selectors.
    control->setParent(this);
    control->hide();

    stepLayout->setContentsMargins(0, 0, 0, 0);
    stepLayout->setSpacing(0);
    panelGrid->setContentsMargins(0, 0, 0, 0);
    panelGrid->setSpacing(0);
    stepLayout->addLayout(stepGrid);
    stepLayout->addLayout(panelGrid);
    stepLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    setLayout(stepLayout);

    connect(control, &TeststepControl::distanceChanged, this, &TestStep::distanceChanged);
    connect(control, &TeststepControl::clearCurrentStep, this, &TestStep::setUnmodified);
    connect(control, &TeststepControl::glassesChanged, this, &TestStep::glassesChanged);
}

TestStep::~TestStep() = default;

int TestStep::printHeight(int) { return 1500; }

void TestStep::print(QPainter* painter, const QRect& rect) {
    painter->drawRect(rect);
    // drawText takes the baseline, so adding one line spacing puts the title below the frame's top
    // edge instead of across it.
    painter->drawText(0, rect.top() + painter->fontMetrics().lineSpacing(), title());
}

StructureElement* TestStep::resultData() {
    auto* data = new TestStepData;
    data->setDistance(control->distance());
    data->setRange(control->range());
    data->setVisualAid(control->glasses());
    data->setMod(done);
    // The map iterates by eye number, so the answers are written as right, left, both, whatever
    // eye order the exam uses. A panel that returns null adds no child.
    for (auto it = panels.cbegin(); it != panels.cend(); ++it) {
        if (StructureElement* child = it.value()->resultData(it.key())) data->addChild(child);
    }
    return data;
}

QWidget* TestStep::widget() { return this; }

void TestStep::loadStepData(StructureElement* element) {
    const auto* data = dynamic_cast<const TestStepData*>(element);
    if (!data) return;
    // The stored number is validated before it is cast to the enum, and the same validated range
    // goes to both setters.
    const int range = GlobalRanges::validRange(data->range());
    control->setRange(range);
    control->setDistance(data->distance(), static_cast<GlobalRanges::Range>(range));
    control->setGlasses(GlassesWidget::glassesFrom(data->visualAid()));
    // A loaded step counts as unmodified even when it is done, so a later preset still replaces
    // its distance and glasses.
    modified = false;
    done = data->isMod();
}

void TestStep::addGUI(TestGUI* panel, int eye) {
    if (TestGUI* replaced = panels.value(eye); replaced && replaced != panel) {
        // Only one panel per eye is ever shown: the earlier one leaves the
        // screen and the step for good.
        replaced->hide();
        replaced->disconnect(this);
        replaced->disconnect(control);
        disconnect(this, nullptr, replaced, nullptr);
        // currentPanel is a plain pointer and would dangle after the delete below. The step's
        // panel operations do nothing while it is null, until eyeChanged() sets it again.
        if (currentPanel == replaced) currentPanel = nullptr;
        panels.remove(eye);
        delete replaced;
    }
    panels.insert(eye, panel);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    panel->eye = eye;
    // A panel added before the main window is known gets it from setMainWindow() instead, so the
    // two calls may come in either order.
    if (mainWindow) panel->mainWindow = mainWindow;
    // Qt runs slots in the order of connection, so modified and done are up to date before changed
    // is emitted. UniqueConnection keeps a panel that is registered twice from reporting each
    // entry twice.
    connect(panel, &TestGUI::valueEntered, this, &TestStep::setModified, Qt::UniqueConnection);
    connect(panel, &TestGUI::valueEntered, control, &TeststepControl::disableSettings, Qt::UniqueConnection);
    connect(panel, &TestGUI::valueEntered, this, &TestStep::changed, Qt::UniqueConnection);
    connect(this, &TestStep::clear, panel, &TestGUI::clear, Qt::UniqueConnection);
    // The constructor has made this connection already; UniqueConnection lets setUnmodified run
    // once per signal however many panels are added.
    connect(control, &TeststepControl::clearCurrentStep, this, &TestStep::setUnmodified, Qt::UniqueConnection);
    // The panels all share one cell, and eyeChanged() shows the current eye's panel and hides the
    // rest.
    if (panelGrid) panelGrid->addWidget(panel, 0, 0);
}

void TestStep::setMainWindow(ExamMainWindow* window) {
    mainWindow = window;
    for (TestGUI* panel : std::as_const(panels)) panel->mainWindow = window;
}

void TestStep::addResultLabels(QBoxLayout* layout) {
    for (TestGUI* panel : std::as_const(panels)) {
        // A layout that is installed on a widget gives the label a parent, which eyeChanged()
        // requires before it shows the label.
        layout->addWidget(panel->resultLabel);
        panel->resultLabel->hide();
    }
}

void TestStep::setCurrentEye(int eye) { currentEye = eye; }

QString TestStep::currentEyeName() const { return Eyes::eyeName(currentEye); }

QString TestStep::resultText(int eye) const {
    const TestGUI* panel = panels.value(eye);
    return panel ? panel->resultText() : QString();
}

int TestStep::resultState(int eye) const {
    const TestGUI* panel = panels.value(eye);
    return panel ? panel->resultState() : 3;
}

int TestStep::glasses() const { return control->glasses(); }

double TestStep::distance() const { return control->distance(); }

void TestStep::resetStep() {
    setUnmodified();
    control->enableSettings();
    control->setGlasses(0);
    DistanceWidget* distances = control->distanceWidget;
    distances->setDistance(distances->initialDistance, distances->range);
    // Takes back the false that rangePresetChanged() sets. It follows setDistance, so the initial
    // distance is still set under the old value.
    if (ZentraCom) ZentraCom->displayMovesEnabled = true;
    for (TestGUI* panel : std::as_const(panels)) panel->clear();
    // The next enter() starts again at the eye it found first, not at the one shown last.
    currentEye = firstEye;
    modified = false;
}

void TestStep::setEyeInfoLabel(QLabel* label) { eyeLabel = label; }

bool TestStep::hasPanelAt(int position) const { return panels.contains(Eyes::eyeAtPosition(eyeOrder, position)); }

void TestStep::enter() {
    // The search runs only while no eye is chosen, so coming back to the step keeps its last eye.
    // A step without panels stays at NoEye, and eyeChanged() is not called.
    if (currentEye == Eyes::NoEye) {
        for (int position = 0; position < Eyes::EyeCount; ++position) {
            if (hasPanelAt(position)) {
                currentEye = Eyes::eyeAtPosition(eyeOrder, position);
                firstEye = currentEye;
                break;
            }
        }
    }
    // The display moves before eyeChanged() lets the panel show its picture. Manual steps, steps
    // whose panels move the display and steps without a range are left out.
    if (control->range() != GlobalRanges::NoRange && !manualTest && !panelMovesDisplay)
        distanceChanged(control->distance());
    // The unit is hidden when the distance reads as infinity. This compares displayed text, so the
    // translation here has to equal the widget's own.
    if (distanceUnitLabel) distanceUnitLabel->setVisible(control->distanceWidget->distanceText() != tr("unendlich"));
    if (currentEye != Eyes::NoEye) eyeChanged();
}

void TestStep::eyeChanged() {
    for (auto it = panels.cbegin(); it != panels.cend(); ++it) {
        TestGUI* panel = it.value();
        if (it.key() != currentEye) {
            panel->resultLabel->hide();
            panel->hide();
            continue;
        }
        // The filter is set before the panel enters, so the occlusion is requested ahead of the
        // picture.
        const int filter = Occluder::position(currentEye, manualTest, keepOccluder, binocularFilter);
        if (ZentraCom) ZentraCom->setFilter(filter);
        currentPanel = panel;
        // A label the main window has not taken would open as a window.
        if (panel->resultLabel->parentWidget()) panel->resultLabel->show();
        panel->active = true;
        panel->enter();
        panel->show();
        // Count and buttons are refreshed after the panel's enter(), which may have changed its
        // picture or level.
        updatePicCount();
        updateVisusKontrastButton();
        if (eyeLabel) {
            if (currentEye == Eyes::Both)
                eyeLabel->setText(tr("Binokular"));
            else if (currentEye == Eyes::Left)
                eyeLabel->setText(tr("Links"));
            else if (currentEye == Eyes::Right)
                eyeLabel->setText(tr("Rechts"));
        }
    }
}

void TestStep::updatePicCount() {
    if (!picCountLabel || !currentPanel) return;
    // Picture 2 of 5 reads "Bild 2 / 5" when untranslated.
    picCountLabel->setText(tr("Bild") + QLatin1Char(' ') + QString::number(currentPanel->currentPicture) +
                           QStringLiteral(" / ") + QString::number(currentPanel->pictureCount));
}

void TestStep::setNextCurTestPic() {
    if (!currentPanel) return;
    currentPanel->nextSubPic();
    updatePicCount();
}

void TestStep::setPrevCurTestPic() {
    if (!currentPanel) return;
    currentPanel->prevSubPic();
    updatePicCount();
}

void TestStep::setTestVisusMinus() {
    if (!currentPanel) return;
    currentPanel->setTestVisusMinus();
    updatePicCount();
    updateVisusKontrastButton();
}

void TestStep::setTestVisusPlus() {
    if (!currentPanel) return;
    currentPanel->setTestVisusPlus();
    updatePicCount();
    updateVisusKontrastButton();
}

void TestStep::updateVisusKontrastButton() {
    // visusButtons switches the button handling on as a whole; contrastButtons merely selects
    // which levels are asked for and has no effect alone.
    if (!visusButtons || !mainWindow || !currentPanel) return;
    if (contrastButtons) {
        mainWindow->setVisusMinusVisible(currentPanel->existsSmallerKontrast());
        mainWindow->setVisusPlusVisible(currentPanel->existsBiggerKontrast());
    } else {
        mainWindow->setVisusMinusVisible(currentPanel->existsSmallerVisus());
        mainWindow->setVisusPlusVisible(currentPanel->existsBiggerVisus());
    }
}

bool TestStep::existsBiggerVisus() { return currentPanel && currentPanel->existsBiggerVisus(); }
bool TestStep::existsSmallerVisus() { return currentPanel && currentPanel->existsSmallerVisus(); }
bool TestStep::existsBiggerKontrast() { return currentPanel && currentPanel->existsBiggerKontrast(); }
bool TestStep::existsSmallerKontrast() { return currentPanel && currentPanel->existsSmallerKontrast(); }
int TestStep::getTestVisusCount() { return currentPanel ? currentPanel->getTestVisusCount() : 0; }
int TestStep::getCurntTestIdx() { return currentPanel ? currentPanel->getCurntTestIdx() : 0; }
QString TestStep::getNextDPT() { return QString(); }
QString TestStep::getPrevDPT() { return QString(); }

void TestStep::setPicCountInfoLabel(QLabel* label) { picCountLabel = label; }

// Sets flags to true but never to false, so the caller has to initialise all three to false. The
// return value counts the eyes found.
int TestStep::getUseEye(bool& right, bool& left, bool& both) {
    int count = 0;
    if (panels.contains(Eyes::Right)) {
        right = true;
        ++count;
    }
    if (panels.contains(Eyes::Left)) {
        left = true;
        ++count;
    }
    if (panels.contains(Eyes::Both)) {
        both = true;
        ++count;
    }
    return count;
}

void TestStep::rangePresetChanged(double distance, GlobalRanges::Range range) {
    // Once something has been entered, the step keeps the distance it was entered at.
    if (modified) return;
    // Both flags are set before setDistance, so anything that call triggers already runs under
    // them.
    control->distanceWidget->exactValue = true;
    if (ZentraCom) ZentraCom->displayMovesEnabled = false;
    control->setDistance(distance, range);
}

void TestStep::glassesPresetChanged(GlassesWidget::Glasses glasses) {
    if (modified) return;
    control->setGlasses(glasses);
}

void TestStep::distanceChanged(double distance) {
    const std::optional<qint32> position = DisplayPosition::forDistance(distance);
    // Without a position the display stays where it is, for example at a distance of -1.0.
    if (!position) {
        qDebug().noquote() << QStringLiteral("TestStep::distanceChanged() - no display position for %1 m \r")
                                  .arg(distance, 0, 'g', 17);
        return;
    }
    if (ZentraCom) ZentraCom->moveDisplay(*position);
}

bool TestStep::moveToPosition(int from, int step) {
    // Eyes without a panel are skipped: with panels at positions 0 and 2, a step of +1 from 0
    // passes 1 and stops at 2. If none is found, currentEye stays unchanged. The size condition
    // relies on the callers' check for at least two panels, which lets positions up to 2 through.
    for (int position = from + step; position >= 0 && position < Eyes::EyeCount && position <= panels.size();
         position += step) {
        const int eye = Eyes::eyeAtPosition(eyeOrder, position);
        if (panels.contains(eye)) {
            currentEye = eye;
            enter();
            return true;
        }
    }
    return false;
}

bool TestStep::nextEye() {
    if (currentEye == Eyes::NoEye || panels.size() < 2) return false;
    const int from = Eyes::positionOfEye(eyeOrder, currentEye);
    // The panel is deactivated before the search, so this also happens when the last eye is
    // current and the result is false. A later enter() activates it again.
    if (TestGUI* panel = panels.value(currentEye)) {
        panel->resultLabel->hide();
        panel->active = false;
    }
    return moveToPosition(from, +1);
}

bool TestStep::previousEye() {
    if (currentEye == Eyes::NoEye || panels.size() < 2) return false;
    const int from = Eyes::positionOfEye(eyeOrder, currentEye);
    if (TestGUI* panel = panels.value(currentEye)) {
        panel->resultLabel->hide();
        panel->active = false;
    }
    // The same walk as nextEye() towards position 0; false means that no earlier eye has a panel.
    return moveToPosition(from, -1);
}

int TestStep::getEyeCount() { return panels.size(); }

void TestStep::setModified() {
    bool change = false;
    if (!modified) {
        modified = true;
        change = true;
    }
    for (const TestGUI* panel : std::as_const(panels)) {
        // A failed result counts as complete; only Incomplete holds done back. The first entry is
        // still reported here, through change, while later ones that leave a panel incomplete emit
        // nothing and do not touch done.
        if (panel->resultState() == TestGUI::Incomplete) {
            if (change) emit stateChanged();
            return;
        }
    }
    if (!done) {
        done = true;
        emit stateChanged();
    } else if (change) {
        emit stateChanged();
    }
}

void TestStep::setUnmodified() {
    for (TestGUI* panel : std::as_const(panels)) panel->clear();
    // Remembered before the flags are reset, so that clearing an untouched step emits no
    // stateChanged.
    const bool wasSet = modified || done;
    modified = false;
    done = false;
    if (wasSet) emit stateChanged();
}

void TestStep::keyPressEvent(QKeyEvent* event) {
    ExamPlatform::current().notifier().information(this, QString(), QString::number(event->key()));
    // Accepting the event keeps Qt from passing the key on to the parent widget.
    event->accept();
    const int key = event->key();
    // Key 0, Escape and Alt close the program; without a main window the key's number is shown and
    // nothing more happens.
    if ((key == 0 || key == Qt::Key_Escape || key == Qt::Key_Alt) && mainWindow) mainWindow->closeApp();
}
