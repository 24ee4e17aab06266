/*
 * Stacks three picture labels in one layout and keeps one of them visible, so that changing the
 * picture is only a matter of showing and hiding. setVariant() merely stores the number, which
 * showDots() reads when it is called. The labels are created without a parent; adding them to the
 * layout makes them children of the widget, which then deletes them.
 */
#include "answerpanels/recovery/RecoveryWidget.h"

#include "framework/images/GuiImages.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

QLabel* pictureLabel(const char* path) {
    auto* label = new QLabel;
    label->setPixmap(QPixmap(QString::fromLatin1(path)));
    // The pixmap stretches with its label, so the picture follows the widget's size.
    label->setScaledContents(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return label;
}

}  // namespace

RecoveryWidget::RecoveryWidget(int variant)
    : QWidget(nullptr),
      blackLabel(pictureLabel(MIRELTA_GUI_IMAGES "black.png")),
      sixDotsLabel(pictureLabel(MIRELTA_GUI_IMAGES "Recovery_6_dots_test.png")),
      sevenDotsLabel(pictureLabel(MIRELTA_GUI_IMAGES "Recovery_7_dots_test.png")),
      variant(variant) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(blackLabel);
    layout->addWidget(sixDotsLabel);
    layout->addWidget(sevenDotsLabel);
    // The six dots stay visible at first whatever the variant is, until showBlack() or showDots()
    // changes the picture.
    blackLabel->hide();
    sevenDotsLabel->hide();
    setMaximumSize(624, 372);
}

void RecoveryWidget::showBlack() {
    blackLabel->show();
    sevenDotsLabel->hide();
    sixDotsLabel->hide();
}

void RecoveryWidget::showDots() {
    if (variant == 0) {
        sixDotsLabel->show();
        sevenDotsLabel->hide();
        blackLabel->hide();
    } else if (variant == 1) {
        sevenDotsLabel->show();
        sixDotsLabel->hide();
        blackLabel->hide();
    }
}

void RecoveryWidget::setVariant(int newVariant) { variant = newVariant; }
