// Linked into the window tests of the ASan build only. SDL and the GL
// libraries unload the graphics driver modules (Mesa's DRI driver, LLVM,
// the EGL and GLX vendor libraries) before the process exits; the memory
// those modules keep in their globals then has no root left, and the leak
// check at exit reports it in "<unknown module>" frames that no
// suppression can name. Keeping every module loaded until exit lets the
// check see those roots, and names the frames of whatever the drivers
// really leak (test/sanitizers/lsan.supp). Nothing of the project is ever
// unloaded, so nothing of it is hidden by this.
#include <dlfcn.h>

extern "C" __attribute__((visibility("default"))) int dlclose(void*) { return 0; }
