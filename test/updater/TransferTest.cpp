// Data transfers of the PC link against a scripted device: files cut into
// packets, acknowledgements and progress, the device's database and lists,
// and the ends of update parts, failed ones included.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <atomic>
#include <mutex>
#include <thread>

#include "linkwire/CommandWords.h"
#include "LinkHarness.h"
#include "ScriptedDevice.h"
#include "linkwire/SubCommandWords.h"

using namespace updatertest;
using pcupdater::TransferRecord;
using pcupdater::ZentraCom;
namespace command = linkwire::command;
namespace sub = linkwire::subcommand;

namespace {

bool isSub(const Received& r, int subcommand) { return r.hasSub && r.sub == sub::word(subcommand); }

Bytes bytesOf(const QByteArray& a) { return Bytes(a.begin(), a.end()); }

// The file as the device received it: the announce's size text and name,
// then the pieces in order.
struct ArrivedFile {
    std::string word;
    std::uint32_t reserved = 0;
    std::string announce;
    std::vector<std::uint16_t> numbers;
    std::vector<std::size_t> pieces;
    Bytes content;
};

std::vector<ArrivedFile> filesOf(const std::vector<Received>& packets) {
    std::vector<ArrivedFile> files;
    for (const Received& r : packets) {
        if (!r.hasSub || isSub(r, sub::SET_ABORT) || isSub(r, sub::GET_DEVINFO)) continue;
        if (r.number == ZentraCom::kAnnounceNumber && r.subReserved > 0) {
            files.push_back(
                ArrivedFile{r.sub, r.subReserved, std::string(r.subPayload.begin(), r.subPayload.end()), {}, {}, {}});
            continue;
        }
        if (files.empty()) continue;
        files.back().numbers.push_back(r.number);
        files.back().pieces.push_back(r.subPayload.size());
        files.back().content.insert(files.back().content.end(), r.subPayload.begin(), r.subPayload.end());
    }
    return files;
}

struct FileCase {
    const char* name;
    qint64 size;
    std::uint32_t reserved;
    std::vector<std::size_t> pieces;
    bool lastPieceLogged;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class FileTransfer : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileTransfer, IsAnnouncedThenSentInPiecesAndAcknowledged) {
    const FileCase& c = GetParam();
    ScriptedDevice device;
    LinkHarness h(device.path());
    const QString path = h.writeFile(QStringLiteral("updates/device/Images/a.png"), c.size, 3);
    ASSERT_TRUE(h.open(false));
    ASSERT_TRUE(h.link().sendFile(path, sub::SET_IMG));
    const int total = static_cast<int>(c.pieces.size()) + 1;
    EXPECT_EQ(h.link().transferRecords(), (QList<TransferRecord>{{total, total}}));
    EXPECT_EQ(h.link().queuedPackets(), total);
    h.link().start();

    ASSERT_TRUE(eventually([&] { return h.recorder().nextParts() == 1; }));
    const auto files = filesOf(device.received());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].word, "SET_IMG");
    EXPECT_EQ(files[0].reserved, c.reserved);
    EXPECT_EQ(files[0].announce, std::to_string(c.size) + "a.png");
    EXPECT_EQ(files[0].pieces, c.pieces);
    std::vector<std::uint16_t> numbers;
    for (std::size_t i = 1; i <= c.pieces.size(); ++i) numbers.push_back(static_cast<std::uint16_t>(i));
    EXPECT_EQ(files[0].numbers, numbers);
    EXPECT_EQ(files[0].content, bytesOf(patternBytes(c.size, 3)));

    EXPECT_EQ(h.log().contains(QStringLiteral("Last-PaketSize: ")), c.lastPieceLogged);
    EXPECT_EQ(h.recorder().statusValues().last(), 100);
    EXPECT_TRUE(h.log().contains(QStringLiteral("--- Empfangen: Befehl ausgeführt --> TRANSFER BEENDET ---")));
    EXPECT_TRUE(h.link().transferRecords().isEmpty());
    EXPECT_FALSE(h.link().isFilePending());
    EXPECT_FALSE(h.link().isTransferActive());
    EXPECT_EQ(h.recorder().failedParts(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, FileTransfer,
    ::testing::Values(FileCase{"Bytes12345", 12345, 5, {1380, 1380, 1380, 1380, 1380, 1380, 1380, 1380, 1305}, true},
                      FileCase{"Bytes1380", 1380, 4, {1380}, false},
                      FileCase{"Bytes0", 0, 1, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(FileTransfer, ProgressCountsEveryAcknowledgedPacket) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    const QString path = h.writeFile(QStringLiteral("x.png"), 4 * 1380, 1);
    ASSERT_TRUE(h.open(false));
    ASSERT_TRUE(h.link().sendFile(path, sub::SET_IMG));
    h.link().start();
    ASSERT_TRUE(eventually([&] { return h.recorder().nextParts() == 1; }));
    EXPECT_EQ(h.recorder().statusValues(), (QList<int>{20, 40, 60, 80, 100, 100}));
    EXPECT_TRUE(h.log().contains(QStringLiteral("--- Empfangen: Befehl ausgeführt: Paket 4 von 5 allePkt: 5")));
}

TEST(FileTransfer, AFileThatCannotBeOpenedChangesNothing) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    EXPECT_FALSE(h.link().sendFile(h.programFolder() + "/missing.png", sub::SET_IMG));
    EXPECT_EQ(h.link().queuedPackets(), 0);
    EXPECT_FALSE(h.link().isFilePending());
    EXPECT_FALSE(h.link().isTransferActive());
    EXPECT_TRUE(h.link().transferRecords().isEmpty());
}

// Size text and name together are at most 260 bytes; a longer announce is
// refused and logged instead of being sent cut or overlong.
TEST(FileTransfer, AnnounceAbove260BytesIsRefused) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".png");  // 255 bytes
    const QString path = h.writeFile(name, 0);
    for (const auto& [size, accepted] : {std::pair<qint64, bool>{12345, true}, {123456, false}}) {
        SCOPED_TRACE(size);
        // Sparse: the size is what counts, not the bytes.
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0) << errno;
        EXPECT_EQ(h.link().sendFile(path, sub::SET_IMG), accepted);
    }
    EXPECT_EQ(h.link().transferRecords().size(), 1);
    EXPECT_TRUE(h.log().contains(QStringLiteral("File name too long, not sent (261 bytes)")));
}

TEST(FileTransfer, PathsGiveTheirLastComponentAsTheName) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    const QString path = h.writeFile(QStringLiteral("deep/er/b.vax"), 3);
    ASSERT_TRUE(h.open(false));
    ASSERT_TRUE(h.link().sendFile(path, sub::SET_EXAMTEMPL));
    h.link().start();
    ASSERT_TRUE(eventually([&] { return h.recorder().nextParts() == 1; }));
    const auto files = filesOf(device.received());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].announce, "3b.vax");
    EXPECT_EQ(files[0].word, "SET_EXAMTEMPL");
}

TEST(UpdateParts, ImagesAreSentInNameOrderInfoFilesIncluded) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    h.writeFile(QStringLiteral("updates/device/Images/b.png"), 10, 1);
    h.writeFile(QStringLiteral("updates/device/Images/A.png"), 2000, 2);
    h.writeFile(QStringLiteral("updates/device/Images/a.png-info"), 5, 3);
    h.writeFile(QStringLiteral("updates/device/Images/notes.txt"), 5, 4);
    ASSERT_TRUE(h.open());
    h.link().sendImages();
    ASSERT_TRUE(eventually([&] { return h.recorder().nextParts() == 1; }));
    std::vector<std::string> announces;
    for (const ArrivedFile& f : filesOf(device.received())) announces.push_back(f.announce);
    EXPECT_EQ(announces, (std::vector<std::string>{"2000A.png", "5a.png-info", "10b.png"}));
    EXPECT_EQ(h.recorder().failedParts(), 0);
}

TEST(UpdateParts, TemplatesAreSentAsExamTemplates) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    h.writeFile(QStringLiteral("updates/device/Templates/z.vax"), 10, 1);
    h.writeFile(QStringLiteral("updates/device/Templates/m.vax"), 20, 2);
    ASSERT_TRUE(h.open());
    EXPECT_EQ(h.link().listTemplates(), (QStringList{"m.vax", "z.vax"}));
    h.link().sendTemplates();
    ASSERT_TRUE(eventually([&] { return h.recorder().nextParts() == 1; }));
    const auto files = filesOf(device.received());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].word, "SET_EXAMTEMPL");
    EXPECT_EQ(files[0].announce, "20m.vax");
    EXPECT_EQ(files[1].announce, "10z.vax");
}

struct ProgramCase {
    const char* name;
    void (ZentraCom::*sender)();
    const char* file;
    const char* word;
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class ProgramPart : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramPart, PresentIsSentMissingIsDoneUnreadableFails) {
    const ProgramCase& c = GetParam();
    ScriptedDevice device;
    LinkHarness h(device.path());
    ASSERT_TRUE(h.open());
    const QString relative = QStringLiteral("updates/device/") + QLatin1String(c.file);

    // Missing: nothing to send, the part is done at once.
    (h.link().*c.sender)();
    EXPECT_EQ(h.recorder().nextParts(), 1);
    EXPECT_EQ(h.recorder().failedParts(), 0);

    // There but no file that opens: the part ends as failed, nothing is sent.
    QDir().mkpath(h.programFolder() + QLatin1Char('/') + relative);
    (h.link().*c.sender)();
    EXPECT_EQ(h.recorder().nextParts(), 2);
    EXPECT_EQ(h.recorder().failedParts(), 1);
    EXPECT_EQ(h.link().failedParts(), 1);
    EXPECT_FALSE(h.link().isFilePending());
    EXPECT_TRUE(h.log().contains(QStringLiteral("Program file cannot be sent: ")));
    QDir(h.programFolder() + QLatin1Char('/') + relative).removeRecursively();

    h.writeFile(relative, 3000, 9);
    (h.link().*c.sender)();
    ASSERT_TRUE(eventually([&] { return h.recorder().nextParts() == 3; }));
    const auto files = filesOf(device.received());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].word, c.word);
    EXPECT_EQ(files[0].announce, std::string("3000") + (c.file + 1));
    EXPECT_EQ(files[0].content, bytesOf(patternBytes(3000, 9)));
    EXPECT_EQ(h.recorder().failedParts(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramPart,
    ::testing::Values(ProgramCase{"Exam", &ZentraCom::sendExamProgram, "/Mirelta_Exam.exe", "SET_MIREEXAM"},
                      ProgramCase{"Main", &ZentraCom::sendMainProgram, "/Mirelta_Main.exe", "SET_MIREMAIN"},
                      ProgramCase{"Controller", &ZentraCom::sendControllerProgram, "/PLINTH.exe", "SET_DEVLCTRL"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that fails in its middle: the rest is never sent, the records go
// with the pending flag, the part ends as failed, and the next file is sent
// as usual.
struct MidFileFailureCase {
    const char* name;
    Script failing;           // the device's answers to the big file
    std::size_t packetsSent;  // before the device stays quiet
    bool queueEmptied;        // checked: nothing of the file is left queued
    bool nextCountedAlone;    // checked: the next file's records, progress and log
};

void PrintTo(const MidFileFailureCase& c, std::ostream* os) { *os << c.name; }

class MidFileFailure : public ::testing::TestWithParam<MidFileFailureCase> {};

TEST_P(MidFileFailure, FailsThePartAndLeavesNoStaleRecords) {
    const MidFileFailureCase& c = GetParam();
    ScriptedDevice device(c.failing);
    LinkHarness h(device.path());
    const QString big = h.writeFile(QStringLiteral("big.png"), 12345, 1);
    const QString small = h.writeFile(QStringLiteral("small.png"), 1380, 2);
    ASSERT_TRUE(h.open());
    ASSERT_TRUE(h.link().sendFile(big, sub::SET_IMG));
    ASSERT_TRUE(eventually([&] { return h.recorder().nextParts() == 1; }));
    EXPECT_EQ(h.recorder().failedParts(), 1);
    EXPECT_TRUE(device.staysQuiet(300));
    EXPECT_EQ(device.count(), c.packetsSent);
    if (c.queueEmptied) {
        EXPECT_EQ(h.link().queuedPackets(), 0);
    }
    EXPECT_TRUE(h.link().transferRecords().isEmpty());
    EXPECT_FALSE(h.link().isFilePending());

    device.setScript([](const Received& r, int) { return receivedThenSuccess(r); });
    ASSERT_TRUE(eventually([&] { return h.link().state() == ZentraCom::State::idle; }));
    ASSERT_TRUE(h.link().sendFile(small, sub::SET_IMG));
    if (c.nextCountedAlone) {
        // Only the new file's two packets are counted; the link thread may
        // already have had some of them acknowledged (and the record gone).
        const QList<TransferRecord> records = h.link().transferRecords();
        ASSERT_LE(records.size(), 1);
        for (const TransferRecord& record : records) EXPECT_EQ(record.total, 2);
    }
    ASSERT_TRUE(eventually([&] { return h.recorder().nextParts() == 2; }));
    EXPECT_EQ(h.recorder().failedParts(), 1);
    if (c.nextCountedAlone) {
        EXPECT_EQ(h.recorder().statusValues().mid(h.recorder().statusValues().size() - 3), (QList<int>{50, 100, 100}));
        EXPECT_FALSE(h.log().contains(QStringLiteral("keine Übertragung offen")));
    }
}

// RE_FAIL for the third piece: the announce and three pieces were sent.
Reply refailTheThirdPiece(const Received& r, int index) {
    if (index == 3)
        return Reply{{concat({linkPacket(command::RE_RECEIVED, r.number), linkPacket(command::RE_FAIL, r.number)})}};
    return receivedThenSuccess(r);
}

// The controller keeps refusing piece 2 as unreadable, each time after an
// RE_RECEIVED: it is sent three times in all, then given up with its file.
// The announce, piece 1, and piece 2 three times.
Reply refuseTheSecondPieceAsUnreadable(const Received& r, int) {
    if (r.hasSub && r.number == 2)
        return Reply{
            {concat({linkPacket(command::RE_RECEIVED, r.number), linkPacket(command::RE_SYNTAX_ERROR, r.number)})}};
    return receivedThenSuccess(r);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, MidFileFailure,
    ::testing::Values(MidFileFailureCase{"Refail", refailTheThirdPiece, 4, false, true},
                      MidFileFailureCase{"RefusedOverAndOver", refuseTheSecondPieceAsUnreadable, 5, true, false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A first file packet that gets no answer: newer touch software has it sent
// again, older (or unknown) software gives it up; a transfer that ends
// without its last acknowledgement fails its part.
struct StallCase {
    const char* name;
    const char* deviceInfo;  // empty: not connected
    std::size_t announcesSent;
};

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class StalledFile : public ::testing::TestWithParam<StallCase> {};

TEST_P(StalledFile, IsSentAgainOnlyForNewerTouchSoftware) {
    const StallCase& c = GetParam();
    std::atomic<int> announces{0};
    ScriptedDevice device([&](const Received& r, int) {
        if (r.number == ZentraCom::kAnnounceNumber && announces++ == 0) return Reply{};
        return plinthLike(c.deviceInfo)(r, 0);
    });
    LinkHarness h(device.path());
    const QString path = h.writeFile(QStringLiteral("s.png"), 0);
    if (*c.deviceInfo)
        ASSERT_TRUE(h.connect());
    else
        ASSERT_TRUE(h.open());
    ASSERT_TRUE(h.link().sendFile(path, sub::SET_IMG));
    ASSERT_TRUE(eventually([&] { return h.recorder().nextParts() == 1; }));
    EXPECT_EQ(static_cast<std::size_t>(announces.load()), c.announcesSent);
    const bool resent = c.announcesSent > 1;
    EXPECT_EQ(h.recorder().failedParts(), resent ? 0 : 1);
    if (!resent) {
        EXPECT_EQ(h.recorder().infoToMainTexts().last(), QStringLiteral("Sehtestgerät nicht gefunden!"));
        EXPECT_TRUE(h.log().contains(QStringLiteral("--- Fehler: TRANSFER BEENDEN ---")));
    }
    EXPECT_TRUE(h.link().transferRecords().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, StalledFile,
                         ::testing::Values(StallCase{"NewerVersion", "1.0.005~2~3~4~", 2},
                                           StallCase{"ThatVersion", "1.0.004~2~3~4~", 1},
                                           StallCase{"NoVersion", "", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A device that has gone silent (its controller stopped) never acknowledges
// the first packet: it is sent again a bounded number of times, then the
// connection checks give it up and the part ends as failed.
TEST(StalledFile, ADeviceThatNeverAnswersFailsThePartAfterBoundedResends) {
    std::atomic<int> announces{0};
    std::atomic<bool> silent{false};
    ScriptedDevice device([&](const Received& r, int) {
        if (r.number == ZentraCom::kAnnounceNumber) ++announces;
        if (silent) return Reply{};
        return plinthLike("1.0.005~2~3~4~")(r, 0);
    });
    LinkHarness h(device.path());
    const QString path = h.writeFile(QStringLiteral("s.png"), 10);
    ASSERT_TRUE(h.connect());
    silent = true;
    ASSERT_TRUE(h.link().sendFile(path, sub::SET_IMG));
    ASSERT_TRUE(eventually([&] { return h.recorder().nextParts() == 1; }, 60000));
    EXPECT_EQ(h.recorder().failedParts(), 1);
    // The first send, the bounded resends and at most one per connection check.
    EXPECT_GE(announces.load(), 1 + ZentraCom::kMaxStalls);
    EXPECT_LE(announces.load(), 1 + ZentraCom::kMaxStalls + 4);
    EXPECT_TRUE(h.link().transferRecords().isEmpty());
}

// Files queued from another thread while the link acknowledges: every
// record is complete when the link sees it, so every acknowledgement finds
// its file. The test's own thread queues them, as the window's does: a
// thread of no QThread's of its own would leave Qt's record of it to the
// link thread, which frees it with the last packet made there.
TEST(UpdateParts, FilesQueuedWhileTheLinkRunsAreCountedWhole) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths << h.writeFile(QStringLiteral("f%1.png").arg(i, 2, 10, QLatin1Char('0')), 2900, i);
    ASSERT_TRUE(h.open());
    for (const QString& p : paths) {
        h.link().sendFile(p, sub::SET_IMG);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    ASSERT_TRUE(eventually([&] { return !h.link().isFilePending() && h.link().queuedPackets() == 0; }, 20000));
    const auto files = filesOf(device.received());
    ASSERT_EQ(files.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(files[i].pieces, (std::vector<std::size_t>{1380, 1380, 140})) << i;
        EXPECT_EQ(files[i].content, bytesOf(patternBytes(2900, i))) << i;
    }
    EXPECT_FALSE(h.log().contains(QStringLiteral("keine Übertragung offen")));
    EXPECT_EQ(h.recorder().failedParts(), 0);
    EXPECT_TRUE(h.link().transferRecords().isEmpty());
}

// The device's database: an announce of its size, then 1900-byte packets.
// The count grows by what is stored only, so the progress ends at 100 and
// nothing is written past the buffer.
struct DatabaseCase {
    const char* name;
    std::string size;
    std::vector<std::size_t> packets;
    QList<int> progress;
    qint64 stored;  // -1: no file
    // Kept in a received folder of its own, not yet there (an installed
    // tool's user folder), rather than in the program folder.
    bool receivedElsewhere = false;
};

void PrintTo(const DatabaseCase& c, std::ostream* os) { *os << c.name; }

class Database : public ::testing::TestWithParam<DatabaseCase> {};

TEST_P(Database, IsReceivedIntoItsFile) {
    const DatabaseCase& c = GetParam();
    const Bytes content = bytesOf(patternBytes(4000, 5));
    ScriptedDevice device([&](const Received& r, int) {
        if (!isSub(r, sub::GET_DB)) return receivedThenSuccess(r);
        // The templates part is asked for with nothing to send; the device
        // answers with its database.
        return Reply{};
    });
    auto options = testOptions();
    options.maxAnnouncedBytes = 3000;
    LinkHarness h(device.path(), options);
    const QString received = h.programFolder() + QStringLiteral("/user/data");
    if (c.receivedElsewhere) h.link().setReceivedFolder(received);
    ASSERT_TRUE(h.open());
    h.link().sendTemplates();  // no templates: the link stays in its transfer
    ASSERT_TRUE(h.link().isTransferActive());
    h.link().sendDataAbort();
    ASSERT_TRUE(device.waitForPackets(1));
    Bytes reply = dataTransfer(sub::SET_DB, 0, text(c.size));
    std::size_t at = 0;
    for (const std::size_t n : c.packets) {
        reply = concat({reply, dataTransfer(sub::SET_DB, 0, Bytes(content.begin() + at, content.begin() + at + n))});
        at += n;
    }
    device.send(reply);
    const QString file = (c.receivedElsewhere ? received : h.programFolder()) + QStringLiteral("/OOOO.vdb");
    if (c.stored >= 0) {
        ASSERT_TRUE(eventually([&] { return h.log().contains(QStringLiteral("DATEN-TRANSFER FINISH")); }));
        EXPECT_EQ(readWhole(file), QByteArray(reinterpret_cast<const char*>(content.data()), c.stored));
        EXPECT_FALSE(h.link().isTransferActive());
    } else {
        EXPECT_TRUE(eventually([&] { return h.log().contains(QStringLiteral("Announce of ")); }));
        EXPECT_FALSE(QFile::exists(file));
    }
    if (c.receivedElsewhere) {
        EXPECT_FALSE(QFile::exists(h.programFolder() + QStringLiteral("/OOOO.vdb")));
    }
    EXPECT_EQ(h.recorder().progressValues(), c.progress);
}

INSTANTIATE_TEST_SUITE_P(Cases, Database,
                         ::testing::Values(DatabaseCase{"Bytes2000", "2000", {1900, 100}, {95, 100, 100}, 2000},
                                           DatabaseCase{
                                               "MoreThanAnnounced", "2000", {1900, 1900}, {95, 100, 100}, 2000},
                                           DatabaseCase{"OnePacket", "10", {10}, {100, 100}, 10},
                                           DatabaseCase{"IntoTheReceivedFolder", "10", {10}, {100, 100}, 10, true},
                                           DatabaseCase{"AboveTheConfiguredSize", "3001", {1900}, {}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The device's image list: the pictures it lacks are sent, each followed by
// its info file; a list naming them all ends the part at once.
TEST(DeviceLists, MissingImagesAreSentWithTheirInfoFiles) {
    std::atomic<int> requests{0};
    // Set by the test, read by the device's thread: the pseudo-terminal
    // between them orders nothing the thread sanitizer can see.
    std::mutex listMutex;
    std::string deviceList;
    auto setList = [&](const std::string& l) {
        std::lock_guard<std::mutex> lock(listMutex);
        deviceList = l;
    };
    ScriptedDevice device([&](const Received& r, int) {
        Reply reply = receivedThenSuccess(r);
        if (!isSub(r, sub::GET_DEVINFO)) return reply;
        if (requests++ == 0) {
            reply.push_back({dataTransfer(sub::SET_DEVINFO, 0, text("a~b~c~d~")), 5});
            return reply;
        }
        std::string list;
        {
            std::lock_guard<std::mutex> lock(listMutex);
            list = deviceList;
        }
        const std::size_t half = list.size() / 2;
        reply.push_back({concat({dataTransfer(sub::SET_IMGLIST, 2, text(std::to_string(list.size()))),
                                 dataTransfer(sub::SET_IMGLIST, 0, text(list.substr(0, half))),
                                 dataTransfer(sub::SET_IMGLIST, 0, text(list.substr(half)))}),
                         5});
        return reply;
    });
    LinkHarness h(device.path());
    h.writeFile(QStringLiteral("Images/a.png"), 10, 1);
    h.writeFile(QStringLiteral("Images/b.png"), 20, 2);
    h.writeFile(QStringLiteral("Images/B.PNG-Info"), 3, 3);
    h.writeFile(QStringLiteral("Images/c.png"), 30, 4);
    ASSERT_TRUE(h.connect());

    setList("a.png~c.png~");
    h.link().getDeviceVersion();
    ASSERT_TRUE(eventually([&] { return h.recorder().nextParts() == 1; }));
    std::vector<std::string> announces;
    for (const ArrivedFile& f : filesOf(device.received())) announces.push_back(f.announce);
    EXPECT_EQ(announces, (std::vector<std::string>{"20b.png", "3B.PNG-Info"}));
    EXPECT_TRUE(h.recorder().infoToMainTexts().contains(QStringLiteral("Bilder werden aktualisiert, bitte warten...")));
    const QList<InfoToMain> infos = h.recorder().infoToMain();
    QList<int> receiving;
    for (const InfoToMain& i : infos)
        if (i.text == QStringLiteral("Gerätestatus wird empfangen, bitte warten...")) receiving << i.value;
    EXPECT_EQ(receiving, (QList<int>{0, 50, 100}));

    const std::size_t before = device.count();
    setList("a.png~b.png~c.png~");
    h.link().getDeviceVersion();
    ASSERT_TRUE(eventually([&] { return h.recorder().nextParts() == 2; }));
    EXPECT_TRUE(device.staysQuiet(200));
    EXPECT_EQ(device.count(), before + 1);
    EXPECT_EQ(h.recorder().failedParts(), 0);
}

TEST(DeviceLists, MissingNamesKeepTheLocalOrderAndCompareExactly) {
    ScriptedDevice device;
    LinkHarness h(device.path());
    h.writeFile(QStringLiteral("Images/Z.png"), 1);
    h.writeFile(QStringLiteral("Images/a.png"), 1);
    h.writeFile(QStringLiteral("Images/m.png-info"), 1);
    h.writeFile(QStringLiteral("Templates/t.vax"), 1);
    h.writeFile(QStringLiteral("Templates/u.vax"), 1);
    EXPECT_EQ(h.link().missingImages({"z.png", ""}), (QStringList{"a.png", "Z.png"}));
    EXPECT_EQ(h.link().missingImages({"a.png", "Z.png"}), QStringList());
    EXPECT_EQ(h.link().missingTemplates({"u.vax"}), QStringList{"t.vax"});
    QDir(h.programFolder() + "/Templates").removeRecursively();
    EXPECT_EQ(h.link().missingTemplates({}), QStringList());
}

}  // namespace
