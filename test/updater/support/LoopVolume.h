#pragma once
// A small ext2 volume for the tests of stick mode with the real volume
// list: an image made by mke2fs, attached to a free loop device and mounted
// in a mount namespace of the calling thread's own (private propagation),
// so that nothing of it reaches the machine's mounts. The tool started
// from that thread afterwards sees it among its mounted volumes as it would
// see a USB stick. Needs root and loop devices; why it cannot be had is
// told, for the test to skip with.
#include <string>

namespace updatertest {

// Enters the mount namespace once per thread; false with the reason.
bool enterPrivateMounts(std::string& why);

class LoopVolume {
public:
    // imageFile: where the image goes; mountPoint: an empty folder.
    LoopVolume(const std::string& imageFile, const std::string& mountPoint, int kilobytes = 2048);
    ~LoopVolume();  // unmounts; the loop device frees itself
    LoopVolume(const LoopVolume&) = delete;
    LoopVolume& operator=(const LoopVolume&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& root() const { return mountPoint_; }
    const std::string& device() const { return device_; }

    static constexpr const char* kMakeFilesystem = "/usr/sbin/mke2fs";

private:
    std::string mountPoint_;
    std::string device_;
    std::string why_;
    bool mounted_ = false;
};

}  // namespace updatertest
