// Walking the steps and the eyes of a step, the control groups of each kind
// of step, and clearing results.
#include "shell/ZentraLocal.h"

#include "shell/forms/InfoWindow.h"
#include "shell/forms/LoadGuiSmall.h"

#include "charts/akkomo/AkkomoTestStep.h"
#include "charts/hyperopia/HyperopiaTestStep.h"
#include "framework/sequence/SequenceResultWidget.h"
#include "framework/sequence/SequenceSettingsWidget.h"
#include "framework/steps/TestGUI.h"
#include "framework/steps/TeststepControl.h"
#include "framework/widgets/DistanceWidget.h"
#include "framework/widgets/GlassesWidget.h"

#include "model/Eyes.h"
#include "model/GlobalRanges.h"
#include "devicelink/link/ZentraCom.h"

#include <QComboBox>
#include <QLabel>

namespace {

// Gives false for a null step too, because dynamic_cast of a null pointer yields null.
bool isHyperopia(TestStep* step) { return dynamic_cast<HyperopiaTestStep*>(step) != nullptr; }

}  // namespace

// Works on the step still in currentStep, so setCurrentTest() calls it before it picks the new
// one. The selectors sit in the main window's layouts, not in the step's page, so hiding the page
// alone would leave them on screen.
void ZentraLocal::leaveCurrentStep() {
    if (!currentStep) return;
    if (QWidget* page = currentStep->widget()) page->hide();
    if (TeststepControl* control = currentStep->control) {
        if (control->distanceWidget) {
            control->distanceWidget->hide();
            if (control->distanceWidget->valueLabel) control->distanceWidget->valueLabel->hide();
        }
        if (control->glassesWidget) control->glassesWidget->combo->hide();
    }
    if (currentStep->currentPanel && currentStep->currentPanel->resultLabel)
        currentStep->currentPanel->resultLabel->hide();
}

// Puts back what one kind of step changed in the shared form: showResultsLayout() moves frames and
// swaps buttons, and a hyperopia step gives the visus frames other places. The original places
// come from formPlaces. A null previous, as on the first call, changes nothing.
void ZentraLocal::undoLayoutOf(TestStep* previous) {
    if (!previous) return;
    if (previous == resultsStep) {
        ui.qfTestframe->setGeometry(formPlaces.testFrame);
        ui.qfButNextPrevTest->setGeometry(formPlaces.nextPrevious);
        ui.pBShowPreview->setIconSize(formPlaces.previewIcon);
        ui.qfInfo->show();
        ui.pBShowNext->show();
        ui.pbResetAllTests->hide();
        ui.pbPrintSummary->hide();
        ui.qlPrintGarb->hide();
    } else if (isHyperopia(previous)) {
        ui.qfVisusMinus->setGeometry(formPlaces.visusMinus);
        ui.qfVisusPlus->setGeometry(formPlaces.visusPlus);
    }
}

// Hands the operator's distance and glasses on to the step being entered. It reads the new step
// from currentStep, so that must be set already, and it runs before enter() so that the step
// starts with the values it takes over. An accommodation step (AkkomoTestStep) hands nothing on.
void ZentraLocal::carryOverFrom(TestStep* previous) {
    if (!previous || dynamic_cast<AkkomoTestStep*>(previous)) return;
    TeststepControl* from = previous->control;
    TeststepControl* to = currentStep->control;
    if (!from || !to) return;
    const int range = to->range();
    const auto ownRange = GlobalRanges::Range(range);
    // A step with nothing selected (the settings page: -1.0) has no
    // distance to hand on; taken as one, it would read as "no distance"
    // and put the presets store's value in place of the step's own.
    const bool hasDistance = from->distance() > 0;
    // With the same range, or a target that takes all ranges, the distance is taken as it is, and
    // the glasses too unless they are 0, already equal, or the target step was modified. With
    // another range only the distance can pass, and only if the target's own range contains it.
    if (range == GlobalRanges::AllRanges || range == from->range()) {
        if (hasDistance) to->setDistance(from->distance(), ownRange);
        if (from->glasses() != 0 && from->glasses() != to->glasses() && !currentStep->modified)
            to->setGlasses(from->glasses());
    } else if (hasDistance && to->isDistanceInRange(from->distance())) {
        to->setDistance(from->distance(), ownRange);
    }
}

// Switches to the step at currentIndex; callers set the index first. previousIndex must still name
// the step being left until undoLayoutOf() and carryOverFrom() have run, and only then follows.
// The layout is undone before showControlGroups() builds the new one, otherwise leaving the
// results page would spoil the layout of the next step.
void ZentraLocal::setCurrentTest() {
    leaveCurrentStep();
    if (currentIndex >= 0 && currentIndex < steps.size()) {
        currentStep = steps.at(currentIndex);
    } else {
        // An index outside the list falls back to the settings page at 0. slotClearAllSteps()
        // relies on this: with 5 steps and the results page at 4, its increment gives 5, which
        // ends up here as 0.
        currentIndex = 0;
        if (!steps.isEmpty()) currentStep = steps.constFirst();
    }
    if (steps.isEmpty()) return;

    ui.pBShowPreview->setVisible(currentIndex != 0);
    TestStep* previous = previousIndex >= 0 && previousIndex < steps.size() ? steps.at(previousIndex) : nullptr;
    undoLayoutOf(previous);
    carryOverFrom(previous);
    previousIndex = currentIndex;

    ui.qfDptMinus->hide();
    ui.qfDptPlus->hide();
    ui.qfDptMiddle->hide();

    if (TeststepControl* control = currentStep->control) {
        if (control->distanceWidget) {
            ui.hlDistanceLA->addWidget(control->distanceWidget);
            control->distanceWidget->show();
            if (control->distanceWidget->valueLabel) control->distanceWidget->valueLabel->show();
        }
        if (control->glassesWidget) control->glassesWidget->combo->show();
    }

    currentStep->enter();
    showControlGroups();

    if (QWidget* page = currentStep->widget()) page->show();
    ui.lbTest_TopInfo->setText(currentStep->name());

    // The second line of the title, up to its first comma, is the range text: "A\nB, C" gives "B".
    // A title of one line reads as all ranges, except on the last step, the results page, where
    // the text stays empty.
    const QStringList titleLines = currentStep->title().split(QLatin1Char('\n'));
    QString rangeText;
    if (titleLines.size() >= 2) {
        rangeText = titleLines.at(1);
        const int comma = rangeText.indexOf(QLatin1Char(','));
        if (comma >= 0) rangeText.truncate(comma);
    } else if (currentIndex != steps.size() - 1) {
        rangeText = tr("Alle Bereiche");
    }
    ui.lbTestDistanceArea->setText(rangeText);

    // The first call decides which eye buttons the step offers, the second which of them looks
    // pressed.
    showUsedEyeButtons();
    updateEyeButtons();
}

void ZentraLocal::showPicturesByCount() {
    if (currentStep->currentPanel && currentStep->currentPanel->pictureCount > 1)
        showPicCount();
    else
        hidePicCount();
}

// Only the visus and dioptre groups let the picture count decide; the other groups have a fixed
// choice made in showControlGroups(). The settings and results pages are not in stepGroups, so the
// lookup ends here for them.
void ZentraLocal::followPictureCount() {
    if (!currentStep) return;
    const auto found = stepGroups.constFind(currentStep);
    if (found == stepGroups.constEnd()) return;
    const ControlGroups groups = found.value();
    if (groups == ControlGroups::Visus || groups == ControlGroups::VisusLanguage || groups == ControlGroups::Dioptres)
        showPicturesByCount();
}

// Refreshes the controls after a change inside the same step, such as another eye, where
// setCurrentTest() does not run. Needs a current step.
void ZentraLocal::updatePageControls() {
    updateEyeButtons();
    if (isHyperopia(currentStep)) updateDptButtons();
    followPictureCount();
}

// The visus buttons appear only when there is something to choose between: a count of 1 or 0 hides
// them.
void ZentraLocal::setVisusByCount(bool languageIcons) {
    if (currentStep->getTestVisusCount() > 1) {
        if (languageIcons)
            showVisusGroupLanguageIcons();
        else
            showVisusGroup();
    } else {
        hideVisusGroup();
    }
}

// The results and settings pages are compared by pointer first, because wireStep() fills
// stepGroups for the examination steps only. A step found in neither way leaves the controls as
// they are.
void ZentraLocal::showControlGroups() {
    if (currentStep == resultsStep) {
        hideVisusGroup();
        hidePicCount();
        showResultsLayout();
        return;
    }
    if (currentStep == settingsStep) {
        setStepControlsVisible(false);
        hideVisusGroup();
        hidePicCount();
        settingsStep->widget()->resize(595, 450);
        ui.hLTestLayout->addWidget(settingsStep->widget());
        return;
    }
    const auto found = stepGroups.constFind(currentStep);
    if (found == stepGroups.constEnd()) return;
    setStepControlsVisible(true);
    switch (found.value()) {
    case ControlGroups::StepOnly:
        hideVisusGroup();
        hidePicCount();
        break;
    case ControlGroups::Pictures:
        hideVisusGroup();
        showPicCount();
        break;
    case ControlGroups::Visus:
    case ControlGroups::VisusLanguage:
        setVisusByCount(found.value() == ControlGroups::VisusLanguage);
        followPictureCount();
        break;
    case ControlGroups::Dioptres:
        setVisusByCount(false);
        updateDptButtons();
        showDptGroup();
        followPictureCount();
        break;
    }
}

// Every geometry, icon size and visibility changed here that does not suit the other steps has to
// be undone in undoLayoutOf(), so a change to one belongs in both. The button frames stay hidden
// while the summary is rebuilt behind the wait dialog and come back at the end.
void ZentraLocal::showResultsLayout() {
    ui.lbTest_TopInfo->setText(QString());
    waitDialog->ui.pBSmall->setValue(0);
    waitDialog->show();
    ui.qfTestframe->setGeometry(0, 62, 802, 360);
    ui.qfButNextPrevTest->hide();
    ui.qfButNextPrevTest->setGeometry(561, 421, 245, 62);
    ui.qfInfo->hide();
    ui.qfEyeButtons->hide();
    ui.pBShowNext->hide();
    ui.pBShowPreview->setIconSize(QSize(50, 50));
    ui.pbResetAllTests->show();
    ui.pbPrintSummary->show();
    ui.qlPrintGarb->show();
    hideVisusGroup();
    hidePicCount();
    ui.hLTestLayout->addWidget(resultsStep->widget());
    updateResultWidget();
    waitDialog->ui.pBSmall->setValue(100);
    waitDialog->hide();
    resultsStep->widget()->show();
    resultsStep->setColumnWidths();
    ui.qfButNextPrevTest->show();
    ui.qfEyeButtons->show();
}

void ZentraLocal::openTest() {
    setCurrentTest();
    if (currentStep) currentStep->show();
}

// Moves to the next eye first; only when nextEye() returns false does the index advance. On the
// last step nothing happens: with 5 steps and index 4, 5 >= 5 returns.
void ZentraLocal::ShowNextTest() {
    if (!currentStep) return;
    if (currentStep->nextEye()) {
        updatePageControls();
        return;
    }
    if (currentIndex + 1 >= steps.size()) return;
    ++currentIndex;
    // What the old step still had queued is of no use any more.
    if (link) link->clearQueue();
    setCurrentTest();
}

void ZentraLocal::ShowPreviewTest() {
    if (!currentStep) return;
    if (currentStep->previousEye()) {
        updatePageControls();
        return;
    }
    if (currentIndex - 1 < 0) return;
    --currentIndex;
    // Cleared before setCurrentTest(), since afterwards it would also drop what the new step has
    // queued.
    if (link) link->clearQueue();
    setCurrentTest();
}

void ZentraLocal::setSettingStep() {
    previousIndex = currentIndex;
    currentIndex = 0;
    setCurrentTest();
}

void ZentraLocal::setResultsStep() {
    previousIndex = currentIndex;
    currentIndex = steps.size() - 1;
    setCurrentTest();
}

void ZentraLocal::setCurentTestTab(int row, int column) {
    Q_UNUSED(column);
    // The settings page holds index 0 and has no row in the table, so row 0 is step 1.
    currentIndex = row + 1;
    setCurrentTest();
}

void ZentraLocal::showDistanceGUI() {
    if (!currentStep || !currentStep->control || !currentStep->control->distanceWidget) return;
    DistanceWidget* distance = currentStep->control->distanceWidget;
    if (distance->isVisible()) {
        distance->hide();
    } else {
        distance->setGeometry(0, 0, 107, 384);
        distance->show();
    }
}

// Finds the eye by comparing names and keeps the three flags and the buttons in step with it. A
// name that matches none of the three leaves both untouched. pressEyeButton() decides by these
// flags, so they must be refreshed after each change of eye.
void ZentraLocal::updateEyeButtons() {
    if (!currentStep) return;
    const QString eye = currentStep->currentEyeName();
    int active = -1;
    for (int code : {Eyes::Right, Eyes::Left, Eyes::Both}) {
        if (eye == Eyes::eyeName(code)) {
            active = code;
            break;
        }
    }
    if (active < 0) return;
    rightEyeActive = active == Eyes::Right;
    leftEyeActive = active == Eyes::Left;
    bothEyesActive = active == Eyes::Both;
    // L, M and R in the button names are not the eyes: L stands for the right eye, M for the left
    // and R for both. setDown() changes only the look and emits no click.
    ui.pbTest_AM_L->setDown(rightEyeActive);
    ui.pbTest_AM_M->setDown(leftEyeActive);
    ui.pbTest_AM_R->setDown(bothEyesActive);
}

void ZentraLocal::showUsedEyeButtons() {
    if (!currentStep) return;
    bool right = false;
    bool left = false;
    bool both = false;
    currentStep->getUseEye(right, left, both);
    ui.pbTest_AM_L->setVisible(right);
    ui.pbTest_AM_M->setVisible(left);
    ui.pbTest_AM_R->setVisible(both);
}

// Enters the step without setCurrentTest(), so the index, the layout and the carried-over values
// are not touched.
void ZentraLocal::sendCurrentStateAgain() {
    if (!currentStep || !link) return;
    slotAddLogEntry(QStringLiteral("ZentraLocal - link back, current step entered again"));
    // The link forgot its remembered values on the failure; the panels
    // forget theirs here (a LED they lit is off after a restart).
    for (TestGUI* panel : std::as_const(currentStep->panels)) panel->forgetDeviceState();
    currentStep->enter();
    updatePageControls();
}

// Callers check currentStep first. Display moves are switched on at the end whatever they were
// before, so a caller cannot keep them off across this call.
void ZentraLocal::enterWithoutMoves() {
    if (link) {
        link->displayMovesEnabled = false;
        // A clear or a re-seat may follow a dropped glare command: the ring's
        // state is not known, so the step's enter sends its value in any case
        // rather than trusting a remembered "off".
        link->forgetLights();
    }
    currentStep->enter();
    if (link) link->displayMovesEnabled = true;
}

// activeFlag is one of the three eye flags and is only read here; updateEyeButtons() changes it
// through updatePageControls(). A first press therefore selects the eye, and a second press on the
// same button takes the path below.
void ZentraLocal::pressEyeButton(int eye, bool& activeFlag, QPushButton* button) {
    if (!currentStep) return;
    if (!activeFlag) {
        currentStep->setCurrentEye(eye);
        currentStep->enter();
        updatePageControls();
        return;
    }
    // Pressed again: the occluder is seated anew. The filter is forgotten
    // (4 is never sent), so that the step sends its position in any case.
    if (link) {
        link->setFilter(4);
        link->calibrate(false, false, true);
    }
    enterWithoutMoves();
    // A push button rises again when released, and this path does not run updateEyeButtons(), so
    // the active eye would lose its pressed look.
    button->setDown(true);
}

void ZentraLocal::setEyeModeLeftBt() { pressEyeButton(Eyes::Right, rightEyeActive, ui.pbTest_AM_L); }
void ZentraLocal::setEyeModeMiddleBt() { pressEyeButton(Eyes::Left, leftEyeActive, ui.pbTest_AM_M); }
void ZentraLocal::setEyeModeRightBt() { pressEyeButton(Eyes::Both, bothEyesActive, ui.pbTest_AM_R); }

void ZentraLocal::slotClearCurrentStep() {
    if (!currentStep) return;
    currentStep->resetStep();
    enterWithoutMoves();
    updatePageControls();
}

void ZentraLocal::slotClearAllSteps() {
    if (!currentStep) return;
    InfoWindow question;
    question.setButtons(false, true, true, false);
    question.setStatusVisible(false);
    question.setText(tr("Sollen alle Untersuchungs-Ergebnisse zurückgesetzt werden?"));
    question.setGeometry(0, 65, 800, 354);
    if (question.exec() != QDialog::Accepted) return;

    // Held quiet across the whole reset and released before setCurrentTest(), whose enter() has to
    // reach the device.
    if (link) link->holdQuiet();
    for (TestStep* step : std::as_const(steps)) step->resetStep();
    settingsStep->clear();
    updateResultWidget();
    if (link) {
        link->releaseQuiet();
        link->displayMovesEnabled = true;
    }
    ++currentIndex;
    setCurrentTest();
    if (link) {
        link->showReady();
        link->readyShown = true;
    }
}
