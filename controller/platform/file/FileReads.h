#pragma once
// The reads of a file the controller has opened. Only the read itself goes
// through here: what a medium's failure does to it (EIO partway through a
// file) cannot be made with a real file in a test.
#include <cstddef>

namespace plinth::file {

class FileReads {
public:
    virtual ~FileReads() = default;
    // As read(2): the bytes read into buffer, 0 at the end, -1 with errno set.
    virtual long read(int fd, void* buffer, std::size_t size) = 0;
};

// read(2) itself.
FileReads& systemFileReads();

}  // namespace plinth::file
