#pragma once
// The colour plate step on the device ("ColorK"): one plate panel per eye;
// the main window's picture buttons page through the current eye's plates
// and its counter shows "Bild n / m".
#include "answerpanels/pattern/AnswerStep.h"

class ColorTestStep : public pattern::AnswerStep {
    Q_OBJECT

public:
    explicit ColorTestStep(StructureElement* stepData);

    const QIcon& icon(bool done) override;
    QString name() override;
    // The name translated once more with a trailing blank, then 2 blanks,
    // a hyphen, 3 blanks and the control bar's range.
    QString resultTitle() override;

public slots:
    void setNextCurTestPic() override;
    void setPrevCurTestPic() override;
    // Also hands the counter to every panel: an answer that moves on to the
    // next plate updates it.
    void setPicCountInfoLabel(QLabel* label) override;

protected:
    QString titleSeparator() const override { return QStringLiteral("\n"); }

private:
    void showCount(const TestGUI& panel);
};
