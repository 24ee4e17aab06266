/*
 * Shows one eye's contrast pages in a tab widget under a bold caption and grades the ticks made
 * there. Page and picture changes run through enter(), which marks the panel active and hands the
 * current page to charts::showPage; an entered value goes to updateResult() instead. Stepping the
 * contrast changes the tab and then the caption, which copies the tab's text. The quotas stay with
 * the caller and must outlive the panel, while the limit is copied.
 */
#include "charts/contrast/ContrastTestGUI.h"

#include "charts/ChartPanels.h"
#include "framework/symbols/SymbolGroupTestbox.h"
#include "framework/symbols/SymbolTabWidget.h"
#include "framework/symbols/SymbolTestbox.h"

#include "model/ChartElements.h"
#include "model/Eyes.h"
#include "model/TestConfigElements.h"

#include <QVBoxLayout>

double combineChartVisus(double current, double level) {
    // Zero or less counts as a level without symbols. Starting from -1, the levels 0, 0.8, 0.5 and
    // 0 give 0, 0.8, 0.5 and again 0.5.
    if (level > 0) return (current <= 0 || current > level) ? level : current;
    return current <= 0 ? level : current;
}

ContrastTestGUI::ContrastTestGUI(StructureElement* config, QMap<double, int>* quotas, double contrastLimit)
    : tabs(new SymbolTabWidget(true, true, 1, quotas)),
      layout(new QVBoxLayout),
      quotas(quotas),
      contrastLimit(contrastLimit) {
    layout->addSpacing(40);
    QFont font = contrastLabel.font();
    font.setPointSize(11);
    font.setWeight(QFont::Bold);
    contrastLabel.setFont(font);
    layout->addWidget(&contrastLabel, 0, Qt::AlignHCenter);
    layout->addWidget(tabs, 0, Qt::AlignHCenter);
    setTestLayout(layout);
    setFocusProxy(tabs);
    const auto* data = dynamic_cast<const ConfigData*>(config);
    if (config) tabs->loadPages(config->findElement(PictureGroupsData::tag()), data ? data->eyeMode() : Eyes::NoEye);
    updateResult();
    showContrast();
    // Connected only after loading and the first grading, so page changes while the tabs fill up
    // do not call enter() and make an unshown panel active.
    connect(tabs, &QTabWidget::currentChanged, this, &ContrastTestGUI::enter);
    connect(tabs, &SymbolTabWidget::subTabChanged, this, &ContrastTestGUI::enter);
    connect(tabs, &SymbolTabWidget::valueEntered, this, &ContrastTestGUI::updateResult);
}

ContrastTestGUI::~ContrastTestGUI() {
    // The member label leaves its parent by itself when it goes.
    delete layout;
    layout = nullptr;
    // Deleting a layout leaves its widgets alive, so the tabs need a delete of their own.
    delete tabs;
    tabs = nullptr;
}

void ContrastTestGUI::showContrast() {
    contrastLabel.setText(QStringLiteral("   ") + tr("Kontrast") + QStringLiteral(": ") + tabs->currentTabText());
}

void ContrastTestGUI::enter() {
    active = true;
    charts::showPage(*this, *tabs, charts::PageGrid::Full, "ContrastTestGUI");
}

void ContrastTestGUI::nextSubPic() { charts::stepPicture(*this, *tabs, +1); }

void ContrastTestGUI::prevSubPic() { charts::stepPicture(*this, *tabs, -1); }

// The inherited visus buttons step the contrast here. The caption is rewritten after the step,
// since it reads the tab that is then current.
void ContrastTestGUI::setTestVisusMinus() {
    tabs->setTestKontrastMinus();
    showContrast();
}

void ContrastTestGUI::setTestVisusPlus() {
    tabs->setTestKontrastPlus();
    showContrast();
}

bool ContrastTestGUI::existsBiggerKontrast() { return tabs->existsBiggerKontrast(); }

bool ContrastTestGUI::existsSmallerKontrast() { return tabs->existsSmallerKontrast(); }

int ContrastTestGUI::getTestVisusCount() { return tabs->count(); }

void ContrastTestGUI::refreshSymbols() {}

double ContrastTestGUI::chartVisus() const {
    double v = -1.0;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->widget(i);
        if (auto* picture = qobject_cast<SymbolTestbox*>(page))
            v = picture->visusLevel();
        else if (auto* group = qobject_cast<SymbolGroupTestbox*>(page))
            v = combineChartVisus(v, group->visusLevel());
    }
    return v;
}

void ContrastTestGUI::updateResult() {
    if (!tabs->hasResult()) {
        setResult(tr("unvollständig"), Incomplete);
    } else {
        // A negative contrast means that none was recognised. Otherwise the limit itself still
        // passes: with a limit of 10, a result of 10 passes and 12.5 fails. A negative limit
        // switches the comparison off.
        const double c = tabs->resultContrast();
        if (c < 0) {
            setResult(tr("nicht erkannt"), Failed);
        } else {
            // A lower contrast recognised is the better result.
            const bool failed = contrastLimit >= 0 && c > contrastLimit;
            setResult(tr("Kontrast") + QStringLiteral(" ") + QString::number(c, 'f', 1) + QStringLiteral("%"),
                      failed ? Failed : Passed);
        }
    }
    TestGUI::updateResult();
}

void ContrastTestGUI::clear() {
    tabs->clearContents();
    TestGUI::clear();
}

// Builds a new element tree on each call and leaves it to the caller; the panel keeps no pointer
// to it.
StructureElement* ContrastTestGUI::resultData(int eye) {
    auto* data = new ContrastConfigData;
    data->setEyeMode(eye);
    data->addChild(tabs->resultData());
    return data;
}
