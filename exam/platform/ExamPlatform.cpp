/*
 * One process-wide pointer decides whether current() hands out an installed platform or the real
 * backends, built on first use.
 */
#include "platform/ExamPlatform.h"

namespace {

ExamPlatform& realPlatform() {
    // Declared before the platform, which keeps references to these four, so they outlive it at
    // exit.
    static ApplicationProgramFolder folder;
    static NativeSettingsStore defaults;
    static MessageBoxNotifier notifier;
    static Rand15 random;
    static ExamPlatform platform(folder, defaults, notifier, random);
    return platform;
}

ExamPlatform* installed = nullptr;

}  // namespace

ExamPlatform& ExamPlatform::current() { return installed ? *installed : realPlatform(); }

ExamPlatform* ExamPlatform::install(ExamPlatform* platform) {
    ExamPlatform* before = installed;
    installed = platform;
    return before;
}
