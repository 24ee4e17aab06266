#pragma once
// The phoria panel: a cross of the four phoria kinds around an
// "Orthophorie" picture button. Orthophoria passes; one horizontal kind
// (exo or eso) and/or one vertical kind (hypo or hyper) fail. Each group's
// choice is taken back by checking its hidden neutral button.
#include "framework/steps/TestGUI.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;
class StructureElement;

class PhoriaTestGUI : public TestGUI {
    Q_OBJECT

public:
    explicit PhoriaTestGUI(StructureElement* element);

    StructureElement* resultData(int eye) override;
    void enter() override;

    QRadioButton* exoButton;
    QRadioButton* esoButton;
    // The upper vertical button, labelled "Hypophorie"; stored as Hyperi.
    QRadioButton* hypoButton;
    // The lower vertical button, labelled "Hyperphorie"; stored as Hypo.
    QRadioButton* hyperButton;
    QRadioButton* horizontalNeutral;
    QRadioButton* verticalNeutral;
    QRadioButton* orthoState;
    QPushButton* orthoButton;
    QButtonGroup* horizontalGroup;
    QButtonGroup* verticalGroup;

public slots:
    void clear() override;

protected slots:
    void setOrtho();
    void clearOrtho();

private:
    void createGui();
    QRadioButton* deviationButton();
    QRadioButton* hiddenButton(const QString& text = QString());
    void showOrthoIcon(bool chosen);
};
