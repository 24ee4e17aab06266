#pragma once
// This process's environment with some variables set anew, for a child.
#include <string>
#include <vector>

namespace e2e {

// Every variable of this process, except those named in `overrides`
// ("NAME=value") and those starting with a prefix of `drop`, then the overrides.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides,
                                         const std::vector<std::string>& drop = {});

// The overrides a Qt program on a real X server needs under ASan, besides
// its own: libxkbcommon-x11 (Qt's xcb plugin) copies names of exact length
// out of X replies with strndup, which is valid but not NUL-terminated, and
// strict_string_checks reports that. Empty when ASan options are not set.
std::vector<std::string> xcbProgramSanitizerOptions();

}  // namespace e2e
