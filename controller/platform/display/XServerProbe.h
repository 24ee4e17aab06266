#pragma once
// Asks the X server that DISPLAY names whether it lets this process in,
// without the X library's own complaint on stderr (which it writes at every
// refused connection, however often a wait tries again).
#include <memory>
#include <string>

struct xcb_connection_t;

namespace plinth::platform {

struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const;
};

struct XServerAnswer {
    // The server is there and turned the connection down (no or the wrong
    // authorization): it may still let us in later (an xhost grant).
    bool refused = false;
    std::string reason;  // refused: the server's own words, on one line
    // Whatever else reached stderr meanwhile: not the probe's, to be passed on.
    std::string otherOutput;
    // The probe's connection, where the server let it in, closed as the
    // answer goes: to be kept until the window's own connection is open. A
    // server whose last client leaves resets, and turns connections away
    // meanwhile; the probe may be its only client.
    std::unique_ptr<xcb_connection_t, XcbDisconnect> connection;
};

XServerAnswer askXServer();

// text on one line for the log: surrounding white space dropped, its lines
// joined with "; ", control bytes written as \xNN.
std::string oneLine(const std::string& text);

}  // namespace plinth::platform
