#pragma once
// The operator's copy of what the device shows in the DOG, duochrome and
// fusion tests: one label with the picture scaled to it, on a tab widget
// without tabs.
#include <QString>
#include <QTabWidget>

class QLabel;

namespace dog {

class PictureTab : public QTabWidget {
    Q_OBJECT

public:
    QLabel* picture;

protected:
    explicit PictureTab(const QString& resource);
};

}  // namespace dog

class DogWidget : public dog::PictureTab {
    Q_OBJECT

public:
    DogWidget();
};

class DuochromeWidget : public dog::PictureTab {
    Q_OBJECT

public:
    DuochromeWidget();
};

class FusionsWidget : public dog::PictureTab {
    Q_OBJECT

public:
    FusionsWidget();
};
