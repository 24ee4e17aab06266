/*
 * Shows the acuity pages of one eye and grades the visus they report. A change of page or sub-page
 * runs enter(), which lays out the page and sends its picture to the inner display; an entered
 * value runs updateResult(), which sets the result before the base class handles it. The panel
 * keeps only a pointer to the quotas, so their owner must outlive it.
 */
#include "charts/acuity/AcuityTestGUI.h"

#include "charts/ChartPanels.h"
#include "framework/symbols/SymbolGroupTestbox.h"
#include "framework/symbols/SymbolTabWidget.h"

#include "model/ChartElements.h"
#include "model/Eyes.h"
#include "model/TestConfigElements.h"

#include <QHBoxLayout>

AcuityTestGUI::AcuityTestGUI(StructureElement* config, QMap<double, int>* quotas, double visusLimit)
    : VisusPagesPanel(new SymbolTabWidget(true, true, 0, quotas)),
      tabsLayout(new QHBoxLayout),
      quotas(quotas),
      visusLimit(visusLimit) {
    tabsLayout->addWidget(tabs);
    tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tabsLayout->setContentsMargins(0, 0, 0, 0);
    setTestLayout(tabsLayout);
    const auto* data = dynamic_cast<const ConfigData*>(config);
    // Without a config no pages are loaded; an element that is not a ConfigData is loaded with
    // NoEye.
    if (config) tabs->loadPages(config->findElement(PictureGroupsData::tag()), data ? data->eyeMode() : Eyes::NoEye);
    updateResult();
    // Connected after the loading, so that page changes raised while the pages are built do not
    // run enter().
    connect(tabs, &QTabWidget::currentChanged, this, &AcuityTestGUI::enter);
    connect(tabs, &SymbolTabWidget::subTabChanged, this, &AcuityTestGUI::enter);
    connect(tabs, &SymbolTabWidget::valueEntered, this, &AcuityTestGUI::updateResult);
}

AcuityTestGUI::~AcuityTestGUI() {
    // Deleting a child widget takes it off its parent, so the QWidget destructor does not delete
    // it again.
    delete tabs;
    tabs = nullptr;
}

void AcuityTestGUI::enter() {
    charts::showPage(*this, *tabs, charts::PageGrid::Full, "AcuityTestGUI");
    raise();
}

void AcuityTestGUI::pictureStepped(SymbolGroupTestbox& group) { group.showCurrentTestbox(); }

void AcuityTestGUI::updateResult() {
    if (!tabs->hasResult()) {
        setResult(tr("unvollständig"), Incomplete);
    } else {
        const double visus = tabs->resultVisus();
        if (visus < 0) {
            setResult(tr("nicht erkannt"), Failed);
        } else {
            // A negative limit switches the comparison off. With a limit of 0.8 a visus of 0.63
            // fails, while 0.8 itself passes.
            const bool failed = visusLimit >= 0 && visus < visusLimit;
            setResult(tr("Visus ") + QString::number(visus, 'f', 2), failed ? Failed : Passed);
        }
    }
    TestGUI::updateResult();
}

void AcuityTestGUI::clear() {
    tabs->clearContents();
    TestGUI::clear();
}

StructureElement* AcuityTestGUI::resultData(int eye) {
    auto* data = new AcuityConfigData;
    data->setEyeMode(eye);
    data->addChild(tabs->resultData());
    return data;
}
