#include "framework/symbols/SymbolButtonPool.h"

#include "framework/symbols/SymbolWidget.h"

SymbolButtonPool* symbolButtons = nullptr;

SymbolButtonPool::SymbolButtonPool() {
    for (QPointer<SymbolWidget>& button : buttons) button = new SymbolWidget(nullptr);
}

SymbolButtonPool::~SymbolButtonPool() {
    // Buttons that died with the picture that last borrowed them are gone
    // from their guarded pointers already.
    for (QPointer<SymbolWidget>& button : buttons) delete button.data();
}

SymbolWidget* SymbolButtonPool::button(uint key) const {
    return key < static_cast<uint>(ButtonCount) ? buttons[key].data() : nullptr;
}

int SymbolButtonPool::count() const {
    int alive = 0;
    for (const QPointer<SymbolWidget>& button : buttons) alive += button ? 1 : 0;
    return alive;
}
