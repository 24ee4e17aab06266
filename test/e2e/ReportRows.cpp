#include "ReportRows.h"

#include <sstream>

namespace e2e {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\f");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\f\r") - first + 1);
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
        while (found < lines.size() && lines[found].rfind(title, 0) != 0) ++found;
        if (found >= lines.size()) {
            missing.push_back(untrimmed);
            continue;
        }
        at = found;
    }
    return missing;
}

}  // namespace e2e
