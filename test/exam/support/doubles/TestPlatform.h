#pragma once
// The test backends together, installed for the object's life: a program
// folder of its own (a fresh temporary folder unless one is given), the
// default settings store in memory, a recording notifier and a random source
// of its own that starts where the program's does.
#include "doubles/PlatformDoubles.h"
#include "platform/ExamPlatform.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

class TestPlatform {
public:
    TestPlatform();
    explicit TestPlatform(const QString& folderPath);
    ~TestPlatform();
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    const ProgramFolder& folder() const { return folder_; }
    MemorySettingsStore& defaults() { return defaults_; }
    RecordingNotifier& notifier() { return notifier_; }
    // Replaces the platform's random source, e.g. with a ScriptedRandom.
    void setRandom(RandomSource& random) { platform_.setRandom(random); }

    // Writes a key into the folder's Settings.ini.
    void setSetting(const QString& key, const QVariant& value);

private:
    std::unique_ptr<QTemporaryDir> ownFolder_;
    FixedProgramFolder folder_;
    MemorySettingsStore defaults_;
    RecordingNotifier notifier_;
    Rand15 random_;
    ExamPlatform platform_;
    ExamPlatform* before_;
};
