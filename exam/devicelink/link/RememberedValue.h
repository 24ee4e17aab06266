#pragma once
// The last value the link queued for a setting of the device, or unknown.
// Read and written from the GUI thread and the link thread.
#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <limits>

template <typename T>
class RememberedValue {
public:
    explicit RememberedValue(T initial) : value_(static_cast<std::int64_t>(initial)) {}
    RememberedValue(const RememberedValue&) = delete;
    RememberedValue& operator=(const RememberedValue&) = delete;

    RememberedValue& operator=(T value) {
        store(value);
        return *this;
    }
    void store(T value) { value_.store(static_cast<std::int64_t>(value)); }
    // The remembered value; T() while unknown.
    T load() const {
        const std::int64_t v = value_.load();
        return v == kUnknown ? T() : static_cast<T>(v);
    }
    operator T() const { return load(); }

    bool isKnown() const { return value_.load() != kUnknown; }
    // True only when a value is known and equal to `value`.
    bool equals(T value) const { return value_.load() == static_cast<std::int64_t>(value); }
    void forget() { value_.store(kUnknown); }

private:
    static constexpr std::int64_t kUnknown = std::numeric_limits<std::int64_t>::min();
    std::atomic<std::int64_t> value_;
};
