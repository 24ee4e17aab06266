/*
 * Keeps an ordered list of name and value pairs and edits it by linear search on the exact name.
 * The setters and the list constructor all end in set(name, value), which replaces before it
 * appends; inherited() appends directly and makes the check for a held name itself. entries()
 * joins the pairs back into the text a spawn call needs.
 */
#include "ChildEnvironment.h"

#include <algorithm>

extern char** environ;

namespace testsupport {

ChildEnvironment::ChildEnvironment(std::initializer_list<std::string> entries) {
    for (const std::string& entry : entries) set(entry);
}

ChildEnvironment ChildEnvironment::inherited() {
    ChildEnvironment environment;
    // The array ends at a null pointer, and environ itself is null after clearenv().
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::size_t equals = entry.find('=');
        // Without "=", equals is npos, and substr then takes the whole entry as the name.
        const std::string name = entry.substr(0, equals);
        if (environment.find(name) == nullptr)
            environment.variables_.push_back({name, equals == std::string::npos ? "" : entry.substr(equals + 1)});
    }
    return environment;
}

ChildEnvironment& ChildEnvironment::set(const std::string& name, const std::string& value) {
    for (Variable& v : variables_)
        if (v.name == name) {
            v.value = value;
            return *this;
        }
    variables_.push_back({name, value});
    return *this;
}

ChildEnvironment& ChildEnvironment::set(const std::string& entry) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos) return set(entry, "");
    // Splits at the first "=" alone: "A=x=y" gives A the value "x=y".
    return set(entry.substr(0, equals), entry.substr(equals + 1));
}

ChildEnvironment& ChildEnvironment::set(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) set(entry);
    return *this;
}

ChildEnvironment& ChildEnvironment::unset(const std::string& name) {
    variables_.erase(
        std::remove_if(variables_.begin(), variables_.end(), [&](const Variable& v) { return v.name == name; }),
        variables_.end());
    return *this;
}

ChildEnvironment& ChildEnvironment::unsetStartingWith(const std::string& prefix) {
    // rfind from position 0 can match only at the start of the name. An empty prefix matches every
    // name and empties the list.
    variables_.erase(std::remove_if(variables_.begin(), variables_.end(),
                                    [&](const Variable& v) { return v.name.rfind(prefix, 0) == 0; }),
                     variables_.end());
    return *this;
}

// The pointer leads into variables_, so a later set or unset may change the value under it or
// leave it dangling.
const std::string* ChildEnvironment::find(const std::string& name) const {
    for (const Variable& v : variables_)
        if (v.name == name) return &v.value;
    return nullptr;
}

std::vector<std::string> ChildEnvironment::entries() const {
    std::vector<std::string> out;
    out.reserve(variables_.size());
    for (const Variable& v : variables_) out.push_back(v.name + "=" + v.value);
    return out;
}

}  // namespace testsupport
