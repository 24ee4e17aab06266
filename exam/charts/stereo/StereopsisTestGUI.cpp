/*
 * Grades one eye's stereo pages and shows the current page's picture. Answers arrive through the
 * tabs' valueEntered and lead to updateResult, which compares the best recognised disparity with
 * the quota. A change of page arrives through currentChanged and leads to enter, which refreshes
 * the picture counters and shows the picture.
 */
#include "charts/stereo/StereopsisTestGUI.h"

#include "charts/stereo/StereoTabWidget.h"
#include "charts/stereo/StereoWidget.h"
#include "framework/symbols/ChartPicture.h"

#include "model/ChartElements.h"
#include "model/TestConfigElements.h"

#include <QVBoxLayout>

StereopsisTestGUI::StereopsisTestGUI(StructureElement* config, int quota) : tabs(new StereoTabWidget), quota(quota) {
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs);
    setTestLayout(layout);
    setFocusProxy(tabs);
    if (config) tabs->load(config->findElement(PictureGroupsData::tag()));
    updateResult();
    // Connected after load on purpose: adding the first tab changes the current index, which would
    // otherwise show a picture while the panel is being built.
    connect(tabs, &QTabWidget::currentChanged, this, &StereopsisTestGUI::enter);
    connect(tabs, &StereoTabWidget::valueEntered, this, &StereopsisTestGUI::updateResult);
}

void StereopsisTestGUI::countPictures() {
    pictureCount = tabs->count();
    currentPicture = tabs->currentIndex() + 1;
}

void StereopsisTestGUI::enter() {
    countPictures();
    // Without pages the index is -1 and page returns null, so nothing is shown and currentPicture
    // is 0.
    if (StereoWidget* page = tabs->page(tabs->currentIndex()))
        ChartPicture::show(page->pictureName(), "StereopsisTestGUI");
}

void StereopsisTestGUI::nextSubPic() {
    // The index change runs enter, which shows the new picture; on the last page nothing changes.
    if (tabs->currentIndex() < tabs->count() - 1) tabs->setCurrentIndex(tabs->currentIndex() + 1);
    countPictures();
}

void StereopsisTestGUI::prevSubPic() {
    if (tabs->currentIndex() > 0) tabs->setCurrentIndex(tabs->currentIndex() - 1);
    countPictures();
}

int StereopsisTestGUI::getTestVisusCount() { return tabs->count(); }

void StereopsisTestGUI::refreshSymbols() {}

// Smaller is better: with a quota of 100, a best value of 60 passes and 200 fails. One "ja" is
// enough for a grade, even with other rows open. Without any "ja", state 0 means the first touched
// page was fully answered and counts as failed; otherwise the test is incomplete.
void StereopsisTestGUI::updateResult() {
    const int best = tabs->bestValue();
    if (best == StereoWidget::kNothing) {
        if (tabs->state == 0)
            setResult(tr("nicht regelrecht"), Failed);
        else
            setResult(tr("unvollständig"), Incomplete);
    } else {
        const int grade = tabs->state == -1 ? Incomplete : (best > quota ? Failed : Passed);
        setResult(QString::number(best) + QLatin1Char('\''), grade);
    }
    TestGUI::updateResult();
}

void StereopsisTestGUI::clear() {
    tabs->clearContents();
    tabs->setCurrentIndex(0);
    TestGUI::clear();
}

StructureElement* StereopsisTestGUI::resultData(int eye) {
    auto* data = new StereopsisConfigData;
    data->setEyeMode(eye);
    data->addChild(tabs->resultData());
    return data;
}
