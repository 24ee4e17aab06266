/*
 * Runs the colour plate test on the device, with one plate panel for each eye element of the step.
 * The constructor chooses the element each panel takes its plates from. Afterwards the paging
 * slots act on the panel of currentEye and rewrite the picture counter, a label that
 * setPicCountInfoLabel hands to the step and its colour panels.
 */
#include "ColorTestStep.h"

#include "ColorTestGUI.h"

#include "framework/steps/TeststepControl.h"

#include <Eyes.h>
#include <SequenceElements.h>
#include <TestConfigElements.h>
#include <ZentraCom.h>
#include <ZentraComGlobal.h>

#include <QLabel>

ColorTestStep::ColorTestStep(StructureElement* stepData) : TestStep(7, 0, 1, 1) {
    loadStepData(stepData);
    if (!dynamic_cast<TestStepData*>(stepData)) return;
    // An element without an eye is the template of the eye elements after
    // it: their panels show its plates.
    ColorConfigData* shared = nullptr;
    // Order matters: children "no eye, eye A, eye B" give two panels, both built from the first
    // child. An eye element ahead of any template is built from itself, and a later template
    // replaces an earlier one.
    for (int i = 0; i < stepData->childCount(); ++i) {
        auto* config = dynamic_cast<ColorConfigData*>(stepData->child(i));
        if (!config) continue;
        const int eye = config->eyeMode();
        if (eye == Eyes::NoEye) {
            shared = config;
            continue;
        }
        // The panel's constructor receives only the element, so the eye must be written into the
        // template beforehand.
        if (shared) shared->setEyeMode(eye);
        addGUI(new ColorTestGUI(shared ? shared : config), eye);
    }
}

const QIcon& ColorTestStep::icon(bool done) {
    static const QIcon plain(QStringLiteral(":/guiImages/farbe.png"));
    static const QIcon finished(QStringLiteral(":/guiImages/farbe_ok.png"));
    return done ? finished : plain;
}

QString ColorTestStep::name() { return tr("Farbtest (Gerät)"); }

QString ColorTestStep::title() {
    // Read from control on each call, so control must be set before a title is asked for.
    const int range = control->range();
    if (range == GlobalRanges::AllRanges) return name();
    return name() + QStringLiteral("\n") + GlobalRanges::range(range)->name;
}

QString ColorTestStep::resultTitle() {
    const int range = control->range();
    if (range == GlobalRanges::AllRanges) return tr("Farbtest (Gerät)");
    return tr("Farbtest (Gerät) ") + QStringLiteral("  -   ") + GlobalRanges::range(range)->name;
}

StructureElement* ColorTestStep::resultData() {
    auto* data = static_cast<TestStepData*>(TestStep::resultData());
    data->setTyp(ColorConfigData::tag());
    return data;
}

int ColorTestStep::testType() { return 9; }

void ColorTestStep::enter() {
    if (ZentraCom) ZentraCom->switchLights(false);
    // Set before the base class's enter, so the flag already holds while that runs.
    keepOccluder = true;
    TestStep::enter();
}

void ColorTestStep::showCount(const TestGUI& panel) {
    if (!picCountLabel) return;
    picCountLabel->setText(tr("Bild") + QLatin1Char(' ') + QString::number(panel.currentPicture) +
                           QStringLiteral(" / ") + QString::number(panel.pictureCount));
}

void ColorTestStep::setNextCurTestPic() {
    TestGUI* panel = panels.value(currentEye, nullptr);
    // An eye without a panel has nothing to page, and the counter keeps its text.
    if (!panel) return;
    panel->nextSubPic();
    showCount(*panel);
}

void ColorTestStep::setPrevCurTestPic() {
    TestGUI* panel = panels.value(currentEye, nullptr);
    if (!panel) return;
    panel->prevSubPic();
    showCount(*panel);
}

void ColorTestStep::setPicCountInfoLabel(QLabel* label) {
    TestStep::setPicCountInfoLabel(label);
    // Reaches only the panels that exist now; as_const keeps the loop from detaching the
    // container.
    for (TestGUI* panel : std::as_const(panels))
        if (auto* plates = qobject_cast<ColorTestGUI*>(panel)) plates->picCountLabel = label;
}
