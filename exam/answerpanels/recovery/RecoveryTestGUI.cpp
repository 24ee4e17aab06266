/*
 * Measures how many seconds a person needs to recognise a picture after glare and grades the time
 * against a limit for the age. A single ticker drives updateTime through the glare countdown, the
 * measurement and the pause before a second one, while slotTest starts and stops from one button.
 * The flags running, measuring and pausing tell which phase a tick belongs to. The phases share
 * counter, so slotTest and updateTime set it again when a phase begins. variant selects six or
 * seven dots.
 */
#include "answerpanels/recovery/RecoveryTestGUI.h"

#include "answerpanels/recovery/RecoveryAgeWidget.h"
#include "answerpanels/recovery/RecoveryWidget.h"

#include "answerpanels/pattern/PanelParts.h"

#include "model/Eyes.h"
#include "model/TestConfigElements.h"
#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Only the French texts need a smaller button font and a wider button.
int languageCorrection() { return pattern::frenchLayout() ? -1 : 0; }

// Stored numbers are texts; an empty or malformed one becomes 0, which as a time means not
// measured.
int numberOf(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

}  // namespace

// The limits are in seconds: age 39 gives 60, ages 40 and 50 give 90, age 51 gives 112.
int RecoveryTestGUI::limitForAge(int years) {
    if (years < 40) return 60;
    if (years <= 50) return 90;
    return 112;
}

RecoveryTestGUI::RecoveryTestGUI(RecoveryConfigData* element, RecoveryTickerFactory tickers) {
    if (!tickers) tickers = timerTickerFactory();
    timer = tickers([this] { updateTime(); });
    createGui();
    if (element) {
        age = numberOf(element->testAge());
        recoveryTime = numberOf(element->testTime());
    }
    // A stored time shows the test as finished and locks the button; clear unlocks it for a new
    // measurement.
    if (recoveryTime > 0) showFinished(recoveryTime);
    updateResult();
}

void RecoveryTestGUI::createGui() {
    // French gives a correction of -1: font size 11, a button 350 wide and no minimum spacer
    // width, against 12, 250 and 50 otherwise.
    const int correction = languageCorrection();
    const bool french = correction != 0;

    auto* mainLayout = new QVBoxLayout;
    mainLayout->setContentsMargins(10, 0, 10, 0);
    mainLayout->setSpacing(0);

    instructionLabel = new QLabel(
        tr("Prüfen Sie wie lange der Proband, nach der Blendung, benötigt bis das Bild korrekt erkannt wird."));
    instructionLabel->setWordWrap(true);
    QFont instructionFont = instructionLabel->font();
    instructionFont.setFamily(QStringLiteral("Arial"));
    instructionFont.setBold(true);
    instructionLabel->setFont(instructionFont);
    instructionLabel->setMaximumHeight(50);
    mainLayout->addWidget(instructionLabel);

    auto* pictureRow = new QHBoxLayout;
    leftFrame = new QFrame;
    leftFrame->setFrameShape(QFrame::NoFrame);
    leftFrame->setFixedWidth(60);
    // The picture and the keypad share this row and take turns; the right frame appears together
    // with the picture to balance the left one.
    pictureWidget = new RecoveryWidget(0);
    pictureWidget->setFixedSize(320, 240);
    pictureWidget->hide();
    ageWidget = new RecoveryAgeWidget;
    rightFrame = new QFrame;
    rightFrame->setFrameShape(QFrame::NoFrame);
    rightFrame->setFixedWidth(60);
    rightFrame->hide();
    pictureRow->addWidget(leftFrame);
    pictureRow->addWidget(pictureWidget);
    pictureRow->addWidget(ageWidget);
    pictureRow->addWidget(rightFrame);
    mainLayout->addLayout(pictureRow);

    mainLayout->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    const int spacerWidth = french ? 0 : 50;
    testButton = new QPushButton(tr("Start"));
    QFont buttonFont = testButton->font();
    buttonFont.setFamily(QStringLiteral("Arial"));
    buttonFont.setBold(true);
    buttonFont.setPointSize(12 + correction);
    testButton->setFont(buttonFont);
    testButton->setFixedSize(french ? 350 : 250, 50);
    connect(testButton, &QPushButton::clicked, this, &RecoveryTestGUI::slotTest);
    buttonRow->addItem(new QSpacerItem(spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Fixed));
    buttonRow->addWidget(testButton);
    buttonRow->addItem(new QSpacerItem(spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Fixed));
    mainLayout->addLayout(buttonRow);

    setTestLayout(mainLayout);
}

// Also decides what the next click does: slotTest starts a measurement when the keypad is shown
// and returns to the keypad when it is hidden.
void RecoveryTestGUI::showKeypad() {
    ageWidget->show();
    rightFrame->hide();
    pictureWidget->hide();
}

void RecoveryTestGUI::showPictureDisplay() {
    ageWidget->hide();
    rightFrame->show();
    pictureWidget->show();
}

void RecoveryTestGUI::showFinished(int seconds) {
    testButton->setText(tr("Test beendet") + QStringLiteral(" (") + QString::number(seconds) + QLatin1Char(')'));
    testButton->setEnabled(false);
}

// Writes both numbers as text, the form the constructor parses. An unfinished test is stored with
// time 0 and comes back as incomplete.
StructureElement* RecoveryTestGUI::resultData(int forEye) {
    auto* data = new RecoveryConfigData;
    data->setEyeMode(forEye);
    data->setTestTime(QString::number(recoveryTime));
    data->setTestAge(QString::number(age));
    return data;
}

void RecoveryTestGUI::enter() {
    qDebug().noquote() << QStringLiteral("RecoveryTestGUI %1 entered \r").arg(eye);
    // The glare and the dots come from the measurement itself.
    if (ZentraCom) ZentraCom->showScreensaver();
}

// One button has three uses: stopping a measurement, going back to the keypad after the pause, and
// starting. running must be tested first, because the keypad is hidden during a measurement as
// well.
void RecoveryTestGUI::slotTest() {
    if (running) {
        running = false;
        measuring = false;
        timer->stop();
        showFinished(counter);
        // Taken over before counter is reset, since the pause counts from 0 with the same
        // variable. A second measurement replaces the time of the first.
        recoveryTime = counter;
        counter = 0;
        updateResult();
        // Only the six-dot measurement is followed by a pause and a second run. After the
        // seven-dot one variant is already 1, so the ticker stays off and the button stays locked.
        if (variant == 0) {
            variant = 1;
            pictureWidget->setVariant(1);
            pausing = true;
            timer->start();
        }
        return;
    }
    age = ageWidget->getAge();
    // isHidden reports an explicit hide, whereas isVisible would also be false whenever a parent
    // is not shown.
    if (ageWidget->isHidden()) {
        // "Test erneut starten...": back to the keypad for the second one.
        showKeypad();
        testButton->setText(tr("Start"));
        return;
    }
    showPictureDisplay();
    timer->stop();
    counter = GlareCountdown;
    running = true;
    pausing = false;
    testButton->setText(tr("Gerät wird initialisiert"));
    // Locked for the whole countdown, so a click cannot stop the run before there is a time to
    // record.
    testButton->setEnabled(false);
    pictureWidget->showBlack();
    if (ZentraCom) {
        ZentraCom->showScreensaver();
        ZentraCom->switchLights(true);
    }
    ringLeftOn = true;
    timer->start();
}

// The clock runs on from Start: a tick is not restarted here, so that the
// n-th tick stays n seconds after Start and the count is the time measured.
void RecoveryTestGUI::updateTime() {
    // slotTest left counter at 0, so the button is released at tick number PauseTicks.
    if (pausing) {
        ++counter;
        if (counter >= PauseTicks) {
            testButton->setEnabled(true);
            testButton->setText(tr("Test erneut starten..."));
            timer->stop();
        }
        return;
    }
    if (measuring) {
        // The button is released together with the first counted second. A stopped time is
        // therefore at least 1 and cannot be taken for "not measured".
        testButton->setEnabled(true);
        ++counter;
        testButton->setText(tr("Stop") + QStringLiteral(" (") + QString::number(counter) + QLatin1Char(')'));
        return;
    }
    // From a counter of 3 the ticks show 2 and then 1; the next sends the dots to the device and
    // shows 0, and the one after it switches the lights off and starts measuring. The image is
    // thus requested one tick before the glare ends.
    if (counter > 1) {
        --counter;
        testButton->setText(tr("Blendung") + QLatin1Char(' ') + QString::number(counter));
    } else if (counter == 1) {
        if (ZentraCom) {
            if (variant == 0)
                ZentraCom->displayImage(QStringLiteral("Recovery_6_dots_test.png"));
            else if (variant == 1)
                ZentraCom->displayImage(QStringLiteral("Recovery_7_dots_test.png"));
        }
        counter = 0;
        testButton->setText(tr("Blendung") + QLatin1Char(' ') + QString::number(counter));
    } else {
        if (ZentraCom) ZentraCom->switchLights(false);
        ringLeftOn = false;
        measuring = true;
        // The tick that ends the glare counts as second 0; the following one shows 1.
        counter = 0;
        testButton->setText(tr("Gerät wird initialisiert"));
        pictureWidget->showDots();
    }
}

void RecoveryTestGUI::updateResult() {
    // The missing time is tested before the age, so an unmeasured eye is incomplete at any age.
    // The limit itself still passes: at age 45, 90 seconds is a pass and 91 a fail.
    if (recoveryTime <= 0)
        setResult(tr("unvollständig"), Incomplete);
    else if (recoveryTime <= limitForAge(age))
        setResult(tr("regelrecht"), Passed);
    else
        setResult(tr("nicht regelrecht"), Failed);
    TestGUI::updateResult();
}

void RecoveryTestGUI::clear() {
    timer->stop();
    testButton->setText(tr("Start"));
    testButton->setEnabled(true);
    showKeypad();
    running = false;
    measuring = false;
    pausing = false;
    variant = 0;
    // The picture widget keeps its own variant, which must match the one that selects the device
    // image.
    pictureWidget->setVariant(0);
    // Must be 0 before updateResult below, or the old grade would stay.
    recoveryTime = 0;
    ageWidget->setAge(QString());
    updateResult();
    TestGUI::clear();
}

// Breaks off whatever the ticker is doing when the panel disappears. With neither a pause nor a
// measurement active nothing changes, so a finished result stays as shown.
void RecoveryTestGUI::leave() {
    if (pausing) {
        // The pause drives nothing; the second measurement is offered now
        // instead of by a clock that no longer runs.
        timer->stop();
        pausing = false;
        testButton->setEnabled(true);
        testButton->setText(tr("Test erneut starten..."));
        return;
    }
    // Breaking off leaves recoveryTime alone, so the six-dot time survives an abandoned seven-dot
    // run.
    if (!running) return;
    timer->stop();
    // Matters when leaving during the countdown; once measuring has begun, updateTime has already
    // switched the lights off.
    if (glareOn() && ZentraCom) ZentraCom->switchLights(false);
    ringLeftOn = false;
    running = false;
    measuring = false;
    counter = 0;
    // The same measurement (six or seven dots) can be started again.
    showKeypad();
    testButton->setText(tr("Start"));
    testButton->setEnabled(true);
}

// Without this the ticker would go on changing lights and images on the device while another panel
// is shown.
void RecoveryTestGUI::hideEvent(QHideEvent* event) {
    // Hidden by the program (another step or eye shown), not by the window
    // system minimising the window.
    if (!event->spontaneous()) leave();
    TestGUI::hideEvent(event);
}
