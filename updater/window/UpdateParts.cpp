/*
 * Names the program files within the update data folder and counts the parts chosen.
 */
#include "pcupdater/window/UpdateParts.h"

#include <algorithm>

namespace pcupdater {

// No slash at the end: programFile() brings its own when appended.
const QString kDataFolder = QStringLiteral("/updates/device");

QString programFile(Part part) {
    switch (part) {
    case ExamProgram: return QStringLiteral("/Mirelta_Exam.exe");
    case MainProgram: return QStringLiteral("/Mirelta_Main.exe");
    case ControllerProgram: return QStringLiteral("/PLINTH.exe");
    default: return {};
    }
}

int countParts(const PartFlags& flags) { return static_cast<int>(std::count(flags.begin(), flags.end(), true)); }

}  // namespace pcupdater
