#pragma once
// Whether a TSan report that a suppression of tsan.supp matched stays
// hidden: SuppressionGuard.cpp's decision, apart from the runtime, so that a
// plain test can hold it against reports made up frame by frame. It runs
// inside the runtime's report, so it allocates nothing.
#include <cstddef>

namespace sanitizers {

// Frames of a stack, innermost first; unused slots are null.
constexpr unsigned long kDepth = 64;

// A report as the runtime hands it over (__tsan_get_report_*). Each getter
// fills trace (kDepth slots, nulled beforehand) and is false where the
// runtime gives nothing.
class Report {
public:
    virtual ~Report() = default;
    // The racing accesses (the runtime's mops).
    virtual int accesses() const = 0;
    virtual bool access(int index, void** trace) const = 0;
    // The memory they touched: its type ("heap", "global", "stack", "tls",
    // "fd") and, for a heap block, where it was allocated.
    virtual int locations() const = 0;
    virtual bool location(int index, const char** type, void** trace) const = 0;
    // The report's other stacks.
    virtual int stacks() const = 0;
    virtual bool stack(int index, void** trace) const = 0;
};

class Frames {
public:
    virtual ~Frames() = default;
    // The frame is in the project's own code (the test program itself).
    virtual bool isProject(void* pc) const = 0;
    // The frame is in one of Qt's libraries.
    virtual bool isQt(void* pc) const = 0;
    // The name of the frame's function, cut to size.
    virtual void function(void* pc, char* name, std::size_t size) const = 0;
};

// The project frame that keeps the report from staying hidden, or null: the
// first frame of the project's own code in the stack of an access or in one
// of the report's other stacks. One exception: a report whose every access
// is an allocation or a free Qt made itself (the allocator called straight
// from Qt's code: Qt allocating a queued signal's event in one thread and
// freeing it in another) on memory Qt allocated is about Qt's memory alone,
// which no project code touched; it stays hidden although the stacks have
// the project's frames below Qt's (the emitting and the dispatching code).
// That the memory is Qt's is checked on the heap block the runtime names
// (the stack of its allocation); once the block has been freed the runtime
// names none, and then one of the accesses must be Qt's allocation itself.
// Memory the project allocated, memory that is no heap block, frees alone
// of a block no longer named, and another library's allocations and frees
// (libstdc++ grows and frees the project's own strings in its own code) are
// never that exception.
void* projectFrameIn(const Report& report, const Frames& frames);

}  // namespace sanitizers
