#include "framework/widgets/HeightWidget.h"

#include "framework/images/GuiImages.h"

#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"

#include <QEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QPushButton* heightButton(const QString& picture) {
    auto* button = new QPushButton;
    button->setStyleSheet(QStringLiteral("QPushButton{ border: 1px solid black; border-radius: 5;}"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(90, 90);
    const QPixmap pixmap(picture);
    button->setIcon(QIcon(pixmap));
    button->setIconSize(pixmap.size());
    return button;
}

}  // namespace

HeightWidget::HeightWidget(QWidget* parent)
    : QWidget(parent),
      upButton(heightButton(GuiImages::path(QStringLiteral("go-up.png")))),
      downButton(heightButton(GuiImages::path(QStringLiteral("go-down.png")))) {
    auto* layout = new QVBoxLayout(this);
    layout->addItem(new QSpacerItem(0, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
    layout->addWidget(upButton);
    layout->addItem(new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));
    layout->addWidget(downButton);
    layout->addItem(new QSpacerItem(0, 5, QSizePolicy::Fixed, QSizePolicy::Expanding));

    connect(upButton, &QPushButton::pressed, this, &HeightWidget::moveUp);
    connect(upButton, &QPushButton::released, this, &HeightWidget::stopMovement);
    connect(downButton, &QPushButton::pressed, this, &HeightWidget::moveDown);
    connect(downButton, &QPushButton::released, this, &HeightWidget::stopMovement);
    upButton->installEventFilter(this);
    downButton->installEventFilter(this);
}

void HeightWidget::moveUp() {
    if (ZentraCom) ZentraCom->heightUp();
}

void HeightWidget::moveDown() {
    if (ZentraCom) ZentraCom->heightDown();
}

void HeightWidget::stopMovement() {
    if (ZentraCom) ZentraCom->heightStop();
}

void HeightWidget::mousePressEvent(QMouseEvent* event) {
    stopMovement();
    upButton->setDown(false);
    downButton->setDown(false);
    event->accept();
}

void HeightWidget::endHold() {
    if (!upButton->isDown() && !downButton->isDown()) return;
    // setDown does not emit released(), so the stop is sent here, once.
    upButton->setDown(false);
    downButton->setDown(false);
    stopMovement();
}

void HeightWidget::hideEvent(QHideEvent* event) {
    endHold();
    QWidget::hideEvent(event);
}

void HeightWidget::focusOutEvent(QFocusEvent* event) {
    endHold();
    QWidget::focusOutEvent(event);
}

void HeightWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) endHold();
    QWidget::changeEvent(event);
}

bool HeightWidget::event(QEvent* event) {
    if (event->type() == QEvent::TouchCancel) endHold();
    return QWidget::event(event);
}

bool HeightWidget::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == upButton || watched == downButton) && event->type() == QEvent::TouchCancel) endHold();
    return QWidget::eventFilter(watched, event);
}
