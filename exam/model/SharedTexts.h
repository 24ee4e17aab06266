#pragma once

#include <QString>
#include <QStringView>

#include <array>

// Equal short texts handed out as one implicitly shared string. A template
// repeats a few values (visus levels, angles, flags, symbol types) thousands
// of times; sharing them saves an allocation for every attribute read and
// freeing it again with the tree. The strings stay ordinary QStrings: a
// writer that changes one detaches it as usual.
//
// Bounded in what it keeps, so that a template of ever new values costs no
// more than copying each of them.
class SharedTexts {
public:
    // A string equal to the text: a copy of one handed out before when there
    // is one, else a new one (then kept for the next equal text when there
    // is room). An empty text is copied as it is, null or not.
    QString take(QStringView text);

private:
    // Longer texts (picture names, notes) rarely repeat.
    static constexpr qsizetype MaxLength = 24;
    static constexpr int Slots = 256;
    static constexpr int Probes = 4;

    std::array<QString, Slots> kept;
};
