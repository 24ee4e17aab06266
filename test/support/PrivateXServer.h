#pragma once
// A private X server (Xvfb) on a display number it picks itself, for tests
// that need a real X server without meeting the user's or another test's.
// Stopped when the object goes.
#include <string>

#include <sys/types.h>

namespace testsupport {

class PrivateXServer {
public:
    // Starts it with one screen of width x height at 24 bits and waits until
    // it takes clients; name() stays empty when it did not come up in time.
    PrivateXServer(int width, int height, int timeoutMs = 15000);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Whether this machine has the server at all (a test skips without it).
    static bool installed();

    // ":N", empty when no server could be started.
    const std::string& name() const { return name_; }

    // Ends the server from outside with the signal, under its clients, and
    // waits for it; it is not stopped again when the object goes.
    void kill(int signal);

    // For a Qt program that a test starts on a real X server, under ASan:
    // the value of ASAN_OPTIONS to give it, this process's options with
    // strict string checks off, as Qt's xcb plugin (libxkbcommon-x11) copies names of exact
    // length out of X replies with strndup, valid but not NUL-terminated,
    // which those checks report. Empty when ASan options are not set.
    static std::string clientAsanOptions();

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace testsupport
