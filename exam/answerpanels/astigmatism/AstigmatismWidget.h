#pragma once
// The operator's copy of the astigmatism fan: the seven numbered lines with
// a line box at the end of each, of which at most one is ticked.
#include "ui_AstigmatismGui.h"

#include <QWidget>

#include <array>

class QCheckBox;

class AstigmatismWidget : public QWidget, public Ui::AstigmatismGuiClass {
    Q_OBJECT

public:
    static constexpr int kLines = 7;

    AstigmatismWidget();

    // The box of line 1 to 7, null for any other number.
    QCheckBox* lineBox(int line) const;
    // The line boxes in line order.
    const std::array<QCheckBox*, kLines>& lineBoxes() const { return boxes; }

private:
    std::array<QCheckBox*, kLines> boxes;
};
