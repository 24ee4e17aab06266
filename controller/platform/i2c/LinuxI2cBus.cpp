/*
 * Carries transfers over one i2c-dev descriptor, which the object owns until its destructor closes
 * it. Each transfer first has select point the descriptor at the device, then sends its bytes
 * through transmit. The chosen device is remembered between transfers and nothing here locks, so
 * threads sharing a bus must take turns.
 */
#include "plinth/platform/i2c/LinuxI2cBus.h"

#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plinth::i2c {

std::unique_ptr<LinuxI2cBus> LinuxI2cBus::open(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    unsigned long functions = 0;
    // The query only tests that the node is an adapter; its answer goes unused.
    if (::ioctl(fd, I2C_FUNCS, &functions) != 0) {
        // Built before close, which may overwrite errno.
        error = std::string("not an I2C adapter: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<LinuxI2cBus>(new LinuxI2cBus(fd));
}

LinuxI2cBus::~LinuxI2cBus() { ::close(fd_); }

bool LinuxI2cBus::select(std::uint8_t address) {
    const int device = toSevenBitAddress(address);
    if (device == selected_) return true;
    if (::ioctl(fd_, I2C_SLAVE, static_cast<long>(device)) != 0) {
        // -1 matches no address, so the next transfer selects again.
        selected_ = -1;
        return false;
    }
    selected_ = device;
    return true;
}

bool LinuxI2cBus::transmit(const std::uint8_t* bytes, std::size_t count) {
    ssize_t n;
    do {
        n = ::write(fd_, bytes, count);
    } while (n < 0 && errno == EINTR);
    // A short write counts as failure.
    return n == static_cast<ssize_t>(count);
}

bool LinuxI2cBus::writeRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t value) {
    const std::uint8_t frame[2] = {reg, value};
    return select(address) && transmit(frame, sizeof frame);
}

bool LinuxI2cBus::readRegister(std::uint8_t address, std::uint8_t reg, std::uint8_t& value) {
    // The register number goes out as a transfer of its own, before the read.
    if (!select(address) || !transmit(&reg, 1)) return false;
    ssize_t n;
    do {
        n = ::read(fd_, &value, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1;
}

bool LinuxI2cBus::writeBytes(std::uint8_t address, const std::uint8_t* bytes, std::size_t count) {
    return select(address) && transmit(bytes, count);
}

}  // namespace plinth::i2c
