#include "plinth/links/RefusedPacket.h"

#include "linkwire/LinkWire.h"

namespace plinth {

void refusedRequestRecord(const std::uint8_t* buffer, LinkMessage& record) {
    fillLinkMessage(record, buffer);
    linkwire::setLeadIn(record.leadIn);
}

}  // namespace plinth
