#pragma once
// The template path as the program gets it and the exam name it shows.
#include <QString>

namespace exampath {

// The command line's first argument with the sibling's "|" turned back
// into blanks; empty without one.
QString fromArguments(int argc, char** argv);

// The path put together again from its "."-separated parts: a part of the
// file name (after the first part, holding no "/" or "\") that contains
// "vax" stands for the extension and is written as "vax" alone; every other
// part is followed by ".". So a folder whose name holds "vax" stays as it is.
QString rebuild(const QString& path);

// The last "/"-separated part of the path, cut to its first two
// "."-separated parts when it has more than two ("a.b.c.vax" gives "a.b"),
// else to its first part ("G37.vax" gives "G37").
QString examName(const QString& path);

}  // namespace exampath
