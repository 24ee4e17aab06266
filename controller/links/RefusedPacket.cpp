#include "links/RefusedPacket.h"

#include "LinkWire.h"

namespace plinth {

void refusedRequestRecord(const std::uint8_t* buffer, LinkMessage& record) {
    fillLinkMessage(record, buffer);
    linkwire::setLeadIn(record.leadIn);
}

}  // namespace plinth
