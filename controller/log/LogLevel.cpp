#include "plinth/log/LogLevel.h"

#include <string>

namespace plinth {
namespace {

struct Rule {
    std::string_view text;  // found anywhere in the line
    LogLevel level;
};

// The first rule whose text the line holds decides; a line that holds none
// is an ordinary one. A wait's own lines come first, as the reason they
// quote may hold any word; then faults, as a fault's line may also name what
// it waited for or refused.
constexpr Rule kRules[] = {
    // a wait for the window system that a stop ends, or that begins
    {"the wait ends with the shut-down", LogLevel::Info},
    {"; waiting up to", LogLevel::Warning},
    // a step that failed, or a device, file or port that could not be used
    {"Failed", LogLevel::Error},
    {"failed", LogLevel::Error},
    {"Could not", LogLevel::Error},
    {"could not be", LogLevel::Error},
    {"Cannot", LogLevel::Error},
    {"cannot be", LogLevel::Error},
    {"Display connection lost", LogLevel::Error},
    {"Display thread did not end", LogLevel::Error},
    {"Unknown display mode", LogLevel::Error},
    {"] I2C bus >", LogLevel::Error},
    // the motor module's silence
    {"did not answer", LogLevel::Error},
    {"Timeout occurs", LogLevel::Error},
    {"reply was short", LogLevel::Error},
    // a wait for the window system that gave up
    {"still refused the connection after", LogLevel::Error},
    {"still does not answer after", LogLevel::Error},
    {"No window system", LogLevel::Error},
    // outside input refused or dropped, a setting not taken as written
    {"Received ", LogLevel::Warning},
    {"Dropped ", LogLevel::Warning},
    {"Refused a TCP client", LogLevel::Warning},
    {"Unknown key", LogLevel::Warning},
    {"unknown key", LogLevel::Warning},
    {"is out of range", LogLevel::Warning},
    {"it is not read", LogLevel::Warning},
    {"which was not read", LogLevel::Warning},
    {"read before the error", LogLevel::Warning},
    {"the file as it was is kept", LogLevel::Warning},
    {"left by a write of the config file", LogLevel::Warning},
    {"] Dump folder >", LogLevel::Warning},
    {"] PLINTH_DISPLAY_WAIT >", LogLevel::Warning},
    {"] SDL: ", LogLevel::Warning},
    // a window system that is not there yet, or not letting PLINTH in
    {"refused the connection", LogLevel::Warning},
    {"does not answer", LogLevel::Warning},
};

}  // namespace

LogLevel levelOf(std::string_view line) {
    // Outside text (a name, a path, a packet's bytes) is quoted as >...<:
    // what it says decides nothing.
    std::string own;
    own.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        own.push_back(line[i]);
        if (line[i] != '>') continue;
        const std::size_t end = line.find('<', i + 1);
        if (end == std::string_view::npos) break;
        i = end - 1;
    }
    for (const Rule& rule : kRules)
        if (own.find(rule.text) != std::string::npos) return rule.level;
    return LogLevel::Info;
}

}  // namespace plinth
