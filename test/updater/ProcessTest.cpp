// Mirelta_PCUpdater as a process, from outside: "autostarCable" against the
// real PLINTH on linked pseudo-terminals and the transfer-client stand-in,
// and against scripted devices that never give valid device information;
// "autostarStick" with no update stick. The tool's status texts and the
// boxes it shows come from its log; a SIGTERM stands in for the user who
// confirms the end or closes a box (each closes as its close button does).
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ChildProcess.h"
#include "EndToEndRig.h"
#include "LinkHarness.h"
#include "LoopVolume.h"
#include "PrivateXServer.h"
#include "ScriptedDevice.h"
#include "linkwire/CommandWords.h"
#include "TempFolder.h"

using namespace updatertest;
namespace command = linkwire::command;

namespace {

const QString kSuccess = QStringLiteral("Update erfolgreich abgeschlossen.");
const QString kFailure = QStringLiteral("Update fehlgeschlagen! Nicht alle Teile wurden übertragen.");
const std::string kStatusPrefix = "[PcUpdater] status: ";

// The tool's program folder: its settings, pointing at the cable's end,
// and the update data.
class ToolFolder {
public:
    ToolFolder(const std::string& tty, const std::vector<std::pair<QString, qint64>>& files,
               const QByteArray& usbSettings = QByteArray()) {
        write(QStringLiteral("dSettings.ini"), "[VersionInfo]\nUpdate=0.9.000\nDevice=200\n[usb]\ndevice=" +
                                                   QByteArray::fromStdString(tty) + "\n" + usbSettings);
        int seed = 0;
        for (const auto& [file, size] : files)
            write(QStringLiteral("updates/device/") + file, patternBytes(size, ++seed));
    }
    std::string path() const { return folder_.path(); }

private:
    void write(const QString& relative, const QByteArray& bytes) const {
        const QString file = QString::fromStdString(folder_.path()) + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }

    testsupport::TempDir folder_{"pctool"};
};

class ToolProcess {
public:
    // display: an X server to show the windows on ("" : offscreen).
    ToolProcess(const std::string& programFolder, const std::vector<std::string>& arguments,
                const std::string& display = std::string()) {
        testsupport::ChildProcess::Options run;
        run.argv = {PCUPDATER_BINARY};
        run.argv.insert(run.argv.end(), arguments.begin(), arguments.end());
        testsupport::ChildEnvironment environment = testsupport::ChildEnvironment::inherited();
        environment.unset("DISPLAY");
        if (display.empty()) {
            environment.set("QT_QPA_PLATFORM", "offscreen");
        } else {
            environment.set("QT_QPA_PLATFORM", "xcb").set("DISPLAY", display);
            if (const std::string asan = testsupport::PrivateXServer::clientAsanOptions(); !asan.empty())
                environment.set("ASAN_OPTIONS", asan);
            else
                environment.unset("ASAN_OPTIONS");
        }
        environment.set("PCUPDATER_PROGRAM_DIR", programFolder);
        run.environment = environment;
        run.logFile = log_.file("tool.log");
        started_ = child_.start(run);
    }
    bool started() const { return started_; }

    QStringList lines() const {
        QFile file(QString::fromStdString(log_.file("tool.log")));
        QStringList result;
        if (!file.open(QIODevice::ReadOnly)) return result;
        for (const QByteArray& line : file.readAll().split('\n')) result << QString::fromUtf8(line);
        return result;
    }
    // Waits until a log line begins with `start`.
    bool waitForLine(const QString& start, int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        auto seen = [&] {
            for (const QString& line : lines())
                if (line.startsWith(start)) return true;
            return false;
        };
        for (;;) {
            if (seen()) return true;
            if (!child_.running()) return seen();
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    bool running() { return child_.running(); }
    int waitExit(int timeoutMs) { return child_.waitExit(timeoutMs); }
    // A signal, then the exit code within the time (-1: still running).
    int signalAndWait(int signal, int timeoutMs) {
        child_.signal(signal);
        return child_.waitExit(timeoutMs);
    }

    QStringList statusTexts() const {
        QFile file(QString::fromStdString(log_.file("tool.log")));
        QStringList texts;
        if (!file.open(QIODevice::ReadOnly)) return texts;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith(QByteArray::fromStdString(kStatusPrefix)))
                texts << QString::fromUtf8(line.mid(static_cast<qsizetype>(kStatusPrefix.size())));
        return texts;
    }
    bool waitForStatus(const QString& text, int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (statusTexts().contains(text)) return true;
            if (!child_.running()) return statusTexts().contains(text);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The user confirms the end: the window closes, the program returns.
    int close() {
        child_.signal(SIGTERM);
        return child_.waitExit(20000);
    }
    std::string log() const {
        QFile file(QString::fromStdString(log_.file("tool.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().right(6000).toStdString() : std::string();
    }

private:
    testsupport::TempDir log_{"pctool-log"};
    testsupport::ChildProcess child_;
    bool started_ = false;
};

QString part(int n, int of) {
    return QStringLiteral("Software Teil %1 von %2 wird aktualisiert, bitte warten...").arg(n).arg(of);
}

TEST(ToolProcess, AutostartCableSendsEveryDuePartAndExitsWithSuccess) {
    EndToEndRig rig;
    ASSERT_TRUE(rig.start()) << rig.plinth().log();
    // clang-format off
    const std::vector<std::pair<QString, qint64>> files = {
        {"Images/chart.png", 54321},
        {"Images/chart.png-info", 120},
        {"Images/empty.png", 0},
        {"Templates/Screening.vax", 4000},
        {"Mirelta_Exam.exe", 200000},
        {"Mirelta_Main.exe", 7000},
        {"PLINTH.exe", 90001}};
    // clang-format on
    ToolFolder folder(rig.toolPath(), files);
    ToolProcess tool(folder.path(), {"autostarCable", "lang_Deutsch"});
    ASSERT_TRUE(tool.started());
    ASSERT_TRUE(tool.waitForStatus(kSuccess, 150000)) << tool.log() << rig.plinth().log();

    QStringList sequence;
    for (const QString& t : tool.statusTexts())
        if (t.startsWith(QStringLiteral("Software")) || t.startsWith(QStringLiteral("Update"))) sequence << t;
    EXPECT_EQ(sequence, (QStringList{part(1, 5), part(2, 5), part(3, 5), "Software wird überprüft, bitte warten...",
                                     part(4, 5), "Software wird neugestartet, bitte warten...", part(5, 5),
                                     "Updateprozess wird abgeschlossen, bitte warten...", kSuccess}));
    int seed = 0;
    for (const auto& [file, size] : files) {
        SCOPED_TRACE(file.toStdString());
        const std::string name = file.section(QLatin1Char('/'), -1).toStdString();
        EXPECT_TRUE(rig.client().waitForLine("stored " + name + " " + std::to_string(size), 5000));
        EXPECT_EQ(readWhole(QString::fromStdString(rig.stored(name))), patternBytes(size, ++seed));
    }
    EXPECT_EQ(tool.close(), 1) << tool.log();
}

TEST(ToolProcess, PlinthStoppedMidwayEndsWithTheFailureTextAndCode0) {
    EndToEndRig rig;
    ASSERT_TRUE(rig.start()) << rig.plinth().log();
    ToolFolder folder(rig.toolPath(), {{"Images/chart.png", 3000},
                                       {"Templates/Screening.vax", 4000},
                                       {"Mirelta_Exam.exe", 3000000},
                                       {"PLINTH.exe", 5000}});
    ToolProcess tool(folder.path(), {"autostarCable", "lang_Deutsch"});
    ASSERT_TRUE(tool.started());
    // The exam program is under way when the device's controller stops:
    // PLINTH is held still the moment its part shows, so that no more of it
    // is relayed however long the checks and PLINTH's own shut-down take on
    // a loaded machine, and then stopped.
    ASSERT_TRUE(tool.waitForStatus(part(3, 4), 60000)) << tool.log();
    rig.plinth().signal(SIGSTOP);
    ASSERT_TRUE(rig.client().waitForLine("stored Screening.vax 4000", 10000));
    rig.plinth().signal(SIGTERM);
    rig.plinth().signal(SIGCONT);
    ASSERT_TRUE(tool.waitForStatus(kFailure, 170000)) << tool.log();
    EXPECT_FALSE(tool.statusTexts().contains(kSuccess));
    EXPECT_FALSE(tool.statusTexts().contains(part(4, 4)));
    EXPECT_EQ(tool.close(), 0) << tool.log();
}

// The road of the demo's second command: PLINTH's COM3 relayed to a TCP
// port (as run.sh does), the PC's tty a pseudo-terminal that connects to it,
// the transfer client storing into PLINTH's own volume: the update changes
// the pictures the device shows.
class BridgeProcess {
public:
    explicit BridgeProcess(const std::vector<std::string>& mode) {
        testsupport::ChildProcess::Options run;
        run.argv = {PTY_BRIDGE_BINARY, "--path-file", folder_.file("path")};
        run.argv.insert(run.argv.end(), mode.begin(), mode.end());
        run.logFile = folder_.file("bridge.log");
        child_.start(run);
    }
    // The pseudo-terminal the bridge offers, once it does.
    std::string path() {
        for (int i = 0; i < 200; ++i) {
            QFile file(QString::fromStdString(folder_.file("path")));
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray line = file.readLine().trimmed();
                if (!line.isEmpty()) return line.toStdString();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return {};
    }

private:
    testsupport::TempDir folder_{"bridge"};
    testsupport::ChildProcess child_;
};

TEST(ToolProcess, ThroughTheDemosBridgesTheUpdateChangesTheDevicesPictures) {
    const std::uint16_t usbPort = linktest::freeLoopbackPort();
    BridgeProcess deviceEnd({"--tcp", "127.0.0.1:" + std::to_string(usbPort)});
    const std::string com3 = deviceEnd.path();
    ASSERT_FALSE(com3.empty());
    plinthtest::RigOptions options;
    options.usbPath = com3;
    plinthtest::PlinthRig plinth(options);
    ASSERT_TRUE(plinth.start()) << plinth.log();
    BridgeProcess pcEnd({"--connect", "127.0.0.1:" + std::to_string(usbPort)});
    const std::string tty = pcEnd.path();
    ASSERT_FALSE(tty.empty());
    TransferClientProcess client(plinth.transferPort(), plinth.volumeFolder(), "", {"--sort"});
    ASSERT_TRUE(client.waitForLine("ready"));

    ToolFolder folder(tty, {{"Templates/Screening.vax", 3000}});
    const std::string picture = folder.path() + "/updates/device/Images/quadrants.png";
    QDir().mkpath(QString::fromStdString(folder.path() + "/updates/device/Images"));
    ASSERT_TRUE(plinthtest::writeQuadrantPng(picture, 800, 600));
    ToolProcess tool(folder.path(), {"autostarCable", "lang_Deutsch"});
    ASSERT_TRUE(tool.waitForStatus(kSuccess, 60000)) << tool.log() << plinth.log();
    EXPECT_EQ(tool.close(), 1);

    const std::string stored = plinth.volumeFolder() + "/Images/quadrants.png";
    EXPECT_EQ(readWhole(QString::fromStdString(stored)), readWhole(QString::fromStdString(picture)));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(plinth.volumeFolder() + "/Templates/Screening.vax")));
    const int exam = plinth.connectNormal();
    ASSERT_GE(exam, 0);
    EXPECT_EQ(plinthtest::exchange(exam, linktest::packet("DISPLAY_IMAGE", linktest::text("images/quadrants.png")), 2),
              (std::vector<std::string>{"RE_RECEIVED", "RE_SUCCESS"}));
    EXPECT_TRUE(
        plinthtest::waitForFramePixel(plinth.framePath(), 100, 100, plinthtest::quadrantColour(100, 100, 800, 600)));
    ::close(exam);
}


// Devices that never give valid device information. With each of them the
// cable update asks whether to try again within the connection bound (3 s
// here) plus 10 s, sends no flood meanwhile, and a SIGTERM, which closes
// the question with its close button ("Nein"), ends the tool with 0.
struct UnhelpfulDevice {
    const char* name;
    Script script;
};

void PrintTo(const UnhelpfulDevice& c, std::ostream* os) { *os << c.name; }

Reply both(int first, int second, const Received& r) {
    return Reply{{concat({linkPacket(first, r.number), linkPacket(second, r.number)})}};
}

const QString kQuestionLine =
    QStringLiteral("[PcUpdater] question: Mirelta: Sehtestgerät nicht gefunden, erneut versuchen?");
const QString kConnecting = QStringLiteral("Verbindung zum Gerät wird aufgebaut...");

class UnhelpfulDevices : public ::testing::TestWithParam<UnhelpfulDevice> {};

TEST_P(UnhelpfulDevices, TheToolAsksToRetryWithinTheBoundAndEndsWith0OnNein) {
    ScriptedDevice device(GetParam().script);
    ASSERT_TRUE(device.ok());
    ToolFolder folder(device.path(), {{"Templates/Screening.vax", 4000}}, "connectSeconds=3\n");
    const auto start = std::chrono::steady_clock::now();
    ToolProcess tool(folder.path(), {"autostarCable", "lang_Deutsch"});
    ASSERT_TRUE(tool.started());
    ASSERT_TRUE(tool.waitForLine(kQuestionLine, 13000)) << tool.log();
    const auto asked = std::chrono::steady_clock::now() - start;
    EXPECT_LT(asked, std::chrono::seconds(13));
    EXPECT_TRUE(tool.waitForLine(QStringLiteral("[PcUpdater] device not found: "), 0)) << tool.log();
    EXPECT_LE(device.count(), 300u);
    const std::size_t sentWhileAsking = device.count();
    RecordProperty("packets", static_cast<int>(sentWhileAsking));
    RecordProperty("askedAfterMs",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(asked).count()));
    EXPECT_EQ(tool.signalAndWait(SIGTERM, 10000), 0) << tool.log();
    // "Nein": no second attempt.
    EXPECT_EQ(tool.statusTexts().count(kConnecting), 1) << tool.log();
    EXPECT_LE(device.count(), sentWhileAsking + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnhelpfulDevices,
    ::testing::Values(
        // PLINTH without a transfer client: the opening abort is refused
        // after its RE_RECEIVED, which empties the queue.
        UnhelpfulDevice{"NoTransferClient",
                        [](const Received& r, int) {
                            if (r.command != "DATA_TRANSFER") return receivedThenSuccess(r);
                            return both(command::RE_RECEIVED, command::RE_FAIL, r);
                        }},
        UnhelpfulDevice{"RefailToEverything", [](const Received& r, int) { return answerWith(command::RE_FAIL, r); }},
        UnhelpfulDevice{"Silent", [](const Received&, int) { return Reply{}; }},
        UnhelpfulDevice{"Garbage",
                        [](const Received&, int) {
                            return Reply{{text("\x1a\x2b garbage \x1a\x2b\x3c\x4d\x5e\x6f not a header at all")}};
                        }},
        UnhelpfulDevice{"ShortDeviceInformation", plinthLike("a~b~c~")},
        UnhelpfulDevice{
            "ReceivedThenSyntaxError",
            [](const Received& r, int) { return both(command::RE_RECEIVED, command::RE_SYNTAX_ERROR, r); }}),
    [](const auto& info) { return std::string(info.param.name); });

// SIGTERM while stick mode's information box is open (no update stick
// among the volumes): the box closes, and so does the folder dialog that
// follows it; the tool ends with 0.
TEST(ToolProcess, SigtermDuringStickModesBoxesEndsTheTool) {
    ToolFolder folder("/nonexistent/tty", {{"Templates/Screening.vax", 10}});
    ToolProcess tool(folder.path(), {"autostarStick", "lang_Deutsch"});
    ASSERT_TRUE(tool.started());
    ASSERT_TRUE(tool.waitForLine(QStringLiteral("[PcUpdater] information: Mirelta Update-Manager: "), 20000))
        << tool.log();
    EXPECT_EQ(tool.signalAndWait(SIGTERM, 10000), 0) << tool.log();
    EXPECT_TRUE(tool.waitForLine(QStringLiteral("[PcUpdater] folder: USB-Stick auswählen"), 0)) << tool.log();
}

// The retry question answered as the user does, with the keys, on a private
// X server: "Nein" is the default (Return), "Ja" one Tab away (then the
// space bar). The device stays silent at first, so that the connection
// bound asks; it answers from then on. "Ja" tries again and the
// update goes through (code 1 once confirmed); "Nein" ends the command-line
// update at once with 0 and sends nothing more.
struct RetryAnswer {
    const char* name;
    std::vector<std::string> keys;
    bool tryAgain;
};

void PrintTo(const RetryAnswer& c, std::ostream* os) { *os << c.name; }

class RetryQuestion : public ::testing::TestWithParam<RetryAnswer> {};

// xdotool against the question box (title "Mirelta"): focus, then the keys.
int pressKeys(const std::string& display, const std::vector<std::string>& keys) {
    testsupport::ChildProcess xdotool;
    testsupport::ChildProcess::Options run;
    run.argv = {"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "^Mirelta$", "windowfocus",
                "--sync",           "%1",     "key"};
    run.argv.insert(run.argv.end(), keys.begin(), keys.end());
    run.environment = testsupport::ChildEnvironment{"DISPLAY=" + display, "PATH=/usr/bin:/bin"};
    if (!xdotool.start(run)) return -1;
    return xdotool.waitExit(20000);
}

TEST_P(RetryQuestion, IsAnsweredByTheKeysOfTheBox) {
    const RetryAnswer& c = GetParam();
    if (!testsupport::PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    if (::access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
    testsupport::PrivateXServer server(800, 600);
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
    std::atomic<bool> answering{false};
    ScriptedDevice device([&answering](const Received& r, int) {
        return answering ? plinthLike("1.0.005~311~0001~Mirelta~")(r, 0) : Reply{};
    });
    ASSERT_TRUE(device.ok());
    // The bound well above what connecting may take: the abort's answer
    // can leave the link waiting out one read (2 s) before it asks again.
    ToolFolder folder(device.path(), {{"Templates/Screening.vax", 4000}}, "connectSeconds=8\n");
    ToolProcess tool(folder.path(), {"autostarCable", "lang_Deutsch"}, server.name());
    ASSERT_TRUE(tool.started());
    ASSERT_TRUE(tool.waitForLine(kQuestionLine, 30000)) << tool.log();
    answering = true;
    const int pressed = pressKeys(server.name(), c.keys);
    if (c.tryAgain) {
        EXPECT_EQ(pressed, 0);
        ASSERT_TRUE(tool.waitForStatus(kSuccess, 60000)) << tool.log();
        EXPECT_EQ(tool.statusTexts().count(kConnecting), 2) << tool.log();
        EXPECT_EQ(tool.close(), 1) << tool.log();
        return;
    }
    // The box goes with the key, and the program with it: xdotool may find
    // its window gone after the key.
    EXPECT_EQ(tool.waitExit(20000), 0) << tool.log();
    EXPECT_EQ(tool.statusTexts().count(kConnecting), 1) << tool.log();
    EXPECT_FALSE(tool.statusTexts().contains(kSuccess));
}

INSTANTIATE_TEST_SUITE_P(Cases, RetryQuestion,
                         ::testing::Values(RetryAnswer{"Ja", {"Tab", "space"}, true},
                                           RetryAnswer{"Nein", {"Return"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stick mode with the machine's own volume list: ext2 images on loop
// devices, mounted in a mount namespace of the test's own, stand in for the
// PC's drives. One is the update stick; on the two behind it in path order,
// which are looked at too, Autorun.inf is a FIFO and a link to /dev/zero;
// the update folder holds a link besides its files. The tool finds the
// stick without asking, copies the files and skips the link, and looking
// at the others holds it up for no time.
TEST(ToolProcess, AutostartStickFillsTheLoopMountedStickAmongHostileVolumes) {
    testsupport::TempDir place("loopstick");
    std::vector<std::unique_ptr<LoopVolume>> volumes;
    for (const char* name : {"1-stick", "2-fifo", "3-zero"}) {
        volumes.push_back(std::make_unique<LoopVolume>(place.file(std::string(name) + ".img"), place.makeDir(name)));
        if (!volumes.back()->mounted()) GTEST_SKIP() << "no loop-mounted volume: " << volumes.back()->why();
    }
    const QString stick = QString::fromStdString(volumes[0]->root());
    {
        QFile label(stick + QStringLiteral("/Autorun.inf"));
        ASSERT_TRUE(label.open(QIODevice::WriteOnly));
        label.write("[autorun]\r\nlabel=Corlane USB-Stick\r\n");
    }
    ASSERT_EQ(::mkfifo((volumes[1]->root() + "/Autorun.inf").c_str(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), QString::fromStdString(volumes[2]->root() + "/Autorun.inf")));

    // clang-format off
    const std::vector<std::pair<QString, qint64>> files = {
        {"Images/chart.png", 5000},
        {"Templates/Screening.vax", 300},
        {"PLINTH.exe", 20000},
    };
    // clang-format on
    ToolFolder folder("/nonexistent/tty", files);
    const QString data = QString::fromStdString(folder.path()) + QStringLiteral("/updates/device");
    ASSERT_TRUE(QFile::link(QString::fromStdString(place.path()), data + QStringLiteral("/Images/linked.png")));

    ToolProcess tool(folder.path(), {"autostarStick", "lang_Deutsch"});
    ASSERT_TRUE(tool.started());
    ASSERT_TRUE(tool.waitForStatus(QStringLiteral("Updates auf USB-Stick erfolgreich übertragen."), 30000))
        << tool.log();
    EXPECT_FALSE(tool.waitForLine(QStringLiteral("[PcUpdater] information:"), 0)) << tool.log();
    EXPECT_TRUE(tool.waitForLine(QStringLiteral("Links skipped, not copied: 1"), 0)) << tool.log();
    int seed = 0;
    for (const auto& [file, size] : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(readWhole(stick + QStringLiteral("/Mirelta_Updates/") + file), patternBytes(size, ++seed));
    }
    EXPECT_FALSE(QFileInfo::exists(stick + QStringLiteral("/Mirelta_Updates/Images/linked.png")));
    for (int i : {1, 2})
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(volumes[i]->root() + "/Mirelta_Updates")));
    EXPECT_EQ(tool.close(), 0) << tool.log();
}

}  // namespace
