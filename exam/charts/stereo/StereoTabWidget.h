#pragma once
// The pages of one eye's stereo test, one per picture, with the tab bar
// hidden. Its state is the verdict of the first page answered.
#include "framework/steps/TestGUI.h"

class StereoWidget;
class StructureElement;

class StereoTabWidget : public myTabWidgt {
    Q_OBJECT

public:
    StereoTabWidget();

    // Builds the pages of a "Bildgruppen" element; any other element adds none.
    void load(StructureElement* groups);
    int bestValue() const;
    // A new "Bildgruppen" with the pages' answers; the caller owns it.
    StructureElement* resultData() const;
    StereoWidget* page(int i) const;

    // -1 nothing answered; else 0 or 1, the first answered page's verdict.
    int state = 1;

signals:
    void valueEntered();

public slots:
    virtual void clearContents();

private slots:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
