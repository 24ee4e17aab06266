#pragma once
// A private temporary folder for one test, removed with everything in it
// (links are removed, never followed) when the test is done.
#include <string>

namespace testsupport {

class TempDir {
public:
    // Created under $TMPDIR (or /tmp) as "<tag>-XXXXXX", mode 0700.
    explicit TempDir(const std::string& tag = "mirelta");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when the folder could not be created.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string operator/(const std::string& name) const { return file(name); }
    // Creates the sub-folder (0755) and returns its path.
    std::string makeDir(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace testsupport
