#pragma once
// The panel shape of the one-picture binocular tests (DOG, duochrome,
// fusion): a bold question, the test's picture between two spacers, and a
// set of answer boxes of which at most one is ticked. The first ticked
// answer, in the order they were added, gives the result; none gives the
// incomplete text. Each answer has the code stored for it in the element.
#include "framework/steps/TestGUI.h"

#include <QString>

#include <vector>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLayout;
class QVBoxLayout;

namespace dog {

struct PictureRow {
    int leftSpace;
    int rightSpace;
    // The row itself has the margins 10, 0, 10, 0.
    bool rowMargins;
    // Height of the fixed spacer between the picture row and the answers.
    int gapHeight;
};

class ChoicePanel : public TestGUI {
    Q_OBJECT

public:
    // The code of the ticked answer, or the no-answer code.
    int checkedCode() const;
    // The answer box of `code`, or null.
    QCheckBox* box(int code) const;
    QLabel* questionLabel;
    // The test's picture widget.
    QWidget* picture;

public slots:
    // Every answer unticked, then "unvollständig" and state 2.
    void clear() override;

protected slots:
    void updateResult() override;

protected:
    // `noAnswerCode` is stored when nothing is ticked; `incompleteText` is
    // the result then (translated in the test's panel context).
    ChoicePanel(const QString& question, QWidget* picture, const PictureRow& row, int noAnswerCode,
                QString incompleteText);

    // An answer box: auto-exclusive, no focus, bold 12 point, the answer
    // pictures. Its code, and the grade it gives when ticked.
    QCheckBox* addChoice(const QString& text, int code, int state, const QString& resultText);
    // Places the answers under the picture, hands the layout to the base,
    // connects the boxes, ticks the box of `storedCode` (none for a code
    // that names none) and grades once.
    void finish(QLayout* answers, int storedCode);
    // A new element of the test's class with the eye and the ticked
    // answer's code; the caller owns it.
    template <class Config>
    Config* storedAnswer(int eye) const {
        auto* data = new Config;
        data->setEyeMode(eye);
        data->setTestOK(checkedCode());
        return data;
    }

private:
    struct Choice {
        QCheckBox* box;
        int code;
        int state;
        QString resultText;
    };
    std::vector<Choice> choices;
    QVBoxLayout* outer;
    int noAnswerCode;
    QString incompleteText;
};

}  // namespace dog
