#include "SuppressionVerdict.h"

#include <cstring>

namespace sanitizers {
namespace {

struct Trace {
    void* pcs[kDepth] = {};
};

void* projectFrame(const Trace& trace, const Frames& frames) {
    for (void* pc : trace.pcs)
        if (pc != nullptr && frames.isProject(pc)) return pc;
    return nullptr;
}

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

enum class Allocator { None, Allocation, Free };

// The allocator's own frame on top (operator new or delete, malloc, calloc,
// realloc, free) called straight from Qt. Not any library: libstdc++'s
// out-of-line string members allocate and free the project's own strings.
Allocator qtAllocator(const Trace& trace, const Frames& frames) {
    if (trace.pcs[0] == nullptr || trace.pcs[1] == nullptr || !frames.isQt(trace.pcs[1])) return Allocator::None;
    char name[256] = {};
    frames.function(trace.pcs[0], name, sizeof name);
    if (startsWith(name, "operator new") || startsWith(name, "malloc") || startsWith(name, "calloc") ||
        startsWith(name, "realloc"))
        return Allocator::Allocation;
    if (startsWith(name, "operator delete") || startsWith(name, "free")) return Allocator::Free;
    return Allocator::None;
}

bool qtMemoryOnly(const Report& report, const Frames& frames) {
    if (report.accesses() == 0) return false;
    bool allocatedByQt = false;
    for (int i = 0; i < report.accesses(); ++i) {
        Trace trace;
        if (!report.access(i, trace.pcs)) return false;
        const Allocator allocator = qtAllocator(trace, frames);
        if (allocator == Allocator::None) return false;
        // An allocation writes the whole block: this access is where the
        // block was allocated.
        if (allocator == Allocator::Allocation) allocatedByQt = true;
    }
    // Where the runtime still names the memory (it no longer does once a
    // free has run), each of its blocks comes from Qt's allocation.
    for (int i = 0; i < report.locations(); ++i) {
        Trace trace;
        const char* type = nullptr;
        if (!report.location(i, &type, trace.pcs) || type == nullptr || std::strcmp(type, "heap") != 0 ||
            qtAllocator(trace, frames) != Allocator::Allocation)
            return false;
        allocatedByQt = true;
    }
    return allocatedByQt;
}

}  // namespace

void* projectFrameIn(const Report& report, const Frames& frames) {
    if (qtMemoryOnly(report, frames)) return nullptr;
    for (int i = 0; i < report.accesses(); ++i) {
        Trace trace;
        if (report.access(i, trace.pcs))
            if (void* pc = projectFrame(trace, frames)) return pc;
    }
    for (int i = 0; i < report.stacks(); ++i) {
        Trace trace;
        if (report.stack(i, trace.pcs))
            if (void* pc = projectFrame(trace, frames)) return pc;
    }
    return nullptr;
}

}  // namespace sanitizers
