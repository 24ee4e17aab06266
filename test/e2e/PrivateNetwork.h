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

}  // namespace e2e
