#pragma once
// The twenty symbol buttons that every chart picture borrows while it is
// shown, created once so that showing a picture only binds them. One pool,
// owned by whoever builds the program's window (or a test's fixture), which
// installs it as `symbolButtons`.
//
// The buttons change parents: the chart picture on screen makes itself
// their parent, so they may die with it. The pool therefore keeps them in
// guarded pointers and deletes at its own end only those still alive. It
// must be destroyed before the application object.
#include <QPointer>

#include <array>

class SymbolWidget;

class SymbolButtonPool {
public:
    static constexpr int ButtonCount = 20;

    // Creates the twenty buttons, without a parent.
    SymbolButtonPool();
    ~SymbolButtonPool();
    SymbolButtonPool(const SymbolButtonPool&) = delete;
    SymbolButtonPool& operator=(const SymbolButtonPool&) = delete;

    // Button `key`; null for a key beyond the pool or a button that is gone.
    SymbolWidget* button(uint key) const;
    // The buttons still alive.
    int count() const;

private:
    std::array<QPointer<SymbolWidget>, ButtonCount> buttons;
};

// The program's one pool; set by its owner, null while there is none.
extern SymbolButtonPool* symbolButtons;
