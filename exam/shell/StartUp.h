#pragma once
// The start-up's windows, as the program shows them: the splash while the
// main window loads its template, then the main window in its place. One
// sequence, so that the loading benchmark opens templates exactly as the
// program does.
#include <memory>

class LoadGui;
class ZentraLocal;

namespace startup {

// The splash on the panel at its first values, drawn before anything is
// loaded.
std::unique_ptr<LoadGui> showSplash();

// The main window full screen on the panel, and the splash closed and gone.
void showInPlaceOfSplash(ZentraLocal& window, std::unique_ptr<LoadGui>& splash);

}  // namespace startup
