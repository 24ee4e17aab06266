// The PC tool's reader on a port that delivers a hostile stream: the input
// chooses every read of the port (bytes, a time-out, a wake, the end of the
// line) and when the link drains the input. Every packet the reader hands
// to the link must be a whole packet of the stream, in order, with the
// lead-in and a payload of at most 1968 bytes; the link parses each as it
// does (the packet, then the sub-packet of a DATA_TRANSFER).
#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "devicelink/packet/ComPacket.h"
#include "pcupdater/subpacket/ComSubPacket.h"
#include "FuzzCheck.h"
#include "pcupdater/link/LinkOptions.h"
#include "pcupdater/platform/UsbPort.h"
#include "pcupdater/link/ZentraComUsbRead.h"

namespace {

using pcupdater::platform::ReadResult;
using pcupdater::platform::ReadStatus;

struct PortEvent {
    ReadStatus status;
    std::vector<std::uint8_t> bytes;
};

// A port whose reads are the events of the input, one per read; past the
// last one the line has gone.
class ScriptedPort : public pcupdater::platform::UsbPort {
public:
    explicit ScriptedPort(std::deque<PortEvent> events) : events_(std::move(events)) {}

    const std::string& path() const override { return path_; }
    bool isOpen() const override { return open_; }

    ReadResult read(std::uint8_t* buffer, std::size_t max, std::chrono::milliseconds) override {
        ReadResult result;
        if (!open_ || events_.empty()) {
            result.status = ReadStatus::HungUp;
            return result;
        }
        PortEvent& event = events_.front();
        result.status = event.status;
        if (event.status == ReadStatus::Data) {
            // A read takes what fits; the rest waits for the next one.
            const std::size_t count = std::min(max, event.bytes.size());
            FUZZ_CHECK(count > 0, "empty data event");
            std::memcpy(buffer, event.bytes.data(), count);
            delivered_.insert(delivered_.end(), event.bytes.begin(), event.bytes.begin() + static_cast<long>(count));
            result.count = count;
            event.bytes.erase(event.bytes.begin(), event.bytes.begin() + static_cast<long>(count));
            if (event.bytes.empty()) {
                events_.pop_front();
                ++consumed_;
            }
        } else {
            events_.pop_front();
            ++consumed_;
        }
        return result;
    }
    ReadResult waitReadable(std::chrono::milliseconds) override {
        ReadResult result;
        result.status =
            !events_.empty() && events_.front().status == ReadStatus::Data ? ReadStatus::Data : ReadStatus::TimedOut;
        return result;
    }
    std::size_t write(const std::uint8_t*, std::size_t count, std::chrono::milliseconds, int& error) override {
        error = 0;
        return count;
    }
    void wake() override {}
    void close() override { open_ = false; }

    bool exhausted() const { return events_.empty(); }
    std::size_t consumed() const { return consumed_; }
    // Every byte the reader has taken from the port, in order.
    const std::vector<std::uint8_t>& delivered() const { return delivered_; }

private:
    std::string path_ = "fuzz";
    bool open_ = true;
    std::deque<PortEvent> events_;
    std::size_t consumed_ = 0;
    std::vector<std::uint8_t> delivered_;
};

// What the link does with an answer it received.
void useAnswer(const char* bytes, int size) {
    ComPacket answer;
    answer.setData(bytes, size);
    (void)answer.getCommandDescription();
    if (!answer.isValid() || answer.getCommand() != ComCommand::DATA_TRANSFER) return;
    FUZZ_CHECK(answer.getDataLength() == static_cast<quint32>(size) - linkwire::kHeaderSize,
               "payload of %u in a packet of %d", answer.getDataLength(), size);
    if (answer.getData() == nullptr) return;
    pcupdater::ComSubPacket sub;
    if (!sub.setData(answer.getData(), static_cast<int>(answer.getDataLength()))) return;
    FUZZ_CHECK(sub.getDataLength() <= answer.getDataLength() - linkwire::kHeaderSize, "sub-packet runs past");
    (void)sub.getCommand();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputCursor input(data, size);
    pcupdater::LinkOptions options;
    // Time-outs come from the port alone; an incomplete packet either
    // waits (the run is far shorter than the time-out) or is dropped at
    // the next look.
    options.readTimeoutMs = 600000;
    options.incompleteTimeoutMs = (input.byte() & 1) ? 0 : 600000;
    options.drainTimeoutMs = 0;

    // Events: 0x00-0xEF data of that many bytes (0: one), 0xF0-0xF7 a
    // time-out, 0xF8-0xFB a wake, 0xFC-0xFF a drain by the link before the
    // next receive step.
    std::deque<PortEvent> events;
    std::vector<std::size_t> drainsBefore;  // event index at which the link drains
    while (!input.atEnd()) {
        const std::uint8_t selector = input.byte();
        if (selector < 0xF0) {
            std::size_t taken = 0;
            const std::uint8_t* bytes = input.take(std::max<std::size_t>(selector, 1), taken);
            if (taken == 0) break;
            events.push_back({ReadStatus::Data, std::vector<std::uint8_t>(bytes, bytes + taken)});
        } else if (selector < 0xF8) {
            events.push_back({ReadStatus::TimedOut, {}});
        } else if (selector < 0xFC) {
            events.push_back({ReadStatus::Woken, {}});
        } else {
            drainsBefore.push_back(events.size());
        }
    }
    const std::size_t eventCount = events.size();
    auto port = std::make_shared<ScriptedPort>(std::move(events));
    pcupdater::ZentraComUsbRead reader(options, [](const QString&) {});
    reader.setPort(port);

    // Bytes of the stream before this are behind the last packet handed
    // on, or were drained: no later packet starts there.
    std::size_t cursor = 0;
    std::size_t nextDrain = 0;
    // Each step takes at least one event or hands on a packet held; a
    // packet has at least 32 bytes.
    const std::size_t bound = 2 * eventCount + size / linkwire::kHeaderSize + 4;
    for (std::size_t step = 0; step < bound && !port->exhausted(); ++step) {
        if (nextDrain < drainsBefore.size() && port->consumed() >= drainsBefore[nextDrain]) {
            reader.clearInput();
            ++nextDrain;
            // What was read is gone, whether the framer held it or not.
            cursor = port->delivered().size();
        }
        const bool got = reader.receivePacket();
        FUZZ_CHECK(got == reader.isPacketValid(), "receivePacket %d, isPacketValid %d", got, reader.isPacketValid());
        if (!got) continue;
        const int packetSize = reader.packetSize();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(reader.packetData());
        FUZZ_CHECK(packetSize >= static_cast<int>(linkwire::kHeaderSize), "packet of %d bytes", packetSize);
        FUZZ_CHECK(linkwire::hasLeadIn(bytes), "packet without the lead-in");
        const std::uint32_t payload = linkwire::payloadLength(bytes);
        FUZZ_CHECK(payload <= linkwire::kMaxPayload, "payload of %u handed on", payload);
        FUZZ_CHECK(static_cast<std::size_t>(packetSize) == linkwire::kHeaderSize + payload,
                   "packet of %d bytes for a payload of %u", packetSize, payload);
        const std::vector<std::uint8_t>& stream = port->delivered();
        const auto at = std::search(stream.begin() + static_cast<long>(std::min(cursor, stream.size())), stream.end(),
                                    bytes, bytes + packetSize);
        FUZZ_CHECK(at != stream.end(), "handed on a packet that is not in the stream after %zu", cursor);
        cursor = static_cast<std::size_t>(at - stream.begin()) + static_cast<std::size_t>(packetSize);
        useAnswer(reader.packetData(), packetSize);
    }
    reader.close();
    FUZZ_CHECK(!reader.hasPort(), "port kept after close");
    return 0;
}
