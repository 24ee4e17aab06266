#pragma once
// This process's environment with some variables set anew, for a child.
#include <string>
#include <vector>

namespace e2e {

// Every variable of this process, except those named in `overrides`
// ("NAME=value") and those starting with a prefix of `drop`, then the overrides.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides,
                                         const std::vector<std::string>& drop = {});

}  // namespace e2e
