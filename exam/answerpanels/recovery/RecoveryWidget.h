#pragma once
// The operator's copy of what the person under test sees during a glare
// recovery measurement: black while the ring dazzles, then the six-dot
// (variant 0) or seven-dot (variant 1) picture.
#include <QWidget>

class QLabel;

class RecoveryWidget : public QWidget {
    Q_OBJECT

public:
    explicit RecoveryWidget(int variant);

    void showBlack();
    // The dots of the current variant; any other variant changes nothing.
    void showDots();
    // Takes effect at the next showDots().
    void setVariant(int variant);
    int currentVariant() const { return variant; }

    QLabel* blackLabel;
    QLabel* sixDotsLabel;
    QLabel* sevenDotsLabel;

private:
    int variant;
};
