#pragma once
// A private temporary folder for one test, removed with everything in it
// (links are removed, never followed) when the test is done.
#include <cstddef>
#include <string>

namespace testsupport {

class TempDir {
public:
    // Created under base, or else $TMPDIR (or /tmp), as "<tag>-XXXXXX", mode 0700.
    explicit TempDir(const std::string& tag = "mirelta", const std::string& base = {});
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when the folder could not be created.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string operator/(const std::string& name) const { return file(name); }
    // Creates the sub-folder (0755) and returns its path.
    std::string makeDir(const std::string& name) const;
    // Writes the bytes to name in the folder: the file's path, or empty
    // when it could not be written whole.
    std::string write(const std::string& name, const void* data, std::size_t size) const;

private:
    std::string path_;
};

}  // namespace testsupport
