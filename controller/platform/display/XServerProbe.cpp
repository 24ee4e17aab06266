#include "plinth/platform/display/XServerProbe.h"

#include <xcb/xcb.h>

#include <cstdio>

#include "plinth/platform/display/StderrCapture.h"

namespace plinth::platform {

void XcbDisconnect::operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }

XServerAnswer askXServer() {
    XServerAnswer answer;
    StderrCapture capture;
    // Where the complaint would go through, the probe would only add one
    // of its own to SDL's: leave the verdict to SDL.
    if (!capture.capturing()) return answer;
    int screen = 0;
    std::unique_ptr<xcb_connection_t, XcbDisconnect> connection(xcb_connect(nullptr, &screen));
    const int error = xcb_connection_has_error(connection.get());
    if (error != 0) connection.reset();
    std::string written = capture.finish();
    answer.connection = std::move(connection);
    // A connection error with words is the server's refusal (the library
    // writes its reason and nothing else); one without words found no
    // server, or no DISPLAY that names one.
    if (error == XCB_CONN_ERROR && !oneLine(written).empty()) {
        answer.refused = true;
        answer.reason = oneLine(written);
    } else {
        answer.otherOutput = std::move(written);
    }
    return answer;
}

std::string oneLine(const std::string& text) {
    std::string line;
    bool lineBreak = false;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '\n' || byte == '\r') {
            lineBreak = !line.empty();
            continue;
        }
        if (lineBreak) line += "; ";
        lineBreak = false;
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            line += escaped;
        } else {
            line += c;
        }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

}  // namespace plinth::platform
