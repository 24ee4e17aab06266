// Linked into every test program of the TSan build. test/sanitizers/tsan.supp
// hides races inside Qt's own thread hand-offs, which TSan cannot see
// through (Qt is not instrumented). A suppression matches a report by any
// one frame's name, so it would as well hide a race of the project's own
// code that merely passes through such a Qt function (a destructor of ours
// that ends a QThread, say). This hook is where TSan asks whether to drop a
// report: one that a suppression matched but that has a frame of the
// project's own code (the test program's executable, where every project
// library is linked) in the stack of one of its accesses or in one of its
// other stacks is reported after all, and the test fails on it
// (halt_on_error) - unless every access of the report is an allocation or a
// free Qt made itself, on memory Qt allocated (SuppressionVerdict.h says
// exactly what is checked). The stacks of the report's threads (where each
// was started) are not looked at: every thread of a test is started from the
// project's code somewhere below, which says nothing of who touched the
// memory.
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>

#include <cstdio>
#include <cstring>

#include "SuppressionVerdict.h"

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
}

namespace {

using sanitizers::kDepth;

void* programBase() {
    static void* const base = [] {
        Dl_info info{};
        return ::dladdr(reinterpret_cast<void*>(&programBase), &info) != 0 ? info.dli_fbase : nullptr;
    }();
    return base;
}

// The object file a frame's code lies in; false where none is known.
bool objectOf(void* pc, Dl_info& info) {
    if (pc == nullptr) return false;
    // A return address: the call lies just before it.
    const auto at = reinterpret_cast<void*>(reinterpret_cast<char*>(pc) - 1);
    return ::dladdr(at, &info) != 0;
}

// Frames as the runtime's symbolizer and the dynamic linker see them.
class RuntimeFrames : public sanitizers::Frames {
public:
    // In the test program itself, not in Qt or a system library.
    bool isProject(void* pc) const override {
        Dl_info info{};
        return objectOf(pc, info) && info.dli_fbase == programBase();
    }
    // In one of Qt's shared libraries (libQt6Core.so.6 and its kin).
    bool isQt(void* pc) const override {
        Dl_info info{};
        if (!objectOf(pc, info) || info.dli_fname == nullptr) return false;
        const char* slash = std::strrchr(info.dli_fname, '/');
        const char* file = slash != nullptr ? slash + 1 : info.dli_fname;
        return std::strncmp(file, "libQt", 5) == 0;
    }
    void function(void* pc, char* name, std::size_t size) const override {
        name[0] = '\0';
        __sanitizer_symbolize_pc(pc, "%f", name, size);
    }
};

// The runtime's report through its accessors.
class RuntimeReport : public sanitizers::Report {
public:
    explicit RuntimeReport(void* report) : report_(report) {
        const char* description = nullptr;
        int count = 0, mutexes = 0, threads = 0, uniqueTids = 0;
        void* sleep[kDepth] = {};
        valid_ = __tsan_get_report_data(report, &description, &count, &stacks_, &mops_, &locs_, &mutexes, &threads,
                                        &uniqueTids, sleep, kDepth) != 0;
    }
    bool valid() const { return valid_; }
    int accesses() const override { return mops_; }
    bool access(int index, void** trace) const override {
        int tid = 0, size = 0, write = 0, atomic = 0;
        void* addr = nullptr;
        return __tsan_get_report_mop(report_, static_cast<unsigned long>(index), &tid, &addr, &size, &write, &atomic,
                                     trace, kDepth) != 0;
    }
    int locations() const override { return locs_; }
    bool location(int index, const char** type, void** trace) const override {
        void *addr = nullptr, *start = nullptr;
        unsigned long size = 0;
        int tid = 0, fd = 0, suppressable = 0;
        return __tsan_get_report_loc(report_, static_cast<unsigned long>(index), type, &addr, &start, &size, &tid, &fd,
                                     &suppressable, trace, kDepth) != 0;
    }
    int stacks() const override { return stacks_; }
    bool stack(int index, void** trace) const override {
        return __tsan_get_report_stack(report_, static_cast<unsigned long>(index), trace, kDepth) != 0;
    }

private:
    void* report_;
    bool valid_ = false;
    int stacks_ = 0, mops_ = 0, locs_ = 0;
};

}  // namespace

namespace __tsan {

// Overrides the runtime's weak default, which returns `suppressed`.
bool OnReport(const ReportDesc* rep, bool suppressed) {
    if (!suppressed) return false;
    const RuntimeReport report(const_cast<ReportDesc*>(rep));
    if (!report.valid()) return true;
    const RuntimeFrames frames;
    if (void* pc = sanitizers::projectFrameIn(report, frames)) {
        static char name[512];
        name[0] = '\0';
        __sanitizer_symbolize_pc(pc, "%f %L", name, sizeof name);
        std::fprintf(stderr,
                     "SuppressionGuard: a suppression of test/sanitizers/tsan.supp matched a report with a frame "
                     "of the project's own code (%s); it is reported\n",
                     name[0] != '\0' ? name : "?");
        return false;
    }
    return true;
}

}  // namespace __tsan
