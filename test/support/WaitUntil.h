#pragma once
// Waits for a condition a test checks, with a generous bound, instead of a
// fixed time: a loaded machine (a sanitizer build, a full suite) may take
// much longer than a quiet one, and a quiet one need not wait at all.
#include <chrono>
#include <thread>

namespace testsupport {

// True as soon as condition() holds; false when it still does not after
// timeoutMs. Polls every pollMs.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs, int pollMs = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

}  // namespace testsupport
