#pragma once
// A private folder for the files a fuzz target must hand its code under test
// by name; on tmpfs where there is one, so that writing and syncing cost
// little. Removed with everything in it when the process ends.
#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "FuzzCheck.h"

namespace fuzz {

class TempDir {
public:
    TempDir() {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp");
        std::string pattern = std::string(base) + "/mirelta-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr, "cannot make a folder under %s", base);
        path_ = pattern;
    }
    ~TempDir() {
        nftw(path_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
             FTW_DEPTH | FTW_PHYS);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

    // Writes the bytes to name in the folder; the file's full path.
    std::string write(const std::string& name, const void* data, std::size_t size) const {
        const std::string file = path_ + "/" + name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
        FUZZ_CHECK(out.good(), "cannot write %s", file.c_str());
        return file;
    }

private:
    std::string path_;
};

}  // namespace fuzz
