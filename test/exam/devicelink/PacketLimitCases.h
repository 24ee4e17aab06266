#pragma once
// Payload lengths a packet to send must refuse or take, shared by the tests
// of the exam program's and the PC tool's build of the packet.
#include "linkwire/LinkWire.h"

#include <QByteArray>
#include <QtGlobal>

#include <ostream>
#include <vector>

namespace packetlimits {

struct BuildCase {
    const char* name;
    quint32 length;
    bool withData;  // false: the data pointer is null
    bool refused;
};

inline void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

// Enough bytes for the largest payload; a refused length must not read
// past them.
inline const QByteArray& source() {
    static const QByteArray bytes(static_cast<qsizetype>(linkwire::kMaxPayload), 'p');
    return bytes;
}

inline std::vector<BuildCase> buildCases() {
    return {
        {"NoPayload", 0, false, false},
        {"OneByte", 1, true, false},
        {"LargestPayload", static_cast<quint32>(linkwire::kMaxPayload), true, false},
        {"OneByteTooMany", static_cast<quint32>(linkwire::kMaxPayload) + 1, true, true},
        // 32 more would wrap the 32-bit size to 31.
        {"LengthThatWouldWrapTheSize", 0xFFFFFFFFu, true, true},
        {"LengthWithoutData", 4, false, true},
    };
}

}  // namespace packetlimits
