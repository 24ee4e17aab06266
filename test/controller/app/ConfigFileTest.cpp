// zentra.conf as the running process meets it when it is something else
// than a config file of a few kilobytes: the start-up goes on at once with
// one line that says what it found, and keeps every value it can read.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "PlinthClientTest.h"
#include "plinth/config/ControllerConfig.h"

using namespace linktest;
using namespace plinthtest;

namespace {

namespace fs = std::filesystem;

std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The first lines of a file PLINTH can serve from: the rig's free ports.
std::string portLines(const PlinthRig& rig) {
    return "portnormal = " + std::to_string(rig.normalPort()) +
           "\nporttransfer = " + std::to_string(rig.transferPort()) + "\nsecondsBeforeScreensaverAutostart = 600\n";
}

struct ConfigCase {
    const char* name;
    // Puts what stands at zentra.conf in place.
    void (*make)(const PlinthRig& rig, const std::string& path);
    // Lines expected in the log, in this order; {file} is the file's path.
    std::vector<std::string> lines;
    // Read to its end: the values it holds are used. Otherwise what stands
    // there is moved aside, and a file of the defaults takes its place.
    bool readable;
};
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class PlinthConfigFile : public ::testing::TestWithParam<ConfigCase> {
protected:
    static RigOptions options() {
        RigOptions o;
        o.writeConfig = false;
        return o;
    }
    PlinthRig rig_{options()};
};

// Every line of the log is short, whatever the file holds.
std::size_t longestLine(const std::string& log) {
    std::istringstream in(log);
    std::size_t longest = 0;
    for (std::string line; std::getline(in, line);) longest = std::max(longest, line.size());
    return longest;
}

TEST_P(PlinthConfigFile, StartsAtOnceWithItsLineAndKeepsWhatItCanRead) {
    const ConfigCase& c = GetParam();
    const std::string path = rig_.configPath();
    std::ofstream(path + ".bak") << "kept\n";
    c.make(rig_, path);
    const std::string original = c.readable ? textOf(path) : std::string();
    ASSERT_TRUE(rig_.start());
    for (std::string line : c.lines) {
        for (std::size_t at; (at = line.find("{file}")) != std::string::npos;) line.replace(at, 6, path);
        EXPECT_TRUE(rig_.waitForLog(line)) << line << "\n" << rig_.log().substr(0, 4000);
    }
    ASSERT_TRUE(rig_.waitForLog("[PLINTH] InitCOM2Interface done.\n")) << rig_.log().substr(0, 4000);
    EXPECT_LT(longestLine(rig_.log()), 300u);
    EXPECT_LT(rig_.log().size(), 16u * 1024u);
    EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::regular);
    const std::string written = textOf(path);
    if (!c.readable) {
        EXPECT_NE(written.find("\nportnormal = 3490\n"), std::string::npos) << written.substr(0, 4000);
        EXPECT_EQ(textOf(path + ".bak"), "kept\n");
        EXPECT_NE(fs::symlink_status(path + ".unread.1").type(), fs::file_type::not_found);
        return;
    }
    // The values around the noise are in use and in the file written anew.
    const int client = rig_.connectNormal();
    ASSERT_GE(client, 0) << rig_.log().substr(0, 4000);
    EXPECT_EQ(exchange(client, packet("PING"), 1), Words{"RE_SUCCESS"});
    EXPECT_NE(written.find("\nportnormal = " + std::to_string(rig_.normalPort()) + "\n"), std::string::npos);
    EXPECT_NE(written.find("\nmotorDisplayPositionOffset = 77\n"), std::string::npos) << written.substr(0, 4000);
    EXPECT_TRUE(textOf(path + ".bak") == original);
    ::close(client);
}

std::string manyUnknownKeys() {
    std::string text;
    for (int i = 1; i <= 100000; ++i) text += "key" + std::to_string(i) + " = 1\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlinthConfigFile,
    ::testing::Values(
        ConfigCase{"Fifo",
                   [](const PlinthRig&, const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
                   {"[PLINTH] Config file >{file}< is a FIFO, not a regular file: it is not read\n",
                    "[PLINTH] Could not read config file >{file}< (not a regular file)\n",
                    "[PLINTH] Config file >{file}<, which was not read, is kept as it was in >{file}.unread.1<\n",
                    "[PLINTH] Config file >{file}< is written anew\n"},
                   false},
        ConfigCase{"LinkToDevZero",
                   [](const PlinthRig&, const std::string& path) { fs::create_symlink("/dev/zero", path); },
                   {"[PLINTH] Config file >{file}< is a link to a character device, not a regular file: it is not "
                    "read\n",
                    "[PLINTH] Could not read config file >{file}<, a link to >/dev/zero< (not a regular file)\n",
                    "[PLINTH] Config file >{file}< is written anew\n"},
                   false},
        ConfigCase{"FileOverTheBound",
                   [](const PlinthRig& rig, const std::string& path) {
                       const std::string head = portLines(rig) + "#";
                       std::ofstream(path, std::ios::binary)
                           << head << std::string(static_cast<std::size_t>(plinth::kConfigFileMaxBytes), '-') << "\n";
                   },
                   {"[PLINTH] Config file >{file}< holds ", "bytes, more than the 16777216 a config file may hold",
                    "[PLINTH] Could not read config file >{file}< (File too large)\n",
                    "[PLINTH] Config file >{file}< is written anew\n"},
                   false},
        ConfigCase{"TenMegabyteKey",
                   [](const PlinthRig& rig, const std::string& path) {
                       std::ofstream(path, std::ios::binary) << portLines(rig) << std::string(10 * 1024 * 1024, 'k')
                                                             << " = 1\nmotorDisplayPositionOffset = 77\n";
                   },
                   {"[PLINTH] Unknown key >" + std::string(64, 'k') + "... (10485760 bytes)< in line 4 of >{file}<",
                    "[PLINTH] Config file >{file}< is written anew; the file as it was is kept in >{file}.bak<\n"},
                   true},
        ConfigCase{"HundredThousandUnknownKeys",
                   [](const PlinthRig& rig, const std::string& path) {
                       std::ofstream(path, std::ios::binary)
                           << portLines(rig) << manyUnknownKeys() << "motorDisplayPositionOffset = 77\n";
                   },
                   {"[PLINTH] Unknown key >key5< in line 8 of >{file}<",
                    "[PLINTH] ... and 99995 more unknown keys up to line 100003 of >{file}<: skipped\n",
                    "[PLINTH] Config file >{file}< is written anew; the file as it was is kept in >{file}.bak<\n"},
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// A file only root may read (a service engineer copied it in as root with
// umask 077), met by PLINTH as its own user: the file is kept aside as it
// was, and PLINTH comes up on the defaults. The test makes the file and then
// takes its own right to read it away, which binds PLINTH, the same user, too.
TEST(PlinthUnreadableConfig, IsKeptAsideAndTheStartUpGoesOnWithTheDefaults) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its mode: this test runs without root's rights";
    RigOptions options;
    options.writeConfig = false;
    PlinthRig rig(options);
    const std::string path = rig.configPath();
    const std::string aside = path + ".unread.1";
    const std::string original = portLines(rig) + "motorDisplayPositionOffset = 77\n";
    std::ofstream(path) << original;
    fs::permissions(path, fs::perms::none);
    ASSERT_TRUE(rig.start());
    EXPECT_TRUE(rig.waitForLog("[PLINTH] Could not read config file >" + path + "< (Permission denied)\n"))
        << rig.log().substr(0, 4000);
    EXPECT_TRUE(rig.waitForLog("[PLINTH] Config file >" + path + "<, which was not read, is kept as it was in >" +
                               aside + "<\n"))
        << rig.log().substr(0, 4000);
    ASSERT_TRUE(rig.waitForLog("[PLINTH] InitCOM2Interface done.\n")) << rig.log().substr(0, 4000);
    EXPECT_EQ(fs::status(aside).permissions(), fs::perms::none);
    fs::permissions(aside, fs::perms::owner_read);
    EXPECT_EQ(textOf(aside), original);
    const std::string written = textOf(path);
    EXPECT_NE(written.find("\nportnormal = 3490\n"), std::string::npos) << written.substr(0, 4000);
    EXPECT_NE(written.find("\nmotorDisplayPositionOffset = 0\n"), std::string::npos);
}

// A port given twice, the last time with a sign: PLINTH listens on the port
// that zentra-conf, which the demo takes its ports from, names.
TEST(PlinthPorts, AreThoseZentraConfNamesForAKeyGivenTwice) {
    RigOptions options;
    const std::uint16_t last = freeLoopbackPort();
    options.configLines = {"portnormal = +" + std::to_string(last)};
    PlinthRig rig(options);
    if (last == rig.normalPort() || last == rig.transferPort()) GTEST_SKIP() << "the free port drawn is the rig's own";
    testsupport::ChildProcess tool;
    testsupport::ChildProcess::Options run;
    run.argv = {ZENTRA_CONF_BINARY, rig.configPath(), "portnormal", "porttransfer"};
    run.logFile = rig.configPath() + ".told";
    ASSERT_TRUE(tool.start(run));
    ASSERT_EQ(tool.waitExit(10000), 0) << textOf(run.logFile);
    EXPECT_EQ(textOf(run.logFile), std::to_string(last) + "\n" + std::to_string(rig.transferPort()) + "\n");

    ASSERT_TRUE(rig.start());
    // Both ports are listened on at once, the transfer port last.
    const int transfer = rig.connectTransfer();
    ASSERT_GE(transfer, 0) << rig.log().substr(0, 4000);
    ::close(transfer);
    const int client = PlinthRig::connectTo(last, 1000);
    EXPECT_GE(client, 0) << rig.log().substr(0, 4000);
    if (client >= 0) ::close(client);
    const int first = PlinthRig::connectTo(rig.normalPort(), 1);
    EXPECT_LT(first, 0) << "PLINTH listens on the first port of the two too";
    if (first >= 0) ::close(first);
}

}  // namespace
