#pragma once
// Finds the summary rows of the printed report in its text (pdftotext
// -layout): one row per test step, in order, each starting with the first
// line of the step's title.
#include <string>
#include <vector>

namespace e2e {

// The titles (their first lines) that have no row of their own after the
// row of the title before, in order; empty when every row is there.
std::vector<std::string> missingRows(const std::string& reportText, const std::vector<std::string>& titles);

}  // namespace e2e
