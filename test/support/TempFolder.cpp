#include "TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace testsupport {

TempDir::TempDir(const std::string& tag, const std::string& base) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string parent = !base.empty() ? base : std::string(tmp && *tmp ? tmp : "/tmp");
    std::string pattern = parent + "/" + tag + "-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
    // remove_all removes a link itself, not what it leads to.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const void* data, std::size_t size) const {
    const std::string path = file(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    return out.good() ? path : std::string();
}

std::string TempDir::makeDir(const std::string& name) const {
    const std::string dir = file(name);
    ::mkdir(dir.c_str(), 0755);
    return dir;
}

}  // namespace testsupport
