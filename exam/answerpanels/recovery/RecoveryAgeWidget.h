#pragma once
// The keypad on which the operator types the age of the person under test.
// The age lives only as the text of the line edit: the digits are appended
// as typed and read back when a measurement starts.
#include "ui_RecoveryAgeGUI.h"

#include <QString>
#include <QWidget>

class RecoveryAgeWidget : public QWidget, public Ui::RecoveryAgeGUIClass {
    Q_OBJECT

public:
    // No parent: the panel's layout adopts the keypad.
    RecoveryAgeWidget();

public slots:
    // 0 for an empty text and for one that is no int (too long, say).
    int getAge();
    void setAge(const QString& text);
    void slotNumber_1();
    void slotNumber_2();
    void slotNumber_3();
    void slotNumber_4();
    void slotNumber_5();
    void slotNumber_6();
    void slotNumber_7();
    void slotNumber_8();
    void slotNumber_9();
    void slotNumber_0();
    void slotClearfield();

private:
    void append(char digit);
};
