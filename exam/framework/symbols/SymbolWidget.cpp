#include "framework/symbols/SymbolWidget.h"

#include "framework/symbols/SymbolTestbox.h"
#include "framework/images/ImageCache.h"
#include "framework/images/PngInfoSymbol.h"
#include "framework/images/GuiImages.h"

#include <QPainter>
#include <QPen>

SymbolWidget::SymbolWidget(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    connect(this, &QAbstractButton::toggled, this, &SymbolWidget::registerToggle);
}

void SymbolWidget::setSymbol(PngInfoSymbol* record) {
    symbol_ = record;
    updating = true;
    setChecked(record && record->flag());
    updating = false;
    text_ = record ? record->variant : QString();
    image_ = nullptr;
    checkImage_ = nullptr;
    if (record && imageCache) {
        if (!record->text().isEmpty()) image_ = imageCache->image(record->text());
        checkImage_ = imageCache->image(record->small ? GuiImages::path(QStringLiteral("oksmall.png"))
                                                      : GuiImages::path(QStringLiteral("ok.png")));
    }
    update();
}

void SymbolWidget::setBox(SymbolTestbox* picture) {
    box_ = picture;
    if (parentWidget() != picture) setParent(picture);
}

SymbolTestbox* SymbolWidget::box() const { return box_; }

QSize SymbolWidget::sizeHint() const { return QSize(61, 61); }

void SymbolWidget::registerToggle() {
    if (!symbol_ || updating) return;
    const bool checked = isChecked();
    symbol_->setFlag(checked);
    if (box_) box_->symbolChecked(static_cast<uint>(symbol_->row), static_cast<uint>(symbol_->column), checked);
}

void SymbolWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isEnabled()) painter.fillRect(rect(), hasFocus() ? QColor(255, 255, 100) : QColor(Qt::white));
    if (image_ && !image_->isNull()) {
        painter.drawImage((width() - image_->width()) / 2, (height() - image_->height()) / 2, *image_);
    }
    QFont font(QStringLiteral("Arial"), 16, QFont::Black, false);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, text_);
    if (isChecked() && checkImage_ && !checkImage_->isNull()) {
        painter.drawImage(width() - checkImage_->width(), 0, *checkImage_);
    }
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
    painter.drawRect(0, 0, width() - 2, height() - 2);
}
