#pragma once
// The controller's settings, read from "zentra.conf" under
// PLINTH_ONBOARD_FLASH at start-up and read-only afterwards.
#include <string>

#include "plinth/config/ConfigKeys.h"

namespace plinth {

namespace file {
class FileReads;
}

// One member per key of ConfigKeys.h, holding its default until read.
struct ControllerConfig {
#define PLINTH_CONFIG_INTEGER_MEMBER(key, byDefault, ...) int key = byDefault;
#define PLINTH_CONFIG_DECIMAL_MEMBER(key, byDefault, ...) double key = byDefault;
    PLINTH_CONFIG_KEYS(PLINTH_CONFIG_INTEGER_MEMBER, PLINTH_CONFIG_DECIMAL_MEMBER)
#undef PLINTH_CONFIG_INTEGER_MEMBER
#undef PLINTH_CONFIG_DECIMAL_MEMBER
};

// A key of the file, as the reader and the writer use it.
struct ConfigKey {
    enum class Kind { Integer, Decimal };
    const char* name;
    Kind kind;
    int ControllerConfig::*integer;     // Integer keys, else nullptr
    double ControllerConfig::*decimal;  // Decimal keys, else nullptr
    long long lowest, highest;          // Integer keys
    double highestDecimal;              // Decimal keys
    int digits;                         // Decimal keys
    int place;                          // in a written file, 1 first; 0 never written
    const char* section;
    const char* comment;
};

// The table, made from the list; it sits beside the limits, which its entries
// name unqualified.
namespace configkeys {
inline constexpr ConfigKey kConfigKeys[] = {
#define PLINTH_CONFIG_INTEGER_KEY(key, byDefault, lowest, highest, place, section, comment) \
    {#key, ConfigKey::Kind::Integer, &ControllerConfig::key, nullptr, lowest, highest, 0.0, 0, place, section, comment},
#define PLINTH_CONFIG_DECIMAL_KEY(key, byDefault, highest, digits, place, section, comment) \
    {#key, ConfigKey::Kind::Decimal, nullptr, &ControllerConfig::key, 0, 0, highest, digits, place, section, comment},
    PLINTH_CONFIG_KEYS(PLINTH_CONFIG_INTEGER_KEY, PLINTH_CONFIG_DECIMAL_KEY)
#undef PLINTH_CONFIG_INTEGER_KEY
#undef PLINTH_CONFIG_DECIMAL_KEY
};
}  // namespace configkeys
using configkeys::kConfigKeys;

inline constexpr int kWrittenKeyCount = [] {
    int count = 0;
    for (const ConfigKey& key : kConfigKeys) count += key.place > 0 ? 1 : 0;
    return count;
}();

// A written file holds each of its keys once, at places 1 to kWrittenKeyCount.
constexpr bool writtenPlacesAreDistinct() {
    for (int place = 1; place <= kWrittenKeyCount; ++place) {
        int holders = 0;
        for (const ConfigKey& key : kConfigKeys) holders += key.place == place ? 1 : 0;
        if (holders != 1) return false;
    }
    return true;
}
static_assert(writtenPlacesAreDistinct(), "two keys share a place in the written file, or one is left out");

// The one record of the run (motors and the command loop read it).
inline ControllerConfig& controllerConfig() {
    static ControllerConfig config;
    return config;
}

// The most a config file may hold. A real one is about 2 KB; this leaves
// room for any comments while a file that is something else (a log written
// into it, a disk image) is refused before it fills memory.
inline constexpr long long kConfigFileMaxBytes = 16LL * 1024 * 1024;

void setDefaultParameters(ControllerConfig& config);
// 0 read to the end; -1 cannot be opened/read, or a key is not recognised
// (each unknown key is logged and skipped, the keys after it are still
// read). Lines are read whole; a leading UTF-8 byte-order mark is skipped;
// integers written unsigned (4294967286) come back as their negative 32-bit
// value. Only a regular file (or a link to one) of at most
// kConfigFileMaxBytes is read; anything else, a FIFO or a device among
// them, is not even opened and counts as a file that cannot be read, with a
// line that says what it is. The line of a file that cannot be read gives
// the system's reason, and for a link where it points. A read that fails
// partway keeps the values of the whole lines read before it (and gives -1).
int readParameters(ControllerConfig& config, const std::string& fileName);
// 0 written; -1 cannot be created; -2 a write failed. Atomic: temp file, sync, rename.
int writeParameters(const ControllerConfig& config, const std::string& fileName);
// The same; error: why it failed (errno).
int writeParameters(const ControllerConfig& config, const std::string& fileName, int& error);
// Removes the temporary files writes of fileName that never ended left
// beside it (regular files of this user only); the number removed.
int removeLeftoverTemporaries(const std::string& fileName);
std::string trimWhitespace(const std::string& text);

// "<fileName>.bak": the file as it was before the last rewrite that an
// unknown key caused, so that the value of a mistyped line is not lost.
std::string backupFilePath(const std::string& fileName);
// Puts text at backupFilePath(fileName) with the permission bits mode, as
// writeParameters writes (a link of that name is replaced, never followed).
// 0 written; -1 cannot be created; -2 a write failed; error: why (errno).
int writeBackupFile(const std::string& text, const std::string& fileName, unsigned mode, int& error);

// "<fileName>.unread.<number>": what stood at fileName and was not read,
// moved aside before the file was written anew.
std::string unreadFilePath(const std::string& fileName, unsigned number);
// Moves whatever stands at fileName (a link itself, never its target) to the
// first unreadFilePath that is free, never over anything. 0 moved, its new
// name in movedTo; -1 not moved, error: why (errno), movedTo: the name tried.
int moveUnreadAside(const std::string& fileName, std::string& movedTo, int& error);

// Start-up sequence: what interrupted writes left beside the file goes, the
// defaults, then the file over them; when the read fails (no file,
// unreadable, unknown key) the file is written anew from the record. Before
// a rewrite for an unknown key the file as it was is kept in its backup
// (when that cannot be written, neither is the file). Whatever stands at the
// file's place and was not read to its end (unreadable, a read error, too
// large, a dangling link, a folder, a FIFO) is moved aside first
// (moveUnreadAside); when it cannot be, it is left as it is and nothing is
// written: the run goes on with the record as read. 0 ready; -1 the file
// could not be written (start-up ends). reads: how the file's bytes are read.
int loadControllerConfig(ControllerConfig& config, const std::string& fileName);
int loadControllerConfig(ControllerConfig& config, const std::string& fileName, file::FileReads& reads);

// "<PLINTH_ONBOARD_FLASH>/zentra.conf"
std::string configFilePath();

}  // namespace plinth
