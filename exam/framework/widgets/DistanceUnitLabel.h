#pragma once
// The main window's metre label "m" beside the distance of the current
// step: shown exactly while a number is shown, hidden for "unendlich".
// Set by the main window when it builds its information panel; null until
// then, and every user does without it while it is null.
class QLabel;
extern QLabel* distanceUnitLabel;
