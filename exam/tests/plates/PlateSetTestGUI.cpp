/*
 * A panel with two exclusive answers, correct and wrong, whose texts, result wording and element
 * type come from a PlateSetPanelDesign. Ticking a box fires toggled, which leads to updateResult,
 * and that derives the grade from the two boxes alone. A third, hidden box in the same group
 * stands for "no answer", which lets clear empty an exclusive group. resultData writes the ticks
 * into a new element that the constructor can read back.
 */
#include "PlateSetTestGUI.h"

#include <TestConfigElements.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const kAnswerStyle =
    "QCheckBox::indicator:unchecked { image: url(:/ZentraLocal/Resources/guiImages/TestGui/Test_VNOK.png); }"
    "QCheckBox::indicator:checked { image: url(:/ZentraLocal/Resources/guiImages/TestGui/Test_VOK.png); }";

QCheckBox* answerBox(const QString& text) {
    auto* box = new QCheckBox(text);
    QFont font = box->font();
    font.setPointSize(12);
    font.setWeight(QFont::Bold);
    box->setFont(font);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QString::fromLatin1(kAnswerStyle));
    return box;
}

}  // namespace

PlateSetTestGUI::PlateSetTestGUI(StructureElement* config, PlateSetPanelDesign design)
    : boxLayout(new QVBoxLayout),
      checkCorrect(answerBox(design.correct)),
      checkWrong(answerBox(design.wrong)),
      checkNone(std::make_unique<QCheckBox>()),
      answerGroup(std::make_unique<QButtonGroup>()),
      design(std::move(design)) {
    createGui();
    // The parameter of the same name has been moved from, so the member has to be named through
    // this.
    if (const PlateSetConfigData* stored = this->design.ownElement(config)) {
        // Both set: the second tick wins in the exclusive group.
        if (stored->isOk()) checkCorrect->setChecked(true);
        if (stored->isNok()) checkWrong->setChecked(true);
    }
    // Needed when no tick was stored: no toggled signal has fired then, and the result would not
    // be set yet.
    updateResult();
}

// Defined here, where QCheckBox and QButtonGroup are complete types, as unique_ptr needs for
// deleting them.
PlateSetTestGUI::~PlateSetTestGUI() = default;

void PlateSetTestGUI::createGui() {
    checkNone->hide();
    answerGroup->setExclusive(true);
    answerGroup->addButton(checkCorrect);
    answerGroup->addButton(checkWrong);
    // Stays out of the layout and so gets no parent from it; the unique_ptr owns it.
    answerGroup->addButton(checkNone.get());
    connect(checkCorrect, &QCheckBox::toggled, this, &PlateSetTestGUI::updateResult);
    // Changing the answer toggles both boxes, so updateResult runs twice and the last run sees the
    // final state.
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

void PlateSetTestGUI::clear() {
    // An exclusive group never lets its ticked box be unticked directly:
    // ticking the hidden box unticks the answer, which regrades.
    checkNone->setChecked(true);
    TestGUI::clear();
}

void PlateSetTestGUI::updateResult() {
    const bool correct = checkCorrect->isChecked();
    const bool wrong = checkWrong->isChecked();
    // Neither box ticked, as after clear, falls to the incomplete branch.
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
