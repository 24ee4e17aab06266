/*
 * Builds one plate panel for each eye chart element and lets the main window page through the
 * panel of the current eye. A page call goes to that panel first and the counter text is then read
 * back from it, so the label follows the panel's own position. The label itself is shared with the
 * panels, which hold it through a guarded pointer.
 */
#include "answerpanels/plates/ColorTestStep.h"

#include "answerpanels/plates/ColorTestGUI.h"

#include "framework/steps/ChartSteps.h"
#include "framework/steps/TeststepControl.h"
#include "framework/images/GuiImages.h"
#include "answerpanels/pattern/StepIcons.h"

#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

#include <QLabel>

ColorTestStep::ColorTestStep(StructureElement* stepData) : AnswerStep(stepData, {"ColorK", 9, pattern::EnterBody::C}) {
    // With other step data no panels are added here; the paging slots allow for that by looking
    // the panel up with a null default.
    if (!dynamic_cast<TestStepData*>(stepData)) return;
    // An element without an eye is the template of the eye elements after
    // it: their panels show its plates, drawn for their own eyes.
    charts::forEachEyeChart<ColorConfigData>(
        stepData, [this](ColorConfigData* source, int eye) { addGUI(new ColorTestGUI(source), eye); });
}

const QIcon& ColorTestStep::icon(bool done) {
    static pattern::StepIcons icons(GuiImages::stepIcon(QStringLiteral("farbe.png")),
                                    GuiImages::stepIcon(QStringLiteral("farbe_ok.png")));
    return icons.icon(done);
}

QString ColorTestStep::name() { return tr("Farbtest (Gerät)"); }

QString ColorTestStep::resultTitle() {
    const int range = control->range();
    if (range == GlobalRanges::AllRanges) return tr("Farbtest (Gerät)");
    return pattern::rangedTitle(tr("Farbtest (Gerät) "), range, QStringLiteral("  -   "));
}

// An untranslated label reads "Bild 2 / 5" for currentPicture 2 and pictureCount 5. Paging may
// come before a label is set, hence the null check.
void ColorTestStep::showCount(const TestGUI& panel) {
    if (!picCountLabel) return;
    picCountLabel->setText(tr("Bild") + QLatin1Char(' ') + QString::number(panel.currentPicture) +
                           QStringLiteral(" / ") + QString::number(panel.pictureCount));
}

void ColorTestStep::setNextCurTestPic() {
    TestGUI* panel = panels.value(currentEye, nullptr);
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

// Reaches just the panels present at the time of the call; a panel added later needs another call
// to get the label.
void ColorTestStep::setPicCountInfoLabel(QLabel* label) {
    TestStep::setPicCountInfoLabel(label);
    for (TestGUI* panel : std::as_const(panels))
        if (auto* plates = qobject_cast<ColorTestGUI*>(panel)) plates->picCountLabel = label;
}
