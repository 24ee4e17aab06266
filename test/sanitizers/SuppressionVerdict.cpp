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

// The allocator's own frame (operator new or delete, malloc, free, realloc,
// calloc) called straight from a library, not from the project.
bool isLibraryAllocation(const Trace& trace, const Frames& frames) {
    if (trace.pcs[0] == nullptr || trace.pcs[1] == nullptr) return false;
    char name[256] = {};
    frames.function(trace.pcs[0], name, sizeof name);
    const bool allocator = startsWith(name, "operator new") || startsWith(name, "operator delete") ||
                           startsWith(name, "malloc") || startsWith(name, "free") || startsWith(name, "realloc") ||
                           startsWith(name, "calloc");
    return allocator && !frames.isProject(trace.pcs[1]);
}

bool libraryMemoryOnly(const Report& report, const Frames& frames) {
    if (report.accesses() == 0 || report.locations() == 0) return false;
    for (int i = 0; i < report.accesses(); ++i) {
        Trace trace;
        if (!report.access(i, trace.pcs) || !isLibraryAllocation(trace, frames)) return false;
    }
    for (int i = 0; i < report.locations(); ++i) {
        Trace trace;
        const char* type = nullptr;
        if (!report.location(i, &type, trace.pcs) || type == nullptr || std::strcmp(type, "heap") != 0 ||
            !isLibraryAllocation(trace, frames))
            return false;
    }
    return true;
}

}  // namespace

void* projectFrameIn(const Report& report, const Frames& frames) {
    if (libraryMemoryOnly(report, frames)) return nullptr;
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
