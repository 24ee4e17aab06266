#pragma once
// A private X server (Xvfb) on a display number of its own, for tests that
// need a real X server without meeting the user's or another test's.
// Stopped when the object goes.
//
// Each server reserves its number among the tests of the machine (a lock
// file of its own in /tmp, held while the object lives) rather than have
// Xvfb take the lowest free one: Xvfb tells a free number by its sockets
// alone, and a test with a network of its own sees no other test's, so
// every such server took display 0, where they wrote their keymaps to the
// same file (one server failed to start now and then) and took each
// other's socket file. A number stays reserved after its server is killed,
// so that a test can start a new one on it.
#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport {

class PrivateXServer {
public:
    // Starts it with one screen of width x height at 24 bits and waits until
    // it takes clients; name() stays empty when it did not come up in time.
    PrivateXServer(int width, int height, int timeoutMs = 15000);
    // The same, letting in only clients that bring a cookie of authFile (an
    // X authority file, as writeAuthority writes) or that it was told to let
    // in since: the access control of a device's X session.
    PrivateXServer(int width, int height, const std::string& authFile, int timeoutMs = 15000);
    // A server on the display of one that was killed (which still holds
    // the number), taking its place.
    static PrivateXServer replacing(const PrivateXServer& killed, int width, int height, int timeoutMs = 15000);
    // A server of another program (its path and its own arguments, which
    // Xvfb's follow) that writes its number to the -displayfd descriptor as
    // Xvfb does: a stand-in that ends, or does not, as a test of the stop
    // needs.
    static PrivateXServer runningInstead(const std::vector<std::string>& command, int width, int height,
                                         int timeoutMs = 15000);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Whether this machine has the server at all (a test skips without it).
    static bool installed();
    // Whether a server listens on the socket file (or it cannot be told):
    // only then does the file hold its number. A server killed outright
    // leaves its file behind.
    static bool listenedOn(const std::string& socketFile);

    // A fresh MIT-MAGIC-COOKIE-1 (16 random bytes).
    static std::string newCookie();
    // Writes an X authority file of one entry: that cookie, for every
    // display of every host. False when it could not be written whole.
    static bool writeAuthority(const std::string& path, const std::string& cookie);

    // ":N", empty when no server could be started.
    const std::string& name() const { return name_; }
    // N, -1 when no server could be started.
    int number() const;

    // Ends the server from outside with the signal, under its clients, and
    // waits for it (stopProgram: the signal again and then SIGKILL where it
    // has not ended a short while after it); it is not stopped again when
    // the object goes.
    void kill(int signal);
    // Stops the server (SIGSTOP) without ending it: a server that takes
    // connections and never answers, as a hung one does. kill and the
    // object's end still end it. The server leads a process group of its
    // own, which nothing but the test continues.
    void suspend();
    // Lets a suspended server go on (SIGCONT): a hung server that recovers.
    void resume();

    // For a Qt program that a test starts on a real X server, under ASan:
    // the value of ASAN_OPTIONS to give it, this process's options with
    // strict string checks off, as Qt's xcb plugin (libxkbcommon-x11) copies names of exact
    // length out of X replies with strndup, valid but not NUL-terminated,
    // which those checks report. Empty when ASan options are not set.
    static std::string clientAsanOptions();

    PrivateXServer(PrivateXServer&& other) noexcept;

private:
    PrivateXServer() = default;
    void start(int width, int height, int display, int timeoutMs, const std::string& authFile = {});

    std::vector<std::string> command_;  // Xvfb when empty
    pid_t pid_ = -1;
    bool suspended_ = false;
    int display_ = -1;
    int reservation_ = -1;  // the locked reservation file, -1 when the number is another object's
    std::string name_;
};

}  // namespace testsupport
