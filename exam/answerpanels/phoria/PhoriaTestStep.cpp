/*
 * Defines the phoria step, which wraps one PhoriaTestGUI, and supplies its icon, name and
 * separators.
 */
#include "answerpanels/phoria/PhoriaTestStep.h"

#include "answerpanels/phoria/PhoriaTestGUI.h"

#include "answerpanels/pattern/StepIcons.h"

#include "framework/images/GuiImages.h"

#include "model/Eyes.h"
#include "model/TestConfigElements.h"

namespace {

const pattern::StepShape kShape{"PhorieK", 5, pattern::EnterBody::A, false, true};

}  // namespace

PhoriaTestStep::PhoriaTestStep(StructureElement* element) : AnswerStep(element, kShape) {
    if (!element) return;
    // The element is searched for by tag and then checked by class; if either fails, or the step
    // element is null, the step exists without a panel.
    auto* config = dynamic_cast<PhoriaConfigData*>(element->findElement(PhoriaConfigData::tag()));
    if (!config) return;
    addGUI(new PhoriaTestGUI(config), Eyes::Both);
}

const QIcon& PhoriaTestStep::icon(bool done) {
    // Created at the first call and shared by all steps of this class.
    static pattern::StepIcons icons(GuiImages::stepIcon(QStringLiteral("phoria.png")),
                                    GuiImages::stepIcon(QStringLiteral("phoria_ok.png")));
    return icons.icon(done);
}

QString PhoriaTestStep::name() { return tr("Phorie"); }

QString PhoriaTestStep::titleSeparator() const { return QStringLiteral("\n"); }

// Wider than the other steps' separator: the phoria row of the result table
// lines its range up with them.
QString PhoriaTestStep::resultSeparator() const { return QString(19, QLatin1Char(' ')) + QStringLiteral("-   "); }
