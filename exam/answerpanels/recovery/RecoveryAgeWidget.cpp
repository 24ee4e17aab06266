/*
 * Collects an age digit by digit as text and turns it into a number only on request. The keys
 * share one append method, so pressing 1 and then 7 leaves "17" in the line edit.
 */
#include "answerpanels/recovery/RecoveryAgeWidget.h"

RecoveryAgeWidget::RecoveryAgeWidget() : QWidget(nullptr) {
    // Creates label and leAge, so it must run before either is used.
    setupUi(this);
    label->setText(tr("Alter des Probanden:"));
}

// A leading zero does no harm: "07" is read in base 10 as 7. The caller cannot tell a typed 0 from
// an empty or unreadable text.
int RecoveryAgeWidget::getAge() {
    const QString text = leAge->text();
    if (text.isEmpty()) return 0;
    bool ok = false;
    const int age = text.toInt(&ok, 10);
    return ok ? age : 0;
}

void RecoveryAgeWidget::setAge(const QString& text) { leAge->setText(text); }

void RecoveryAgeWidget::append(char digit) { leAge->setText(leAge->text() + QLatin1Char(digit)); }

void RecoveryAgeWidget::slotNumber_1() { append('1'); }
void RecoveryAgeWidget::slotNumber_2() { append('2'); }
void RecoveryAgeWidget::slotNumber_3() { append('3'); }
void RecoveryAgeWidget::slotNumber_4() { append('4'); }
void RecoveryAgeWidget::slotNumber_5() { append('5'); }
void RecoveryAgeWidget::slotNumber_6() { append('6'); }
void RecoveryAgeWidget::slotNumber_7() { append('7'); }
void RecoveryAgeWidget::slotNumber_8() { append('8'); }
void RecoveryAgeWidget::slotNumber_9() { append('9'); }
void RecoveryAgeWidget::slotNumber_0() { append('0'); }

void RecoveryAgeWidget::slotClearfield() { leAge->clear(); }
