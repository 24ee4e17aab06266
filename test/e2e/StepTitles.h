#pragma once
// The first line of each planned step's title, as the program's result
// table and report show it.
#include <string>
#include <vector>

#include "ExamPlan.h"

namespace e2e {

std::vector<std::string> stepTitles(const std::string& templatePath, const ExamPlan& plan);

}  // namespace e2e
