#include "answerpanels/dog/PictureWidgets.h"

#include "framework/images/GuiImages.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace dog {

PictureTab::PictureTab(const QString& resource) : picture(new QLabel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    picture->setPixmap(QPixmap(resource));
    picture->setScaledContents(true);
    layout->addWidget(picture);
}

}  // namespace dog

DogWidget::DogWidget() : PictureTab(GuiImages::path(QStringLiteral("DOG_test.png"))) { setMaximumSize(400, 300); }

DuochromeWidget::DuochromeWidget() : PictureTab(GuiImages::path(QStringLiteral("Duochrome_test.png"))) {}

FusionsWidget::FusionsWidget() : PictureTab(GuiImages::path(QStringLiteral("Fusions_test.png"))) {
    setMaximumSize(624, 372);
}
