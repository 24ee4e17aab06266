#include "answerpanels/astigmatism/AstigmatismWidget.h"

AstigmatismWidget::AstigmatismWidget() : QWidget(nullptr) {
    setupUi(this);
    boxes = {cb01, cb02, cb03, cb04, cb05, cb06, cb07};
}

QCheckBox* AstigmatismWidget::lineBox(int line) const {
    if (line < 1 || line > kLines) return nullptr;
    return boxes[static_cast<std::size_t>(line - 1)];
}
