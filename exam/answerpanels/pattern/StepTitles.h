#pragma once
// The titles of an answer-panel step: the translated name alone when the
// step covers every range, else the name, a separator and the range's name.
// Steps that show a range other than the control bar's, or another
// separator, pass their own.
#include <QString>

namespace pattern {

// Between name and range in the step menu: a blank and a line break.
inline const char* const kTitleSeparator = " \n";
// Between name and range in the result table: three blanks, a hyphen,
// three blanks.
inline const char* const kResultSeparator = "   -   ";

// `name` alone for range 5 ("Alle Bereiche"), else name + separator + the
// name of `range` (a number outside 0 to 5 is taken as 0).
QString rangedTitle(const QString& name, int range, const QString& separator);

}  // namespace pattern
