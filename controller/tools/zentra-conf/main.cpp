// zentra-conf: the settings of a zentra.conf as PLINTH reads them at its
// start, through PLINTH's own reader, so that a script that needs one (the
// demo's ports) never reads the file by a rule of its own.
//
//   zentra-conf [--log] FILE [KEY...]
//
// Without KEY: every key, one "KEY VALUE" line each, in the record's order.
// With keys: their values alone, one line each, in the order asked. A value
// PLINTH would not hold is its default here too, a missing key or file gives
// the default, and of a key given twice the last counts, as in PLINTH.
// --log: the reader's own lines (those PLINTH writes to its log) go to
// standard error. The file is only read, never written.
// Exit code 0 when printed, 2 for an argument it does not know.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plinth/config/ControllerConfig.h"
#include "plinth/log/Log.h"

namespace {

constexpr const char* kUsage = "usage: zentra-conf [--log] FILE [KEY...]\n";

const plinth::ConfigKey* keyNamed(const std::string& name) {
    for (const plinth::ConfigKey& key : plinth::kConfigKeys)
        if (name == key.name) return &key;
    return nullptr;
}

std::string valueOf(const plinth::ControllerConfig& config, const plinth::ConfigKey& key) {
    char text[64];
    if (key.kind == plinth::ConfigKey::Kind::Integer)
        std::snprintf(text, sizeof text, "%d", config.*key.integer);
    else
        std::snprintf(text, sizeof text, "%.*f", key.digits, config.*key.decimal);
    return text;
}

int usage(const std::string& why) {
    std::fprintf(stderr, "zentra-conf: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool log = false;
    std::string file;
    std::vector<const plinth::ConfigKey*> keys;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argument == "--log") {
            log = true;
        } else if (argument.empty() || argument[0] == '-') {
            return usage("unknown argument " + argument);
        } else if (file.empty()) {
            file = argument;
        } else if (const plinth::ConfigKey* key = keyNamed(argument)) {
            keys.push_back(key);
        } else {
            return usage("no key " + argument + " in zentra.conf");
        }
    }
    if (file.empty()) return usage("no FILE given");

    // Quiet unless asked: these are PLINTH's log lines, which PLINTH writes
    // itself when it reads the file at its start.
    if (!log) plinth::setLogSink([](plinth::LogLevel, const std::string&) {});
    plinth::ControllerConfig config;
    plinth::setDefaultParameters(config);
    // Whatever it gives, the record holds what PLINTH would run with: the
    // defaults where the file or a key is missing, the whole lines read
    // before a read error, every known key beside an unknown one.
    plinth::readParameters(config, file);

    if (keys.empty()) {
        for (const plinth::ConfigKey& key : plinth::kConfigKeys)
            std::printf("%s %s\n", key.name, valueOf(config, key).c_str());
    } else {
        for (const plinth::ConfigKey* key : keys) std::printf("%s\n", valueOf(config, *key).c_str());
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "zentra-conf: cannot write the settings: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
