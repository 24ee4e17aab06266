#pragma once
// Namespaces of a test's own: a network with only a loopback interface, so
// that the device's fixed ports (3490, 3595, 3596) belong to the test alone,
// and a devpts instance, so that its pseudo-terminals are out of reach of
// every other test on the machine. Both hold for the process and every child
// it starts from then on. As root the process enters them directly; as
// another user through a user namespace of its own whose ids map to
// themselves (files keep their owners; the rights it grants end at the next
// exec, as the ids are not root's).
#include <string>

namespace testsupport {

// Call while the process has one thread. False, with the reason, where the
// system does not allow it; the process then stays in the shared network.
bool enterPrivateNetwork(std::string& why);

// Gives this process (and its children) pseudo-terminals of their own: a new
// devpts instance in a mount namespace of its own. Other tests on the machine
// close their terminals and reopen them by path (a pulled cable); once the
// kernel hands the same number to one of ours, their bytes would land in our
// line. Call while the process has one thread. False, with the reason, where
// the system does not allow it; the shared terminals stay in use.
bool enterPrivateTerminals(std::string& why);

// Leaves this process (and what it starts) without root's rights, for a
// test of what an ordinary user meets. As root it becomes a user of the
// machine that no account has: its user id, group id and only group are
// kOrdinaryId (or the nearest id below it that no account or group has, so
// that nothing the test makes under it meets another user's), it has no
// capability, and no set-user-id program gives it root's back. The
// namespaces it entered before stay; every file is held against it by its
// mode like against any other user (root's files too), so the test program
// and the folders it writes in must be open to every user. Not root:
// nothing to do (a user namespace entered for the other namespaces maps the
// user to themselves, and its rights end at the next exec). Call while the
// process has one thread, after entering any other namespace. False, with
// the reason, where the system does not allow it.
bool dropRoot(std::string& why);
constexpr unsigned kOrdinaryId = 65533;

// Set to 1, asks private-run for --unprivileged (how ctest asks for it for
// one test of a program); private-run takes it out of the environment.
constexpr const char* kUnprivilegedVariable = "MIRELTA_UNPRIVILEGED";

// The environment variables private-run sets for the test it starts when it
// could not give it a network or terminals of its own; their value is why.
constexpr const char* kSharedNetworkVariable = "MIRELTA_SHARED_NETWORK";
constexpr const char* kSharedTerminalsVariable = "MIRELTA_SHARED_TERMINALS";

}  // namespace testsupport
