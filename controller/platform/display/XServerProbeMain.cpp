// plinth-xprobe: asks the X server that DISPLAY names whether it lets this
// process in (XServerQuestion.h). PLINTH runs it as a child
// (XServerProbe.cpp) rather than connecting itself: the X library writes a
// server's refusal to descriptor 2, which in PLINTH is the whole process's
// journal, and a server that takes the connection and never answers would
// hold PLINTH's display thread for good. Here that descriptor is a pipe to
// PLINTH, and PLINTH ends the probe at its bound.
#include "plinth/platform/display/XServerQuestion.h"

int main() { return plinth::platform::answerXServerQuestion(); }
