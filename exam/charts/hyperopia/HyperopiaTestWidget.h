#pragma once
// The answer of one dioptre step of the hyperopia test: the chart looks the
// same or better, or worse, through the added dioptres. At most one of the
// two boxes is checked.
#include <QWidget>

class QCheckBox;
class QLabel;
class StructureElement;

class HyperopiaTestWidget : public QWidget {
    Q_OBJECT

public:
    explicit HyperopiaTestWidget(QWidget* parent = nullptr);

    void setDioptre(double dioptres);
    double dioptre() const { return dioptreValue; }
    bool isWorse() const;
    bool isSameOrBetter() const;
    // Dioptres and answers of a "Hyperopie" element; other elements change
    // nothing.
    void loadAnswers(StructureElement* element);
    // A new "Hyperopie" element with the answers; the caller owns it.
    StructureElement* resultData() const;

    QCheckBox* betterBox;
    QCheckBox* worseBox;
    QLabel* dioptreLabel;
    double dioptreValue = 0.0;

signals:
    void changed();

public slots:
    // Unchecks both boxes without reporting a change.
    void clear();
};
