#pragma once
// The folder for the files a fuzz target must hand its code under test by
// name: the tests' temporary folder, on tmpfs where there is one so that
// writing costs little, and a crash of the target when it cannot be used.
#include <unistd.h>

#include <string>

#include "FuzzCheck.h"
#include "TempFolder.h"

namespace fuzz {

class TempDir : public testsupport::TempDir {
public:
    TempDir() : testsupport::TempDir("mirelta-fuzz", ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "") {
        FUZZ_CHECK(!path().empty(), "cannot make a scratch folder");
    }

    // Writes the bytes to name in the folder; the file's full path.
    std::string write(const std::string& name, const void* data, std::size_t size) const {
        const std::string file = testsupport::TempDir::write(name, data, size);
        FUZZ_CHECK(!file.empty(), "cannot write %s", name.c_str());
        return file;
    }
};

}  // namespace fuzz
