#pragma once
// The descriptors a launcher closes before it gives up root's rights, so
// that a file root opened is not read through one.
#include <string>

namespace testsupport {

// Closes every descriptor above 2. closeRangeError is what close_range(3,
// ~0U, 0) answered: 0 when it closed them, else its errno (ENOSYS on a
// kernel before 5.9, or under a filter that refuses the call). Where it
// failed, each descriptor /proc/self/fd lists is closed one by one. False,
// with the reason, where they could not all be closed.
bool closeDescriptorsAbove2(int closeRangeError, std::string& why);

}  // namespace testsupport
