#include "BenchFigures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace benchfigures {

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

std::vector<char*> withoutSmoke(int argc, char** argv, bool& smoke) {
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            smoke = true;
        else
            arguments.push_back(argv[i]);
    }
    return arguments;
}

void takeNumberOption(std::vector<char*>& arguments, const char* name, int& value) {
    const std::string prefix = std::string(name) + "=";
    for (auto it = arguments.begin(); it != arguments.end();) {
        if (std::strncmp(*it, prefix.c_str(), prefix.size()) == 0) {
            value = std::atoi(*it + prefix.size());
            it = arguments.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace benchfigures
