/*
 * Runs the hyperopia test of one eye with a chart on top and a row of tabs below, the first for
 * the plain distance and one more for each lens strength. Changing the lower tab moves the
 * display, either through the owning step or straight over the device link. Each answer change
 * regrades the eye and may advance the tab, which in turn moves the display. Saved answers and the
 * saved tab are restored before the tab signals are connected, so building a panel does not move
 * the display through them.
 */
#include "charts/hyperopia/HyperopiaTestGUI.h"

#include "charts/ChartPanels.h"
#include "charts/hyperopia/HyperopiaTestWidget.h"
#include "framework/steps/DioptreButtons.h"
#include "framework/steps/DisplayPosition.h"
#include "framework/steps/ExamMainWindow.h"
#include "framework/steps/TestStep.h"
#include "framework/symbols/SymbolTabWidget.h"

#include "model/ChartElements.h"
#include "model/Eyes.h"
#include "model/TestConfigElements.h"
#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"

#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

#include <cmath>

HyperopiaTestGUI::HyperopiaTestGUI(StructureElement* config, TestStep* step)
    : ownerStep(step),
      chart(new SymbolTabWidget(true, true, 0, nullptr)),
      dptTabs(new myTabWidgt),
      dioptres{0.0, 0.5, 1.0, 1.5},
      grid(new QGridLayout) {
    chart->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    chart->setFixedHeight(262);
    dptTabs->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    dptTabs->setFixedHeight(50);
    dptTabs->setFixedWidth(460);
    dptTabs->setTabPosition(QTabWidget::South);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addItem(new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 0, 4, 1);
    grid->addWidget(chart, 2, 1, Qt::AlignCenter);
    grid->addItem(new QSpacerItem(0, 10, QSizePolicy::Fixed, QSizePolicy::Fixed), 3, 1);
    grid->addWidget(dptTabs, 4, 1, Qt::AlignCenter);
    setTestLayout(grid);

    auto* far = new QFrame;
    far->setFrameShape(QFrame::NoFrame);
    auto* farLayout = new QHBoxLayout(far);
    farLayout->setContentsMargins(0, 0, 0, 0);
    farLayout->addItem(new QSpacerItem(40, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* instruction =
        new QLabel(tr("Bitte prüfen Sie zunächst bei einer Visusstufe,\ndie Ihr Proband noch erkennen kann."), far);
    QFont font = instruction->font();
    font.setPointSize(11);
    font.setWeight(QFont::Bold);
    instruction->setFont(font);
    instruction->setWordWrap(true);
    instruction->setContentsMargins(0, 0, 0, 0);
    farLayout->addWidget(instruction);
    dptTabs->addTab(far, tr("fern"));
    // Starts at 1 because tab 0 is the distance page added above. Tab i therefore carries
    // dioptres[i]: tab 2 belongs to 1.0 and reads "+1dpt".
    for (int i = 1; i < dioptres.size(); ++i) {
        auto* answer = new HyperopiaTestWidget;
        // The map only points to the answer pages; addTab below makes them children of the tab
        // widget. Its ascending key order is what updateResult() relies on.
        answers.insert(dioptres[i], answer);
        answer->setDioptre(dioptres[i]);
        connect(answer, &HyperopiaTestWidget::changed, this, &HyperopiaTestGUI::updateResult);
        dptTabs->addTab(answer, QStringLiteral("+") + QString::number(dioptres[i], 'g', 6) + tr("dpt"));
    }
    // Ticks on the chart mark the step modified but do not grade.
    connect(chart, &SymbolTabWidget::valueEntered, this, &TestGUI::valueEntered);

    const auto* eyeData = dynamic_cast<const ConfigData*>(config);
    if (config)
        chart->loadPagesSmall(config->findElement(PictureGroupsData::tag()),
                              eyeData ? eyeData->eyeMode() : Eyes::NoEye);
    if (auto* steps =
            config ? dynamic_cast<HyperopiaStepsData*>(config->findElement(HyperopiaStepsData::tag())) : nullptr) {
        dptTabs->setCurrentIndex(steps->index());
        for (int i = 0; i < steps->childCount(); ++i) {
            auto* preset = dynamic_cast<HyperopiaData*>(steps->child(i));
            if (!preset) continue;
            // The key must match exactly, which works for 0.5, 1.0 and 1.5 because a double holds
            // them without rounding. A preset for another strength is skipped.
            if (HyperopiaTestWidget* answer = answers.value(preset->dpt(), nullptr)) answer->loadAnswers(preset);
        }
        // The answers are already connected to updateResult(), so one that reports a change while
        // loading may advance the tab. The saved tab is set again so that the grading below starts
        // from it.
        dptTabs->setCurrentIndex(steps->index());
    }
    updateResult();
    // Connected after the grading above, which may itself change the tab; an earlier connection
    // would move the display for a panel that is not on screen yet.
    connect(chart, &QTabWidget::currentChanged, this, &HyperopiaTestGUI::enter);
    // The picture buttons only move the group's index: the new picture
    // reaches the chart and the device through this re-entry.
    connect(chart, &SymbolTabWidget::subTabChanged, this, &HyperopiaTestGUI::enter);
    connect(dptTabs, &QTabWidget::currentChanged, this, &HyperopiaTestGUI::enterSubStep);
}

HyperopiaTestGUI::~HyperopiaTestGUI() {
    delete chart;
    chart = nullptr;
}

// Stops at the last tab. The tab change itself triggers enterSubStep(), so the display follows
// without a further call.
void HyperopiaTestGUI::dptPlus() {
    if (dptTabs->currentIndex() < dptTabs->count() - 1) dptTabs->setCurrentIndex(dptTabs->currentIndex() + 1);
}

void HyperopiaTestGUI::dptMinus() {
    if (dptTabs->currentIndex() > 0) dptTabs->setCurrentIndex(dptTabs->currentIndex() - 1);
}

int HyperopiaTestGUI::currentDptIndex() const { return dptTabs->currentIndex(); }

void HyperopiaTestGUI::enter() {
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    chart->setContentsMargins(0, 0, 0, 0);
    active = true;
    // Called directly because the tab widget signals only a change: coming back to a panel whose
    // tab is the same would otherwise leave the display at another panel's position.
    enterSubStep(dptTabs->currentIndex());
    charts::showPage(*this, *chart, charts::PageGrid::Small, "HyperopiaTestGUI");
}

void HyperopiaTestGUI::enterSubStep(int index) {
    // The chart can be ticked only on the distance tab; on the lens tabs the answer page takes the
    // input.
    chart->setEnabled(index == 0);
    if (index == 0) {
        if (ownerStep) ownerStep->distanceChanged(ownerStep->distance());
        return;
    }
    auto* answer = qobject_cast<HyperopiaTestWidget*>(dptTabs->widget(index));
    if (!answer) return;
    const std::optional<qint32> position = DisplayPosition::forDioptres(answer->dioptre());
    // An empty optional means that no display position exists for this strength. Nothing is sent
    // then, rather than a made-up position.
    if (!position) {
        qDebug().noquote() << "HyperopiaTestGUI::enterSubStep - no display position for" << answer->dioptre()
                           << "dpt \r";
        return;
    }
    if (ZentraCom) ZentraCom->moveDisplay(*position);
}

void HyperopiaTestGUI::nextSubPic() { charts::stepPicture(*this, *chart, +1); }

void HyperopiaTestGUI::prevSubPic() { charts::stepPicture(*this, *chart, -1); }

void HyperopiaTestGUI::setTestVisusMinus() { chart->setTestVisusMinus(); }

void HyperopiaTestGUI::setTestVisusPlus() { chart->setTestVisusPlus(); }

bool HyperopiaTestGUI::existsBiggerVisus() { return chart->existsBiggerVisus(); }

bool HyperopiaTestGUI::existsSmallerVisus() { return chart->existsSmallerVisus(); }

int HyperopiaTestGUI::getTestVisusCount() { return dptTabs->count(); }

int HyperopiaTestGUI::getCurntTestIdx() { return chart->currentIndex(); }

// Returns the label of the tab, not a number: from the distance tab it is "+0.5dpt", and on the
// last tab the string is empty.
QString HyperopiaTestGUI::getNextDPT() {
    qDebug().noquote() << "HyperopiaTestGUI::getNextDPT \r";
    const int next = dptTabs->currentIndex() + 1;
    return next < dptTabs->count() ? dptTabs->tabText(next) : QString();
}

QString HyperopiaTestGUI::getPrevDPT() {
    qDebug().noquote() << "HyperopiaTestGUI::getPrevDPT \r";
    const int previous = dptTabs->currentIndex() - 1;
    return previous >= 0 ? dptTabs->tabText(previous) : QString();
}

void HyperopiaTestGUI::updateResult() {
    QString text = tr("unvollständig");
    int grade = Incomplete;
    int h = 0;
    for (HyperopiaTestWidget* answer : std::as_const(answers)) {  // ascending dioptres
        // A worse answer counts only while nothing is graded yet, whereas a same-or-better one
        // overrides it and is never taken back. With +0.5 worse and +1.0 better the grade goes
        // from Passed to Failed.
        if (grade == Incomplete && answer->isWorse()) {
            text = tr("normalsichtig");
            grade = Passed;
        } else if (answer->isSameOrBetter()) {
            text = tr("Verdacht auf") + QStringLiteral("\n") + tr("Hyperopie");
            grade = Failed;
            // Ends as the highest same-or-better strength with its fraction cut off: 0.5 gives 0,
            // while 1.0 and 1.5 both give 1.
            h = static_cast<int>(std::trunc(answer->dioptre()));
        }
    }
    // A suspect eye moves on to the next lens step by itself.
    const int t = currentDptIndex();
    // Advances one tab at most per call. From tabs 0 and 1 a suspect grade is enough, as h is at
    // least 0. Tab 2 needs h = 1, so a better answer at +0.5 alone stays there, and the last tab
    // has no successor.
    if (grade == Failed && t + 1 < dptTabs->count() && h >= t - 1) dptTabs->setCurrentIndex(t + 1);
    setResult(text, grade);
    TestGUI::updateResult();
    // The tab may just have moved, so the dioptre buttons are brought up to date last. A panel
    // without a main window skips this.
    if (mainWindow)
        if (DioptreButtons* buttons = mainWindow->dioptreButtons()) buttons->updateDptButtons();
}

void HyperopiaTestGUI::clear() {
    chart->clearContents();
    for (HyperopiaTestWidget* answer : std::as_const(answers)) answer->clear();
    // Follows the clearing of the answers: if one reports a change while another still says
    // better, updateResult() may advance the tab, and this returns it to the distance page.
    dptTabs->setCurrentIndex(0);
    TestGUI::clear();
}

StructureElement* HyperopiaTestGUI::resultData(int eye) {
    auto* data = new HyperopiaConfigData;
    data->setEyeMode(eye);
    data->addChild(chart->resultData());
    auto* steps = new HyperopiaStepsData;
    // The open tab is saved with the answers because the constructor reads both back to resume at
    // the same lens step.
    steps->setIndex(currentDptIndex());
    for (HyperopiaTestWidget* answer : std::as_const(answers)) steps->addChild(answer->resultData());
    data->addChild(steps);
    return data;
}
