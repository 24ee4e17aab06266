#pragma once
// What the chart panels share in paging through their charts.
class QTabWidget;
class SymbolGroupTestbox;
class TestGUI;

namespace charts {

// Moves the picture group on the current page of `pages` one picture on
// (`step` > 0) or back (`step` < 0), staying within the group, and sets the
// panel's picture count and number from it. Returns the group, or null
// (and changes nothing) when the page is not a group.
SymbolGroupTestbox* stepPicture(TestGUI& panel, QTabWidget& pages, int step);

}  // namespace charts
