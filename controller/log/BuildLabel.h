#pragma once

namespace plinth {

// Which build runs: shown in the start banner and answered to IDENTIFY.
constexpr const char* kBuildLabel = "SVN revision 311";

}  // namespace plinth
