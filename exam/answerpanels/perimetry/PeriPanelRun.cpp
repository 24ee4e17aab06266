/*
 * Drives one panel's run: button presses come in, the LED model records the answer and lights the
 * next LED, and the buttons' texts follow the state. The model's switch function sends its
 * payloads to the device link, and its random numbers come from one shared source. Grading and
 * storing read the model alone, so they can be called at any point of a run. After the end only
 * clear() makes a new start possible.
 */
#include "answerpanels/perimetry/PeriPanelRun.h"

#include "framework/steps/TestGUI.h"

#include "model/TestConfigElements.h"
#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"
#include <platform/ExamPlatform.h>

#include <QFont>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace peri {

namespace {

// The program's generator as it is installed at each draw, so that a test
// that replaces it reaches panels built before.
class InstalledRandom : public RandomSource {
public:
    int next() override { return ExamPlatform::current().random().next(); }
};

// One static object for all panels: each model keeps a reference to it, so it has to outlive them.
RandomSource& installedRandom() {
    static InstalledRandom random;
    return random;
}

// Without a device link the payload is dropped and the run goes on in the model alone.
void switchDeviceLeds(const QByteArray& payload) {
    if (ZentraCom) ZentraCom->switchLeds(payload.constData());
}

QPushButton* answerButton(const QString& text, bool bothEyes) {
    auto* button = new QPushButton(text);
    button->setFixedHeight(45);
    QFont font(QStringLiteral("Arial"), 16);
    if (!bothEyes) font.setWeight(QFont::Bold);
    button->setFont(font);
    if (bothEyes) button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

// The parameter `texts` hides the member of the same name and has been moved from, so the body
// reads `this->texts`.
PanelRun::PanelRun(TestGUI& panel, Field field, QWidget* chart, const PeriLedModel::ChartButtons& buttons,
                   PanelTexts texts)
    : panel(panel),
      texts(std::move(texts)),
      leds(field, installedRandom(), switchDeviceLeds),
      mainLayout(new QVBoxLayout),
      okButton(nullptr),
      failButton(nullptr) {
    leds.buildLedList(buttons);
    const bool bothEyes = field == Field::BothEyes;
    mainLayout->setContentsMargins(10, 0, 10, 0);
    mainLayout->addWidget(chart);
    auto* row = new QHBoxLayout;
    okButton = answerButton(this->texts.start, bothEyes);
    failButton = answerButton(QStringLiteral(" "), bothEyes);
    failButton->hide();
    row->addWidget(okButton);
    if (bothEyes) row->addSpacerItem(new QSpacerItem(30, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(failButton);
    mainLayout->addLayout(row);
}

void PanelRun::handLayoutToPanel() { panel.setTestLayout(mainLayout); }

// The first press records no answer, it only lights a LED. The button texts are set before
// advance(), which may replace them with the finished text. Once running, a press with no current
// LED changes nothing.
void PanelRun::firstAnswer() {
    if (!running_) {
        okButton->setText(texts.seen);
        failButton->setText(texts.notSeen);
        failButton->show();
        advance();
    } else if (leds.current() >= 0) {
        leds.answerCurrent(true);
        advance();
    }
    running_ = true;
}

// Before the start no LED is current, so the press is ignored.
void PanelRun::secondAnswer() {
    if (leds.current() < 0) return;
    leds.answerCurrent(false);
    advance();
}

void PanelRun::advance() {
    if (leds.nextLed()) return;
    okButton->setText(texts.finished);
    okButton->setEnabled(false);
    failButton->hide();
}

// The all-seen check comes first because a fully seen run is finished too and would otherwise
// grade as failed. One LED not seen in a run still going gives incomplete; the failure shows only
// at the end.
int PanelRun::grade() const {
    if (leds.allSeen()) return TestGUI::Passed;
    if (leds.finished()) return TestGUI::Failed;
    return TestGUI::Incomplete;
}

void PanelRun::showGrade() {
    switch (grade()) {
    case TestGUI::Passed: panel.setResult(texts.passed, TestGUI::Passed); break;
    case TestGUI::Failed: panel.setResult(texts.failed, TestGUI::Failed); break;
    default: panel.setResult(texts.incomplete, TestGUI::Incomplete); break;
    }
}

void PanelRun::clear() {
    leds.resetLeds(panel.palette());
    running_ = false;
    failButton->hide();
    okButton->setText(texts.start);
    okButton->setEnabled(true);
}

// The colours are applied again before the LED is relit, so the chart matches the device.
void PanelRun::entered() {
    if (ZentraCom) ZentraCom->displayImage(QStringLiteral("PerimetrieTest.png"));
    leds.applyLedPalettes();
    leds.relight();
}

void PanelRun::left() { leds.switchOff(); }

void PanelRun::forgetDeviceState() { leds.forgetLit(); }

// A spontaneous hide, such as minimising the window, leaves the LED burning and the run untouched.
void PanelRun::hidden(const QHideEvent& event) {
    if (!event.spontaneous()) left();
}

void PanelRun::store(PeriLedConfigData& element, int eye) const {
    element.setEyeMode(eye);
    element.setOk(leds.checkedLed());
    element.setLedStates(leds.ledStates());
}

}  // namespace peri
