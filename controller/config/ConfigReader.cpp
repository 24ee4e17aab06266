#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plinth/config/ControllerConfig.h"
#include "plinth/log/QuotedText.h"
#include "plinth/log/Log.h"
#include "plinth/platform/env/Environment.h"
#include "plinth/platform/file/FileReads.h"

namespace plinth {
namespace {

// A value counts only when all of it is the number: "1e4", "3493.7",
// "3493abc" and "0x10" are refused whole, never read as the number their
// first characters make (1 or 3493, or 0). The reader takes a value with
// its blanks around it trimmed.

// An optional sign and decimal digits, nothing else.
bool isWholeInteger(const std::string& value) {
    std::size_t i = 0;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) ++i;
    return i > digits && i == value.size();
}

// An integer written whole. The writer puts integers out unsigned, so a
// negative offset comes back as a number above INT_MAX; it is taken as the
// 32-bit value it stands for. Nothing when the number does not fit 32 bits
// at all.
std::optional<int> wholeInteger(const std::string& value) {
    errno = 0;
    const long long v = std::strtoll(value.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    if (v > INT_MAX && v <= static_cast<long long>(UINT32_MAX)) return static_cast<int>(v - (1LL << 32));
    return std::nullopt;
}

// Infinity or NaN as strtod spells them: a number, but none a distance can be.
bool isNoFiniteNumber(const std::string& value) {
    const char* text = value.c_str() + (!value.empty() && (value[0] == '+' || value[0] == '-') ? 1 : 0);
    return strcasecmp(text, "inf") == 0 || strcasecmp(text, "infinity") == 0 || strcasecmp(text, "nan") == 0;
}

// A plain decimal written whole: a sign, digits with or without a point,
// an exponent ("1e2", "12.5", "-.5"); not hexadecimal, not a comma, no unit
// after it.
bool isWholeDecimal(const std::string& value) {
    std::size_t end = 0;
    auto digits = [&] {
        const std::size_t start = end;
        while (end < value.size() && std::isdigit(static_cast<unsigned char>(value[end]))) ++end;
        return end > start;
    };
    if (end < value.size() && (value[end] == '+' || value[end] == '-')) ++end;
    bool any = digits();
    if (end < value.size() && value[end] == '.') {
        ++end;
        any = digits() || any;
    }
    if (!any) return false;
    if (end < value.size() && (value[end] == 'e' || value[end] == 'E')) {
        ++end;
        if (end < value.size() && (value[end] == '+' || value[end] == '-')) ++end;
        if (!digits()) return false;
    }
    return end == value.size();
}

bool isIgnoredLine(const std::string& line) {
    if (line.empty()) return true;
    if (line[0] == '\n' || line[0] == '#' || line[0] == '[') return true;
    if (line.compare(0, 2, "\r\n") == 0) return true;
    return line.find('=') == std::string::npos;
}

// Unknown keys named one by one; the rest are counted in one line, so that
// a file full of them does not flood the log.
constexpr unsigned kUnknownKeysNamed = 5;

// Stores the value of a known key and logs it; false for an unknown key. A
// value that is no whole number, or one its user cannot hold (a port beyond
// 16 bits, a distance that overflows its conversion, infinity), leaves the
// key at its default, with a warning that names it.
bool applyPair(ControllerConfig& config, const std::string& key, const std::string& value) {
    static const ControllerConfig kDefaults{};
    for (const ConfigKey& k : kConfigKeys) {
        if (key != k.name) continue;
        if (k.kind == ConfigKey::Kind::Integer) {
            const bool whole = isWholeInteger(value);
            const std::optional<int> v = whole ? wholeInteger(value) : std::nullopt;
            if (v && *v >= k.lowest && *v <= k.highest) {
                config.*k.integer = *v;
            } else {
                config.*k.integer = kDefaults.*k.integer;
                logLine(LogLevel::Warning, "[PLINTH] Value >%s< of %s is %s: the default %d is used\r\n",
                        quotedText(value).c_str(), k.name, whole ? "out of range" : "not a number", config.*k.integer);
            }
            logLine(LogLevel::Info, "[PLINTH] CONFIG_KEY_%s %d\r\n", k.name, config.*k.integer);
            return true;
        }
        const bool number = isWholeDecimal(value) || isNoFiniteNumber(value);
        double v = number ? std::strtod(value.c_str(), nullptr) : 0.0;
        if (!number || !std::isfinite(v) || v > k.highestDecimal) {
            v = kDefaults.*k.decimal;
            logLine(LogLevel::Warning, "[PLINTH] Value >%s< of %s is %s: the default %g is used\r\n",
                    quotedText(value).c_str(), k.name, number ? "out of range" : "not a number", v);
        } else if (v <= 0.0) {
            v = 0.0;
        }
        config.*k.decimal = v;
        logLine(LogLevel::Info, "[PLINTH] CONFIG_KEY_%s %.*f\r\n", k.name, k.digits, v);
        return true;
    }
    return false;
}

// What one read of the file found. The text is kept so that a file the
// start-up is about to replace can be kept as it was, byte for byte: the
// bytes read are those copied, whatever happens to the file meanwhile.
struct ReadOutcome {
    // Missing: nothing stands at the file's place, or nothing could be
    // learnt of it. NotRead: something stands there that was not read to
    // its end.
    enum class Status { Missing, NotRead, Read, UnknownKeys };
    Status status = Status::Missing;
    std::string text;   // every byte read
    unsigned mode = 0;  // the file's permission bits
};

// For the line that tells why a file is not read.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of an unknown kind";
}

void logNotRegular(const std::string& fileName, bool link, mode_t mode) {
    logLine(LogLevel::Warning, "[PLINTH] Config file >%s< is %s%s, not a regular file: it is not read\r\n",
            quotedPath(fileName).c_str(), link ? "a link to " : "", kindOf(mode));
}

// The reason in the line of a file that is not read: the system's, where it
// gave one.
std::string reasonNotRegular(mode_t mode) { return S_ISDIR(mode) ? std::strerror(EISDIR) : "not a regular file"; }

// Where a link points, as its line shows it: escaped as file text is, and
// cut where a path runs longer than a log line should.
constexpr std::size_t kLinkShownMax = 256;
std::string linkTarget(const std::string& fileName) {
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(fileName.c_str(), target.data(), target.size());
    if (n < 0) return std::string("(") + std::strerror(errno) + ")";
    target.resize(static_cast<std::size_t>(n));
    return quotedText(target, kLinkShownMax);
}

enum class Intake { Whole, TooLarge, Failed };

// At most kConfigFileMaxBytes + 1 bytes: the one byte more tells a file that
// grew, or whose size was not told, from one that fits.
Intake readAtMost(file::FileReads& reads, int fd, std::size_t expected, std::string& text, int& error) {
    const std::size_t limit = static_cast<std::size_t>(kConfigFileMaxBytes);
    text.reserve(std::min(expected, limit) + 1);
    char chunk[64 * 1024];
    while (text.size() <= limit) {
        const std::size_t want = std::min(sizeof chunk, limit + 1 - text.size());
        const long n = reads.read(fd, chunk, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            return Intake::Failed;
        }
        if (n == 0) return Intake::Whole;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return Intake::TooLarge;
}

// How far the file was read; why, when not to its end.
enum class Found { Missing, NotRead, Partly, Whole };
struct Finding {
    Found found = Found::Missing;
    std::string reason;  // the system's, where it gave one
    std::string link;    // where a link points, shown; empty for a file
    int error = 0;       // errno, for a file that is missing
};

Finding notRead(const std::string& reason) { return {Found::NotRead, reason, {}, 0}; }

// The file as opened: read when it is still a regular file and not too
// large. A file whose size says nothing (as under /proc) is still read no
// further than the bound.
Finding readOpened(file::FileReads& reads, int fd, const std::string& fileName, bool link, ReadOutcome& outcome) {
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) return notRead(std::strerror(errno));
    if (!S_ISREG(opened.st_mode)) {
        // Swapped for something else since it was looked at.
        logNotRegular(fileName, link, opened.st_mode);
        return notRead(reasonNotRegular(opened.st_mode));
    }
    if (opened.st_size > kConfigFileMaxBytes) {
        logLine(LogLevel::Warning,
                "[PLINTH] Config file >%s< holds %lld bytes, more than the %lld a config file may hold: it is not "
                "read\r\n",
                quotedPath(fileName).c_str(), static_cast<long long>(opened.st_size), kConfigFileMaxBytes);
        return notRead(std::strerror(EFBIG));
    }
    outcome.mode = opened.st_mode & 0777;
    int error = 0;
    const Intake intake = readAtMost(reads, fd, static_cast<std::size_t>(opened.st_size), outcome.text, error);
    if (intake == Intake::TooLarge) {
        logLine(LogLevel::Warning,
                "[PLINTH] Config file >%s< holds more than the %lld bytes a config file may hold: it is not read\r\n",
                quotedPath(fileName).c_str(), kConfigFileMaxBytes);
        return notRead(std::strerror(EFBIG));
    }
    if (intake == Intake::Failed) return {Found::Partly, std::strerror(error), {}, 0};
    return {Found::Whole, {}, {}, 0};
}

// Only a regular file of a config file's size is read. A FIFO would hold
// the start-up until a writer came, a device (a link to /dev/zero) would
// give bytes until memory ran out, and opening some devices does something
// by itself (a terminal's lines, a tape's rewind): none of them is opened.
// Whatever stands there is then moved aside by the start-up, never written
// through.
Finding readRegularFile(file::FileReads& reads, const std::string& fileName, ReadOutcome& outcome) {
    struct stat entry {};
    if (::lstat(fileName.c_str(), &entry) != 0) {
        const int error = errno;
        return {Found::Missing, std::strerror(error), {}, error};
    }
    const bool link = S_ISLNK(entry.st_mode);
    Finding finding;
    struct stat target {};
    if (::stat(fileName.c_str(), &target) != 0) {
        finding = notRead(std::strerror(errno));
    } else if (!S_ISREG(target.st_mode)) {
        logNotRegular(fileName, link, target.st_mode);
        finding = notRead(reasonNotRegular(target.st_mode));
    } else if (const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); fd < 0) {
        finding = notRead(std::strerror(errno));
    } else {
        finding = readOpened(reads, fd, fileName, link, outcome);
        ::close(fd);
    }
    // A link that leads nowhere (a store not mounted yet) is told by where
    // it points.
    if (link && finding.found != Found::Whole) finding.link = linkTarget(fileName);
    return finding;
}

// The text up to its last whole line: a line the failed read cut could hold
// a shortened value ("4100" read as "41").
std::size_t wholeLines(const std::string& text, unsigned& lines) {
    const std::size_t last = text.rfind('\n');
    const std::size_t end = last == std::string::npos ? 0 : last + 1;
    lines = static_cast<unsigned>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    return end;
}

// A Windows editor starts a file with the mark; it is no part of the first key.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Applies every line of text; the number of unknown keys.
unsigned applyLines(ControllerConfig& config, const std::string& text, const std::string& fileName) {
    unsigned lineNumber = 0;
    unsigned unknownKeys = 0;
    unsigned lastUnknownLine = 0;
    // Whole lines, however long, so that the tail of a long comment is never
    // taken for a line of its own.
    for (std::size_t start = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0; start < text.size();) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string::npos ? text.size() : newline + 1;
        const std::string line = text.substr(start, end - start);
        start = end;
        ++lineNumber;
        if (isIgnoredLine(line)) continue;
        const std::size_t eq = line.find('=');
        const std::string key = trimWhitespace(line.substr(0, eq));
        if (applyPair(config, key, trimWhitespace(line.substr(eq + 1)))) continue;
        // A mistyped key costs its own line only: the keys after it still
        // count (a calibration further down is not lost with it).
        if (++unknownKeys <= kUnknownKeysNamed) {
            logLine(LogLevel::Warning, "[PLINTH] Unknown key/value pair!!\r\n");
            logLine(LogLevel::Warning,
                    "[PLINTH] Unknown key >%s< in line %u of >%s<: skipped, the keys after it are read\r\n",
                    quotedText(key).c_str(), lineNumber, quotedPath(fileName).c_str());
        }
        lastUnknownLine = lineNumber;
    }
    if (unknownKeys > kUnknownKeysNamed) {
        const unsigned more = unknownKeys - kUnknownKeysNamed;
        logLine(LogLevel::Warning, "[PLINTH] ... and %u more unknown key%s up to line %u of >%s<: skipped\r\n", more,
                more == 1 ? "" : "s", lastUnknownLine, quotedPath(fileName).c_str());
    }
    return unknownKeys;
}

ReadOutcome readFile(ControllerConfig& config, const std::string& fileName, file::FileReads& reads) {
    ReadOutcome outcome;
    logLine(LogLevel::Info, "[PLINTH] readParameters(%s)\r\n", quotedPath(fileName).c_str());
    const Finding finding = readRegularFile(reads, fileName, outcome);
    if (finding.found != Found::Whole) {
        // No file yet is a first start's, which writes it; one that stands
        // there and cannot be read (a folder, no right to it, a link that
        // leads nowhere, a failing sector) is a fault.
        const LogLevel level =
            finding.found == Found::Missing && finding.error == ENOENT ? LogLevel::Info : LogLevel::Error;
        if (finding.link.empty())
            logLine(level, "[PLINTH] Could not read config file >%s< (%s)\r\n", quotedPath(fileName).c_str(),
                    finding.reason.c_str());
        else
            logLine(level, "[PLINTH] Could not read config file >%s<, a link to >%s< (%s)\r\n",
                    quotedPath(fileName).c_str(), finding.link.c_str(), finding.reason.c_str());
        if (finding.found == Found::Missing) return outcome;
        outcome.status = ReadOutcome::Status::NotRead;
        if (finding.found == Found::NotRead) {
            outcome.text.clear();
            return outcome;
        }
        // What came before a failing sector is the device's own setting
        // still, closer to it than a default: those lines count.
        unsigned lines = 0;
        outcome.text.resize(wholeLines(outcome.text, lines));
        if (lines > 0)
            logLine(LogLevel::Warning, "[PLINTH] The %u whole line%s read before the error %s used\r\n", lines,
                    lines == 1 ? "" : "s", lines == 1 ? "is" : "are");
        applyLines(config, outcome.text, fileName);
        return outcome;
    }
    if (applyLines(config, outcome.text, fileName) > 0) {
        outcome.status = ReadOutcome::Status::UnknownKeys;
        return outcome;
    }
    logLine(LogLevel::Info, "[PLINTH] Configuration file >%s< read succesfully!\r\n", quotedPath(fileName).c_str());
    outcome.status = ReadOutcome::Status::Read;
    return outcome;
}

}  // namespace

void setDefaultParameters(ControllerConfig& config) { config = ControllerConfig{}; }

std::string trimWhitespace(const std::string& text) {
    static const char kBlanks[] = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

int readParameters(ControllerConfig& config, const std::string& fileName) {
    return readFile(config, fileName, file::systemFileReads()).status == ReadOutcome::Status::Read ? 0 : -1;
}

int loadControllerConfig(ControllerConfig& config, const std::string& fileName) {
    return loadControllerConfig(config, fileName, file::systemFileReads());
}

int loadControllerConfig(ControllerConfig& config, const std::string& fileName, file::FileReads& reads) {
    setDefaultParameters(config);
    removeLeftoverTemporaries(fileName);
    const ReadOutcome read = readFile(config, fileName, reads);
    if (read.status == ReadOutcome::Status::Read) return 0;
    // A file read to its end with an unknown key is kept in the backup, and
    // an older copy stays until then.
    const bool keep = read.status == ReadOutcome::Status::UnknownKeys;
    const std::string backup = backupFilePath(fileName);
    int error = 0;
    if (keep && writeBackupFile(read.text, fileName, read.mode, error) != 0) {
        // Rewriting now would lose the unknown line's value for good.
        logLine(LogLevel::Error,
                "[PLINTH] Could not keep config file >%s< as it was in >%s< (%s): it is not written anew\r\n",
                quotedPath(fileName).c_str(), quotedPath(backup).c_str(), std::strerror(error));
        return -1;
    }
    // What was not read may be the device's own settings all the same (a
    // file only root may read, a store not mounted yet): it goes aside
    // whole, never lost to the rewrite.
    if (read.status == ReadOutcome::Status::NotRead) {
        std::string aside;
        if (moveUnreadAside(fileName, aside, error) != 0) {
            logLine(LogLevel::Error,
                    "[PLINTH] Config file >%s<, which was not read, cannot be moved aside to >%s< (%s): it is left as "
                    "it is and not written anew\r\n",
                    quotedPath(fileName).c_str(), quotedPath(aside).c_str(), std::strerror(error));
            return 0;
        }
        logLine(LogLevel::Warning, "[PLINTH] Config file >%s<, which was not read, is kept as it was in >%s<\r\n",
                quotedPath(fileName).c_str(), quotedPath(aside).c_str());
    }
    const int rc = writeParameters(config, fileName, error);
    if (rc != 0) {
        // The start-up ends here; this line is what tells why.
        logLine(LogLevel::Error, "[PLINTH] Could not write config file >%s< (%d: %s)\r\n", quotedPath(fileName).c_str(),
                rc, std::strerror(error));
        return -1;
    }
    if (keep)
        logLine(LogLevel::Warning, "[PLINTH] Config file >%s< is written anew; the file as it was is kept in >%s<\r\n",
                quotedPath(fileName).c_str(), quotedPath(backup).c_str());
    else
        logLine(LogLevel::Info, "[PLINTH] Config file >%s< is written anew\r\n", quotedPath(fileName).c_str());
    return 0;
}

std::string configFilePath() { return env::onboardFlash() + "/zentra.conf"; }

}  // namespace plinth
