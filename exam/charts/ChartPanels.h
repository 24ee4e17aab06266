#pragma once
// What the chart panels share in paging through their charts.
#include "framework/steps/TestGUI.h"

class QTabWidget;
class SymbolGroupTestbox;
class SymbolTabWidget;

namespace charts {

// How a page lays out its symbol buttons: full size, or the small grid of
// the panels that share their room with other controls.
enum class PageGrid { Full, Small };

// Shows the current page of `pages` on the panel in `grid` (a group: its
// current picture), puts its picture on the inner display (`who` names the
// panel in the log) and sets the panel's picture count and number from it.
// A page that is neither a picture nor a group shows nothing.
void showPage(TestGUI& panel, QTabWidget& pages, PageGrid grid, const char* who);

// Moves the picture group on the current page of `pages` one picture on
// (`step` > 0) or back (`step` < 0), staying within the group, and sets the
// panel's picture count and number from it. Returns the group, or null
// (and changes nothing) when the page is not a group.
SymbolGroupTestbox* stepPicture(TestGUI& panel, QTabWidget& pages, int step);

// The base of the panels whose chart is one stack of visus pages (acuity,
// accommodation): the picture and visus buttons, the visus count and the
// symbol refresh go to the pages. No meta-object of its own, so that each
// panel keeps its class name and translation context.
class VisusPagesPanel : public TestGUI {
public:
    void refreshSymbols() override;
    void nextSubPic() override;
    void prevSubPic() override;
    void setTestVisusMinus() override;
    void setTestVisusPlus() override;
    bool existsBiggerVisus() override;
    bool existsSmallerVisus() override;
    int getTestVisusCount() override;

    // Made by the panel, which also deletes them.
    SymbolTabWidget* tabs;

protected:
    explicit VisusPagesPanel(SymbolTabWidget* tabs) : tabs(tabs) {}
    // A picture button moved through `group`.
    virtual void pictureStepped(SymbolGroupTestbox& /*group*/) {}

private:
    void stepPicture(int step);
};

}  // namespace charts
