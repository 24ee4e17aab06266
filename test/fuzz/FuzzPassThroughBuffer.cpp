// The exam program's pass-through buffer, fed the input in reads of the
// sizes the input chooses. The packets it hands on must be headers of the
// stream, in order and without overlap, each valid one with a payload a
// receiver accepts; what it keeps must never hold a complete packet.
#include <QByteArray>

#include <algorithm>
#include <vector>

#include "devicelink/packet/ComPacket.h"
#include "FuzzCheck.h"
#include "devicelink/link/PassThroughBuffer.h"

namespace {

std::size_t readSize(std::uint8_t selector) {
    if (selector < 0xF0) return selector;
    return static_cast<std::size_t>(selector - 0xEF) * 256;
}

// Everything a receiver may ask of a packet it was handed.
void usePacket(const ComPacket& packet) {
    const int command = packet.getCommand();
    FUZZ_CHECK(CommandTable::word(command) != nullptr, "command %d outside the table", command);
    (void)packet.getCommandDescription();
    (void)packet.getNumber();
    if (!packet.isValid()) return;
    const quint32 length = packet.getDataLength();
    FUZZ_CHECK(length <= linkwire::kMaxPayload, "handed on a payload of %u", length);
    // Only headers are handed on: one that announces a payload it does not
    // hold is never serialised.
    if (length > 0) {
        FUZZ_CHECK(packet.getPacketSize() == 0 && packet.getPacket() == nullptr, "serialised a payload not held (%u)",
                   length);
        return;
    }
    FUZZ_CHECK(packet.getPacketSize() == linkwire::kHeaderSize, "size %u of a bare header", packet.getPacketSize());
    const char* whole = packet.getPacket();
    FUZZ_CHECK(std::equal(whole, whole + linkwire::kHeaderSize, packet.getHeader()), "serialised header differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputCursor input(data, size);
    // Either every incomplete packet is dropped at the next read, or none
    // is (the run is far shorter than the time-out).
    PassThroughBuffer buffer((input.byte() & 1) ? 0 : linkwire::kIncompleteTimeoutMs);
    QByteArray stream;
    qsizetype cursor = 0;  // no packet handed on from here on can start before this
    while (!input.atEnd()) {
        std::size_t taken = 0;
        const std::uint8_t* bytes = input.take(readSize(input.byte()), taken);
        const QByteArray read(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(taken));
        stream += read;
        const std::vector<ComPacket> packets = buffer.append(read);
        for (const ComPacket& packet : packets) {
            usePacket(packet);
            const QByteArray header(packet.getHeader(), linkwire::kHeaderSize);
            const qsizetype at = stream.indexOf(header, cursor);
            if (at < 0 && !packet.isValid() && header == QByteArray(linkwire::kHeaderSize, '\0')) {
                // The empty packet of a header refused for its length:
                // everything held is dropped with it.
                cursor = stream.size();
                continue;
            }
            FUZZ_CHECK(at >= 0, "handed on a header that is not in the stream after %lld",
                       static_cast<long long>(cursor));
            if (packet.isValid()) {
                FUZZ_CHECK(at + packet.getPacketSize() <= stream.size(), "packet runs past the stream");
                cursor = at + packet.getPacketSize();
            } else {
                cursor = at + 1;
            }
        }
        FUZZ_CHECK(buffer.pendingBytes() < static_cast<qsizetype>(linkwire::kMaxPacket), "%lld bytes kept",
                   static_cast<long long>(buffer.pendingBytes()));
        FUZZ_CHECK(buffer.pendingBytes() <= stream.size() - cursor, "keeps bytes it handed on");
        FUZZ_CHECK(buffer.lacksHeader() == (buffer.pendingBytes() < static_cast<qsizetype>(linkwire::kHeaderSize)),
                   "lacksHeader disagrees with pendingBytes");
    }
    buffer.clear();
    FUZZ_CHECK(buffer.pendingBytes() == 0, "clear kept bytes");
    return 0;
}
