/*
 * Shows a question, a picture and a set of answer boxes, and takes the result from the ticked one.
 * The order of calls matters: the constructor lays out the upper part, addChoice() registers each
 * answer, and finish() adds the answers' layout, connects the boxes and restores the stored code.
 * After that each toggle grades the panel anew.
 */
#include "answerpanels/dog/ChoicePanel.h"

#include "answerpanels/pattern/AnswerBoxes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <utility>

namespace dog {

ChoicePanel::ChoicePanel(const QString& question, QWidget* picture, const PictureRow& row, int noAnswerCode,
                         QString incompleteText)
    : questionLabel(new QLabel(question)),
      picture(picture),
      outer(new QVBoxLayout),
      noAnswerCode(noAnswerCode),
      incompleteText(std::move(incompleteText)) {
    outer->setContentsMargins(10, 0, 10, 0);
    questionLabel->setWordWrap(true);
    QFont bold = questionLabel->font();
    bold.setBold(true);
    questionLabel->setFont(bold);
    outer->addWidget(questionLabel);
    outer->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));

    auto* pictureRow = new QHBoxLayout;
    if (row.rowMargins) pictureRow->setContentsMargins(10, 0, 10, 0);
    pictureRow->addItem(new QSpacerItem(row.leftSpace, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));
    pictureRow->addWidget(picture);
    pictureRow->addItem(new QSpacerItem(row.rightSpace, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));
    outer->addLayout(pictureRow);
    outer->addItem(new QSpacerItem(10, row.gapHeight, QSizePolicy::Fixed, QSizePolicy::Fixed));
}

// Only registers the box; the caller must place it in the layout it later passes to finish().
QCheckBox* ChoicePanel::addChoice(const QString& text, int code, int state, const QString& resultText) {
    auto* answer = new QCheckBox(text);
    pattern::styleAnswerBox(answer, 12);
    choices.push_back({answer, code, state, resultText});
    return answer;
}

void ChoicePanel::finish(QLayout* answers, int storedCode) {
    outer->addLayout(answers);
    setTestLayout(outer);
    // Covers the choices registered so far; one added after finish() would not grade the panel.
    for (const Choice& choice : choices) connect(choice.box, &QCheckBox::toggled, this, &ChoicePanel::updateResult);
    if (QCheckBox* stored = box(storedCode)) stored->setChecked(true);
    // Sets the incomplete text when no stored code ticked a box; otherwise it repeats the grading
    // that the tick has already caused.
    updateResult();
}

int ChoicePanel::checkedCode() const {
    for (const Choice& choice : choices)
        if (choice.box->isChecked()) return choice.code;
    return noAnswerCode;
}

QCheckBox* ChoicePanel::box(int code) const {
    // Keeps the code for "no answer" from ticking a box, even if a choice were registered with
    // that same code.
    if (code == noAnswerCode) return nullptr;
    for (const Choice& choice : choices)
        if (choice.code == code) return choice.box;
    return nullptr;
}

void ChoicePanel::updateResult() {
    // Stays null when nothing is ticked; of several ticked boxes the one registered first counts,
    // as in checkedCode().
    const Choice* ticked = nullptr;
    for (const Choice& choice : choices) {
        if (choice.box->isChecked()) {
            ticked = &choice;
            break;
        }
    }
    if (ticked)
        setResult(ticked->resultText, ticked->state);
    else
        setResult(incompleteText, Incomplete);
    TestGUI::updateResult();
}

void ChoicePanel::clear() {
    pattern::Buttons boxes;
    for (const Choice& choice : choices) boxes.push_back(choice.box);
    pattern::uncheckAll(boxes);
    TestGUI::clear();
}

}  // namespace dog
