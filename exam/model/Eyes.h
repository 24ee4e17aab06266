#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>

// The eye codes, their one-letter form in templates ("Augenmodus"), their
// translated names and the six orders in which the eyes can be visited.
// All operations are static; the class only owns the translation context
// "Eyes".
class Eyes {
    Q_GADGET
    Q_DECLARE_TR_FUNCTIONS(Eyes)

public:
    enum Eye { Right = 0, Left = 1, Both = 2, NoEye = 3 };
    Q_ENUM(Eye)

    static constexpr int OrderCount = 6;
    static constexpr int EyeCount = 3;

    // "r" 0, "l" 1, "b" 2, every other text 3 (exact, case-sensitive).
    static int modeFromText(const QString& text);
    // 0 "r", 1 "l", 2 "b", every other value "none".
    static QString modeText(int eye);

    // Position (0 to 2) of eye 0 to 2 in the given order. An order outside
    // 0 to 5 counts as order 0; an eye outside 0 to 2 has no position (3).
    static int positionOfEye(int order, int eye);
    // Eye visited at the given position of the order; 3 when none is.
    // An order outside 0 to 5 counts as order 0.
    static int eyeAtPosition(int order, int position);

    // Translated name of the eye code; codes outside 0 to 3 get the name of
    // code 3. The names are translated once, at the first call.
    static const QString& eyeName(int eye);

    Eyes() = delete;
};

// Row = eye order (Settings.ini "eyeorder"), entry e = position of eye e.
extern const int eyeOrderTable[Eyes::OrderCount][Eyes::EyeCount];
