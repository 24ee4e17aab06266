#pragma once
// The exam program's platform: its folder, the default settings store, the
// notifier of message boxes and the pseudo-random source. Widgets whose constructors the program's
// forms fix reach it through current(); the program runs on the real
// backends, and a test installs its own for as long as it needs them
// (TestPlatform).
#include "platform/DefaultSettingsStore.h"
#include "platform/Notifier.h"
#include "platform/ProgramFolder.h"
#include "platform/RandomSource.h"

class ExamPlatform {
public:
    ExamPlatform(ProgramFolder& folder, DefaultSettingsStore& defaults, Notifier& notifier, RandomSource& random)
        : folder_(folder), defaults_(defaults), notifier_(notifier), random_(&random) {}

    ProgramFolder& folder() const { return folder_; }
    DefaultSettingsStore& defaults() const { return defaults_; }
    Notifier& notifier() const { return notifier_; }
    RandomSource& random() const { return *random_; }
    // Replaces the random source (which must outlive its use here).
    void setRandom(RandomSource& random) { random_ = &random; }

    // The installed platform, or the real backends when none is.
    static ExamPlatform& current();
    // Installs `platform` (which must outlive its installation); null goes
    // back to the real backends. Returns the one installed before.
    static ExamPlatform* install(ExamPlatform* platform);

private:
    ProgramFolder& folder_;
    DefaultSettingsStore& defaults_;
    Notifier& notifier_;
    RandomSource* random_;
};
