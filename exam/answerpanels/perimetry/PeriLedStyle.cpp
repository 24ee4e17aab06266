/*
 * Overrides one style primitive, the radio button indicator, and passes the others to the base
 * style. The indicator becomes a disc filled from the option's palette, and a checked button gets
 * a dot on top, even where a transparent fill leaves out the disc.
 */
#include "answerpanels/perimetry/PeriLedStyle.h"

#include <QPainter>
#include <QStyleOption>

PeriLedStyle::PeriLedStyle() = default;

void PeriLedStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    if (element != PE_IndicatorRadioButton) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QColor fill = option->palette.color(QPalette::Active, QPalette::Light);
    // The disc is centred in the indicator's rectangle: 16 by 20 gives side 15 with offsets 0.5
    // and 2.5.
    const int side = qMin(option->rect.width(), option->rect.height()) - 1;
    if (side <= 2) return;
    const QRectF disc(option->rect.x() + (option->rect.width() - side) / 2.0,
                      option->rect.y() + (option->rect.height() - side) / 2.0, side, side);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (fill.alpha() > 0) {
        painter->setPen(QPen(QColor(60, 60, 60), 1.0));
        painter->setBrush(fill);
        // Half a pixel inwards keeps the 1-wide outline inside the disc's square.
        painter->drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (option->state & State_On) {
        // The lit LED: a dot that stands out from light and dark fills.
        const QColor dot = fill.alpha() > 0 && fill.lightness() < 110 ? QColor(255, 255, 255) : QColor(20, 20, 20);
        painter->setPen(Qt::NoPen);
        painter->setBrush(dot);
        // 30 percent off each edge leaves a dot 40 percent of the side wide.
        const qreal inset = side * 0.3;
        painter->drawEllipse(disc.adjusted(inset, inset, -inset, -inset));
    }
    painter->restore();
}
