#include "plinth/links/UsbLink.h"

#include <algorithm>

#include "linkwire/CommandWords.h"
#include "plinth/links/StreamWrite.h"
#include "plinth/log/Log.h"

namespace plinth {
namespace {

// Bytes read and dropped at most after a refused header, so that a PC that
// keeps sending cannot hold the loop.
constexpr std::size_t kDiscardLimit = 1 << 20;

class SerialStream : public LinkStream {
public:
    explicit SerialStream(ComHandle port) : port_(port) {}

    std::size_t waiting() override {
        const int queued = comBytesQueued(port_);
        return queued > 0 ? static_cast<std::size_t>(queued) : 0;
    }

    // A poll never waits: one read takes what is queued, up to count.
    long read(std::uint8_t* into, std::size_t count) override {
        const auto n = readComPortQueued(port_, into, static_cast<std::uint16_t>(std::min<std::size_t>(count, 0xFFFF)));
        return n > 0 ? static_cast<long>(n) : -1;
    }

    void discardWaiting() override {
        std::uint8_t scratch[linkwire::kMaxPacket];
        std::size_t dropped = 0;
        for (std::size_t queued = waiting(); queued > 0 && dropped < kDiscardLimit; queued = waiting()) {
            const auto n = static_cast<std::uint16_t>(std::min(queued, sizeof(scratch)));
            if (readComPort(port_, scratch, n) != 0) break;
            dropped += n;
        }
    }

    bool check(const std::uint8_t* header) override { return usbCheckMessage(header); }

    void answerRefused(const LinkMessage& record) override {
        usbSendAnswer(port_, record, linkwire::command::word(linkwire::command::RE_SYNTAX_ERROR), nullptr);
    }

    const char* name() const override { return "USB"; }

private:
    ComHandle port_;
};

}  // namespace

int usbReceive(UsbLink& link, LinkMessage& message) {
    if (link.port == kNoPort) return -1;
    SerialStream stream(link.port);
    // The port never reports a closed peer: 0 is not a result here.
    const int result = link.receiver.receive(stream, message);
    return result == 0 ? -1 : result;
}

int usbWrite(ComHandle port, const std::uint8_t* bytes, std::size_t count) {
    if (port == kNoPort) return -2;
    const long written = writeWhole(port, bytes, count, StreamKind::Serial);
    if (written < 0) return -2;
    return static_cast<std::size_t>(written) < count ? -3 : 0;
}

int usbSendAnswer(ComHandle port, const LinkMessage& request, const char* answerWord, const char* parameter) {
    std::uint8_t buffer[kPacketBufferSize];
    const std::size_t n = buildAnswerPacket(request, answerWord, parameter, buffer);
    return usbWrite(port, buffer, n);
}

int usbForward(ComHandle port, const LinkMessage& message) {
    std::uint8_t buffer[kPacketBufferSize];
    const std::size_t n = buildForwardPacket(message, buffer);
    return usbWrite(port, buffer, n);
}

}  // namespace plinth
