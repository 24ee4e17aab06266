#include "plinth/platform/file/FileReads.h"

#include <unistd.h>

namespace plinth::file {
namespace {

class SystemFileReads final : public FileReads {
public:
    long read(int fd, void* buffer, std::size_t size) override { return ::read(fd, buffer, size); }
};

}  // namespace

FileReads& systemFileReads() {
    // Holds nothing: one for the whole process.
    static SystemFileReads reads;
    return reads;
}

}  // namespace plinth::file
