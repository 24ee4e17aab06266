#pragma once
// The five parts of an update, in their fixed order, and where they lie in
// the update data folder.
#include <QString>

#include <array>

namespace pcupdater {

enum Part { TestImages = 0, ExamTemplates = 1, ExamProgram = 2, MainProgram = 3, ControllerProgram = 4 };
constexpr int kPartCount = 5;
using PartFlags = std::array<bool, kPartCount>;

// The update data folder below the program folder.
extern const QString kDataFolder;  // "/updates/device"

// The program files of parts 2 to 4 in the data folder ("/Mirelta_Exam.exe", ...).
QString programFile(Part part);
int countParts(const PartFlags& flags);

}  // namespace pcupdater
