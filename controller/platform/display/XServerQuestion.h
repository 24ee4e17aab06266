#pragma once
// The question to the X server that DISPLAY names, asked on this process's
// standard descriptors: plinth-xprobe asks nothing else, and where that
// program cannot be run, a child forked from PLINTH asks it the same way.
//
// Where DISPLAY names its host by name, the name is looked up first, and
// the line "looked up" on standard output says that the look-up has ended.
// Once the connection is made or has failed, one line on standard output,
// the X library's verdict (xcb_connection_has_error: 0 for let in; over
// TCP, after a blank, the server's address in figures, with its zone where
// it has one: "fe80::1%eth0"); then
// standard output and error are closed. A question that was let in keeps
// its connection until standard input ends (PLINTH closes it once its
// window's own connection is open): a server whose last client leaves
// resets, and turns connections away meanwhile.

namespace plinth::platform {

// Asks, answers, and returns the exit code of the asking process.
int answerXServerQuestion();

}  // namespace plinth::platform
