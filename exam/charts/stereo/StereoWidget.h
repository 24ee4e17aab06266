#pragma once
// One stereo picture's page: its figure preview and, for the upper and the
// lower row, whether the person under test recognised it ("ja", "nein" or
// no answer yet).
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class StereopsisTestWidget;
class StructureElement;

class StereoWidget : public QWidget {
    Q_OBJECT

public:
    // Value of a page or panel on which nothing was recognised.
    static constexpr int kNothing = 999999999;

    explicit StereoWidget(StructureElement* picture);

    // The smaller disparity of the rows answered "ja"; kNothing without.
    int bestValue() const;
    QString pictureName() const;
    // A new "Bild" with the answers; the caller owns it.
    StructureElement* resultData() const;

    QCheckBox *upperYes, *upperNo, *upperNone;
    QCheckBox *lowerYes, *lowerNo, *lowerNone;
    QButtonGroup* upperGroup;
    QButtonGroup* lowerGroup;
    StereopsisTestWidget* preview;
    // -1 untouched; 1 a row unanswered or both "ja"; 0 both answered, one "nein".
    int pageState = -1;

signals:
    void valueEntered();

public slots:
    virtual void clearContents();

protected slots:
    void changed();
};
