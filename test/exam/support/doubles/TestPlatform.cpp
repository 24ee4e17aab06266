#include "TestPlatform.h"

#include <QSettings>

namespace {

std::unique_ptr<QTemporaryDir> freshFolder() {
    auto folder = std::make_unique<QTemporaryDir>();
    // Without a folder every setting reads its default, which tests would
    // take for the program's behaviour: stop here instead.
    if (!folder->isValid()) qFatal("TestPlatform: no temporary folder: %s", qPrintable(folder->errorString()));
    return folder;
}

}  // namespace

TestPlatform::TestPlatform() : TestPlatform(QString()) {}

TestPlatform::TestPlatform(const QString& folderPath)
    : ownFolder_(folderPath.isEmpty() ? freshFolder() : nullptr),
      folder_(ownFolder_ ? ownFolder_->path() : folderPath),
      platform_(folder_, defaults_, notifier_, random_),
      before_(ExamPlatform::install(&platform_)) {}

TestPlatform::~TestPlatform() { ExamPlatform::install(before_); }

void TestPlatform::setSetting(const QString& key, const QVariant& value) {
    QSettings settings(folder_.settingsFile(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}
