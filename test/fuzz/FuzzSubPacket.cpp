// ComSubPacket::setData on the payload of a DATA_TRANSFER packet from the
// device: refused exactly when the bytes are shorter than a header or the
// header announces more than follows it; an accepted sub-packet holds the
// announced payload, no more, and serialises to the bytes it was given; a
// refused one holds no payload. A sub-packet built from what was parsed
// serialises to the same payload.
#include <cstring>

#include "pcupdater/subpacket/ComSubPacket.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1u << 20) return 0;
    const auto* bytes = reinterpret_cast<const char*>(data);
    const int n = static_cast<int>(size);
    pcupdater::ComSubPacket sub;
    // The link hands a null payload on as such.
    FUZZ_CHECK(!sub.setData(nullptr, n), "took a null buffer");
    const bool accepted = sub.setData(size == 0 ? nullptr : bytes, n);
    const bool fits = size >= linkwire::kHeaderSize && linkwire::payloadLength(data) <= size - linkwire::kHeaderSize;
    FUZZ_CHECK(accepted == fits, "setData %d for %zu bytes", accepted, size);
    const int command = sub.getCommand();
    FUZZ_CHECK(pcupdater::SubCommand::word(command) != nullptr || command == pcupdater::SubCommand::GET_DB,
               "command %d", command);
    if (!accepted) {
        FUZZ_CHECK(sub.getData() == nullptr && sub.getReceivedLength() == 0, "a refused sub-packet holds a payload");
        FUZZ_CHECK(sub.getPacketSize() == static_cast<int>(linkwire::kHeaderSize), "refused sub-packet of %d bytes",
                   sub.getPacketSize());
        return 0;
    }
    const quint32 length = sub.getDataLength();
    FUZZ_CHECK(length == linkwire::payloadLength(data), "length %u", length);
    FUZZ_CHECK(sub.getReceivedLength() == static_cast<int>(length), "received %d of %u", sub.getReceivedLength(),
               length);
    FUZZ_CHECK((sub.getData() == nullptr) == (length == 0), "payload pointer for %u bytes", length);
    const int whole = static_cast<int>(linkwire::kHeaderSize + length);
    FUZZ_CHECK(sub.getPacketSize() == whole, "size %d for %d", sub.getPacketSize(), whole);
    FUZZ_CHECK(std::memcmp(sub.getPacket(), bytes, static_cast<std::size_t>(whole)) == 0, "serialised bytes differ");
    FUZZ_CHECK(sub.getNumber() == linkwire::readU16(data + linkwire::kOffsetNumber), "number");
    FUZZ_CHECK(sub.getReserved() == linkwire::readU32(data + linkwire::kOffsetReserved), "reserved");
    // The same sub-packet built for sending carries the same payload.
    pcupdater::SubPacketCounter counter;
    const pcupdater::ComSubPacket again(counter, command, sub.getData(), static_cast<int>(length));
    FUZZ_CHECK(again.getDataLength() == length, "rebuilt length %u", again.getDataLength());
    FUZZ_CHECK(length == 0 || std::memcmp(again.getData(), sub.getData(), length) == 0, "rebuilt payload differs");
    // A second parse starts afresh.
    FUZZ_CHECK(!sub.setData(bytes, static_cast<int>(linkwire::kHeaderSize) - 1), "took a short header");
    FUZZ_CHECK(sub.getData() == nullptr, "kept the old payload");
    return 0;
}
