#include "answerpanels/astigmatism/AstigmatismWidget.h"

#include "answerpanels/pattern/AnswerBoxes.h"

AstigmatismWidget::AstigmatismWidget() : QWidget(nullptr) {
    setupUi(this);
    boxes = {cb01, cb02, cb03, cb04, cb05, cb06, cb07};
    // Drawn as the line boxes of every form, from the one place that names
    // their pictures.
    for (QCheckBox* box : boxes) box->setStyleSheet(pattern::indicatorStyleSheet(pattern::Indicator::Line));
}

QCheckBox* AstigmatismWidget::lineBox(int line) const {
    if (line < 1 || line > kLines) return nullptr;
    return boxes[static_cast<std::size_t>(line - 1)];
}
