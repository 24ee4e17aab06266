/*
 * Filters this process's environment by name and by prefix and appends the overrides, giving
 * "NAME=value" strings for a child.
 */
#include "Environment.h"

#include <cstdlib>

extern char** environ;

namespace e2e {

std::vector<std::string> environmentWith(const std::vector<std::string>& overrides,
                                         const std::vector<std::string>& drop) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool keep = true;
        for (const std::string& o : overrides)
            if (o.substr(0, o.find('=')) == name) keep = false;
        // A prefix is matched against the whole entry: "QT_" drops QT_DEBUG, and "HOME" would drop
        // HOMEPAGE too.
        for (const std::string& prefix : drop)
            if (entry.rfind(prefix, 0) == 0) keep = false;
        if (keep) out.push_back(entry);
    }
    out.insert(out.end(), overrides.begin(), overrides.end());
    return out;
}

}  // namespace e2e
