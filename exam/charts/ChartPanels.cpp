/*
 * Pages through charts: showPage() lays out the current page and sends its picture to the inner
 * display, while stepPicture() moves within a picture group. Both leave the picture count and a
 * picture number starting at 1 on the panel. In VisusPagesPanel a picture button goes through the
 * private stepPicture() to the free function and then to the pictureStepped() hook; the visus
 * calls go straight to tabs.
 */
#include "charts/ChartPanels.h"

#include "framework/steps/TestGUI.h"
#include "framework/symbols/ChartPicture.h"
#include "framework/symbols/SymbolGroupTestbox.h"
#include "framework/symbols/SymbolTabWidget.h"
#include "framework/symbols/SymbolTestbox.h"

#include <QTabWidget>

namespace charts {

void showPage(TestGUI& panel, QTabWidget& pages, PageGrid grid, const char* who) {
    const bool small = grid == PageGrid::Small;
    QWidget* page = pages.currentWidget();
    // The casts give null for a null page too, so an empty tab widget falls through both branches
    // and the panel keeps its former numbers.
    if (auto* picture = qobject_cast<SymbolTestbox*>(page)) {
        if (small)
            picture->createGuiSmall();
        else
            picture->createGui();
        ChartPicture::show(picture->pictureName(), who);
        panel.pictureCount = 1;
        panel.currentPicture = 1;
    } else if (auto* group = qobject_cast<SymbolGroupTestbox*>(page)) {
        if (small)
            group->showCurrentTestboxSmall();
        else
            group->showCurrentTestbox();
        ChartPicture::show(group->currentPictureName(), who);
        panel.pictureCount = group->count();
        panel.currentPicture = group->currentIndex() + 1;
    }
}

SymbolGroupTestbox* stepPicture(TestGUI& panel, QTabWidget& pages, int step) {
    auto* group = qobject_cast<SymbolGroupTestbox*>(pages.currentWidget());
    if (!group) return nullptr;
    const int index = group->tabs->currentIndex();
    if (step > 0 && index < group->count() - 1) group->tabs->setCurrentIndex(index + 1);
    if (step < 0 && index > 0) group->tabs->setCurrentIndex(index - 1);
    panel.pictureCount = group->count();
    // Taken after the move: in a group of three at index 2, a step on changes nothing and the
    // number stays 3.
    panel.currentPicture = group->currentIndex() + 1;
    return group;
}

void VisusPagesPanel::refreshSymbols() { tabs->refreshSymbols(); }

void VisusPagesPanel::stepPicture(int step) {
    // The namespace is needed because the member of the same name hides the free function. The
    // hook also runs when the group was already at its end and did not move.
    if (SymbolGroupTestbox* group = charts::stepPicture(*this, *tabs, step)) pictureStepped(*group);
}

void VisusPagesPanel::nextSubPic() { stepPicture(+1); }

void VisusPagesPanel::prevSubPic() { stepPicture(-1); }

void VisusPagesPanel::setTestVisusMinus() { tabs->setTestVisusMinus(); }

void VisusPagesPanel::setTestVisusPlus() { tabs->setTestVisusPlus(); }

bool VisusPagesPanel::existsBiggerVisus() { return tabs->existsBiggerVisus(); }

bool VisusPagesPanel::existsSmallerVisus() { return tabs->existsSmallerVisus(); }

int VisusPagesPanel::getTestVisusCount() { return tabs->count(); }

}  // namespace charts
