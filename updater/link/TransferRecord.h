#pragma once
// One file queued for the device: its packets, the announce included, and
// those not yet acknowledged.
namespace pcupdater {

struct TransferRecord {
    int total = 0;
    int remaining = 0;
    bool operator==(const TransferRecord& o) const { return total == o.total && remaining == o.remaining; }
};

}  // namespace pcupdater
