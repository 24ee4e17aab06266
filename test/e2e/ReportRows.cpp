#include "ReportRows.h"

#include <sstream>

namespace e2e {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\f");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\f\r") - first + 1);
}

// A title wider than its column runs into the glasses column, and
// pdftotext, finding the two texts on top of each other, puts the title's
// first words on the row's line (the glasses right behind them) and the
// rest at the start of the line below.
bool rowStartsAt(const std::vector<std::string>& lines, std::size_t at, const std::string& title) {
    if (lines[at].rfind(title, 0) == 0) return true;
    if (at + 1 >= lines.size()) return false;
    for (std::size_t blank = title.find(' '); blank != std::string::npos; blank = title.find(' ', blank + 1)) {
        if (lines[at].rfind(title.substr(0, blank), 0) == 0 && lines[at + 1].rfind(title.substr(blank + 1), 0) == 0)
            return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> missingRows(const std::string& reportText, const std::vector<std::string>& titles) {
    std::vector<std::string> lines;
    std::istringstream in(reportText);
    for (std::string line; std::getline(in, line);) lines.push_back(trimmed(line));
    // The rows follow the table's header, whose first column is "Testschritt".
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind("Testschritt", 0) != 0) ++at;
    std::vector<std::string> missing;
    for (const std::string& untrimmed : titles) {
        const std::string title = trimmed(untrimmed);
        std::size_t found = at + 1;
        while (found < lines.size() && !rowStartsAt(lines, found, title)) ++found;
        if (found >= lines.size()) {
            missing.push_back(untrimmed);
            continue;
        }
        at = found;
    }
    return missing;
}

}  // namespace e2e
