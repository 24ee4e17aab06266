#pragma once
// The sockets of this process, as a watch on another thread sees them.
#include <set>
#include <string>

namespace plinth::platform {

// The sockets this process has open, by descriptor. Told by the link's
// target ("socket:[N]"), not by fstat: the watch looks at descriptors that
// SDL's start opens on another thread, and a look through the descriptor
// itself would be one more use of it by a thread that has no part in it.
std::set<int> openSockets();

// Where a connected socket of this process leads, for a log line: a local
// socket's path ("@" before a name in the abstract namespace), or an
// address (with its zone, where it has one) and port.
std::string peerName(int fd);

}  // namespace plinth::platform
