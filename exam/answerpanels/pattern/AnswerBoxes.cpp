#include "answerpanels/pattern/AnswerBoxes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFont>

namespace pattern {

QString indicatorStyleSheet(Indicator indicator) {
    const bool line = indicator == Indicator::Line;
    return QStringLiteral(
               "QCheckBox::indicator:unchecked {image: url(%1);}\n"
               "QCheckBox::indicator:checked {image: url(%2);}")
        .arg(QLatin1String(line ? kLineUnchecked : kAnswerUnchecked),
             QLatin1String(line ? kLineChecked : kAnswerChecked));
}

void styleAnswerBox(QCheckBox* box, int pointSize, Indicator indicator) {
    box->setAutoExclusive(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(indicatorStyleSheet(indicator));
    if (pointSize > 0) {
        QFont font = box->font();
        font.setPointSize(pointSize);
        font.setBold(true);
        box->setFont(font);
    }
}

void setExclusive(const Buttons& boxes, bool exclusive) {
    for (QAbstractButton* box : boxes)
        if (box) box->setAutoExclusive(exclusive);
}

void uncheckAll(const Buttons& boxes) {
    setExclusive(boxes, false);
    for (QAbstractButton* box : boxes)
        if (box) box->setChecked(false);
    setExclusive(boxes, true);
}

void uncheckIntoHidden(const Buttons& answers, QAbstractButton* hidden) {
    uncheckAll(answers);
    if (hidden) hidden->setChecked(true);
}

}  // namespace pattern
