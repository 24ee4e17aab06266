/*
 * Runs readParameters, writeParameters and loadControllerConfig on real files in a temporary
 * folder and compares the resulting record, the log and what is left in the folder. The ConfigFile
 * fixture sends the log into two parallel vectors; the table-driven suites derive from it, so a
 * row holds only a file, the changes it makes to a default ControllerConfig and the lines it logs.
 * Plain reading comes first, then the start-up path, which may rewrite the file, keep a .bak copy
 * or move an unread file aside. Many tests compare the log whole and in order, so a new or
 * reworded line breaks them.
 */
#include "plinth/config/ControllerConfig.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ConfigRecords.h"
#include "LogCapture.h"
#include "ProgramStop.h"
#include "TempFolder.h"
#include "plinth/log/Log.h"
#include "plinth/platform/file/FileReads.h"

namespace plinth {
namespace {

namespace fs = std::filesystem;

// What a write of an unchanged ControllerConfig must give, byte for byte: tests compare the whole
// file with it. A changed default, help text, blank line or number format in the writer has to be
// changed here too. Distances carry two decimals (25.50) and the steps per millimetre eight. The
// debug level has no line, since it is read but not written.
const char kDefaultFile[] =
    "###########################################################################\n"
    "#                                                                         #\n"
    "#                   Zentra                                                #\n"
    "#                                                                         #\n"
    "#               Configuration file                                        #\n"
    "#                                                                         #\n"
    "#  Entries are of form                                                    #\n"
    "#  key = value                                                            #\n"
    "#                                                                         #\n"
    "#  Empty lines and lines starting with hash character (#) are ignored.    #\n"
    "#                                                                         #\n"
    "#  Lines starting with a square bracket ([) are also ignored. They just   #\n"
    "#  improve readability - they represent beginning of a subsection.        #\n"
    "#                                                                         #\n"
    "###########################################################################\n"
    "\n"
    "[TCP/IP]\n\n# TCP/IP Port where the application listens for new connections\nportnormal = 3490\n\n"
    "# TCP/IP Port where the application listens for new pass through\nporttransfer = 3590\n\n"
    "[Motors]\n\n"
    "# Position-Offset (in Steps) of Height Motor when it hits the sensor\nmotorHeightPositionOffset = 0\n\n"
    "# Position-Offset (in Steps) of Display Motor when it hits the sensor\nmotorDisplayPositionOffset = 0\n\n"
    "# Position-Offset (in Steps) of Filter Motor when it hits the sensor\nmotorFilterPositionOffset = 0\n\n"
    "# Maximum (Peak-) current (in mA) of Height Motor\nmotorHeightMaximumCurrent = 900\n\n"
    "# Maximum (Peak-) current (in mA) of Display Motor\nmotorDisplayMaximumCurrent = 500\n\n"
    "# Maximum (Peak-) current (in mA) of Filter Motor\nmotorFilterMaximumCurrent = 500\n\n"
    "# Standby (Peak-) current (in mA) of Height Motor\nmotorHeightStandbyCurrent = 400\n\n"
    "# Standby (Peak-) current (in mA) of Display Motor\nmotorDisplayStandbyCurrent = 250\n\n"
    "# Standby (Peak-) current (in mA) of Filter Motor\nmotorFilterStandbyCurrent = 250\n\n"
    "[Display]\n\n"
    "# Max distance between the mirror and the LCD-Display (in mm with max 2 Digits after comma)\n"
    "displayMaxDistance = 286.45\n\n"
    "# Distance between the Light Barrier Marker and the LCD Display (in mm with max 2 Digits after comma)\n"
    "displayMarkerDistance = 25.50\n\n"
    "# Moving steps per Millimeter (in Steps with max 8 Digits after comma)\ndisplayMovingStepsMM = 33.15727981\n\n"
    "[Screensaver]\n\n# How much time before screensaver starts automatically after no command is\n"
    "# received. In seconds.\nsecondsBeforeScreensaverAutostart = 180\n\n"
    "# End of Zentra configuration file\n";

using testsupport::sameRecord;

// Gives each test a folder of its own and a record of what was logged. The log grows over the
// whole test and is not emptied between calls, so tests that load more than once look at its last
// line instead of comparing it whole.
class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a folder the path built below would be a bare relative name, and the test would
        // write into the directory it was started from.
        ASSERT_FALSE(scratch.path().empty());
        dir = scratch.path();
        path = (dir / "zentra.conf").string();
        // Both vectors grow together, so levels[i] belongs to log[i]; levelOfLineWith relies on
        // that. The sink holds a pointer to this fixture, which is why TearDown has to take it out
        // again.
        setLogSink([this](LogLevel level, const std::string& line) {
            log.push_back(line);
            levels.push_back(level);
        });
    }
    // GoogleTest calls this even after a failed SetUp or test body. A sink left in place would
    // push later lines into vectors that no longer exist.
    void TearDown() override { setLogSink(nullptr); }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the code under test opens the file. An existing file is emptied first.
    void put(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // A file that cannot be opened gives the same empty string as an empty one.
    std::string contents() const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Counts the direct entries of the folder, with links and subfolders as one each. Tests use it
    // to show that no temporary file or unwanted copy is left over.
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    static std::string contentsOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string backupPath() const { return path + ".bak"; }
    std::string readLine() const { return "[PLINTH] readParameters(" + path + ")\r\n"; }
    // Compared letter for letter with the log, spelling included. The line is expected only when a
    // read returns 0.
    std::string successLine() const { return "[PLINTH] Configuration file >" + path + "< read succesfully!\r\n"; }
    testsupport::TempDir scratch{"plinth-config"};
    fs::path dir;
    std::string path;
    std::vector<std::string> log;
    std::vector<LogLevel> levels;  // of each line of log
    // The level of the first line that holds part; nothing when none does.
    std::optional<LogLevel> levelOfLineWith(const std::string& part) const {
        // The first match wins, so a part must be specific enough not to occur in an earlier line.
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i].find(part) != std::string::npos) return levels[i];
        // Kept apart from the levels themselves, so that a line that was not logged fails as
        // missing and not as logged at the wrong level.
        return std::nullopt;
    }
};

// A file's text, or what makes it: a large one is made when its case runs,
// not each time the program starts.
struct FileText {
    // The constructors are not explicit, so a row can give a string, a literal or a function's
    // name in the same place. The one for const char* is needed: from a literal by way of
    // std::string would be two user-defined conversions, which C++ does not do implicitly.
    FileText(std::string t) : text(std::move(t)) {}
    FileText(const char* t) : text(t) {}
    FileText(std::string (*m)()) : make(m) {}
    // A maker function takes precedence over the text. It runs at each call, so the result is not
    // kept in the table.
    std::string operator()() const { return make ? make() : text; }
    std::string text;
    std::string (*make)() = nullptr;
};

// One file and what reading it must do. A row states only how the record differs from the
// defaults; a null change means that it equals them, as when each value in the file was refused.
struct ReadCase {
    const char* name;
    FileText text;
    // 0 when each key was known, -1 when one was not. A refused value alone still gives 0, because
    // its key falls back to the default.
    int result;
    std::function<void(ControllerConfig&)> change;  // applied to the defaults
    std::vector<std::string> keyLines;              // between the first and last log line
};
// GoogleTest prints a type it has no printer for as raw bytes; here these would include pointers
// that change from run to run.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time beside the one from ConfigFile.
class ReadingCases : public ConfigFile, public ::testing::WithParamInterface<ReadCase> {};

// Builds the expected record and the expected log beside the real ones: defaults plus the row's
// change, and the opening line, the row's lines and, for result 0, the closing line.
TEST_P(ReadingCases, StoresValuesAndLogsEachKey) {
    const ReadCase& c = GetParam();
    put(c.text());
    ControllerConfig config;
    ControllerConfig expected;
    if (c.change) c.change(expected);
    EXPECT_EQ(readParameters(config, path), c.result);
    EXPECT_TRUE(sameRecord(config, expected));
    std::vector<std::string> lines{readLine()};
    // Taken by value because the placeholder is filled in here: the path is known only once the
    // fixture has its folder. One replacement is enough, as no row names the file twice in a line.
    for (std::string line : c.keyLines) {
        const std::size_t file = line.find("{file}");
        if (file != std::string::npos) line.replace(file, 6, path);
        lines.push_back(line);
    }
    // A read that met an unknown key returns -1 and logs no success line, even though the other
    // keys were stored.
    if (c.result == 0) lines.push_back(successLine());
    EXPECT_EQ(log, lines);
}

// After a hash and 1000 dashes comes text that would be a valid pair by itself. A reader that took
// long lines in pieces could store port 1 from it; the row that uses it expects no portnormal line
// at all.
const std::string kLongComment = "#" + std::string(1000, '-') + " portnormal = 1\n";

// A key of 10 MB between two known ones.
std::string hugeKey() {
    // The key has 10 * 1024 * 1024 = 10485760 bytes, the count that the shortened log line has to
    // show.
    return "portnormal = 4000\n" + std::string(10 * 1024 * 1024, 'k') + " = 1\nmotorHeightPositionOffset = 77\n";
}
// 100,000 unknown keys, a known one amid them and one after them.
std::string manyUnknownKeys() {
    std::string text;
    for (int i = 1; i <= 100000; ++i) {
        text += "key" + std::to_string(i) + " = 1\n";
        if (i == 50000) text += "porttransfer = 3600\n";
    }
    return text + "motorFilterPositionOffset = 5\n";
}
// Two log lines for each unknown key. Key i is expected in line i, so this fits only files whose
// first lines are these keys, with nothing before or between them.
std::vector<std::string> namedUnknownKeys(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back("[PLINTH] Unknown key/value pair!!\r\n");
        lines.push_back("[PLINTH] Unknown key >key" + std::to_string(i) + "< in line " + std::to_string(i) +
                        " of >{file}<: skipped, the keys after it are read\r\n");
    }
    return lines;
}
// Lets a row join the named keys and the lines after them in one expression. The left side is
// taken by value, so it can be extended and returned without touching the caller's vector.
std::vector<std::string> operator+(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}
// Exactly as large as a config file may be, a known key at its start.
std::string fileOfTheLargestSize() {
    // The head has 19 bytes and the final newline is one more, so 16777216 - 19 - 1 = 16777196
    // dashes fill the file to the bound exactly. They follow a hash and so form one long comment.
    // The OverTheBound row adds a single newline to this to get 16777217 bytes.
    const std::string head = "portnormal = 4000\n#";
    return head + std::string(static_cast<std::size_t>(kConfigFileMaxBytes) - head.size() - 1, '-') + "\n";
}
// For sequences of several characters, such as the four that show one escaped byte; std::string's
// own constructor repeats just a single character.
std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}
// One byte and 40 characters of two bytes make 81 bytes. The leading x puts the characters at odd
// offsets, so one of them takes bytes 63 and 64 and a plain cut after 64 bytes would split it. The
// cut has to move back to 63.
const std::string kUmlauts = [] {
    std::string text = "x";
    for (int i = 0; i < 40; ++i) text += "\xc3\xa4";
    return text;
}();

// Each row becomes a test named after it, so names must be unique and made of letters, digits or
// underscores. A refused value logs two lines, first the refusal and then the value in force,
// which is the default. The refusal shows a default in short form (33.1573), the key's line with
// fixed decimals (33.15727981). If a key comes twice, each of its lines is judged and logged by
// itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingCases,
    ::testing::Values(
        ReadCase{"EmptyFile", "", 0, nullptr, {}},
        ReadCase{"NoBlanksAroundEquals",
                 "portnormal=4000\n",
                 0,
                 [](ControllerConfig& c) { c.portnormal = 4000; },
                 {"[PLINTH] CONFIG_KEY_portnormal 4000\r\n"}},
        ReadCase{"CommentsSectionsBlankLinesAndCrLf",
                 "# comment = 5\r\n\r\n[TCP/IP]\n\nno equals here\n  porttransfer  =\t3600 \r\n",
                 0,
                 [](ControllerConfig& c) { c.porttransfer = 3600; },
                 {"[PLINTH] CONFIG_KEY_porttransfer 3600\r\n"}},
        ReadCase{"NegativeDistanceBecomesZero",
                 "displayMaxDistance = -5\n",
                 0,
                 [](ControllerConfig& c) { c.displayMaxDistance = 0.0; },
                 {"[PLINTH] CONFIG_KEY_displayMaxDistance 0.00\r\n"}},
        ReadCase{"DistanceWithMoreThanANumberIsTheDefault",
                 "displayMarkerDistance = 12.5mm\ndisplayMovingStepsMM = 0x10\n",
                 0,
                 nullptr,
                 {"[PLINTH] Value >12.5mm< of displayMarkerDistance is not a number: the default 25.5 is used\r\n",
                  "[PLINTH] CONFIG_KEY_displayMarkerDistance 25.50\r\n",
                  "[PLINTH] Value >0x10< of displayMovingStepsMM is not a number: the default 33.1573 is used\r\n",
                  "[PLINTH] CONFIG_KEY_displayMovingStepsMM 33.15727981\r\n"}},
        ReadCase{"DistanceBeyondTheDoubleRangeKeepsItsDefault",
                 "displayMaxDistance = 5\ndisplayMovingStepsMM = 1e500\ndisplayMarkerDistance = -2e400\n",
                 0,
                 [](ControllerConfig& c) { c.displayMaxDistance = 5.0; },
                 {"[PLINTH] CONFIG_KEY_displayMaxDistance 5.00\r\n",
                  "[PLINTH] Value >1e500< of displayMovingStepsMM is out of range: the default 33.1573 is used\r\n",
                  "[PLINTH] CONFIG_KEY_displayMovingStepsMM 33.15727981\r\n",
                  "[PLINTH] Value >-2e400< of displayMarkerDistance is out of range: the default 25.5 is used\r\n",
                  "[PLINTH] CONFIG_KEY_displayMarkerDistance 25.50\r\n"}},
        ReadCase{"UnsignedFormOfNegativeOffsets",
                 "motorHeightPositionOffset = 4294967286\nmotorFilterPositionOffset = -20\n",
                 0,
                 [](ControllerConfig& c) {
                     // Offsets are written to the file as unsigned 32-bit numbers, so the reader
                     // has to turn them back: 4294967286 - 4294967296 = -10.
                     c.motorHeightPositionOffset = -10;
                     // The plain signed form is accepted as well, so a hand-written -20 means the
                     // same as it says.
                     c.motorFilterPositionOffset = -20;
                 },
                 {"[PLINTH] CONFIG_KEY_motorHeightPositionOffset -10\r\n",
                  "[PLINTH] CONFIG_KEY_motorFilterPositionOffset -20\r\n"}},
        ReadCase{"TextThatIsNoNumberIsTheDefault",
                 "secondsBeforeScreensaverAutostart = soon\n",
                 0,
                 nullptr,
                 {"[PLINTH] Value >soon< of secondsBeforeScreensaverAutostart is not a number: the default 180 is "
                  "used\r\n",
                  "[PLINTH] CONFIG_KEY_secondsBeforeScreensaverAutostart 180\r\n"}},
        ReadCase{"DebugKeysAreReadAndKept",
                 "debugLevel = 7\n",
                 0,
                 [](ControllerConfig& c) { c.debugLevel = 7; },
                 {"[PLINTH] CONFIG_KEY_debugLevel 7\r\n"}},
        ReadCase{"LongLinesAreReadWhole",
                 kLongComment + "displayMovingStepsMM = 33.5" + std::string(600, '0') + "\n",
                 0,
                 [](ControllerConfig& c) { c.displayMovingStepsMM = 33.5; },
                 {"[PLINTH] CONFIG_KEY_displayMovingStepsMM 33.50000000\r\n"}},
        ReadCase{"PortBeyondSixteenBitsIsTheDefault",
                 "portnormal = 92026\nporttransfer = -1\n",
                 0,
                 nullptr,
                 {"[PLINTH] Value >92026< of portnormal is out of range: the default 3490 is used\r\n",
                  "[PLINTH] CONFIG_KEY_portnormal 3490\r\n",
                  "[PLINTH] Value >-1< of porttransfer is out of range: the default 3590 is used\r\n",
                  "[PLINTH] CONFIG_KEY_porttransfer 3590\r\n"}},
        ReadCase{"PortThatIsNoNumberIsTheDefaultAndSaidSo",
                 "portnormal = 0x10\nporttransfer = 65536\n",
                 0,
                 nullptr,
                 {"[PLINTH] Value >0x10< of portnormal is not a number: the default 3490 is used\r\n",
                  "[PLINTH] CONFIG_KEY_portnormal 3490\r\n",
                  "[PLINTH] Value >65536< of porttransfer is out of range: the default 3590 is used\r\n",
                  "[PLINTH] CONFIG_KEY_porttransfer 3590\r\n"}},
        ReadCase{"DistanceBeyondThirtyTwoBitMicrometresIsTheDefault",
                 "displayMaxDistance = 5000000\ndisplayMarkerDistance = 1e999\n",
                 0,
                 nullptr,
                 {"[PLINTH] Value >5000000< of displayMaxDistance is out of range: the default 286.45 is used\r\n",
                  "[PLINTH] CONFIG_KEY_displayMaxDistance 286.45\r\n",
                  "[PLINTH] Value >1e999< of displayMarkerDistance is out of range: the default 25.5 is used\r\n",
                  "[PLINTH] CONFIG_KEY_displayMarkerDistance 25.50\r\n"}},
        ReadCase{"StepSizeThatIsNoFiniteNumberIsTheDefault",
                 "displayMovingStepsMM = inf\ndisplayMovingStepsMM = -NaN\n",
                 0,
                 nullptr,
                 {"[PLINTH] Value >inf< of displayMovingStepsMM is out of range: the default 33.1573 is used\r\n",
                  "[PLINTH] CONFIG_KEY_displayMovingStepsMM 33.15727981\r\n",
                  "[PLINTH] Value >-NaN< of displayMovingStepsMM is out of range: the default 33.1573 is used\r\n",
                  "[PLINTH] CONFIG_KEY_displayMovingStepsMM 33.15727981\r\n"}},
        ReadCase{"IntegersTheirUsersCannotHoldAreTheDefault",
                 "motorDisplayMaximumCurrent = 2000\nsecondsBeforeScreensaverAutostart = 5000000\n"
                 "motorHeightPositionOffset = 99999999999\n",
                 0,
                 nullptr,
                 {"[PLINTH] Value >2000< of motorDisplayMaximumCurrent is out of range: the default 500 is used\r\n",
                  "[PLINTH] CONFIG_KEY_motorDisplayMaximumCurrent 500\r\n",
                  "[PLINTH] Value >5000000< of secondsBeforeScreensaverAutostart is out of range: the default 180 is "
                  "used\r\n",
                  "[PLINTH] CONFIG_KEY_secondsBeforeScreensaverAutostart 180\r\n",
                  "[PLINTH] Value >99999999999< of motorHeightPositionOffset is out of range: the default 0 is "
                  "used\r\n",
                  "[PLINTH] CONFIG_KEY_motorHeightPositionOffset 0\r\n"}},
        ReadCase{
            "LargestValuesTheirUsersHoldAreKept",
            "porttransfer = 65535\nmotorFilterStandbyCurrent = 1500\n"
            "secondsBeforeScreensaverAutostart = 4294967\n",
            0,
            [](ControllerConfig& c) {
                // The accepted side of bounds whose refused side stands in other rows: 65535 is
                // kept while 65536 is not.
                c.porttransfer = 65535;
                // Kept as given; the row before this one has a motor current of 2000 refused.
                c.motorFilterStandbyCurrent = 1500;
                // Kept as well, where 5000000 seconds fall back to 180.
                c.secondsBeforeScreensaverAutostart = 4294967;
            },
            {"[PLINTH] CONFIG_KEY_porttransfer 65535\r\n", "[PLINTH] CONFIG_KEY_motorFilterStandbyCurrent 1500\r\n",
             "[PLINTH] CONFIG_KEY_secondsBeforeScreensaverAutostart 4294967\r\n"}},
        ReadCase{"KeyInOtherLetterCaseIsNotRecognised",
                 "PortNormal = 4000\nporttransfer = 1\n",
                 -1,
                 [](ControllerConfig& c) { c.porttransfer = 1; },
                 {"[PLINTH] Unknown key/value pair!!\r\n",
                  "[PLINTH] Unknown key >PortNormal< in line 1 of >{file}<: skipped, the keys after it are read\r\n",
                  "[PLINTH] CONFIG_KEY_porttransfer 1\r\n"}},
        ReadCase{"HashAfterBlanksIsNoComment",
                 "portnormal = 4000\n   # note = 1\n",
                 -1,
                 [](ControllerConfig& c) { c.portnormal = 4000; },
                 {"[PLINTH] CONFIG_KEY_portnormal 4000\r\n", "[PLINTH] Unknown key/value pair!!\r\n",
                  "[PLINTH] Unknown key ># note< in line 2 of >{file}<: skipped, the keys after it are read\r\n"}},
        // A mistyped key costs only its own line: a calibration below it
        // still counts.
        ReadCase{"KeysAfterAnUnknownKeyAreStillRead",
                 "portnormal = 4000\nPortNormal = 4001\n\n# calibrated\nmotorHeightPositionOffset = 77\n"
                 "speed = 3\nsecondsBeforeScreensaverAutostart = 60\n",
                 -1,
                 [](ControllerConfig& c) {
                     // Stays 4000 although the next line says PortNormal = 4001: keys are matched
                     // with their letter case, so that line is an unknown key and overwrites
                     // nothing.
                     c.portnormal = 4000;
                     c.motorHeightPositionOffset = 77;
                     c.secondsBeforeScreensaverAutostart = 60;
                 },
                 {"[PLINTH] CONFIG_KEY_portnormal 4000\r\n", "[PLINTH] Unknown key/value pair!!\r\n",
                  "[PLINTH] Unknown key >PortNormal< in line 2 of >{file}<: skipped, the keys after it are read\r\n",
                  "[PLINTH] CONFIG_KEY_motorHeightPositionOffset 77\r\n", "[PLINTH] Unknown key/value pair!!\r\n",
                  "[PLINTH] Unknown key >speed< in line 6 of >{file}<: skipped, the keys after it are read\r\n",
                  "[PLINTH] CONFIG_KEY_secondsBeforeScreensaverAutostart 60\r\n"}},
        // Text of the file in a log line is cut to 64 bytes, on a
        // character's first byte.
        ReadCase{"HugeKeyIsCutInItsLine",
                 hugeKey,
                 -1,
                 [](ControllerConfig& c) {
                     // The known keys on both sides of the huge one are stored, so the long line
                     // costs only itself. Its log line shows 64 bytes of the key and then its full
                     // length.
                     c.portnormal = 4000;
                     c.motorHeightPositionOffset = 77;
                 },
                 {"[PLINTH] CONFIG_KEY_portnormal 4000\r\n", "[PLINTH] Unknown key/value pair!!\r\n",
                  "[PLINTH] Unknown key >" + std::string(64, 'k') +
                      "... (10485760 bytes)< in line 2 of >{file}<: skipped, the keys after it are read\r\n",
                  "[PLINTH] CONFIG_KEY_motorHeightPositionOffset 77\r\n"}},
        ReadCase{"LongValueIsCutInItsLine",
                 "portnormal = " + std::string(100, '9') + "\n",
                 0,
                 nullptr,
                 {"[PLINTH] Value >" + std::string(64, '9') +
                      "... (100 bytes)< of portnormal is out of range: the default 3490 is used\r\n",
                  "[PLINTH] CONFIG_KEY_portnormal 3490\r\n"}},
        ReadCase{"CutKeepsNoHalfCharacter",
                 kUmlauts + " = 1\n",
                 -1,
                 nullptr,
                 {"[PLINTH] Unknown key/value pair!!\r\n",
                  "[PLINTH] Unknown key >" + kUmlauts.substr(0, 63) +
                      "... (81 bytes)< in line 1 of >{file}<: skipped, the keys after it are read\r\n"}},
        // The cut falls between bytes where the text is no UTF-8, so that
        // such a key still shows; it never splits a valid character.
        ReadCase{"CutOfInvalidTextFallsBetweenBytes",
                 std::string(100, '\x80') + " = 1\n",
                 -1,
                 nullptr,
                 {"[PLINTH] Unknown key/value pair!!\r\n",
                  "[PLINTH] Unknown key >" + repeated("\\x80", 64) +
                      "... (100 bytes)< in line 1 of >{file}<: skipped, the keys after it are read\r\n"}},
        ReadCase{"CutAmidInvalidTextKeepsNoHalfCharacter",
                 std::string(63, '\xff') + "\xc3\xa4 = 1\n",
                 -1,
                 nullptr,
                 {"[PLINTH] Unknown key/value pair!!\r\n",
                  "[PLINTH] Unknown key >" + repeated("\\xff", 63) +
                      "... (65 bytes)< in line 1 of >{file}<: skipped, the keys after it are read\r\n"}},
        // A terminal that shows the log acts on none of the file's bytes.
        ReadCase{"ControlBytesAreEscaped",
                 "\x1b[31mRED\x1b[0m\rX\xc2\x9b\x7f\t1 = 1\nportnormal = \x07\n",
                 -1,
                 nullptr,
                 {"[PLINTH] Unknown key/value pair!!\r\n",
                  "[PLINTH] Unknown key >\\x1b[31mRED\\x1b[0m\\rX\\xc2\\x9b\\x7f\\t1< in line 1 of >{file}<: skipped, "
                  "the keys after it are read\r\n",
                  "[PLINTH] Value >\\x07< of portnormal is not a number: the default 3490 is used\r\n",
                  "[PLINTH] CONFIG_KEY_portnormal 3490\r\n"}},
        // A key that spells an escape and one that holds the byte it names
        // log differently.
        ReadCase{"BackslashIsEscaped",
                 "\\x1b\x1b = 1\n",
                 -1,
                 nullptr,
                 {"[PLINTH] Unknown key/value pair!!\r\n",
                  "[PLINTH] Unknown key >\\\\x1b\\x1b< in line 1 of >{file}<: skipped, the keys after it are read\r\n"}},
        // A Windows editor's byte-order mark is no part of the first key.
        ReadCase{"ByteOrderMarkIsSkipped",
                 "\xef\xbb\xbfmotorDisplayPositionOffset = 77\n",
                 0,
                 [](ControllerConfig& c) { c.motorDisplayPositionOffset = 77; },
                 {"[PLINTH] CONFIG_KEY_motorDisplayPositionOffset 77\r\n"}},
        ReadCase{"ByteOrderMarkOnlyAtTheStart",
                 "portnormal = 4000\n\xef\xbb\xbfporttransfer = 4100\n",
                 -1,
                 [](ControllerConfig& c) { c.portnormal = 4000; },
                 {"[PLINTH] CONFIG_KEY_portnormal 4000\r\n", "[PLINTH] Unknown key/value pair!!\r\n",
                  "[PLINTH] Unknown key >\xef\xbb\xbfporttransfer< in line 2 of >{file}<: skipped, the keys after it "
                  "are read\r\n"}},
        // The first five unknown keys are named, the rest counted in one
        // line; every known key among them is read.
        ReadCase{"SixthUnknownKeyIsCounted", "key1 = 1\nkey2 = 1\nkey3 = 1\nkey4 = 1\nkey5 = 1\nkey6 = 1\n", -1,
                 nullptr,
                 namedUnknownKeys(5) + std::vector<std::string>{"[PLINTH] ... and 1 more unknown key up to line 6 of "
                                                                ">{file}<: skipped\r\n"}},
        ReadCase{"HundredThousandUnknownKeysAreCounted", manyUnknownKeys, -1,
                 [](ControllerConfig& c) {
                     // Found amid the unknown keys, long after the reader stopped naming them one
                     // by one.
                     c.porttransfer = 3600;
                     // The last line of the file, yet its log line comes before the summary: the
                     // count is complete only once the whole file was read.
                     c.motorFilterPositionOffset = 5;
                 },
                 namedUnknownKeys(5) +
                     std::vector<std::string>{"[PLINTH] CONFIG_KEY_porttransfer 3600\r\n",
                                              "[PLINTH] CONFIG_KEY_motorFilterPositionOffset 5\r\n",
                                              "[PLINTH] ... and 99995 more unknown keys up to line 100001 of "
                                              ">{file}<: skipped\r\n"}},
        ReadCase{"FileOfTheLargestSizeIsRead",
                 fileOfTheLargestSize,
                 0,
                 [](ControllerConfig& c) { c.portnormal = 4000; },
                 {"[PLINTH] CONFIG_KEY_portnormal 4000\r\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A value counts only as a whole number in its key's range; a number read
// off the front of other text ("1e4" as 1, "3493abc" as 3493) is refused by
// name, and the key keeps its default.
struct ValueCase {
    // Has to be spelled as in kConfigKeys: for a refused value the test looks the key up there to
    // find its default.
    const char* key;
    const char* value;    // as it stands after "KEY = "
    const char* refused;  // "not a number", "out of range"; nullptr: taken
    // For a refused value this is the default in the key's own format, for example 25.50 where the
    // refusal says 25.5.
    const char* stored;   // as its CONFIG_KEY line shows it
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.key << " = >" << c.value << "<"; }

class ValuesWritten : public ConfigFile, public ::testing::WithParamInterface<ValueCase> {};

// Writes a file of one pair and expects the opening line, a refusal if the row names one, the
// key's line and the success line, each at its level. The result is 0 either way.
TEST_P(ValuesWritten, CountOnlyWhole) {
    const ValueCase& c = GetParam();
    put(std::string(c.key) + " = " + c.value + "\n");
    ControllerConfig config;
    EXPECT_EQ(readParameters(config, path), 0);
    // The refusal quotes the value without the blanks around it; for an empty value nothing stands
    // between the two angle signs.
    std::string trimmed = trimWhitespace(c.value);
    std::vector<std::string> lines{readLine()};
    std::vector<LogLevel> expectedLevels{LogLevel::Info};
    if (c.refused) {
        // Points into kConfigKeys, which outlives the test. The names are compared as std::string
        // so that their characters count and not their addresses.
        const ConfigKey* key = nullptr;
        for (const ConfigKey& k : kConfigKeys)
            if (std::string(k.name) == c.key) key = &k;
        // A key misspelled in the table stops the test here; the lines below would otherwise go
        // through a null pointer.
        ASSERT_NE(key, nullptr);
        char byDefault[32];
        // The kind tells which of the two member pointers to use: integer leads to an int, decimal
        // to a double. Both are applied to a fresh record, so the defaults are not repeated here.
        // %g keeps six significant digits, which turns 33.15727981 into the 33.1573 of the log.
        if (key->kind == ConfigKey::Kind::Integer)
            std::snprintf(byDefault, sizeof byDefault, "%d", ControllerConfig{}.*key->integer);
        else
            std::snprintf(byDefault, sizeof byDefault, "%g", ControllerConfig{}.*key->decimal);
        lines.push_back("[PLINTH] Value >" + trimmed + "< of " + c.key + " is " + c.refused + ": the default " +
                        byDefault + " is used\r\n");
        // Pushed in step with its line, so that the two expected vectors keep the same length and
        // order.
        expectedLevels.push_back(LogLevel::Warning);
    }
    lines.push_back(std::string("[PLINTH] CONFIG_KEY_") + c.key + " " + c.stored + "\r\n");
    lines.push_back(successLine());
    // One for the key's line and one for the success line: a refusal raises the level of its own
    // line only.
    expectedLevels.insert(expectedLevels.end(), {LogLevel::Info, LogLevel::Info});
    EXPECT_EQ(log, lines);
    EXPECT_EQ(levels, expectedLevels);
    // A second read into a fresh record must give the same values: the first one neither changed
    // the file nor left anything behind that counts. It comes after the log was compared, because
    // it adds lines of its own.
    ControllerConfig again;
    EXPECT_EQ(readParameters(again, path), 0);
    EXPECT_TRUE(sameRecord(config, again));
}

// Some results are easy to misjudge. 03493 is decimal, not octal, and a leading plus is allowed.
// -.5 is a valid number, but a negative distance becomes 0. A number may end in its point (12.)
// but not in a bare exponent (1e). INF counts as a number out of range, while infinite is no
// number. Hexadecimal forms and a decimal comma are refused. An empty value is refused too and
// does not count as 0.
const ValueCase kValueCases[] = {
    {"portnormal", "1e4", "not a number", "3490"},
    {"portnormal", "3493abc", "not a number", "3490"},
    {"portnormal", "3493.7", "not a number", "3490"},
    {"portnormal", "0x10", "not a number", "3490"},
    {"portnormal", "", "not a number", "3490"},
    {"portnormal", " 3493", nullptr, "3493"},
    {"portnormal", "+3493", nullptr, "3493"},
    {"portnormal", "-1", "out of range", "3490"},
    {"portnormal", "65536", "out of range", "3490"},
    {"portnormal", "3493", nullptr, "3493"},
    {"portnormal", "03493", nullptr, "3493"},
    {"portnormal", "3 493", "not a number", "3490"},
    {"porttransfer", "3591 or so", "not a number", "3590"},
    {"debugLevel", "", "not a number", "4"},
    {"motorHeightPositionOffset", "-10", nullptr, "-10"},
    {"motorHeightPositionOffset", "4294967286", nullptr, "-10"},
    {"motorHeightMaximumCurrent", "900.0", "not a number", "900"},
    {"secondsBeforeScreensaverAutostart", "60s", "not a number", "180"},
    {"displayMaxDistance", "286,45", "not a number", "286.45"},
    {"displayMaxDistance", "", "not a number", "286.45"},
    {"displayMaxDistance", "0x1p4", "not a number", "286.45"},
    {"displayMaxDistance", "infinite", "not a number", "286.45"},
    {"displayMaxDistance", "-.5", nullptr, "0.00"},
    {"displayMarkerDistance", "1e1", nullptr, "10.00"},
    {"displayMarkerDistance", "12.", nullptr, "12.00"},
    {"displayMarkerDistance", "1e", "not a number", "25.50"},
    {"displayMovingStepsMM", "33.5 steps", "not a number", "33.15727981"},
    {"displayMovingStepsMM", "INF", "out of range", "33.15727981"},
};

// Keys repeat in the table, so the row's index makes the name unique, as in portnormal_0. A row
// put in the middle renumbers the tests after it.
INSTANTIATE_TEST_SUITE_P(Cases, ValuesWritten, ::testing::ValuesIn(kValueCases), [](const auto& info) {
    std::string name = std::string(info.param.key) + "_" + std::to_string(info.index);
    return name;
});

// Each line's level is its writer's: a file not there yet is a first
// start's, one that stands there and cannot be read a fault; a value or a
// key refused is a warning; the rest are ordinary lines.
struct LevelCase {
    const char* name;
    // Makes what stands in the folder; the file the start-up reads there.
    std::function<std::string(const fs::path& dir)> make;
    // Looked for anywhere in a line, and the first line that holds it decides. One start can log
    // lines of several levels, so the part has to pick out the one that is meant.
    const char* part;  // of the line
    LogLevel level;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LineLevels : public ConfigFile, public ::testing::WithParamInterface<LevelCase> {};

// Only the level is checked. The result of the load is left aside, since one of the rows is about
// the line of a write that fails.
TEST_P(LineLevels, AreChosenWhereTheLineIsWritten) {
    const LevelCase& c = GetParam();
    const std::string file = c.make(dir);
    ControllerConfig config;
    loadControllerConfig(config, file);
    const std::optional<LogLevel> level = levelOfLineWith(c.part);
    // Stops before the optional is read empty, and shows the whole log, as the usual cause is a
    // reworded line.
    ASSERT_TRUE(level.has_value()) << ::testing::PrintToString(log);
    EXPECT_EQ(*level, c.level) << ::testing::PrintToString(log);
}

// Does what put does for the fixture, but gets the folder as an argument: the table's functions
// are made before a fixture exists.
std::string fileHolding(const fs::path& dir, const std::string& text) {
    const std::string file = (dir / "zentra.conf").string();
    std::ofstream(file, std::ios::binary) << text;
    return file;
}
// Creates nothing. The folder is there and only the file is missing, which is what makes it a
// first start.
std::string noFile(const fs::path& dir) { return (dir / "zentra.conf").string(); }
// Opening a folder's name is no first start either: something stands there, so the failed read is
// an error although the start goes on.
std::string folderInItsPlace(const fs::path& dir) {
    fs::create_directory(dir / "zentra.conf");
    return (dir / "zentra.conf").string();
}
// Missing all the same, but not for want of a first start: ENOTDIR.
std::string pathThroughAFile(const fs::path& dir) {
    // A regular file used as if it were a folder: the path below it can be neither read nor
    // written, so both failures are logged as errors.
    std::ofstream(dir / "flash") << "x";
    return (dir / "flash" / "zentra.conf").string();
}
// Opening it fails with the same error as a missing file, but the link itself exists. The error
// number alone cannot tell this from a first start, and the expected level is Error where noFile
// gives Info.
std::string danglingLink(const fs::path& dir) {
    fs::create_symlink(dir / "store" / "zentra.conf", dir / "zentra.conf");
    return (dir / "zentra.conf").string();
}

// The same folder or file appears in several rows, one for each line it causes. A folder in the
// file's place, for instance, gives a warning that it is not read, an error for the failed read
// and a warning that it was kept aside.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineLevels,
    ::testing::Values(
        LevelCase{"FirstStartReadsNoFile", noFile, "Could not read config file", LogLevel::Info},
        LevelCase{"FirstStartWritesTheFile", noFile, "< is written anew", LogLevel::Info},
        LevelCase{"FirstStartNamesTheFile", noFile, "readParameters(", LogLevel::Info},
        LevelCase{"FolderCannotBeRead", folderInItsPlace, "Could not read config file", LogLevel::Error},
        LevelCase{"FolderIsRefused", folderInItsPlace, "not a regular file: it is not read", LogLevel::Warning},
        LevelCase{"FolderIsKeptAside", folderInItsPlace, "which was not read, is kept as it was in", LogLevel::Warning},
        LevelCase{"PathThroughAFileCannotBeRead", pathThroughAFile, "(Not a directory)", LogLevel::Error},
        LevelCase{"PathThroughAFileCannotBeWritten", pathThroughAFile, "Could not write config file", LogLevel::Error},
        LevelCase{"LinkThatLeadsNowhere", danglingLink, "Could not read config file", LogLevel::Error},
        LevelCase{"NoNumber", [](const fs::path& d) { return fileHolding(d, "portnormal = 0x10\n"); },
                  "Value >0x10< of portnormal is not a number: the default 3490 is used", LogLevel::Warning},
        LevelCase{"NumberReadInPart", [](const fs::path& d) { return fileHolding(d, "portnormal = 1e4\n"); },
                  "Value >1e4< of portnormal is not a number", LogLevel::Warning},
        LevelCase{"OutOfRange", [](const fs::path& d) { return fileHolding(d, "portnormal = 99999\n"); },
                  "Value >99999< of portnormal is out of range", LogLevel::Warning},
        LevelCase{"ValueTaken", [](const fs::path& d) { return fileHolding(d, "portnormal = 3493\n"); },
                  "CONFIG_KEY_portnormal 3493", LogLevel::Info},
        LevelCase{"ReadWhole", [](const fs::path& d) { return fileHolding(d, "portnormal = 3493\n"); },
                  "read succesfully!", LogLevel::Info},
        LevelCase{"UnknownKey", [](const fs::path& d) { return fileHolding(d, "portnormall = 3493\n"); },
                  "Unknown key >portnormall<", LogLevel::Warning},
        LevelCase{"RewrittenForAnUnknownKey", [](const fs::path& d) { return fileHolding(d, "portnormall = 3493\n"); },
                  "the file as it was is kept in", LogLevel::Warning}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFile, MissingFileIsReportedAndWrittenWithDefaults) {
    ControllerConfig config;
    // A value that is not the default, so that the comparison after the load fails if the old
    // contents of the record survive.
    config.portnormal = 1;
    EXPECT_EQ(readParameters(config, path), -1);
    EXPECT_EQ(log, (std::vector<std::string>{readLine(), "[PLINTH] Could not read config file >" + path +
                                                             "< (No such file or directory)\r\n"}));

    // Reads first, finds nothing, and then writes the defaults. A missing file is no failure of
    // the start, so the result is 0 where readParameters gave -1.
    ASSERT_EQ(loadControllerConfig(config, path), 0);
    EXPECT_TRUE(sameRecord(config, ControllerConfig{}));
    EXPECT_EQ(contents(), kDefaultFile);
    // The file just written must satisfy the reader: result 0 means that it holds no key the
    // reader does not know.
    ControllerConfig again;
    EXPECT_EQ(readParameters(again, path), 0);
    EXPECT_TRUE(sameRecord(again, ControllerConfig{}));
}

// The file's path comes from the environment: outside text, which its lines
// quote, so that none of it reaches the journal raw.
TEST_F(ConfigFile, ItsPathIsQuotedInItsLines) {
    // Holds an escape byte, a newline and a byte that is not valid UTF-8. Linux allows each byte
    // but a slash and a zero in a name, so the folder can really be made.
    const fs::path folder = dir / "a\x1b[2J\nb\xff";
    ASSERT_TRUE(fs::create_directory(folder));
    const std::string file = (folder / "zentra.conf").string();
    // The temporary folder's own path is taken over unescaped, so it must hold nothing that the
    // log would escape.
    const std::string shown = dir.string() + "/a\\x1b[2J\\nb\\xff/zentra.conf";
    ControllerConfig config;
    EXPECT_EQ(readParameters(config, file), -1);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "[PLINTH] readParameters(" + shown + ")\r\n",
                       "[PLINTH] Could not read config file >" + shown + "< (No such file or directory)\r\n"}));
}

// The start-up rewrites a file with an unknown key from every value it
// read, and keeps the file as it was beside it: the mistyped line's value is
// still there for whoever looks.
TEST_F(ConfigFile, UnknownKeyRewritesWithEveryValueReadAndKeepsTheFileAsItWas) {
    const std::string original =
        "portnormal = 4000\nPortNormal = 4001\nmotorHeightPositionOffset = 77\nsecondsBeforeScreensaverAutostart = "
        "60\n";
    put(original);
    ::chmod(path.c_str(), 0600);
    ControllerConfig config;
    ASSERT_EQ(loadControllerConfig(config, path), 0);
    ControllerConfig expected;
    expected.portnormal = 4000;
    expected.motorHeightPositionOffset = 77;
    expected.secondsBeforeScreensaverAutostart = 60;
    EXPECT_TRUE(sameRecord(config, expected));

    // Read after the load, so this is the rewritten file. The lines searched below include the
    // newlines on both sides, so that 4000 cannot match the start of a longer number.
    const std::string text = contents();
    EXPECT_EQ(text.find("PortNormal"), std::string::npos);
    for (const char* line :
         {"\nportnormal = 4000\n", "\nmotorHeightPositionOffset = 77\n", "\nsecondsBeforeScreensaverAutostart = 60\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    EXPECT_EQ(contentsOf(backupPath()), original);
    // lstat does not follow links, so a copy that was in fact a link would show here.
    struct stat info {};
    ASSERT_EQ(::lstat(backupPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // The copy has the mode set above, 0600, and not one that a usual umask gives a new file. The
    // mask covers the set-id and sticky bits as well.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // The rewritten file and its copy; temporary files are gone.
    EXPECT_EQ(filesInFolder(), 2u);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "[PLINTH] Config file >" + path + "< is written anew; the file as it was is kept in >" +
                              backupPath() + "<\r\n");
}

// One copy: each rewrite for an unknown key replaces it, even where a link
// stood in its place (the link's target is left alone); a file that is
// missing or read without complaint leaves the copy as it is.
TEST_F(ConfigFile, BackupIsReplacedOnlyByTheNextRewriteForAnUnknownKey) {
    // No key is called speed, so this file is rewritten and becomes the first copy.
    put("speed = 1\n");
    ControllerConfig config;
    ASSERT_EQ(loadControllerConfig(config, path), 0);
    EXPECT_EQ(contentsOf(backupPath()), "speed = 1\n");

    // With the file gone the load writes defaults and has nothing to keep. Its last line therefore
    // names no copy, and the old one has to survive.
    fs::remove(path);
    ASSERT_EQ(loadControllerConfig(config, path), 0);
    EXPECT_EQ(contents(), kDefaultFile);
    EXPECT_EQ(log.back(), "[PLINTH] Config file >" + path + "< is written anew\r\n");
    // Reads the default file written just before. It holds no unknown key, so nothing is rewritten
    // or copied.
    ASSERT_EQ(loadControllerConfig(config, path), 0);
    EXPECT_EQ(contentsOf(backupPath()), "speed = 1\n");

    const fs::path outside = dir / "outside";
    std::ofstream(outside) << "not to be touched";
    fs::remove(backupPath());
    // A copy written by simply opening this name would go through the link and overwrite the file
    // it leads to. The checks below want a regular file in the link's place and the target
    // unchanged.
    fs::create_symlink(outside, backupPath());
    put("porttransfer = 4100\nspeed = 2\n");
    ASSERT_EQ(loadControllerConfig(config, path), 0);
    EXPECT_EQ(config.porttransfer, 4100);
    EXPECT_EQ(fs::symlink_status(backupPath()).type(), fs::file_type::regular);
    EXPECT_EQ(contentsOf(backupPath()), "porttransfer = 4100\nspeed = 2\n");
    EXPECT_EQ(contentsOf(outside.string()), "not to be touched");
    // The config file, its copy and the link's former target.
    EXPECT_EQ(filesInFolder(), 3u);
}

// Rewriting without the copy would lose the unknown line's value: the file
// stays as it is and the start-up ends, saying why.
TEST_F(ConfigFile, BackupThatCannotBeWrittenLeavesTheFileAsItIs) {
    put("PortNormal = 4001\n");
    // A file cannot take the place of a folder, not even for root, so this works whoever runs the
    // test. The file put inside keeps the folder from being removed as an empty one.
    fs::create_directory(backupPath());
    std::ofstream(fs::path(backupPath()) / "in-the-way") << "x";
    ControllerConfig config;
    // Unlike a file that cannot be read, this ends the start: the unknown line's value would be
    // lost by going on to rewrite.
    EXPECT_EQ(loadControllerConfig(config, path), -1);
    EXPECT_EQ(contents(), "PortNormal = 4001\n");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "[PLINTH] Could not keep config file >" + path + "< as it was in >" + backupPath() +
                              "< (Is a directory): it is not written anew\r\n");
    // The config file and the folder in the way. The failed copy left no temporary file.
    EXPECT_EQ(filesInFolder(), 2u);
}

// Reads as read(2) does, each read as a step of the case makes it: a read
// error partway, a file that grows while it is read.
class ScriptedReads : public file::FileReads {
public:
    using Step = std::function<long(int fd, void* buffer, std::size_t size, int call)>;
    explicit ScriptedReads(Step step) : step_(std::move(step)) {}
    // The count is raised before it is handed over, so the first read is call 1. It runs on over
    // the object's life, so a script needs a fresh object for each load. Without a step the real
    // read is used.
    long read(int fd, void* buffer, std::size_t size) override {
        return step_ ? step_(fd, buffer, size, ++calls_) : ::read(fd, buffer, size);
    }

private:
    Step step_;
    int calls_ = 0;
};

// The first read gives at most this many bytes, the second fails as a bad
// sector of the medium makes it fail.
ScriptedReads::Step secondReadFails(std::size_t firstBytes) {
    // The size is captured by value because the step is used long after this function returned.
    // The smaller of the two sizes is read, so the caller's buffer is not overrun. errno is set
    // before -1 is returned, as read(2) does; later calls fail in the same way.
    return [firstBytes](int fd, void* buffer, std::size_t size, int call) -> long {
        if (call == 1) return ::read(fd, buffer, std::min(size, firstBytes));
        errno = EIO;
        return -1;
    };
}

struct NotReadCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::vector<std::string> lines;                 // after readParameters(...); {file} stands for its path
    // Compared only where a regular file stood; rows with a link, a folder or a FIFO leave it
    // empty.
    std::string original;                           // a regular file's bytes
    ScriptedReads::Step reads;                      // nullptr: as read(2)
    // Where it is null, the new file must also equal kDefaultFile byte for byte.
    std::function<void(ControllerConfig&)> change;  // what is read, over the defaults
};
void PrintTo(const NotReadCase& c, std::ostream* os) { *os << c.name; }

class NotReadFiles : public ConfigFile, public ::testing::WithParamInterface<NotReadCase> {};

// Replaces each placeholder in the line. The search starts from the beginning every time, so it
// ends only because the path itself does not contain {file}.
std::string withPath(std::string line, const std::string& path) {
    for (std::size_t at; (at = line.find("{file}")) != std::string::npos;) line.replace(at, 6, path);
    return line;
}

// What stands at the file's place and is not read to its end may still be
// the device's settings (a file only root may read, a link to a store not
// mounted yet): it is moved aside whole, and a file of what was read goes
// in its place. The copy of an earlier mistyped file stays as it is. What
// is no regular file, or far too large for one, is not even read: a FIFO
// would hold the start-up until a writer came, a device would be read until
// memory ran out.
TEST_P(NotReadFiles, AreKeptAsideBesideAFileOfWhatWasRead) {
    const NotReadCase& c = GetParam();
    if (std::string(c.name) == "Unreadable" && ::geteuid() == 0)
        GTEST_SKIP() << "root reads a file whatever its mode: this case runs without root's rights";
    // Stands for the copy of an earlier mistyped file. It must still say the same at the end, as
    // an unread file goes to a name of its own.
    std::ofstream(backupPath()) << "kept\n";
    c.make(path);
    // Taken without following links, so that a link counts as a link and not as what it leads to.
    const fs::file_status before = fs::symlink_status(path);
    // read_symlink throws for anything that is not a link, hence the check first.
    const std::string linkTarget = fs::is_symlink(before) ? fs::read_symlink(path).string() : std::string();
    ControllerConfig config;
    // Must not survive the load: what was not read counts as the default and not as the caller's
    // old value.
    config.portnormal = 1;
    ScriptedReads reads(c.reads);
    ASSERT_EQ(loadControllerConfig(config, path, reads), 0);
    ControllerConfig expected;
    if (c.change) c.change(expected);
    EXPECT_TRUE(sameRecord(config, expected));

    const std::string aside = unreadFilePath(path, 1);
    std::vector<std::string> lines{readLine()};
    // These come in the order of the start: why the file was not read, what was read before an
    // error, then the move aside and the new file.
    for (const std::string& line : c.lines) lines.push_back(withPath(line, path));
    lines.push_back("[PLINTH] Config file >" + path + "<, which was not read, is kept as it was in >" + aside +
                    "<\r\n");
    lines.push_back("[PLINTH] Config file >" + path + "< is written anew\r\n");
    EXPECT_EQ(log, lines);
    // Something stands there and was not read: a fault, never a first start's line.
    EXPECT_EQ(levelOfLineWith("Could not read config file"), LogLevel::Error);

    // The same kind of thing must stand at the new name, which shows that it was moved and not
    // copied through: a link stays a link and its target is left where it is.
    ASSERT_EQ(fs::symlink_status(aside).type(), before.type());
    if (fs::is_symlink(before)) {
        EXPECT_EQ(fs::read_symlink(aside).string(), linkTarget);
    }
    if (fs::is_directory(before)) {
        EXPECT_EQ(contentsOf((fs::path(aside) / "inside").string()), "x");
    }
    if (fs::is_regular_file(before)) {
        // Checked before the next line adds the right to read. The Unreadable row has no rights at
        // all, and its bytes could not be compared without that change.
        EXPECT_EQ(fs::status(aside).permissions(), before.permissions());
        fs::permissions(aside, fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(contentsOf(aside), c.original);
    }
    EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::regular);
    ControllerConfig again;
    // Read with the real read(2), so the new file alone must give the same record again, including
    // values rescued before an error.
    EXPECT_EQ(readParameters(again, path), 0);
    EXPECT_TRUE(sameRecord(again, expected));
    if (!c.change) {
        EXPECT_EQ(contents(), kDefaultFile);
    }
    EXPECT_EQ(contentsOf(backupPath()), "kept\n");
    // The new file, the earlier copy and the file moved aside.
    EXPECT_EQ(filesInFolder(), 3u);
}

// Has 70 bytes. The row that fails partway gets the first 66, which end in porttransfer = 4. That
// piece would pass as port 4, so the unfinished line has to be dropped, not read.
const std::string kPartlyRead = "portnormal = 4000\nmotorDisplayPositionOffset = 77\nporttransfer = 4100\n";

// The reason in brackets is the system's error text, except for a FIFO or device, where it says
// that this is no regular file. For a link the line also names its target as the link spells it.
// The dangling row needs a machine without a folder /no-such-store.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotReadFiles,
    ::testing::Values(
        // A service engineer's copy made as root with umask 077.
        NotReadCase{"Unreadable",
                    [](const std::string& p) {
                        std::ofstream(p) << "portnormal = 4000\n";
                        // Taken away only after the text was written and the stream closed.
                        fs::permissions(p, fs::perms::none);
                    },
                    {"[PLINTH] Could not read config file >{file}< (Permission denied)\r\n"},
                    "portnormal = 4000\n",
                    nullptr,
                    nullptr},
        // The values of the whole lines before the error count; the line the
        // error cut does not.
        NotReadCase{
            "ReadErrorPartway",
            [](const std::string& p) { std::ofstream(p) << kPartlyRead; },
            {"[PLINTH] Could not read config file >{file}< (Input/output error)\r\n",
             "[PLINTH] The 2 whole lines read before the error are used\r\n", "[PLINTH] CONFIG_KEY_portnormal 4000\r\n",
             "[PLINTH] CONFIG_KEY_motorDisplayPositionOffset 77\r\n"},
            kPartlyRead,
            secondReadFails(kPartlyRead.size() - 4),
            [](ControllerConfig& c) {
                // Only the two whole lines before the error count, so porttransfer keeps its
                // default 3590.
                c.portnormal = 4000;
                c.motorDisplayPositionOffset = 77;
            }},
        NotReadCase{"ReadErrorAtOnce",
                    [](const std::string& p) { std::ofstream(p) << kPartlyRead; },
                    {"[PLINTH] Could not read config file >{file}< (Input/output error)\r\n"},
                    kPartlyRead,
                    [](int, void*, std::size_t, int) -> long {
                        // Fails on the first call, so there is no whole line to use and the log
                        // has no line that counts them.
                        errno = EIO;
                        return -1;
                    },
                    nullptr},
        NotReadCase{"OverTheBound",
                    [](const std::string& p) { std::ofstream(p, std::ios::binary) << fileOfTheLargestSize() << "\n"; },
                    {"[PLINTH] Config file >{file}< holds 16777217 bytes, more than the 16777216 a config file may "
                     "hold: it is not read\r\n",
                     "[PLINTH] Could not read config file >{file}< (File too large)\r\n"},
                    fileOfTheLargestSize() + "\n",
                    nullptr,
                    nullptr},
        NotReadCase{"GrowsPastTheBoundWhileRead",
                    [](const std::string& p) { std::ofstream(p) << "portnormal = 4000\n"; },
                    {"[PLINTH] Config file >{file}< holds more than the 16777216 bytes a config file may hold: it is "
                     "not read\r\n",
                     "[PLINTH] Could not read config file >{file}< (File too large)\r\n"},
                    "portnormal = 4000\n",
                    [](int, void* buffer, std::size_t size, int) -> long {
                        // Fills each buffer and never reports the end, so the file seems endless
                        // although its size on disk is 18 bytes. A size checked before reading
                        // does not help here: the reader has to count what it gets.
                        std::memset(buffer, '#', size);
                        return static_cast<long>(size);
                    },
                    nullptr},
        // A store not mounted yet.
        NotReadCase{"DanglingLink",
                    [](const std::string& p) { fs::create_symlink("/no-such-store/zentra.conf", p); },
                    {"[PLINTH] Could not read config file >{file}<, a link to >/no-such-store/zentra.conf< (No such "
                     "file or directory)\r\n"},
                    "",
                    nullptr,
                    nullptr},
        NotReadCase{"LinkLoop",
                    [](const std::string& p) { fs::create_symlink("zentra.conf", p); },
                    {"[PLINTH] Could not read config file >{file}<, a link to >zentra.conf< (Too many levels of "
                     "symbolic links)\r\n"},
                    "",
                    nullptr,
                    nullptr},
        NotReadCase{"Folder",
                    [](const std::string& p) {
                        // The file inside shows later that the folder was moved with its contents.
                        fs::create_directory(p);
                        std::ofstream(fs::path(p) / "inside") << "x";
                    },
                    {"[PLINTH] Config file >{file}< is a folder, not a regular file: it is not read\r\n",
                     "[PLINTH] Could not read config file >{file}< (Is a directory)\r\n"},
                    "",
                    nullptr,
                    nullptr},
        NotReadCase{"Fifo",
                    [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                    {"[PLINTH] Config file >{file}< is a FIFO, not a regular file: it is not read\r\n",
                     "[PLINTH] Could not read config file >{file}< (not a regular file)\r\n"},
                    "",
                    nullptr,
                    nullptr},
        NotReadCase{"LinkToDevZero",
                    [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
                    {"[PLINTH] Config file >{file}< is a link to a character device, not a regular file: it is not "
                     "read\r\n",
                     "[PLINTH] Could not read config file >{file}<, a link to >/dev/zero< (not a regular file)\r\n"},
                    "",
                    nullptr,
                    nullptr},
        NotReadCase{"LinkToAFolder",
                    [](const std::string& p) { fs::create_symlink("/", p); },
                    {"[PLINTH] Config file >{file}< is a link to a folder, not a regular file: it is not read\r\n",
                     "[PLINTH] Could not read config file >{file}<, a link to >/< (Is a directory)\r\n"},
                    "",
                    nullptr,
                    nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Each file moved aside keeps its own name: none is moved over another.
TEST_F(ConfigFile, FileMovedAsideTakesTheFirstFreeName) {
    // The first three names are taken by a file, a folder and a link, so that each kind has to
    // count as taken. The folder made at the config file's own path is what must be moved, and the
    // first free number is 4.
    std::ofstream(unreadFilePath(path, 1)) << "first\n";
    fs::create_directory(unreadFilePath(path, 2));
    fs::create_symlink(unreadFilePath(path, 1), unreadFilePath(path, 3));
    fs::create_directory(path);
    ControllerConfig config;
    ASSERT_EQ(loadControllerConfig(config, path), 0);
    EXPECT_EQ(log.back(), "[PLINTH] Config file >" + path + "< is written anew\r\n");
    EXPECT_TRUE(fs::is_directory(unreadFilePath(path, 4)));
    EXPECT_EQ(contentsOf(unreadFilePath(path, 1)), "first\n");
    EXPECT_TRUE(fs::is_directory(unreadFilePath(path, 2)));
    EXPECT_EQ(fs::read_symlink(unreadFilePath(path, 3)), unreadFilePath(path, 1));
    EXPECT_EQ(contents(), kDefaultFile);
    // Four names set aside and the new config file.
    EXPECT_EQ(filesInFolder(), 5u);
}

// What cannot be moved aside is left as it is: the run goes on with the
// defaults, and nothing is written over it.
TEST_F(ConfigFile, UnreadFileThatCannotBeMovedAsideIsLeftAsItIs) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads and moves a file whatever its mode: this test runs without root's rights";
    put("portnormal = 4000\n");
    fs::permissions(path, fs::perms::none);
    // Renaming changes the folder and not the file, so it is the missing write right on the folder
    // that makes the move fail.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    ControllerConfig config;
    config.portnormal = 1;
    // Kept in a variable so that the rights can be given back before anything is checked. A failed
    // ASSERT returns at once and would leave the folder locked.
    const int rc = loadControllerConfig(config, path);
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(rc, 0);
    // The old value 1 is gone: the run goes on with defaults although the file was neither read
    // nor replaced.
    EXPECT_TRUE(sameRecord(config, ControllerConfig{}));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "[PLINTH] Config file >" + path + "<, which was not read, cannot be moved aside to >" +
                              unreadFilePath(path, 1) +
                              "< (Permission denied): it is left as it is and not written anew\r\n");
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(contents(), "portnormal = 4000\n");
    // Only the unread file: no copy, no new file and no temporary one.
    EXPECT_EQ(filesInFolder(), 1u);
}

// An empty file is a valid one without keys: the read gives 0 and the defaults hold. Only a failed
// read or an unknown key leads to a new file.
TEST_F(ConfigFile, EmptyFileIsNotRewritten) {
    put("");
    ControllerConfig config;
    ASSERT_EQ(loadControllerConfig(config, path), 0);
    EXPECT_EQ(contents(), "");
}

TEST_F(ConfigFile, WrittenValuesReadBackIncludingNegativeOffsets) {
    ControllerConfig written;
    written.portnormal = 4000;
    written.motorHeightPositionOffset = -10;
    // The smallest int. Written as a difference because 2147483648 does not fit an int, so the
    // plain literal would have a wider type.
    written.motorDisplayPositionOffset = -2147483647 - 1;
    written.motorFilterPositionOffset = 12;
    written.displayMaxDistance = 300.25;
    // Uses all eight decimals that the file keeps for this value; with fewer written, the
    // comparison after reading back would fail.
    written.displayMovingStepsMM = 33.12345678;
    written.secondsBeforeScreensaverAutostart = 60;
    written.debugLevel = 9;  // never written: reads back as the default
    ASSERT_EQ(writeParameters(written, path), 0);
    const std::string text = contents();
    // The file shows negative offsets in unsigned form: 4294967296 - 10 = 4294967286. The newlines
    // around it make sure that the whole line matches.
    EXPECT_NE(text.find("\nmotorHeightPositionOffset = 4294967286\n"), std::string::npos);
    EXPECT_NE(text.find("[Screensaver]\n\n# How much time before screensaver starts automatically after no "
                        "command is\n# received. In seconds.\nsecondsBeforeScreensaverAutostart = 60\n\n"),
              std::string::npos);
    EXPECT_EQ(text.find("debug"), std::string::npos);

    ControllerConfig read;
    ASSERT_EQ(readParameters(read, path), 0);
    // The file cannot carry the debug level, so the expected record gets the default before the
    // two are compared.
    written.debugLevel = ControllerConfig{}.debugLevel;
    EXPECT_TRUE(sameRecord(read, written));
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(ConfigFile, FailedWriteLeavesTheOldFileIntact) {
    put("portnormal = 4000\n");
    // The limit set below holds for a whole process and a lowered hard limit cannot be raised
    // again without privileges, so a child takes it and the test program stays as it was.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file-size limit makes the write fail part-way, as a full medium would.
        ::signal(SIGXFSZ, SIG_IGN);
        // 512 bytes are less than the banner of the default file alone, so the write is sure to
        // hit the limit. With SIGXFSZ ignored it fails with an error; otherwise the signal would
        // end the child.
        const rlimit limit{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // _exit skips the exit handlers and stream buffers inherited from the test program, and
        // keeps the child from running on into the remaining tests. The child can report only by
        // its exit status: 0 stands for the expected result -2.
        _exit(writeParameters(ControllerConfig{}, path) == -2 ? 0 : 1);
    }
    int status = 0;
    // The wait has a limit, so a child that hangs is killed and fails this test instead of
    // blocking the run.
    if (!testsupport::waitForEnd(child, 30000, status)) {
        testsupport::stopProgram(child, SIGKILL, "the writer");
        FAIL() << "the writer did not end";
    }
    // The exit status means something only after a normal end, so a child killed by a signal is
    // caught here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contents(), "portnormal = 4000\n");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(ConfigFile, FileThatCannotBeCreatedGivesMinusOne) {
    // The folder does not exist, so not even the temporary file can be created. That gives -1, as
    // opposed to -2 for a write that fails later on.
    EXPECT_EQ(writeParameters(ControllerConfig{}, (dir / "missing" / "zentra.conf").string()), -1);
    ControllerConfig config;
    // The missing file alone would be a first start; it is the failed write after it that makes
    // the load return -1.
    EXPECT_EQ(loadControllerConfig(config, (dir / "missing" / "zentra.conf").string()), -1);
    // The start-up ends on this: the last line says why.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "[PLINTH] Could not write config file >" + (dir / "missing" / "zentra.conf").string() +
                              "< (-1: No such file or directory)\r\n");
}

TEST_F(ConfigFile, FolderInTheFilesPlaceGivesMinusTwoAndWhy) {
    fs::create_directory(path);
    std::ofstream(dir / "zentra.conf" / "inside") << "x";
    int error = 0;
    // This overload also hands out the error number. The file cannot be put in the folder's place,
    // and the count below shows that the temporary file was removed again.
    EXPECT_EQ(writeParameters(ControllerConfig{}, path, error), -2);
    EXPECT_EQ(error, EISDIR);
    EXPECT_EQ(filesInFolder(), 1u);
}

// A write killed before its rename leaves zentra.conf.XXXXXX beside the
// file; the next start removes such leftovers, and only those: regular files
// of the write's own name pattern.
TEST_F(ConfigFile, StartRemovesLeftoverTemporaryFilesOfInterruptedWrites) {
    put("portnormal = 4000\n");
    const fs::path outside = dir / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "kept") << "x";
    // Six letters or digits after the dot are what mkostemp makes, so this name and the next one
    // are leftovers. The text would read as port 40 if it were ever taken for the config file.
    std::ofstream(dir / "zentra.conf.Ab3dE9") << "portnormal = 40";  // torn: the write ended here
    std::ofstream(dir / "zentra.conf.000000") << "";
    const std::vector<std::string> kept = {
        "zentra.conf.abc",       // not six characters
        "zentra.conf.abcdefg",   // seven
        "zentra.conf.ab-de9",    // not mkostemp's letters
        "other.conf.Ab3dE9",     // another file's
        "zentra.conf.LINK00",    // a symbolic link
        "zentra.conf.DIR000",    // a folder
        "zentra.conf.bak",       // the copy of the file as it was
        "zentra.conf.unread.1",  // a file that was not read, moved aside
    };
    // Creates only the plain files of the list. The link and the folder, whose names do fit the
    // pattern, follow below.
    for (const char* name : {"zentra.conf.abc", "zentra.conf.abcdefg", "zentra.conf.ab-de9", "other.conf.Ab3dE9",
                             "zentra.conf.bak", "zentra.conf.unread.1"})
        std::ofstream(dir / name) << "x";
    // Fits the pattern by name but is a link: neither it nor the file it leads to may be removed.
    fs::create_symlink(outside / "kept", dir / "zentra.conf.LINK00");
    fs::create_directory(dir / "zentra.conf.DIR000");

    ControllerConfig config;
    ASSERT_EQ(loadControllerConfig(config, path), 0);
    EXPECT_EQ(config.portnormal, 4000);
    EXPECT_FALSE(fs::exists(dir / "zentra.conf.Ab3dE9"));
    EXPECT_FALSE(fs::exists(dir / "zentra.conf.000000"));
    // Looked at without following links, so the link itself has to be there.
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::symlink_status(dir / name).type() != fs::file_type::not_found) << name;
    EXPECT_TRUE(fs::exists(outside / "kept"));
    // A result of 0 from find means that the line begins with this text. Exactly two lines must,
    // one for each leftover.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("[PLINTH] Removed >") == 0; }),
              2);
}

// The folder comes from an environment variable and need not exist, since only a path is put
// together. EXPECT is used rather than ASSERT, so the variable is unset even after a mismatch and
// does not reach later tests.
TEST(ConfigFilePath, LivesInTheOnboardFlash) {
    ::setenv("PLINTH_ONBOARD_FLASH", "/data/flash", 1);
    EXPECT_EQ(configFilePath(), "/data/flash/zentra.conf");
    ::unsetenv("PLINTH_ONBOARD_FLASH");
}

// Blanks inside the text stay, and text of nothing but blanks becomes empty. Carriage returns
// count as blanks too, which the reader needs for files with Windows line ends.
TEST(TrimWhitespace, BothEnds) {
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {"  key\t", "key"},
        {"\r\n\v\f value x \r\n", "value x"},
        {"", ""},
        {" \t\r\n", ""},
        {"a", "a"},
    };
    // clang-format on
    for (const auto& [in, out] : cases) EXPECT_EQ(trimWhitespace(in), out) << '"' << in << '"';
}

}  // namespace
}  // namespace plinth
