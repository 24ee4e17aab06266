/*
 * Shows one dioptre value between two exclusive check boxes and converts the answer to and from a
 * HyperopiaData element. User clicks emit changed, while loading and clearing set the boxes in
 * code and stay quiet. The dioptres come from setDioptre, directly or through loadAnswers, and
 * resultData writes the stored number back with the state of both boxes.
 */
#include "charts/hyperopia/HyperopiaTestWidget.h"

#include "framework/images/GuiImages.h"

#include "model/ChartElements.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

namespace {

QCheckBox* answerBox(const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    QFont font = box->font();
    font.setPointSize(10);
    font.setWeight(QFont::Bold);
    box->setFont(font);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedHeight(45);
    // Boxes with the same parent and this flag act as one group: checking one unchecks the other,
    // and a click cannot uncheck the checked one.
    box->setAutoExclusive(true);
    box->setStyleSheet(
        QStringLiteral("QCheckBox::indicator:unchecked { image: url(" MIRELTA_GUI_IMAGES "TestGui/Test_VNOK.png); }"
                       "QCheckBox::indicator:checked { image: url(" MIRELTA_GUI_IMAGES "TestGui/Test_VOK.png); }"));
    return box;
}

}  // namespace

HyperopiaTestWidget::HyperopiaTestWidget(QWidget* parent)
    : QWidget(parent),
      betterBox(answerBox(tr("gleich") + QStringLiteral("\n/ ") + tr("besser"), this)),
      worseBox(answerBox(tr("schlechter"), this)),
      dioptreLabel(new QLabel(this)) {
    // Puts the indicator to the right of the text, on the side of the dioptre label.
    betterBox->setLayoutDirection(Qt::RightToLeft);
    QFont font = dioptreLabel->font();
    font.setPointSize(11);
    font.setWeight(QFont::Bold);
    dioptreLabel->setFont(font);
    dioptreLabel->setFixedWidth(60);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addItem(new QSpacerItem(50, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0);
    grid->addWidget(betterBox, 0, 1, Qt::AlignCenter);
    grid->addItem(new QSpacerItem(30, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 2);
    grid->addWidget(dioptreLabel, 0, 3, Qt::AlignLeft);
    grid->addItem(new QSpacerItem(30, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 4);
    grid->addWidget(worseBox, 0, 5, Qt::AlignCenter);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 6);
    // Unlike toggled, clicked does not fire on setChecked, so restored answers report no change.
    connect(betterBox, &QCheckBox::clicked, this, &HyperopiaTestWidget::changed);
    connect(worseBox, &QCheckBox::clicked, this, &HyperopiaTestWidget::changed);
}

void HyperopiaTestWidget::setDioptre(double dioptres) {
    // The number is kept apart from the label, which shows at most six significant digits: 0.50
    // appears as "+0.5dpt".
    dioptreValue = dioptres;
    dioptreLabel->setText(QStringLiteral("+") + QString::number(dioptres, 'g', 6) + QStringLiteral("dpt"));
}

// Before any answer both this and isSameOrBetter are false, so neither is the negation of the
// other.
bool HyperopiaTestWidget::isWorse() const { return worseBox->isChecked() && !betterBox->isChecked(); }

bool HyperopiaTestWidget::isSameOrBetter() const { return betterBox->isChecked() && !worseBox->isChecked(); }

void HyperopiaTestWidget::loadAnswers(StructureElement* element) {
    const auto* data = dynamic_cast<const HyperopiaData*>(element);
    if (!data) return;
    setDioptre(data->dpt());
    // Auto-exclusive boxes cannot be unchecked one by one.
    clear();
    if (data->attributeText(QStringLiteral("besser")).toInt() != 0) betterBox->setChecked(true);
    // If both attributes are nonzero this one wins, because checking worseBox unchecks betterBox.
    if (data->attributeText(QStringLiteral("schlechter")).toInt() != 0) worseBox->setChecked(true);
}

StructureElement* HyperopiaTestWidget::resultData() const {
    auto* data = new HyperopiaData;
    data->setDpt(dioptreValue);
    data->setBetter(betterBox->isChecked());
    data->setWorse(worseBox->isChecked());
    return data;
}

void HyperopiaTestWidget::clear() {
    // Exclusivity has to come back after the unchecking, or later clicks could leave both boxes
    // checked.
    betterBox->setAutoExclusive(false);
    worseBox->setAutoExclusive(false);
    betterBox->setChecked(false);
    worseBox->setChecked(false);
    betterBox->setAutoExclusive(true);
    worseBox->setAutoExclusive(true);
}
