#pragma once
// Moves this process (and every child it starts from now on) into a network
// of its own with only a loopback interface, so that the fixed ports of the
// device (3490, 3595, 3596) belong to this test alone and never meet the
// demo or another test run on the same machine.
#include <string>

namespace e2e {

// Call while the process has one thread. False, with the reason, where the
// system does not allow it; the process then stays in the shared network.
bool enterPrivateNetwork(std::string& why);

// Gives this process (and its children) pseudo-terminals of their own: a new
// devpts instance in a mount namespace of its own. Other tests on the machine
// close their terminals and keep reopening them by path (a pulled cable);
// once the kernel hands the same number to one of ours, their bytes would
// land in our motor module's line. Call after enterPrivateNetwork (whose user
// namespace, where it needed one, grants the mount). False, with the reason,
// where the system does not allow it; the shared terminals stay in use.
bool enterPrivateTerminals(std::string& why);

}  // namespace e2e
