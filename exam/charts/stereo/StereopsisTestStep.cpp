/*
 * Builds one graded stereo panel per eye and keeps the picture counter in step with the panel of
 * the current eye. The constructor reads range and quota first and then creates the panels, which
 * take the quota as a copy. Moving between pictures goes through the panel, whose counters are
 * then written to the label.
 */
#include "charts/stereo/StereopsisTestStep.h"

#include "charts/stereo/StereopsisTestGUI.h"

#include "framework/images/GuiImages.h"

#include "model/ChartElements.h"
#include "model/Eyes.h"
#include "model/SequenceElements.h"
#include "model/TestConfigElements.h"

#include <QLabel>

StereopsisTestStep::StereopsisTestStep(StructureElement* stepData)
    : ChartStep({"StereoK", 10, "            -   ", false, true}) {
    binocularFilter = true;
    loadStepData(stepData);
    if (!stepData) return;
    if (const auto* step = dynamic_cast<const TestStepData*>(stepData))
        stepRange = static_cast<GlobalRanges::Range>(step->range());
    // The quota has to be known before the loop below, since a panel gets it at construction and a
    // later change here would not reach it.
    if (const auto* limits = dynamic_cast<const QuotasData*>(stepData->findElement(QuotasData::tag())))
        quota = limits->sLim();
    // An element without an eye is the template of the eye elements after it.
    StereopsisConfigData* shared = nullptr;
    for (int i = 0; i < stepData->childCount(); ++i) {
        auto* config = dynamic_cast<StereopsisConfigData*>(stepData->child(i));
        if (!config) continue;
        const int eye = config->eyeMode();
        if (eye == Eyes::NoEye) {
            shared = config;
            continue;
        }
        // With elements for no eye, right and left in that order, both panels are built from the
        // first one and the eye elements supply just the eye. Each panel loads its pages itself,
        // so unsorted groups may show different pictures per eye.
        addGUI(new StereopsisTestGUI(shared ? shared : config, quota), eye);
    }
}

const QIcon& StereopsisTestStep::icon(bool done) {
    static const QIcon plain(GuiImages::stepIcon(QStringLiteral("stereopsis.png")));
    static const QIcon finished(GuiImages::stepIcon(QStringLiteral("stereopsis_ok.png")));
    return done ? finished : plain;
}

QString StereopsisTestStep::name() { return tr("Stereotest"); }

QString StereopsisTestStep::title() {
    if (stepRange == GlobalRanges::AllRanges) return name();
    return name() + QStringLiteral("\n") + GlobalRanges::range(stepRange)->name;
}

// Writes the quota into the same element type the constructor reads it from. Each call creates a
// new object.
QuotasData* StereopsisTestStep::resultLimits() {
    auto* limits = new QuotasData;
    limits->setSLim(quota);
    return limits;
}

// Shows for example "Bild 2 / 5". The numbers are those the panel last counted, so the panel has
// to move before this is called.
void StereopsisTestStep::showCount() {
    TestGUI* panel = panels.value(currentEye, nullptr);
    if (picCountLabel && panel)
        picCountLabel->setText(tr("Bild") + QStringLiteral(" ") + QString::number(panel->currentPicture) +
                               QStringLiteral(" / ") + QString::number(panel->pictureCount));
}

void StereopsisTestStep::setNextCurTestPic() {
    TestGUI* panel = panels.value(currentEye, nullptr);
    if (!panel) return;
    panel->nextSubPic();
    showCount();
}

void StereopsisTestStep::setPrevCurTestPic() {
    TestGUI* panel = panels.value(currentEye, nullptr);
    if (!panel) return;
    panel->prevSubPic();
    showCount();
}

// Without a panel for the current eye there are 0 pictures.
int StereopsisTestStep::getTestVisusCount() {
    TestGUI* panel = panels.value(currentEye, nullptr);
    return panel ? panel->getTestVisusCount() : 0;
}

// The step itself paints nothing, in place of the base class's painting; its child widgets still
// draw themselves.
void StereopsisTestStep::paintEvent(QPaintEvent*) {}
