/*
 * Keeps the line boxes of the fan and the answers "Ja" and "Nein" consistent with each other and
 * derives the grade from them. A line toggle enters through slotChangeResult(), which sets the
 * answer to match; an answer toggle enters through updateResult(), whose grade() may in turn
 * change the lines. Since these changes emit toggles of their own, both paths clear updateEnabled
 * while they work, and the nested calls then do nothing to the grade.
 */
#include "answerpanels/astigmatism/AstigmatismTestGUI.h"

#include "answerpanels/astigmatism/AstigmatismWidget.h"
#include "answerpanels/pattern/AnswerBoxes.h"
#include "answerpanels/pattern/PanelParts.h"

#include "model/TestConfigElements.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Clears a flag for a scope and gives it back its earlier value, also when
// the scope is left early or entered again from a nested toggle.
class FlagOff {
public:
    // The member before takes the old value before the body clears the flag. In a nested scope it
    // therefore holds false, and leaving that scope does not switch grading back on too early.
    explicit FlagOff(bool& flag) : flag(flag), before(flag) { flag = false; }
    ~FlagOff() { flag = before; }
    // A copy would put the flag back a second time, at the end of its own life.
    FlagOff(const FlagOff&) = delete;
    FlagOff& operator=(const FlagOff&) = delete;

private:
    bool& flag;
    bool before;
};

}  // namespace

AstigmatismTestGUI::AstigmatismTestGUI(AstigmatismConfigData* config)
    : lineForm(new AstigmatismWidget),
      questionLabel(new QLabel(tr("Prüfen Sie ob der Proband eine der Linien schärfer oder dicker wahrnimmt."))),
      yesBox(new QCheckBox(tr("Ja"))),
      noBox(new QCheckBox(tr("Nein"))) {
    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(10, 0, 10, 0);
    outer->setSpacing(0);
    questionLabel->setWordWrap(true);
    QFont bold = questionLabel->font();
    bold.setBold(true);
    questionLabel->setFont(bold);
    outer->addWidget(questionLabel);
    outer->addWidget(lineForm);
    outer->addItem(new QSpacerItem(10, 40, QSizePolicy::Fixed, QSizePolicy::Fixed));

    auto* answers = new QHBoxLayout;
    answers->setContentsMargins(0, 0, 0, 0);
    answers->setSpacing(0);
    pattern::styleAnswerBox(yesBox, 14);
    pattern::styleAnswerBox(noBox, 14);
    yesBox->setFixedWidth(120);
    noBox->setFixedWidth(190);
    answers->addItem(new QSpacerItem(5, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    answers->addWidget(yesBox);
    answers->addItem(new QSpacerItem(100, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    answers->addWidget(noBox);
    outer->addLayout(answers);
    setTestLayout(outer);

    updateEnabled = true;
    for (QCheckBox* line : lineForm->lineBoxes())
        connect(line, &QCheckBox::toggled, this, &AstigmatismTestGUI::slotChangeResult);
    connect(yesBox, &QCheckBox::toggled, this, &AstigmatismTestGUI::updateResult);
    connect(noBox, &QCheckBox::toggled, this, &AstigmatismTestGUI::updateResult);

    if (config) {
        const int stored = config->testOK();
        if (stored == 1)
            noBox->setChecked(true);
        else if (stored == 0)
            yesBox->setChecked(true);
        bool number = false;
        const int angle = config->testAngle().toInt(&number);
        if (QCheckBox* line = number ? lineForm->lineBox(angle) : nullptr) line->setChecked(true);
    }
    updateEnabled = true;
    // Needed when nothing was restored, as no toggle has graded the panel then.
    updateResult();
}

bool AstigmatismTestGUI::anyLineTicked() const {
    for (const QCheckBox* line : lineForm->lineBoxes())
        if (line->isChecked()) return true;
    return false;
}

int AstigmatismTestGUI::tickedLine() const {
    int ticked = -1;
    for (int line = 1; line <= AstigmatismWidget::kLines; ++line)
        if (lineForm->lineBox(line)->isChecked()) ticked = line;
    return ticked;
}

int AstigmatismTestGUI::answerCode() const {
    if (noBox->isChecked()) return 1;
    if (yesBox->isChecked()) return 0;
    return -1;
}

void AstigmatismTestGUI::slotChangeResult() {
    pattern::setExclusive({yesBox, noBox}, false);
    if (updateEnabled) {
        {
            FlagOff busy(updateEnabled);
            // Unticking the last line counts as the answer "Nein", not as no answer.
            const bool lineTicked = anyLineTicked();
            yesBox->setChecked(lineTicked);
            noBox->setChecked(!lineTicked);
        }
        // Grades once, after both boxes have settled and the flag is back; inside the scope the
        // call would return at once.
        updateResult();
    }
    pattern::setExclusive({yesBox, noBox}, true);
}

void AstigmatismTestGUI::grade() {
    if (noBox->isChecked()) {
        setResult(tr("regelrecht"), Passed);
        pattern::setExclusive({yesBox, noBox}, false);
        // Must precede clearCheckboxes(): each line it unticks runs slotChangeResult(), which ends
        // by making the two answers exclusive again even while updateEnabled is off.
        yesBox->setChecked(false);
        clearCheckboxes();
        pattern::setExclusive({yesBox, noBox}, true);
    } else if (yesBox->isChecked()) {
        setResult(tr("nicht regelrecht"), Failed);
    } else if (anyLineTicked()) {
        yesBox->setChecked(true);
        pattern::setExclusive({yesBox, noBox}, true);
        setResult(tr("nicht regelrecht"), Failed);
    } else {
        setResult(tr("unvollständig"), Incomplete);
    }
}

void AstigmatismTestGUI::updateResult() {
    if (!updateEnabled) return;
    {
        FlagOff busy(updateEnabled);
        grade();
    }
    TestGUI::updateResult();
}

void AstigmatismTestGUI::clearCheckboxes() {
    // Both iterators belong to the same array only because lineBoxes() returns a reference.
    pattern::Buttons lines(lineForm->lineBoxes().begin(), lineForm->lineBoxes().end());
    pattern::uncheckAll(lines);
}

void AstigmatismTestGUI::clear() {
    {
        // The toggles of the unticking must not regrade: that would tick
        // "Nein" for the unticked line and report an entry.
        FlagOff busy(updateEnabled);
        clearCheckboxes();
        pattern::uncheckAll({yesBox, noBox});
    }
    TestGUI::clear();
    qDebug().noquote() << "\n\n ========= CLEAR =========  \n\n";
    // Calls grade() directly, as updateResult() would also run the base class's update. With no
    // box ticked it takes the last branch and causes no toggles.
    grade();
}

StructureElement* AstigmatismTestGUI::resultData(int eye) {
    auto* data = new AstigmatismConfigData;
    data->setEyeMode(eye);
    data->setTestOK(answerCode());
    // Without a ticked line this writes "-1", for which lineBox() gives null when the panel is
    // restored.
    data->setTestAngle(QString::number(tickedLine()));
    return data;
}

void AstigmatismTestGUI::enter() { pattern::sendPanelPicture(*this, QStringLiteral("Astigmatism_test.png")); }
