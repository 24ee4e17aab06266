#pragma once
// Pieces the answer panels share: the configuration element of a
// single-panel step, the picture a panel sends at enter, and the panels'
// language rule.
#include "model/Eyes.h"
#include "model/StructureElement.h"

#include <QFont>
#include <QString>

class QLabel;
class TestGUI;

namespace pattern {

// The single-panel shape: child 0 of the step element as the test's
// configuration class, null when it is none; an unset eye becomes "b".
// The caller registers its one panel for both eyes whatever the eye says.
template <class Config>
Config* singlePanelConfig(StructureElement* stepData) {
    if (!stepData) return nullptr;
    auto* config = dynamic_cast<Config*>(stepData->child(0));
    if (config && config->eyeMode() == Eyes::NoEye) config->setEyeMode(Eyes::Both);
    return config;
}

// The debug line naming the panel's class and eye, then the picture on the
// inner display (DISPLAY_IMAGE "images/" + file), when the program has a link.
void sendPanelPicture(const TestGUI& panel, const QString& file);

// A label of `text` in the panel's font at another size and weight.
QLabel* fontLabel(const QString& text, int pointSize, QFont::Weight weight);

// Whether Settings.ini's "language" is "Francais" (default "Deutsch"): the
// only value that changes some panels' fonts.
bool frenchLayout();

}  // namespace pattern
