#pragma once
// The environment a test gives a program it starts: this process's own, or
// none, with variables set, replaced and taken out by name. A name is held
// once: setting it again replaces its value where it stands, so that a
// child never sees two entries of one name (getenv, and every program that
// reads its environment so, takes the first, which would be the inherited
// one, not the test's).
#include <initializer_list>
#include <string>
#include <vector>

namespace testsupport {

class ChildEnvironment {
public:
    // No variable at all.
    ChildEnvironment() = default;
    // "NAME=VALUE" entries, set in order (a later one of a name replaces
    // an earlier one).
    ChildEnvironment(std::initializer_list<std::string> entries);
    // This process's environment; of a name it holds twice, the first, as
    // getenv reads it.
    static ChildEnvironment inherited();

    ChildEnvironment& set(const std::string& name, const std::string& value);
    // "NAME=VALUE"; an entry without "=" sets NAME to the empty value.
    ChildEnvironment& set(const std::string& entry);
    ChildEnvironment& set(const std::vector<std::string>& entries);
    ChildEnvironment& unset(const std::string& name);
    // Every variable whose name starts with prefix.
    ChildEnvironment& unsetStartingWith(const std::string& prefix);

    // The value of name, or nullptr where it is not set.
    const std::string* find(const std::string& name) const;
    // "NAME=VALUE", in order: the inherited ones where they stood, a new
    // name after them.
    std::vector<std::string> entries() const;

private:
    struct Variable {
        std::string name;
        std::string value;
    };
    std::vector<Variable> variables_;
};

}  // namespace testsupport
