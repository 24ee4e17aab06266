#pragma once
// Draws a LED button's indicator in the colour its palette holds in the
// Active Light role. The LED model colours its buttons there; Qt 6's own
// styles paint radio indicators from other roles and would show every LED
// alike. A fully transparent colour leaves only the chart's mark visible.
#include <QProxyStyle>

class PeriLedStyle : public QProxyStyle {
    Q_OBJECT

public:
    PeriLedStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
