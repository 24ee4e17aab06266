// Linked into every test program of the TSan build. test/sanitizers/tsan.supp
// hides races inside Qt's own thread hand-offs, which TSan cannot see
// through (Qt is not instrumented). A suppression matches a report by any
// one frame's name, so it would as well hide a race of the project's own
// code that merely passes through such a Qt function (a destructor of ours
// that ends a QThread, say). This hook is where TSan asks whether to drop a
// report: one that a suppression matched but that has a frame of the
// project's own code (the test program's executable, where every project
// library is linked) in any of its stacks is reported after all, and the
// test fails on it (halt_on_error) - unless every access of the report is an
// allocation or a free the library made itself (see projectFrameIn).
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>

#include <cstdio>

namespace __tsan {
struct ReportDesc;
}

extern "C" {
int __tsan_get_report_data(void* report, const char** description, int* count, int* stack_count, int* mop_count,
                           int* loc_count, int* mutex_count, int* thread_count, int* unique_tid_count,
                           void** sleep_trace, unsigned long trace_size);
int __tsan_get_report_stack(void* report, unsigned long idx, void** trace, unsigned long trace_size);
int __tsan_get_report_mop(void* report, unsigned long idx, int* tid, void** addr, int* size, int* write, int* atomic,
                          void** trace, unsigned long trace_size);
int __tsan_get_report_loc(void* report, unsigned long idx, const char** type, void** addr, void** start,
                          unsigned long* size, int* tid, int* fd, int* suppressable, void** trace,
                          unsigned long trace_size);
int __tsan_get_report_thread(void* report, unsigned long idx, int* tid, unsigned long* os_id, int* running,
                             const char** name, int* parent_tid, void** trace, unsigned long trace_size);
}

namespace {

constexpr unsigned long kDepth = 64;

void* programBase() {
    static void* const base = [] {
        Dl_info info{};
        return ::dladdr(reinterpret_cast<void*>(&programBase), &info) != 0 ? info.dli_fbase : nullptr;
    }();
    return base;
}

// The frame is in the test program itself, not in Qt or a system library.
bool isProjectFrame(void* pc) {
    if (pc == nullptr) return false;
    Dl_info info{};
    // A return address: the call lies just before it.
    const auto at = reinterpret_cast<void*>(reinterpret_cast<char*>(pc) - 1);
    return ::dladdr(at, &info) != 0 && info.dli_fbase == programBase();
}

bool hasProjectFrame(void* const* trace) {
    for (unsigned long i = 0; i < kDepth; ++i)
        if (isProjectFrame(trace[i])) return true;
    return false;
}

// The first project frame, as the runtime's symbolizer names it.
const char* projectFrameName(void* const* trace) {
    static char name[512];
    for (unsigned long i = 0; i < kDepth; ++i) {
        if (!isProjectFrame(trace[i])) continue;
        name[0] = '\0';
        __sanitizer_symbolize_pc(trace[i], "%f %L", name, sizeof name);
        return name[0] != '\0' ? name : "?";
    }
    return "?";
}

bool startsWith(const char* text, const char* prefix) {
    while (*prefix)
        if (*text++ != *prefix++) return false;
    return true;
}

// An access that is the allocator's own (operator new or delete, malloc,
// free, realloc) called straight from a library, not from the project.
bool isLibraryAllocation(void* const* trace) {
    char name[256] = {};
    __sanitizer_symbolize_pc(trace[0], "%f", name, sizeof name);
    const bool allocator = startsWith(name, "operator new") || startsWith(name, "operator delete") ||
                           startsWith(name, "malloc") || startsWith(name, "free") || startsWith(name, "realloc") ||
                           startsWith(name, "calloc");
    return allocator && trace[1] != nullptr && !isProjectFrame(trace[1]);
}

// Where the report's accesses and memory came from: the stacks of its
// accesses (mops) and of its locations (the heap block's allocation). One
// exception: a report whose every access is an allocation or a free a
// library made itself (Qt allocating a queued signal's event in one thread
// and freeing it in another) is about that library's memory alone, which no
// project code touched; its stacks have the project's frames only below the
// library (the emitting and the dispatching code).
const char* projectFrameIn(void* report) {
    const char* description = nullptr;
    int count = 0, stacks = 0, mops = 0, locs = 0, mutexes = 0, threads = 0, uniqueTids = 0;
    void* sleep[kDepth] = {};
    if (__tsan_get_report_data(report, &description, &count, &stacks, &mops, &locs, &mutexes, &threads, &uniqueTids,
                               sleep, kDepth) == 0)
        return nullptr;
    void* trace[kDepth];
    bool libraryAllocationsOnly = mops > 0;
    for (int i = 0; i < mops && libraryAllocationsOnly; ++i) {
        int tid = 0, size = 0, write = 0, atomic = 0;
        void* addr = nullptr;
        for (void*& pc : trace) pc = nullptr;
        libraryAllocationsOnly =
            __tsan_get_report_mop(report, i, &tid, &addr, &size, &write, &atomic, trace, kDepth) != 0 &&
            isLibraryAllocation(trace);
    }
    if (libraryAllocationsOnly) return nullptr;
    for (int i = 0; i < mops; ++i) {
        int tid = 0, size = 0, write = 0, atomic = 0;
        void* addr = nullptr;
        for (void*& pc : trace) pc = nullptr;
        if (__tsan_get_report_mop(report, i, &tid, &addr, &size, &write, &atomic, trace, kDepth) != 0 &&
            hasProjectFrame(trace))
            return projectFrameName(trace);
    }
    for (int i = 0; i < stacks; ++i) {
        for (void*& pc : trace) pc = nullptr;
        if (__tsan_get_report_stack(report, i, trace, kDepth) != 0 && hasProjectFrame(trace))
            return projectFrameName(trace);
    }
    return nullptr;
}

}  // namespace

namespace __tsan {

// Overrides the runtime's weak default, which returns `suppressed`.
bool OnReport(const ReportDesc* rep, bool suppressed) {
    if (!suppressed) return false;
    void* report = const_cast<ReportDesc*>(rep);
    if (const char* frame = projectFrameIn(report)) {
        std::fprintf(stderr,
                     "SuppressionGuard: a suppression of test/sanitizers/tsan.supp matched a report with a frame "
                     "of the project's own code (%s); it is reported\n",
                     frame);
        return false;
    }
    return true;
}

}  // namespace __tsan
