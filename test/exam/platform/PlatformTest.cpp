// The platform layer of the exam program: the program folder and its
// Settings.ini, the default settings store, the notifier, and how a test
// puts its own backends in place.
#include <platform/ExamPlatform.h>
#include "doubles/TestPlatform.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Exercises the platform layer piece by piece: folder paths and Settings.ini, the settings stores,
// the notifiers, and last the swapping of the whole platform. Files are written by a QSettings
// object of the test's own, so the class under test has to find the values through the file name
// it reports. What a test writes lands in a temporary folder. ExamPlatform::current() is shared by
// the whole process, and a TestPlatform takes its place only while it lives, so scopes decide
// which backend is seen.
void writeIni(const QString& file, const QString& key, const QVariant& value) {
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

TEST(ProgramFolder, NamesItsFilesAndReadsSettingsIni) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The path goes in with a trailing slash. path() must return it without one, and the names
    // built from it must not contain a double slash.
    const FixedProgramFolder folder(dir.path() + QStringLiteral("/"));
    EXPECT_EQ(folder.path(), QDir::cleanPath(dir.path()));
    EXPECT_EQ(folder.settingsFile(), dir.path() + QStringLiteral("/Settings.ini"));
    EXPECT_EQ(folder.languagesFolder(), dir.path() + QStringLiteral("/Languages"));
    EXPECT_EQ(folder.imagesFolder(), dir.path() + QStringLiteral("/Images"));

    // Settings.ini does not exist yet, so the fallback 0 comes back. The file is written after
    // folder was constructed and already asked once, so a result remembered from this first miss
    // would fail the check for 3 below.
    EXPECT_EQ(folder.setting(QStringLiteral("eyeorder"), 0).toInt(), 0);
    writeIni(folder.settingsFile(), QStringLiteral("eyeorder"), 3);
    writeIni(folder.settingsFile(), QStringLiteral("distance/2"), 0.8);
    EXPECT_EQ(folder.setting(QStringLiteral("eyeorder"), 0).toInt(), 3);
    EXPECT_DOUBLE_EQ(folder.setting(QStringLiteral("distance/2"), 0.67).toDouble(), 0.8);
    // The file exists by now but has no such key; the fallback must work for a single missing key
    // too.
    EXPECT_EQ(folder.setting(QStringLiteral("language"), QStringLiteral("Deutsch")).toString(),
              QStringLiteral("Deutsch"));
}

TEST(ProgramFolder, TheRealOneIsTheProgramsFolder) {
    EXPECT_EQ(ApplicationProgramFolder().path(), QCoreApplication::applicationDirPath());
}

TEST(DefaultSettingsStore, TheNativeStoreReadsWhereTheToolkitPutsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The redirection applies to QSettings objects created after it, so it has to come before both
    // the writer and the store.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    {
        // The inner block ends the writer's life before the store reads; its destructor writes
        // pending changes out.
        QSettings writer(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("MireltaTest"),
                         QStringLiteral("Exam"));
        writer.setValue(QStringLiteral("distance/1"), 0.36);
    }
    const NativeSettingsStore store(QStringLiteral("MireltaTest"), QStringLiteral("Exam"));
    EXPECT_DOUBLE_EQ(store.value(QStringLiteral("distance/1"), 0.4).toDouble(), 0.36);
    EXPECT_DOUBLE_EQ(store.value(QStringLiteral("distance/3"), 6.0).toDouble(), 6.0);
}

TEST(DefaultSettingsStore, TheMemoryStoreHoldsWhatItIsGiven) {
    MemorySettingsStore store;
    EXPECT_EQ(store.value(QStringLiteral("distance/2"), 0.67).toDouble(), 0.67);
    store.setValue(QStringLiteral("distance/2"), 0.55);
    EXPECT_EQ(store.value(QStringLiteral("distance/2"), 0.67).toDouble(), 0.55);
    store.clear();
    EXPECT_EQ(store.value(QStringLiteral("distance/2"), 0.67).toDouble(), 0.67);
}

TEST(Notifier, TheRecorderKeepsEveryBoxInOrder) {
    RecordingNotifier notifier;
    QWidget parent;
    int seen = 0;
    // Counts the callbacks separately from the stored list, so the final 2 shows that onNotice ran
    // once for each box.
    notifier.onNotice = [&](const Notice&) { ++seen; };
    notifier.warning(&parent, QStringLiteral("Zentra"), QStringLiteral("text"), QStringLiteral("Ok"));
    notifier.information(nullptr, QString(), QStringLiteral("16777216"));
    ASSERT_EQ(notifier.notices().size(), 2);
    EXPECT_EQ(notifier.notices()[0].kind, Notice::Kind::warning);
    EXPECT_EQ(notifier.notices()[0].parent, &parent);
    EXPECT_EQ(notifier.notices()[0].buttonText, QStringLiteral("Ok"));
    EXPECT_EQ(notifier.notices()[1].kind, Notice::Kind::information);
    EXPECT_EQ(notifier.notices()[1].text, QStringLiteral("16777216"));
    EXPECT_EQ(seen, 2);
}

// The real notifier waits for the operator: a timer plays the operator.
TEST(Notifier, TheMessageBoxIsModalAndCarriesTitleTextAndButton) {
    MessageBoxNotifier notifier;
    QString title, text, button;
    bool modal = false;
    // Must be queued before warning(), which blocks until the box is closed. The timer then fires
    // inside the box's own event loop, reads the texts while the box is open, and clicks the
    // button so that warning() returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        modal = box->isModal();
        title = box->windowTitle();
        text = box->text();
        ASSERT_EQ(box->buttons().size(), 1);
        button = box->buttons().first()->text();
        box->buttons().first()->click();
    });
    notifier.warning(nullptr, QStringLiteral("Mirelta"), QStringLiteral("Die eingegebene Entfernung"),
                     QStringLiteral("Ok"));
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, QStringLiteral("Mirelta"));
    EXPECT_EQ(text, QStringLiteral("Die eingegebene Entfernung"));
    EXPECT_EQ(button, QStringLiteral("Ok"));
}

TEST(ExamPlatform, ATestPlatformIsInstalledForItsLife) {
    ExamPlatform& real = ExamPlatform::current();
    {
        TestPlatform outer;
        EXPECT_NE(&ExamPlatform::current(), &real);
        EXPECT_EQ(&ExamPlatform::current().notifier(), &outer.notifier());
        // Set on the outer object but read back through current(), which shows that both lead to
        // the same folder settings.
        outer.setSetting(QStringLiteral("language"), QStringLiteral("Francais"));
        EXPECT_EQ(ExamPlatform::current().folder().setting(QStringLiteral("language"), QString()).toString(),
                  QStringLiteral("Francais"));
        {
            // Platforms nest like a stack: the inner one hides the outer, and its end brings back
            // the outer one, not the real platform. Each has a folder of its own, so their
            // settings do not mix.
            TestPlatform inner;
            EXPECT_EQ(&ExamPlatform::current().notifier(), &inner.notifier());
            EXPECT_NE(inner.folder().path(), outer.folder().path());
        }
        EXPECT_EQ(&ExamPlatform::current().notifier(), &outer.notifier());
    }
    EXPECT_EQ(&ExamPlatform::current(), &real);
    EXPECT_EQ(real.folder().path(), QCoreApplication::applicationDirPath());
}

}  // namespace
