/*
 * Builds the chart from its form and gives its LED buttons the style that shows their palette
 * colours.
 */
#include "answerpanels/perimetry/PeriWidgets.h"

#include "answerpanels/perimetry/PeriLedStyle.h"

#include <QRadioButton>

namespace peri {

// The order matters: the LED model takes the buttons by position, rbLed_1 at index 0 and rbLed_28
// at 27.
PeriLedModel::ChartButtons chartButtons(const Ui::periteststepGuiClass& form) {
    return {form.rbLed_1,  form.rbLed_2,  form.rbLed_3,  form.rbLed_4,  form.rbLed_5,  form.rbLed_6,  form.rbLed_7,
            form.rbLed_8,  form.rbLed_9,  form.rbLed_10, form.rbLed_11, form.rbLed_12, form.rbLed_13, form.rbLed_14,
            form.rbLed_15, form.rbLed_16, form.rbLed_17, form.rbLed_18, form.rbLed_19, form.rbLed_20, form.rbLed_21,
            form.rbLed_22, form.rbLed_23, form.rbLed_24, form.rbLed_25, form.rbLed_26, form.rbLed_27, form.rbLed_28};
}

ChartWidget::ChartWidget(QWidget* parent) : QTabWidget(parent) {
    setupUi(this);
    setMaximumHeight(372);
    setMaximumWidth(624);
    // The LED colours live in the buttons' palettes; this style shows them.
    auto* style = new PeriLedStyle;
    // setStyle() does not take ownership, so the chart owns the one style its buttons share.
    style->setParent(this);
    for (QRadioButton* button : buttons()) button->setStyle(style);
}

void ChartWidget::clearContents() {}

// Left empty so that the tab widget draws nothing; the child widgets still paint themselves.
void ChartWidget::paintEvent(QPaintEvent*) {}

}  // namespace peri
