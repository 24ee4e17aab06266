#pragma once
// Holds what is written to this process's stderr (descriptor 2) while it
// lives, in an anonymous file, instead of letting it through. For library
// calls that write a complaint of their own at every call (the X library's
// text of a server's refusal, Wayland's missing runtime folder), which a
// wait that tries them again and again would repeat without end.
// Descriptor 2 is the whole process's: meant for the start-up's wait for the
// window system, where the display thread is the only one that writes.
#include <string>

namespace plinth::platform {

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();  // lets stderr through again; what was held is dropped
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // False when stderr could not be taken over (no descriptors left): then
    // everything goes through as usual.
    bool capturing() const { return held_ >= 0; }
    // While capturing: a descriptor of the real stderr, for a line that must
    // reach it meanwhile; 2 otherwise.
    int realStderr() const { return saved_ >= 0 ? saved_ : 2; }
    // Lets stderr through again and returns what was written meanwhile.
    std::string finish();

private:
    int saved_ = -1;  // the real stderr, while held
    int held_ = -1;   // the anonymous file in its place
};

}  // namespace plinth::platform
