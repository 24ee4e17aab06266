#pragma once
// Two large buttons that raise and lower the viewing unit while one is held
// down: pressing starts the height motor, releasing stops it. The motor
// keeps turning until it is told to stop, so every way a hold can end
// without a release (the widget hidden, the window losing the focus, the
// touch cancelled, a press beside the buttons) also stops it.
#include <QWidget>

class QPushButton;

class HeightWidget : public QWidget {
    Q_OBJECT

public:
    explicit HeightWidget(QWidget* parent = nullptr);

    QPushButton* upButton;
    QPushButton* downButton;

public slots:
    void moveUp();
    void moveDown();
    void stopMovement();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Stops the motor and releases the buttons when one is held.
    void endHold();
};
