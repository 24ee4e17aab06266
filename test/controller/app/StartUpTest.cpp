// The start-up as the running process carries it out: the motor module and
// the board are set up in their order before the ports listen, settings
// that cannot be used fall back to their defaults, and the dump folder is
// made private.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "PlinthClientTest.h"
#include "PrivateNetwork.h"

using namespace linktest;
using namespace plinthtest;
using tmclsim::LoggedFrame;

namespace {

using tmclsim::tmclFrame;

enum : std::uint8_t { ROR = 1, MST = 3, MVP = 4, SAP = 5, GAP = 6, VERSION = 136 };

// The bus transfers as "W EA 03 40" texts, for readable comparisons.
std::vector<std::string> texts(const std::vector<BusLine>& lines) {
    std::vector<std::string> out;
    for (const BusLine& l : lines) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%c %02X %02X", l.kind, l.address, l.reg < 0 ? 0 : l.reg);
        std::string text = buffer;
        for (std::uint8_t b : l.bytes) {
            std::snprintf(buffer, sizeof buffer, " %02X", b);
            text += buffer;
        }
        out.push_back(text);
    }
    return out;
}

class PlinthStartUp : public PlinthClientTest {
protected:
    explicit PlinthStartUp(RigOptions options = {}) : PlinthClientTest(std::move(options)) {}
};

// Version query, the 18 settings, the reference search with mask 6 (display
// and filter at once), and only then the listening sockets: when the port
// first takes a client the whole sequence has gone out, and nothing follows
// while the device is idle.
TEST_F(PlinthStartUp, MotorModuleIsSetUpAndSearchedBeforeThePortsListen) {
    startAndConnect(false);
    const std::vector<LoggedFrame> atListen = rig_.sim().requests();
    const std::vector<LoggedFrame> head = {
        tmclFrame(VERSION, 0, 0, 0), tmclFrame(SAP, 6, 0, 153), tmclFrame(SAP, 6, 1, 85),  tmclFrame(SAP, 6, 2, 85),
        tmclFrame(SAP, 7, 0, 68),    tmclFrame(SAP, 7, 1, 42),  tmclFrame(SAP, 7, 2, 42),  tmclFrame(SAP, 193, 0, 1),
        tmclFrame(SAP, 193, 1, 2),   tmclFrame(SAP, 193, 2, 2), tmclFrame(GAP, 193, 0, 0), tmclFrame(GAP, 193, 1, 0),
        tmclFrame(GAP, 193, 2, 0),   tmclFrame(SAP, 12, 0, 0),  tmclFrame(SAP, 12, 1, 0),  tmclFrame(SAP, 12, 2, 0),
        tmclFrame(SAP, 13, 0, 0),    tmclFrame(SAP, 13, 1, 1),  tmclFrame(SAP, 13, 2, 1),  tmclFrame(ROR, 0, 1, 1535),
        tmclFrame(ROR, 0, 2, 511),
    };
    ASSERT_GT(atListen.size(), head.size());
    EXPECT_EQ(std::vector<LoggedFrame>(atListen.begin(), atListen.begin() + static_cast<long>(head.size())), head);
    // Each switch found becomes position 0, the display's before the filter's,
    // and each motor then goes to its step 0.
    const auto at = [&](const LoggedFrame& f) { return std::find(atListen.begin(), atListen.end(), f); };
    EXPECT_LT(at(tmclFrame(SAP, 1, 1, 0)), at(tmclFrame(MVP, 0, 1, 0)));
    EXPECT_LT(at(tmclFrame(MVP, 0, 1, 0)), at(tmclFrame(SAP, 1, 2, 0)));
    EXPECT_LT(at(tmclFrame(SAP, 1, 2, 0)), at(tmclFrame(MVP, 0, 2, 0)));
    EXPECT_NE(at(tmclFrame(MVP, 0, 2, 0)), atListen.end());

    ASSERT_EQ(exchange(client_, packet("PING"), 1), Words{"RE_SUCCESS"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(rig_.sim().requests().size(), atListen.size());
}

// The expanders are set up register by register, then the glare ring is
// switched on and off once, each time read back, before the loop runs.
TEST_F(PlinthStartUp, BoardIsSetUpAndTheGlareRingCheckedOnce) {
    startAndConnect(false);
    ASSERT_EQ(exchange(client_, packet("PING"), 1), Words{"RE_SUCCESS"});
    const std::vector<std::string> expected = {
        "W E8 02 00",
        "W E8 03 00",
        "W E8 06 00",
        "W E8 07 00",
        "W E8 04 00",
        "W E8 05 00",
        "W EA 02 00",
        "W EA 03 00",
        "W EA 06 00",
        "W EA 07 80",
        "W EA 04 00",
        "W EA 05 00",
        // on: read-modify-write of port 1, then its direction and its output read back
        "R EA 03 00",
        "W EA 03 40",
        "R EA 07 80",
        "R EA 03 40",
        // off
        "R EA 03 40",
        "W EA 03 00",
        "R EA 07 80",
        "R EA 03 00",
    };
    const std::vector<std::string> bus = texts(rig_.busRecord());
    ASSERT_GE(bus.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(bus.begin(), bus.begin() + static_cast<long>(expected.size())), expected);
}

// Settings their users cannot hold are read as their defaults, each with its
// line: the motors get the default current and the default geometry.
class PlinthWithSettingsOutOfRange : public PlinthStartUp {
protected:
    PlinthWithSettingsOutOfRange() : PlinthStartUp(options()) {}
    static RigOptions options() {
        RigOptions o;
        o.configLines = {"displayMaxDistance = 5000000", "displayMarkerDistance = 1e999", "displayMovingStepsMM = inf",
                         "motorDisplayMaximumCurrent = 2000", "secondsBeforeScreensaverAutostart = -5"};
        return o;
    }
};

TEST_F(PlinthWithSettingsOutOfRange, ReadsThemAsTheirDefaults) {
    startAndConnect(false);
    for (const char* line :
         {"[PLINTH] Value >5000000< of displayMaxDistance is out of range: the default 286.45 is used",
          "[PLINTH] Value >1e999< of displayMarkerDistance is out of range: the default 25.5 is used",
          "[PLINTH] Value >inf< of displayMovingStepsMM is out of range: the default 33.1573 is used",
          "[PLINTH] Value >2000< of motorDisplayMaximumCurrent is out of range: the default 500 is used",
          "[PLINTH] Value >-5< of secondsBeforeScreensaverAutostart is out of range: the default 180 is used"})
        EXPECT_NE(rig_.log().find(line), std::string::npos) << line;
    const std::vector<LoggedFrame> atStart = rig_.sim().requests();
    EXPECT_NE(std::find(atStart.begin(), atStart.end(), tmclFrame(SAP, 6, 1, 85)), atStart.end());

    EXPECT_EQ(exchange(client_, packet("MOVE_DISPLAY", u32(100000)), 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
    const std::vector<LoggedFrame> frames = rig_.sim().requests();
    EXPECT_NE(
        std::find(frames.begin() + static_cast<long>(atStart.size()), frames.end(), tmclFrame(MVP, 0, 1, -341546)),
        frames.end());
}

// A mistyped key costs only its own line: the values after it are read and
// used, the file is written anew from them, and the file as it was is kept
// beside it with the mistyped line.
class PlinthWithAMistypedKey : public PlinthStartUp {
protected:
    PlinthWithAMistypedKey() : PlinthStartUp(options()) {}
    static RigOptions options() {
        RigOptions o;
        o.configLines = {"PortNormal = 4001", "motorDisplayPositionOffset = 77",
                         "secondsBeforeScreensaverAutostart = 60"};
        return o;
    }
    static std::string text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(PlinthWithAMistypedKey, ReadsTheKeysAfterItAndKeepsTheFileAsItWas) {
    const std::string original = text(rig_.configPath());
    ASSERT_NE(original.find("\nPortNormal = 4001\n"), std::string::npos);
    startAndConnect();
    const std::string log = rig_.log();
    EXPECT_NE(log.find("[PLINTH] Unknown key/value pair!!\n[PLINTH] Unknown key >PortNormal< in line 4 of >" +
                       rig_.configPath() + "<: skipped, the keys after it are read\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[PLINTH] Config file >" + rig_.configPath() +
                       "< is written anew; the file as it was is kept in >" + rig_.configPath() + ".bak<\n"),
              std::string::npos)
        << log;

    const std::string rewritten = text(rig_.configPath());
    EXPECT_EQ(rewritten.find("PortNormal"), std::string::npos);
    EXPECT_NE(rewritten.find("\nportnormal = " + std::to_string(rig_.normalPort()) + "\n"), std::string::npos);
    EXPECT_NE(rewritten.find("\nmotorDisplayPositionOffset = 77\n"), std::string::npos) << rewritten;
    EXPECT_NE(rewritten.find("\nsecondsBeforeScreensaverAutostart = 60\n"), std::string::npos) << rewritten;
    EXPECT_EQ(text(rig_.configPath() + ".bak"), original);

    // The offset is in use: 100 mm is 77 full steps further than by default.
    const std::size_t before = rig_.sim().requests().size();
    EXPECT_EQ(exchange(client_, packet("MOVE_DISPLAY", u32(100000)), 2), (Words{"RE_RECEIVED", "RE_SUCCESS"}));
    const std::vector<LoggedFrame> frames = rig_.sim().requests();
    EXPECT_NE(
        std::find(frames.begin() + static_cast<long>(before), frames.end(), tmclFrame(MVP, 0, 1, -341546 + 77 * 64)),
        frames.end());
}

// A port beyond 16 bits is not cut to its low 16 bits (which would be the
// free port the test found): PLINTH takes the default 3490, which the test
// holds, so it cannot listen and ends with exit code 2.
TEST(PlinthPortOutOfRange, IsTheDefaultNotItsLowSixteenBits) {
    const int blocker = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(3490);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Only a listener of the test's own keeps 3490 taken until PLINTH tries
    // it: one of another process may let it go in between, and PLINTH would
    // then serve on it instead of ending. SO_REUSEADDR, as PLINTH's own
    // socket, so that a connection of an earlier test still in TIME_WAIT
    // does not stand in the way.
    const int reuse = 1;
    ::setsockopt(blocker, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    if (::bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(blocker, 1) != 0) {
        ::close(blocker);
        // Run through private-run this test has a network of its own, where
        // 3490 is always free; only in the shared one can another program
        // hold it.
        const char* shared = std::getenv(testsupport::kSharedNetworkVariable);
        GTEST_SKIP() << "port 3490 is held by another process and this test has no network of its own ("
                     << (shared ? shared : "not run through private-run") << "); it needs to hold the port itself";
    }

    RigOptions options;
    const std::uint32_t wide = 65536u + freeLoopbackPort();
    options.configLines = {"portnormal = " + std::to_string(wide)};
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    EXPECT_EQ(rig.waitExit(), 2);
    EXPECT_NE(rig.log().find("[PLINTH] Value >" + std::to_string(wide) +
                             "< of portnormal is out of range: the default 3490 is used"),
              std::string::npos)
        << rig.log();
    EXPECT_NE(rig.log().find("[PLINTH] Could not listen on port 3490"), std::string::npos) << rig.log();
    ::close(blocker);
}

struct StateFolderCase {
    const char* name;
    int mode;
    int owner;    // -1: the test's own user
    bool dumped;  // the refused packet lands in the folder
    mode_t modeAfter;
    const char* line;  // nullptr: no line of the folder at all
    const char* folderName = "state";
};
void PrintTo(const StateFolderCase& c, std::ostream* os) { *os << c.name; }

class PlinthStateFolder : public ::testing::TestWithParam<StateFolderCase> {};

TEST_P(PlinthStateFolder, IsNarrowedWhenItsOwnAndRefusedOtherwise) {
    const StateFolderCase& c = GetParam();
    RigOptions options;
    options.stateFolderMode = c.mode;
    options.stateFolderOwner = c.owner;
    options.stateFolderName = c.folderName;
    PlinthRig rig(options);
    if (!rig.stateFolderOwned()) GTEST_SKIP() << "cannot give the state folder to another user here";
    ASSERT_TRUE(rig.start());
    const int client = rig.connectNormal();
    ASSERT_GE(client, 0);
    const Bytes refused = withLeadIn(packet("PING"), 0x00);
    EXPECT_EQ(exchange(client, refused, 1), Words{"RE_SYNTAX_ERROR"});
    // The dump, and any line of it, come before the answer.
    if (c.line)
        EXPECT_TRUE(rig.waitForLog(c.line)) << rig.log();
    else
        for (const char* told : {"Dump folder", "dump file"})
            EXPECT_EQ(rig.log().find(told), std::string::npos) << rig.log();
    EXPECT_EQ(readFile(rig.stateFile("tcp-received-invalid_message.bin")), c.dumped ? refused : Bytes{});
    struct stat info {};
    ASSERT_EQ(::stat(rig.stateFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.modeAfter);
    ::close(client);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlinthStateFolder,
    ::testing::Values(StateFolderCase{"OwnAndOpenToAll", 0777, -1, true, 0700, "narrowed from 0777 to 0700"},
                      StateFolderCase{"OwnAndReadableByTheGroup", 0750, -1, true, 0700, "narrowed from 0750 to 0700"},
                      StateFolderCase{"AnotherUsers", 0777, 65534, false, 0777, "belongs to another user: not used"},
                      // Made by PLINTH, under the name as it is, not as its
                      // lines escape it.
                      StateFolderCase{"NameTheLogEscapes", 0, -1, true, 0700, nullptr, "st\\a\tt\xff_e"}),
    [](const auto& info) { return std::string(info.param.name); });

// A path from the environment is outside text: the line that names a port
// that cannot be opened quotes it, so that none of it reaches the journal raw.
TEST(PlinthPortPath, IsQuotedInItsLine) {
    RigOptions options;
    options.usbPath = "/nonexistent/tty\x1b[2J\nGS\xff";
    PlinthRig rig(options);
    ASSERT_TRUE(rig.start());
    const int client = rig.connectNormal();
    ASSERT_GE(client, 0) << rig.log();
    ::close(client);
    const std::string log = rig.log();
    EXPECT_EQ(
        rig.countInLog("[PLINTH] Could not open >/nonexistent/tty\\x1b[2J\\nGS\\xff<: No such file or directory\n"), 1u)
        << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
    EXPECT_EQ(log.find("\nGS"), std::string::npos) << log;
}

}  // namespace
