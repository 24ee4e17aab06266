#pragma once
// The exam program's platform: its folder, the default settings store and
// the notifier of message boxes. Widgets whose constructors the program's
// forms fix reach it through current(); the program runs on the real
// backends, and a test installs its own for as long as it needs them
// (TestPlatform).
#include "DefaultSettingsStore.h"
#include "Notifier.h"
#include "ProgramFolder.h"

class ExamPlatform {
public:
    ExamPlatform(ProgramFolder& folder, DefaultSettingsStore& defaults, Notifier& notifier)
        : folder_(folder), defaults_(defaults), notifier_(notifier) {}

    ProgramFolder& folder() const { return folder_; }
    DefaultSettingsStore& defaults() const { return defaults_; }
    Notifier& notifier() const { return notifier_; }

    // The installed platform, or the real backends when none is.
    static ExamPlatform& current();
    // Installs `platform` (which must outlive its installation); null goes
    // back to the real backends. Returns the one installed before.
    static ExamPlatform* install(ExamPlatform* platform);

private:
    ProgramFolder& folder_;
    DefaultSettingsStore& defaults_;
    Notifier& notifier_;
};
