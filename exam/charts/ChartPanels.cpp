#include "ChartPanels.h"

#include "framework/steps/TestGUI.h"
#include "framework/symbols/SymbolGroupTestbox.h"

#include <QTabWidget>

namespace charts {

SymbolGroupTestbox* stepPicture(TestGUI& panel, QTabWidget& pages, int step) {
    auto* group = qobject_cast<SymbolGroupTestbox*>(pages.currentWidget());
    if (!group) return nullptr;
    const int index = group->tabs->currentIndex();
    if (step > 0 && index < group->count() - 1) group->tabs->setCurrentIndex(index + 1);
    if (step < 0 && index > 0) group->tabs->setCurrentIndex(index - 1);
    panel.pictureCount = group->count();
    panel.currentPicture = group->currentIndex() + 1;
    return group;
}

}  // namespace charts
