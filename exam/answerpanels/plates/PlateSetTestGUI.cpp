/*
 * Keeps the answer of one eye in two visible check boxes and grades it from them; there is no
 * separate answer field. An exclusive group joins them with a hidden third box that stands for no
 * answer. Changes to the visible boxes reach updateResult through their toggled signals, while
 * resultData reads the boxes directly.
 */
#include "answerpanels/plates/PlateSetTestGUI.h"

#include "answerpanels/pattern/AnswerBoxes.h"

#include "model/TestConfigElements.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QCheckBox* answerBox(const QString& text) {
    auto* box = new QCheckBox(text);
    pattern::styleAnswerBox(box, 12);
    return box;
}

}  // namespace

// Members are initialised in the order of their declaration and design comes last, so the box
// texts are read before the parameter is moved from. The body has to use this->design for the same
// reason.
PlateSetTestGUI::PlateSetTestGUI(StructureElement* config, PlateSetPanelDesign design)
    : boxLayout(new QVBoxLayout),
      checkCorrect(answerBox(design.correct)),
      checkWrong(answerBox(design.wrong)),
      checkNone(std::make_unique<QCheckBox>()),
      answerGroup(std::make_unique<QButtonGroup>()),
      design(std::move(design)) {
    createGui();
    if (const PlateSetConfigData* stored = this->design.ownElement(config)) {
        // Both set: the second tick wins in the exclusive group.
        if (stored->isOk()) checkCorrect->setChecked(true);
        if (stored->isNok()) checkWrong->setChecked(true);
    }
    // Without a stored answer no box toggles, so the first grade has to be set here.
    updateResult();
}

// Defined here because unique_ptr needs the complete QCheckBox and QButtonGroup to delete them,
// and the header only declares their names.
PlateSetTestGUI::~PlateSetTestGUI() = default;

void PlateSetTestGUI::createGui() {
    checkNone->hide();
    answerGroup->setExclusive(true);
    answerGroup->addButton(checkCorrect);
    answerGroup->addButton(checkWrong);
    answerGroup->addButton(checkNone.get());
    connect(checkCorrect, &QCheckBox::toggled, this, &PlateSetTestGUI::updateResult);
    connect(checkWrong, &QCheckBox::toggled, this, &PlateSetTestGUI::updateResult);

    boxLayout->addItem(new QSpacerItem(0, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
    boxLayout->addWidget(checkCorrect);
    boxLayout->addItem(new QSpacerItem(0, 35, QSizePolicy::Fixed, QSizePolicy::Fixed));
    boxLayout->addWidget(checkWrong);
    boxLayout->addStretch();
    setTestLayout(boxLayout);
    setFocusProxy(checkCorrect);
}

void PlateSetTestGUI::enter() {}

// An exclusive group does not let its ticked box simply be unticked, so the tick moves to the
// hidden box instead. Afterwards resultData writes both Ok and Nok as false.
void PlateSetTestGUI::clear() {
    // The untick regrades through the connections.
    pattern::uncheckIntoHidden({checkCorrect, checkWrong}, checkNone.get());
    TestGUI::clear();
}

// Reads both boxes afresh, so it does not matter which of them sent the signal. Neither or both
// ticked counts as incomplete.
void PlateSetTestGUI::updateResult() {
    const bool correct = checkCorrect->isChecked();
    const bool wrong = checkWrong->isChecked();
    if (correct && !wrong)
        setResult(design.passed, Passed);
    else if (wrong && !correct)
        setResult(design.failed, Failed);
    else
        setResult(design.incomplete, Incomplete);
    TestGUI::updateResult();
}

StructureElement* PlateSetTestGUI::resultData(int eye) {
    PlateSetConfigData* data = design.newElement();
    data->setEyeMode(eye);
    data->setOk(checkCorrect->isChecked());
    data->setNok(checkWrong->isChecked());
    return data;
}
