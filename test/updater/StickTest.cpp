// Stick mode on folders standing in for the mounted volumes: which volume is
// the update stick, how its update folder is replaced, the progress, and
// the cases that must leave a stick alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <functional>
#include <future>

#include "pcupdater/window/PcUpdater.h"
#include "WindowRig.h"
#include "ui_PcUpdater.h"

using namespace updatertest;
using pcupdater::PcUpdater;

namespace {

const QByteArray kLabel = "[autorun]\r\nopen=start.exe\r\nlabel=Corlane USB-Stick\r\n";

// The window, the volumes and the update data of a stick test.
struct StickRig {
    StickRig() {
        // The update data: 3 pictures, 2 templates, 1 program, and a dot
        // folder that is no part of it.
        for (const char* file : {"Images/a.png", "Images/b.png", "Images/b.png-info", "Templates/t1.vax",
                                 "Templates/t2.vax", "Mirelta_Exam.exe", ".git/config"})
            folder.writeFile(QStringLiteral("updates/device/") + file, QByteArray(file));
    }
    QString volume(const QString& name, const QByteArray& autorun = kLabel,
                   const QString& autorunName = "Autorun.inf") {
        const QString root = folder.path() + QStringLiteral("/volumes/") + name;
        QDir().mkpath(root);
        if (!autorun.isEmpty())
            folder.writeFile(QStringLiteral("volumes/") + name + QLatin1Char('/') + autorunName, autorun);
        roots << root;
        folder.volumes->setFolders(roots);
        return root;
    }
    void run() {
        if (!window) {
            window = std::make_unique<PcUpdater>(folder.services());
            window->show();
            QObject::connect(window->form().pbStatus, &QProgressBar::valueChanged, [this](int v) { progress << v; });
        }
        progress.clear();
        window->form().pbUSBStick->click();
    }
    QString statusText() { return window->form().lbMiddleInfo->text(); }

    WindowFolder folder;
    QStringList roots;
    std::unique_ptr<PcUpdater> window;
    QList<int> progress;
};

QStringList treeOf(const QString& root) {
    QStringList files;
    QDir dir(root);
    for (const QFileInfo& e :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (e.isDir() && !e.isSymLink())
            for (const QString& f : treeOf(e.filePath())) files << e.fileName() + QLatin1Char('/') + f;
        else
            files << e.fileName();
    }
    return files;
}

const QStringList kCopied = {"Images/a.png",     "Images/b.png",     "Images/b.png-info",
                             "Mirelta_Exam.exe", "Templates/t1.vax", "Templates/t2.vax"};

TEST(StickMode, TheLaterOfTwoSticksIsFilledWithProgressPerFile) {
    StickRig rig;
    const QString e = rig.volume(QStringLiteral("E"));
    const QString g = rig.volume(QStringLiteral("G"));
    rig.volume(QStringLiteral("H"), QByteArray());  // no stick
    rig.run();
    EXPECT_EQ(treeOf(g + QStringLiteral("/Mirelta_Updates")), kCopied);
    EXPECT_FALSE(QFileInfo::exists(e + QStringLiteral("/Mirelta_Updates")));
    // Sub-folders first (Images, Templates), then the folder's own file.
    EXPECT_EQ(rig.progress, (QList<int>{16, 33, 50, 66, 83, 100}));
    EXPECT_EQ(rig.statusText(), QStringLiteral("Updates auf USB-Stick erfolgreich übertragen."));
    EXPECT_EQ(rig.window->form().pbClose->text(), QStringLiteral("OK"));
    EXPECT_TRUE(rig.window->form().qfUpdateProz->isVisibleTo(rig.window.get()));
    EXPECT_EQ(QFile(g + QStringLiteral("/Mirelta_Updates/Images/a.png")).size(), QByteArray("Images/a.png").size());
    EXPECT_TRUE(rig.folder.dialogs->asked.isEmpty());
    // OK returns to the start screen.
    rig.window->form().pbClose->click();
    EXPECT_FALSE(rig.window->form().qfUpdateProz->isVisibleTo(rig.window.get()));
    EXPECT_EQ(rig.window->form().pbClose->text(), QStringLiteral("Schließen"));
}

struct LabelCase {
    const char* name;
    QString file;
    QByteArray content;
    bool isStick;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class StickLabel : public ::testing::TestWithParam<LabelCase> {};

// The file's name in any case; the label line exactly.
TEST_P(StickLabel, MakesTheVolumeAnUpdateStick) {
    const LabelCase& c = GetParam();
    StickRig rig;
    const QString root = rig.volume(QStringLiteral("S"), c.content, c.file);
    rig.run();
    EXPECT_EQ(rig.window->stick().findStickDrive(), c.isStick ? root : QString());
    EXPECT_EQ(QFileInfo::exists(root + QStringLiteral("/Mirelta_Updates")), c.isStick);
    if (!c.isStick) {
        // Asked for a stick, none chosen: nothing anywhere changes.
        ASSERT_EQ(rig.folder.dialogs->asked.size(), 2);
        EXPECT_EQ(rig.folder.dialogs->asked[0].title, QStringLiteral("Mirelta Update-Manager"));
        EXPECT_EQ(rig.folder.dialogs->asked[0].text,
                  QStringLiteral("Corlane USB-Stick nicht gefunden, bitte manuell den USB-Stick auswählen"));
        EXPECT_EQ(rig.folder.dialogs->asked[1].kind, QStringLiteral("folder"));
        EXPECT_EQ(rig.folder.dialogs->asked[1].title, QStringLiteral("USB-Stick auswählen"));
        EXPECT_FALSE(rig.window->form().qfUpdateProz->isVisibleTo(rig.window.get()));
        EXPECT_EQ(rig.window->form().pbClose->text(), QStringLiteral("Schließen"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StickLabel,
    ::testing::Values(LabelCase{"Exact", "Autorun.inf", kLabel, true},
                      LabelCase{"FileNameInCapitals", "AUTORUN.INF", kLabel, true},
                      LabelCase{"LabelAnywhereInTheLine", "autorun.inf", "x label=Corlane USB-Stick y", true},
                      LabelCase{"LabelInOtherCase", "Autorun.inf", "LABEL=corlane usb-stick\n", false},
                      LabelCase{"OtherLabel", "Autorun.inf", "label=Other\n", false},
                      LabelCase{"OtherFile", "Autorun.txt", kLabel, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StickMode, AnOldUpdateFolderIsReplacedItsDotFolderKept) {
    StickRig rig;
    const QString g = rig.volume(QStringLiteral("G"));
    for (const char* file : {"old.txt", "Images/old.png", "deep/er/x", ".keep/y", ".hidden"})
        rig.folder.writeFile(QStringLiteral("volumes/G/Mirelta_Updates/") + file);
    rig.run();
    QStringList expected = kCopied;
    expected << ".hidden"
             << ".keep/y";
    expected.sort();
    QStringList tree = treeOf(g + QStringLiteral("/Mirelta_Updates"));
    tree.sort();
    EXPECT_EQ(tree, expected);
    EXPECT_EQ(rig.statusText(), QStringLiteral("Updates auf USB-Stick erfolgreich übertragen."));
}

// Nothing to copy: counted before anything is deleted, so the stick stays
// as it was.
TEST(StickMode, NothingToCopyLeavesTheStickUntouched) {
    StickRig rig;
    const QString g = rig.volume(QStringLiteral("G"));
    rig.folder.writeFile(QStringLiteral("volumes/G/Mirelta_Updates/old.txt"), "keep me");
    for (const bool emptyFolder : {false, true}) {
        SCOPED_TRACE(emptyFolder ? "empty data folder" : "no data folder");
        QDir(rig.folder.data()).removeRecursively();
        if (emptyFolder) QDir().mkpath(rig.folder.data(QStringLiteral("Images")));
        rig.run();
        EXPECT_EQ(rig.statusText(), QStringLiteral("Es wurde kein Update gefunden!"));
        EXPECT_FALSE(rig.window->form().pbStatus->isVisibleTo(rig.window.get()));
        EXPECT_EQ(treeOf(g + QStringLiteral("/Mirelta_Updates")), QStringList{"old.txt"});
        rig.window->form().pbClose->click();
    }
    // A later run with something to copy shows the progress bar again.
    rig.folder.writeFile(QStringLiteral("updates/device/Images/a.png"));
    rig.run();
    EXPECT_TRUE(rig.window->form().pbStatus->isVisibleTo(rig.window.get()));
    EXPECT_EQ(treeOf(g + QStringLiteral("/Mirelta_Updates")), QStringList{"Images/a.png"});
}

// Links in the old update folder go as links; what they point to, and the
// update folder's place when it is a link itself, are never touched.
TEST(StickMode, SymbolicLinksOutOfTheStickAreNotFollowed) {
    StickRig rig;
    const QString g = rig.volume(QStringLiteral("G"));
    const QString outside = rig.folder.path() + QStringLiteral("/outside");
    rig.folder.writeFile(QStringLiteral("outside/precious.txt"), "precious");
    rig.folder.writeFile(QStringLiteral("outside/sub/more.txt"), "more");
    rig.folder.writeFile(QStringLiteral("volumes/G/Mirelta_Updates/old.txt"));
    const QString updates = g + QStringLiteral("/Mirelta_Updates");
    ASSERT_TRUE(QFile::link(outside, updates + QStringLiteral("/folderLink")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/precious.txt"), updates + QStringLiteral("/fileLink")));
    ASSERT_TRUE(QFile::link(rig.folder.path() + QStringLiteral("/gone"), updates + QStringLiteral("/dangling")));
    rig.run();
    EXPECT_EQ(treeOf(updates), kCopied);
    EXPECT_EQ(treeOf(outside), (QStringList{"precious.txt", "sub/more.txt"}));

    // The update folder itself a link out of the stick.
    const QString h = rig.volume(QStringLiteral("H"));
    ASSERT_TRUE(QFile::link(outside, h + QStringLiteral("/Mirelta_Updates")));
    rig.run();
    EXPECT_EQ(treeOf(outside), (QStringList{"precious.txt", "sub/more.txt"}));
    EXPECT_FALSE(QFileInfo(h + QStringLiteral("/Mirelta_Updates")).isSymLink());
    EXPECT_EQ(treeOf(h + QStringLiteral("/Mirelta_Updates")), kCopied);
}

// An Autorun.inf that is no regular file of the stick's own is no label
// file, and looking at it never blocks or reads without end: a FIFO (whose
// open would wait for a writer), a link to /dev/zero, a link to a labelled
// file elsewhere. A regular file is read up to a bound only.
struct HostileAutorunCase {
    const char* name;
    std::function<void(const QString& file, const QString& elsewhere)> plant;
    bool isStick;
};

void PrintTo(const HostileAutorunCase& c, std::ostream* os) { *os << c.name; }

class HostileAutorun : public ::testing::TestWithParam<HostileAutorunCase> {};

TEST_P(HostileAutorun, IsLookedAtWithinMomentsAndOnlyAsARegularFile) {
    const HostileAutorunCase& c = GetParam();
    StickRig rig;
    const QString root = rig.volume(QStringLiteral("S"), QByteArray());
    const QString file = root + QStringLiteral("/Autorun.inf");
    const QString elsewhere = rig.folder.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    c.plant(file, elsewhere);
    rig.window = std::make_unique<PcUpdater>(rig.folder.services());
    auto looked = std::async(std::launch::async, [&] { return rig.window->stick().isUpdateStick(root); });
    if (looked.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let a reader blocked on the FIFO go, so that the test can end.
        const int writer = ::open(file.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        looked.wait();
        FAIL() << "looking at Autorun.inf took more than 5 s";
    }
    EXPECT_EQ(looked.get(), c.isStick);
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileAutorun,
    ::testing::Values(
        HostileAutorunCase{
            "Fifo",
            [](const QString& file, const QString&) { ASSERT_EQ(::mkfifo(file.toLocal8Bit().constData(), 0600), 0); },
            false},
        HostileAutorunCase{
            "LinkToDevZero",
            [](const QString& file, const QString&) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file)); },
            false},
        HostileAutorunCase{"LinkToALabelledFile",
                           [](const QString& file, const QString& elsewhere) {
                               writeBytes(elsewhere + QStringLiteral("/autorun"), kLabel);
                               ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/autorun"), file));
                           },
                           false},
        HostileAutorunCase{"LabelBeyondTheBound",
                           [](const QString& file, const QString&) {
                               writeBytes(file, QByteArray(pcupdater::StickMode::kMaxAutorunBytes, '\n') + kLabel);
                           },
                           false},
        HostileAutorunCase{"LabelWithinTheBoundOfALargeFile",
                           [](const QString& file, const QString&) {
                               writeBytes(file, kLabel + QByteArray(4 * pcupdater::StickMode::kMaxAutorunBytes, 'x'));
                           },
                           true}),
    [](const auto& info) { return std::string(info.param.name); });

// Links in the update folder are neither copied nor followed: what arrives
// on the stick is what the folder holds, and the links are counted as
// skipped.
TEST(StickMode, LinksInTheUpdateFolderAreSkippedAndCounted) {
    StickRig rig;
    const QString g = rig.volume(QStringLiteral("G"));
    rig.folder.writeFile(QStringLiteral("outside/secret.txt"), "secret");
    rig.folder.writeFile(QStringLiteral("outside/sub/more.txt"), "more");
    const QString outside = rig.folder.path() + QStringLiteral("/outside");
    const QString data = rig.folder.data();
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.txt"), data + QStringLiteral("/Images/linked.png")));
    ASSERT_TRUE(QFile::link(outside, data + QStringLiteral("/Linked")));
    rig.run();
    EXPECT_EQ(treeOf(g + QStringLiteral("/Mirelta_Updates")), kCopied);
    EXPECT_EQ(rig.window->stick().skippedLinks(), 2);
    EXPECT_EQ(rig.window->stick().stickTotal(), 6);
    EXPECT_EQ(rig.progress.last(), 100);
    EXPECT_EQ(rig.statusText(), QStringLiteral("Updates auf USB-Stick erfolgreich übertragen."));
}

struct ChoiceCase {
    const char* name;
    QString chosen;  // below the volume "V", or below a folder that is none
    bool onTheVolume;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ChosenStick : public ::testing::TestWithParam<ChoiceCase> {};

// Without an update stick the user picks a place: the update folder goes to
// the root of the volume that holds it.
TEST_P(ChosenStick, TheTargetIsTheChosenVolumesRoot) {
    const ChoiceCase& c = GetParam();
    StickRig rig;
    const QString v = rig.volume(QStringLiteral("V"), QByteArray());
    QDir().mkpath(v + QStringLiteral("/sub/deeper"));
    const QString elsewhere = rig.folder.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere + QStringLiteral("/sub/deeper"));
    rig.folder.dialogs->folders = {(c.onTheVolume ? v : elsewhere) + c.chosen};
    rig.run();
    EXPECT_EQ(treeOf(v + QStringLiteral("/Mirelta_Updates")), c.onTheVolume ? kCopied : QStringList());
    for (const char* place : {"", "/sub", "/sub/deeper"})
        EXPECT_FALSE(QFileInfo::exists(elsewhere + place + QStringLiteral("/Mirelta_Updates"))) << place;
    EXPECT_FALSE(QFileInfo::exists(v + QStringLiteral("/sub/deeper/Mirelta_Updates")));
    EXPECT_FALSE(QFileInfo::exists(v + QStringLiteral("/sub/Mirelta_Updates")));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ChosenStick,
                         ::testing::Values(ChoiceCase{"Root", "", true},
                                           ChoiceCase{"RootWithSeparator", "/", true},
                                           ChoiceCase{"SubFolder", "/sub/deeper", true},
                                           ChoiceCase{"NotOnAVolume", "/sub", false}),
                         [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A copy that fails is reported, and the success text is not shown. (The
// stick's path leaves no room for the file names: the copies fail even for
// a user whom no permission stops.)
TEST(StickMode, AFailingCopyIsReported) {
    StickRig rig;
    const QString longName = QString(200, QLatin1Char('n'));
    rig.folder.writeFile(QStringLiteral("updates/device/") + longName);
    QString deep = rig.folder.path() + QStringLiteral("/volumes/deep");
    while (deep.size() < 3900) deep += QLatin1Char('/') + QString(100, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    rig.folder.writeFile(deep.mid(rig.folder.path().size() + 1) + QStringLiteral("/Autorun.inf"), kLabel);
    rig.folder.volumes->setFolders({deep});
    rig.run();
    EXPECT_GT(rig.window->stick().failedCopies(), 0);
    EXPECT_EQ(rig.statusText(), QStringLiteral("Updates konnten nicht auf den USB-Stick übertragen werden!"));
    EXPECT_EQ(rig.progress.last(), 100);
}

}  // namespace
