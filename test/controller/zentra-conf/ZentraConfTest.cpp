// zentra-conf tells the ports of a file as PLINTH's reader takes them, also
// where a shell's reading would differ (a key twice, a sign, a value PLINTH
// counts as its default), and refuses what it does not know with its usage.
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "plinth/config/ControllerConfig.h"
#include "plinth/log/Log.h"

namespace {

// exitCode stays -1 when the tool could not be started or went silent. That matches neither 0 nor
// 2, the codes the tests here expect, so such a run cannot pass.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The tool's output and exit code; a tool silent for 10 s fails the run.
ToolRun runTool(const testsupport::TempDir& dir, const std::vector<std::string>& arguments) {
    ToolRun run;
    testsupport::ChildProcess tool;
    testsupport::ChildProcess::Options options;
    options.argv = {ZENTRA_CONF_BINARY};
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    options.pipeOutput = true;
    // Standard error goes to a file, so only one pipe has to be drained and the tool cannot block
    // on a second one that nobody reads.
    options.logFile = dir.file("tool.err");
    if (!tool.start(options)) return run;
    // Reads to the end of the output before waiting for the exit: a tool that fills the pipe would
    // block in its write and not end.
    for (;;) {
        pollfd ready{tool.output(), POLLIN, 0};
        // The 10 s start anew with each chunk, so they limit the silence and not the whole run.
        // The end of the output also wakes poll, as a hang-up, and read then returns 0.
        if (::poll(&ready, 1, 10000) <= 0) {
            ADD_FAILURE() << "zentra-conf said nothing for 10 s";
            return run;
        }
        char chunk[4096];
        const ssize_t n = ::read(tool.output(), chunk, sizeof chunk);
        if (n <= 0) break;
        run.out.append(chunk, static_cast<std::size_t>(n));
    }
    run.exitCode = tool.waitExit(10000);
    run.err = textOf(dir.file("tool.err"));
    return run;
}

struct PortCase {
    const char* name;
    const char* text;  // zentra.conf; nullptr: no file there, "/": a folder
    int portnormal;
    int porttransfer;
};
void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

// The numbers are the ports expected, 3490 and 3590 being the defaults. Of a key given twice the
// last line counts: 3492, then 3493, gives 3493. A plus sign is taken, so +3493 is 3493, while
// -3591 falls back to 3590. 65536 is one above the largest port, and 0 is refused as well. Blanks,
// tabs, a UTF-8 byte order mark and a CR before the line end do not spoil a value.
const PortCase kPortCases[] = {
    {"KeyTwice", "portnormal = 3492\nportnormal = 3493\n", 3493, 3590},
    {"Signed", "portnormal = +3493\nporttransfer = -3591\n", 3493, 3590},
    {"OutOfRange", "portnormal = 65536\nporttransfer = 0\n", 3490, 3590},
    {"Garbage", "portnormal = port\nporttransfer = 3591 or so\n", 3490, 3590},
    // A value counts only whole: never the number its first characters make.
    {"Exponent", "portnormal = 1e4\n", 3490, 3590},
    {"TrailingLetters", "portnormal = 3493abc\n", 3490, 3590},
    {"Fraction", "portnormal = 3493.7\n", 3490, 3590},
    {"Hexadecimal", "portnormal = 0x10\n", 3490, 3590},
    {"Empty", "portnormal =\nporttransfer = \n", 3490, 3590},
    {"BlankBefore", "portnormal =  3493\n", 3493, 3590},
    {"Plus", "portnormal = +3493\n", 3493, 3590},
    {"MinusOne", "portnormal = -1\n", 3490, 3590},
    {"AboveSixteenBits", "portnormal = 65536\n", 3490, 3590},
    {"Whole", "portnormal = 3493\n", 3493, 3590},
    {"BlanksAndWindowsLines", "\xEF\xBB\xBF  portnormal=3493 \r\n\tporttransfer\t= 3591\r\n", 3493, 3591},
    {"MissingKey", "porttransfer = 3591\n", 3490, 3591},
    {"BesideAnUnknownKey", "portnormall = 1\nportnormal = 3493\n", 3493, 3590},
    {"MissingFile", nullptr, 3490, 3590},
    {"Folder", "/", 3490, 3590},
};

class ZentraConfPorts : public ::testing::TestWithParam<PortCase> {};

// Holds the reader in this process against the table first, then the tool against the reader's
// result, so a failure tells which of the two departs.
TEST_P(ZentraConfPorts, AreThoseOfPlinthsReader) {
    const PortCase& c = GetParam();
    testsupport::TempDir dir("zentra-conf");
    const std::string file = dir.file("zentra.conf");
    // The null check comes first, since a std::string must not be made from nullptr.
    if (c.text && std::string(c.text) == "/") {
        ASSERT_EQ(::mkdir(file.c_str(), 0700), 0);
    } else if (c.text) {
        ASSERT_FALSE(dir.write("zentra.conf", c.text, std::char_traits<char>::length(c.text)).empty());
    }

    // The sink is silenced for this reading alone. No fatal assertion stands between the two
    // setLogSink calls, so an early return cannot leave it silenced.
    plinth::setLogSink([](plinth::LogLevel, const std::string&) {});
    plinth::ControllerConfig read;
    plinth::setDefaultParameters(read);
    plinth::readParameters(read, file);
    plinth::setLogSink({});
    EXPECT_EQ(read.portnormal, c.portnormal);
    EXPECT_EQ(read.porttransfer, c.porttransfer);

    // Asked for by name, the keys come back as bare values, one a line in the order asked.
    const ToolRun run = runTool(dir, {file, "portnormal", "porttransfer"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::to_string(read.portnormal) + "\n" + std::to_string(read.porttransfer) + "\n");
    EXPECT_EQ(run.err, "");
}

// The case's name becomes the end of the test's name, so the names in the table must be unique and
// hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ZentraConfPorts, ::testing::ValuesIn(kPortCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZentraConf, WithoutKeysTellsEveryKeyAndWithLogSaysWhatPlinthsReaderSays) {
    testsupport::TempDir dir("zentra-conf");
    // 70000 lies above 65535, so the listing must show the default 3490 and --log has something to
    // say.
    const std::string text = "portnormal = 70000\n";
    const std::string file = dir.write("zentra.conf", text.data(), text.size());
    ASSERT_FALSE(file.empty());
    const ToolRun all = runTool(dir, {file});
    EXPECT_EQ(all.exitCode, 0);
    // The line feeds at both ends pin the match to whole lines.
    EXPECT_NE(all.out.find("\nportnormal 3490\nporttransfer 3590\n"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("\ndisplayMarkerDistance 25.50\n"), std::string::npos) << all.out;
    // One line is expected for each key, so a key the listing leaves out makes the count fall
    // short.
    std::size_t lines = 0;
    for (char ch : all.out) lines += ch == '\n' ? 1 : 0;
    EXPECT_EQ(lines, std::size(plinth::kConfigKeys));

    const ToolRun logged = runTool(dir, {"--log", file, "portnormal"});
    EXPECT_EQ(logged.exitCode, 0);
    EXPECT_EQ(logged.out, "3490\n");
    EXPECT_NE(logged.err.find("Value >70000< of portnormal is out of range: the default 3490 is used"),
              std::string::npos)
        << logged.err;
}

// Every numeric key, a decimal among them, is read whole or not at all, and
// the refusal says so, as PLINTH's own log does.
TEST(ZentraConf, ValuesReadInPartAreRefusedForEveryKind) {
    testsupport::TempDir dir("zentra-conf");
    // A port of 1e4 is refused, but the decimal 1e1 counts whole as 10.00. 286,45 fails at its
    // comma and falls back to the default 286.45. 4294967286 is 2^32 - 10 and is told as -10.
    const std::string text =
        "secondsBeforeScreensaverAutostart = 60s\ndisplayMaxDistance = 286,45\ndisplayMarkerDistance = 1e1\n"
        "motorHeightPositionOffset = 4294967286\n";
    const std::string file = dir.write("zentra.conf", text.data(), text.size());
    ASSERT_FALSE(file.empty());
    const ToolRun run = runTool(dir, {"--log", file, "secondsBeforeScreensaverAutostart", "displayMaxDistance",
                                      "displayMarkerDistance", "motorHeightPositionOffset"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "180\n286.45\n10.00\n-10\n");
    for (const char* said :
         {"Value >60s< of secondsBeforeScreensaverAutostart is not a number: the default 180 is used",
          "Value >286,45< of displayMaxDistance is not a number: the default 286.45 is used"})
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
}

struct ArgumentCase {
    const char* name;
    std::vector<std::string> arguments;  // "{file}": a file that holds a port
    int exitCode;
    const char* said;  // on standard error; the usage follows
};
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

// Keys are matched by exact case, and a known key before the unknown one is not told either:
// standard output must stay empty in each case.
const ArgumentCase kArgumentCases[] = {
    {"None", {}, 2, "zentra-conf: no FILE given\n"},
    {"OnlyLog", {"--log"}, 2, "zentra-conf: no FILE given\n"},
    {"UnknownOption", {"--bogus", "{file}"}, 2, "zentra-conf: unknown argument --bogus\n"},
    {"UnknownOptionAfterTheFile", {"{file}", "portnormal", "-v"}, 2, "zentra-conf: unknown argument -v\n"},
    {"UnknownKey", {"{file}", "portnormal", "portNormal"}, 2, "zentra-conf: no key portNormal in zentra.conf\n"},
};

class ZentraConfArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ZentraConfArguments, UnknownOnesAreRefusedWithTheUsage) {
    const ArgumentCase& c = GetParam();
    testsupport::TempDir dir("zentra-conf");
    // 18 is the length of the text with its line feed.
    const std::string file = dir.write("zentra.conf", "portnormal = 3493\n", 18);
    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments)
        if (argument == "{file}") argument = file;
    const ToolRun run = runTool(dir, arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(c.said) + "usage: zentra-conf [--log] FILE [KEY...]\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, ZentraConfArguments, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same usage goes to standard output with code 0 here, but to standard error with code 2 after
// a refusal.
TEST(ZentraConf, HelpPrintsTheUsageAndEndsWithZero) {
    testsupport::TempDir dir("zentra-conf");
    const ToolRun run = runTool(dir, {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "usage: zentra-conf [--log] FILE [KEY...]\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
