#pragma once
// Asks the X server that DISPLAY names whether it lets this process in,
// through plinth-xprobe, a program installed beside this one, run as a child
// for each question; where it cannot be run (missing, not executable, no
// verdict), through a child forked from this process that asks the same. Asked here, the X library would write a
// server's refusal to descriptor 2 at every refused connection (the whole process's, where every thread writes its
// lines), and a server that takes the connection and never answers (stopped, hung, a display over a network that drops
// packets) would hold the asking thread for good. The child's standard error is a pipe of ours, and it is ended at its
// bound.
#include <sys/types.h>

#include <string>

namespace plinth::platform {

enum class XServerVerdict {
    LetIn,
    // The server is there and turned the connection down (no or the wrong
    // authorization): it may still let us in later (an xhost grant).
    Refused,
    // It took the connection but gave no answer within kAnswerBound, or the
    // question was called off meanwhile.
    NoAnswer,
    // No server there (or DISPLAY names none in a form the X library reads):
    // for the window's own start to tell in its words.
    NotFound,
    // Neither the probe's program nor a child of this process's own could
    // ask: the window's own start has to.
    NotAsked,
};

// A probe that was let in, with its connection: kept open while this lives
// (until the window's own connection is open), as a server whose last client
// leaves resets and turns connections away meanwhile; the probe may be its
// only client.
class XServerHold {
public:
    XServerHold() = default;
    XServerHold(pid_t probe, int input) : probe_(probe), input_(input) {}
    ~XServerHold() { release(); }
    XServerHold(XServerHold&& other) noexcept;
    XServerHold& operator=(XServerHold&& other) noexcept;
    XServerHold(const XServerHold&) = delete;
    XServerHold& operator=(const XServerHold&) = delete;
    void release();

private:
    pid_t probe_ = -1;
    int input_ = -1;  // its standard input: its end tells it to go
};

struct XServerAnswer {
    XServerVerdict verdict = XServerVerdict::NotAsked;
    // Refused: the server's own words, on one line; NotAsked: why not.
    std::string reason;
    // Whatever else the probe wrote (its loader's complaint, say), to be
    // passed on.
    std::string otherOutput;
    // Where the probe's program could not be run and a child of this
    // process's own asked instead: a line that says so (the same at every
    // try), to be told once.
    std::string notice;
    // LetIn over TCP: the server's address in figures, as the probe reached
    // it (with its zone, where it has one).
    std::string peer;
    // NoAnswer for a host by name whose look-up had not ended: the silence
    // was the name server's.
    bool nameServerSilent = false;
    XServerHold hold;  // LetIn
};

// cancel: a descriptor that becomes readable when the question is called
// off (the shut-down): the probe is ended at once, NoAnswer. -1 for none.
XServerAnswer askXServer(int cancel);

// The cookie file that the question, and SDL's start, take the X server's
// authorization from (XAUTHORITY, or ~/.Xauthority where it is unset), for
// the line of a refused connection: "cookie file >PATH<", with why it
// cannot be read where it cannot, or "no cookie file: …".
std::string cookieFile();

// text on one line for the log: surrounding white space dropped, its lines
// joined with "; ", quoted as quotedText quotes (controls, invalid UTF-8 and
// the backslash escaped).
std::string oneLine(const std::string& text);

}  // namespace plinth::platform
