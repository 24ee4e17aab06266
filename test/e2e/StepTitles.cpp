#include "StepTitles.h"

namespace e2e {

std::vector<std::string> stepTitles(const std::string&, const ExamPlan&) { return {}; }

}  // namespace e2e
