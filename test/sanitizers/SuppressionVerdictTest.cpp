// SuppressionGuard's decision on reports made up frame by frame: which
// reports a suppression matched stay hidden, and which project frame brings
// the others back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "SuppressionVerdict.h"

namespace {

using sanitizers::kDepth;

// Where a frame's code lies.
enum class Owner { Project, Qt, OtherLibrary };

// A frame: its function and whose code it is.
struct Frame {
    const char* function;
    Owner owner;
};

// The allocator's functions belong to neither the project nor Qt. The verdict knows them by how
// their names begin and then looks at the owner of the frame that called them.
const Frame kNew{"operator new(unsigned long)", Owner::OtherLibrary};
const Frame kDelete{"operator delete(void*, unsigned long)", Owner::OtherLibrary};
const Frame kFree{"free", Owner::OtherLibrary};
const Frame kQtPost{"QCoreApplication::postEvent(QObject*, QEvent*, int)", Owner::Qt};
const Frame kQtDispatch{"QCoreApplicationPrivate::sendPostedEvents(QObject*, int, QThreadData*)", Owner::Qt};
const Frame kQtWake{"QWaitCondition::wakeAll()", Owner::Qt};
const Frame kQtFinish{"QThreadPrivate::finish(void*)", Owner::Qt};
// The string members libstdc++ keeps out of line, in its own library: they
// allocate and free the buffers of the project's own strings.
const Frame kStringCreate{"std::__cxx11::basic_string<char>::_M_create(unsigned long&, unsigned long)",
                          Owner::OtherLibrary};
const Frame kStringMutate{
    "std::__cxx11::basic_string<char>::_M_mutate(unsigned long, unsigned long, char const*, "
    "unsigned long)",
    Owner::OtherLibrary};
// Project frames are what the verdict returns, and the cases compare them by address, so each is
// one object that the stacks point to and never copy.
const Frame kOurEmit{"ZentraCom::run()", Owner::Project};
const Frame kOurLoop{"main", Owner::Project};
const Frame kOurPacket{"ComPacket::ComPacket()", Owner::Project};
const Frame kOurDestructor{"LinkThread::~LinkThread()", Owner::Project};

using Stack = std::vector<const Frame*>;

// The stack is where a heap block was allocated; it stays empty for memory that is no heap block.
struct Location {
    const char* type;
    Stack allocated;
};

// Plays the runtime's part from plain lists. Each getter succeeds and does not check its index, so
// callers must stay below the matching count.
struct MadeUpReport : sanitizers::Report {
    std::vector<Stack> accessStacks;
    std::vector<Location> memory;
    std::vector<Stack> otherStacks;

    // Writes only the slots the stack has. The rest keep the nulls the caller put there, which
    // mark the end of the trace, and frames beyond kDepth are cut off.
    static bool fill(const Stack& stack, void** trace) {
        for (std::size_t i = 0; i < stack.size() && i < kDepth; ++i)
            trace[i] = const_cast<void*>(static_cast<const void*>(stack[i]));
        return true;
    }
    int accesses() const override { return static_cast<int>(accessStacks.size()); }
    bool access(int index, void** trace) const override { return fill(accessStacks[index], trace); }
    int locations() const override { return static_cast<int>(memory.size()); }
    bool location(int index, const char** type, void** trace) const override {
        *type = memory[index].type;
        return fill(memory[index].allocated, trace);
    }
    int stacks() const override { return static_cast<int>(otherStacks.size()); }
    bool stack(int index, void** trace) const override { return fill(otherStacks[index], trace); }
};

// A frame's pc is the address of its Frame.
struct MadeUpFrames : sanitizers::Frames {
    // A pc must be non-null and point to a Frame, since it is read without a check; the verdict
    // skips null slots before it asks.
    bool isProject(void* pc) const override { return static_cast<const Frame*>(pc)->owner == Owner::Project; }
    bool isQt(void* pc) const override { return static_cast<const Frame*>(pc)->owner == Owner::Qt; }
    void function(void* pc, char* name, std::size_t size) const override {
        std::strncpy(name, static_cast<const Frame*>(pc)->function, size - 1);
        // strncpy writes no NUL when the name fills the space, so the last byte is set here; size
        // must be at least 1.
        name[size - 1] = '\0';
    }
};

struct VerdictCase {
    const char* name;
    std::vector<Stack> accesses;
    std::vector<Location> memory;
    std::vector<Stack> otherStacks;
    // The exact frame expected, not just any project frame, so a case also fixes the order of the
    // search.
    const Frame* reportedFor;  // null: stays hidden
};

// Named by its case alone.
void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

// Qt's queued signal: the event allocated where the project emits, freed
// where the project's loop dispatches it.
const Stack kEventAllocated{&kNew, &kQtPost, &kOurEmit};
// The project's loop is below Qt's dispatching code, so this free alone would name kOurLoop if the
// exception for Qt's memory did not apply.
const Stack kEventFreed{&kDelete, &kQtDispatch, &kOurLoop};

// Unless the report is about Qt's memory alone, the search takes the accesses in order, each from
// its innermost frame, and then the other stacks. So the two frees without an allocation give
// kOurLoop, from the first of them. In AnAccessOfTheProjectsOwnCodeIsReported the first access has
// no project frame and the second gives kOurDestructor, which comes before kOurLoop. The stack of
// a memory block is never searched for a frame: it only decides whether the exception holds, as
// when kOurPacket allocated the block but kOurEmit is returned.
const VerdictCase kCases[] = {
    {"QtsOwnAllocationAndFreeOfItsOwnBlockStayHidden",
     {kEventAllocated, kEventFreed},
     {{"heap", kEventAllocated}},
     {},
     nullptr},
    {"QtsAllocationAndFreeOfABlockTheProjectAllocatedAreReported",
     {kEventAllocated, kEventFreed},
     {{"heap", {&kNew, &kOurPacket, &kOurLoop}}},
     {},
     &kOurEmit},
    {"QtsAllocationAndFreeOfMemoryThatIsNoHeapBlockAreReported",
     {kEventAllocated, kEventFreed},
     {{"global", {}}},
     {},
     &kOurEmit},
    {"QtsAllocationAndFreeOfABlockTheRuntimeNoLongerNamesStayHidden", {kEventAllocated, kEventFreed}, {}, {}, nullptr},
    {"QtsFreesAloneOfABlockTheRuntimeNoLongerNamesAreReported",
     {kEventFreed, {&kFree, &kQtDispatch, &kOurEmit}},
     {},
     {},
     &kOurLoop},
    {"AnAllocationTheProjectCallsItselfIsReported",
     {{&kNew, &kOurPacket, &kOurEmit}, kEventFreed},
     {{"heap", {&kNew, &kOurPacket, &kOurEmit}}},
     {},
     &kOurPacket},
    {"AnotherLibrarysAllocationAndFreeOfTheProjectsStringAreReported",
     {{&kNew, &kStringCreate, &kOurEmit}, {&kDelete, &kStringMutate, &kOurLoop}},
     {{"heap", {&kNew, &kStringCreate, &kOurEmit}}},
     {},
     &kOurEmit},
    {"AnAccessOfTheProjectsOwnCodeIsReported",
     {{&kQtWake, &kQtFinish}, {&kFree, &kQtFinish, &kOurDestructor, &kOurLoop}},
     {{"heap", kEventAllocated}},
     {},
     &kOurDestructor},
    {"ARaceWithNoFrameOfTheProjectStaysHidden",
     {{&kQtWake, &kQtFinish}, {&kFree, &kQtFinish}},
     {{"heap", {&kNew, &kQtPost}}},
     {},
     nullptr},
    {"AProjectFrameInAnotherStackIsReported",
     {{&kQtWake, &kQtFinish}, {&kFree, &kQtFinish}},
     {{"heap", {&kNew, &kQtPost}}},
     {{&kQtFinish, &kOurDestructor}},
     &kOurDestructor},
};

// Each case runs as a test of its own, so one wrong verdict does not keep the others from being
// checked.
class SuppressionVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(SuppressionVerdict, HidesOnlyWhatNoProjectCodeTouched) {
    const VerdictCase& c = GetParam();
    MadeUpReport report;
    report.accessStacks = c.accesses;
    report.memory = c.memory;
    report.otherStacks = c.otherStacks;
    // The temporary frames live until the call returns; the result points to one of the constant
    // frames above and stays valid.
    const void* frame = sanitizers::projectFrameIn(report, MadeUpFrames());
    // Compares addresses, null meaning that the report stays hidden; on a failure the message
    // names the function of the frame that came back.
    EXPECT_EQ(frame, static_cast<const void*>(c.reportedFor))
        << "reported for " << (frame != nullptr ? static_cast<const Frame*>(frame)->function : "nothing");
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reports, SuppressionVerdict, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
