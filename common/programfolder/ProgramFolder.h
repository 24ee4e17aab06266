#pragma once
// Where a Qt program of the project finds the files of its program folder.
#include <QString>

namespace programfolder {

// The program folder of a program whose binary lies in `binaryFolder`:
// `override` where it is not empty (a test's folder, the demo's); else
// `installed`, a folder relative to the binary's (its package's folder,
// such as "../share/mirelta-exam" from /usr/bin), where that exists; else
// the binary's own folder, as in a build folder. Without a trailing "/".
QString resolve(const QString& override, const QString& binaryFolder, const QString& installed);

}  // namespace programfolder
