/*
 * Holds the fixed data of the line variants and the functions that interpret it. lineVariant picks
 * a table row, and the other functions take that row to grade an answer, translate a text, or test
 * and create the matching configuration element. The texts stay untranslated in the table and are
 * translated on each call, so they follow the translators installed at that moment. Positions
 * carry meaning throughout: the row order follows the enum, and an entry's place in its list is
 * its answer number.
 */
#include "answerpanels/phoria/PhoriaLineVariants.h"

#include "framework/images/GuiImages.h"

#include "model/TestConfigElements.h"

#include <QCoreApplication>

namespace phoria {

namespace {

// The position is the answer: entry 0 means that none was seen, and entry 3 is "Note 3". Grading
// and the saved test note both use this index, so inserting or moving an entry changes the meaning
// of stored results. The macro only marks the text for the translation tools; its context must
// equal the row's panelContext, or the lookup finds no translation.
const char* const kHorizontalNotes[] = {
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "keine"),  QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "Note 1"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "Note 2"), QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "Note 3"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "Note 4"), QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "Note 5"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "Note 6"), QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "Note 7"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "Note 8"), QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "Note 9"),
};

// Here the passing answers end before the list does: entries 1 to 5 are the letters, while 6 and 7
// lie outside them and fail. New failing answers therefore belong at the end.
const char* const kHorizontalLetters[] = {
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUIT2", "keinen"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUIT2", "Buchstabe A"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUIT2", "Buchstabe B"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUIT2", "Buchstabe C"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUIT2", "Buchstabe D"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUIT2", "Buchstabe E"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUIT2", "links von Buchstabe A"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUIT2", "rechts von Buchstabe E"),
};

// All entries except number 0 pass, so passEnd equals the list's length of 6. A further note needs
// passEnd raised with it.
const char* const kVerticalNotes[] = {
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUI", "keine"),  QT_TRANSLATE_NOOP("PhorieVertikalTestGUI", "Note 1"),
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUI", "Note 2"), QT_TRANSLATE_NOOP("PhorieVertikalTestGUI", "Note 3"),
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUI", "Note 4"), QT_TRANSLATE_NOOP("PhorieVertikalTestGUI", "Note 5"),
};

// Entries 1 to 3 pass; "oberhalb" (4) and "unterhalb" (5) fail, as does entry 0.
const char* const kVerticalNumbers[] = {
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUIT2", "keine"),
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUIT2", "Zahl 1"),
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUIT2", "Zahl 2"),
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUIT2", "Zahl 3"),
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUIT2", "oberhalb von Zahl 1"),
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUIT2", "unterhalb von Zahl 3"),
};

// The result texts are translated in each panel's context too.
[[maybe_unused]] const char* const kResultTexts[] = {
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "regelrecht"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "nicht regelrecht"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "unvollständig"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUIT2", "regelrecht"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUIT2", "nicht regelrecht"),
    QT_TRANSLATE_NOOP("PhorieHorizontalTestGUIT2", "unvollständig"),
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUI", "regelrecht"),
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUI", "nicht regelrecht"),
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUI", "unvollständig"),
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUIT2", "regelrecht"),
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUIT2", "nicht regelrecht"),
    QT_TRANSLATE_NOOP("PhorieVertikalTestGUIT2", "unvollständig"),
};

// Takes the array by reference, so the compiler supplies the length, for example 8 for the
// horizontal letters. A plain pointer doesn't compile here, which rules out a wrong count.
template <std::size_t N>
constexpr int countOf(const char* const (&)[N]) {
    return static_cast<int>(N);
}

// Rows must stand in the order of the LineVariant enumerators, since lineVariant indexes by the
// enum's number. The values are matched to the struct's fields by position: after the entry count
// come passEnd, the question row flag, the widths of the picture and answer spacers, and the
// French flag. A field added in the middle of the struct shifts all that follow. Picture and icon
// names are read as Latin-1 by their users.
const LineVariantData kVariants[] = {
    {LineVariant::HorizontalNotes, "PhorieHorizontal", "PhorieHorizontalTestStep", "PhorieHorizontalTestGUI",
     QT_TRANSLATE_NOOP("PhorieHorizontalTestStep", "Phorie Horizontal Noten"),
     MIRELTA_STEP_ICONS "Icon_PhorieHorizontal.png", MIRELTA_STEP_ICONS "Icon_PhorieHorizontal_ok.png",
     "Phorie_Horizontal_test.png",
     QT_TRANSLATE_NOOP("PhorieHorizontalTestGUI", "Auf welche Musiknote zeigt der Pfeil?"), kHorizontalNotes,
     countOf(kHorizontalNotes), 10, true, 50, 60, false},
    {LineVariant::HorizontalLetters, "PhorieHorizontalT2", "PhorieHorizontalTestStepT2", "PhorieHorizontalTestGUIT2",
     QT_TRANSLATE_NOOP("PhorieHorizontalTestStepT2", "Phorie Horizontal Buchstaben"),
     MIRELTA_STEP_ICONS "Icon_PhorieHorizontal_Buchstaben.png",
     MIRELTA_STEP_ICONS "Icon_PhorieHorizontal_Buchstaben_ok.png", "Phorie_Horizontal_testT2.png",
     QT_TRANSLATE_NOOP("PhorieHorizontalTestGUIT2", "Durch welchen Buchstaben verläuft die vertikale Linie?"),
     kHorizontalLetters, countOf(kHorizontalLetters), 6, true, 60, 40, true},
    {LineVariant::VerticalNotes, "PhorieVertikal", "PhorieVertikalTestStep", "PhorieVertikalTestGUI",
     QT_TRANSLATE_NOOP("PhorieVertikalTestStep", "Phorie Vertikal Noten"), MIRELTA_STEP_ICONS "Icon_PhorieVertikal.png",
     MIRELTA_STEP_ICONS "Icon_PhorieVertikal_ok.png", "Phorie Vertikal_test.png",
     QT_TRANSLATE_NOOP("PhorieVertikalTestGUI", "Durch welche Musiknote verläuft die gestrichelte Linie?"),
     kVerticalNotes, countOf(kVerticalNotes), 6, false, 60, 40, false},
    {LineVariant::VerticalNumbers, "PhorieVertikalT2", "PhorieVertikalTestStepT2", "PhorieVertikalTestGUIT2",
     QT_TRANSLATE_NOOP("PhorieVertikalTestStepT2", "Phorie Vertikal Zahlen"),
     MIRELTA_STEP_ICONS "Icon_PhorieVertikal_Zahlen.png", MIRELTA_STEP_ICONS "Icon_PhorieVertikal_Zahlen_ok.png",
     "Phorie Vertikal_testT2.png",
     QT_TRANSLATE_NOOP("PhorieVertikalTestGUIT2", "Durch welche Zahl verläuft die horizontale Linie?"),
     kVerticalNumbers, countOf(kVerticalNumbers), 4, false, 60, 40, true},
};

}  // namespace

// The index isn't checked, so the argument must be one of the enumerators. The reference points
// into the static table and stays valid while the program runs.
const LineVariantData& lineVariant(LineVariant variant) { return kVariants[static_cast<int>(variant)]; }

// The passing range is half open. With passEnd 6, answers 1 and 5 give 0, answers 0 and 6 give 1,
// and -1 gives 2. Other negative numbers and indexes past the list count as failed too.
int gradeAnswer(const LineVariantData& data, int answer) {
    if (answer >= 1 && answer < data.passEnd) return 0;
    if (answer == -1) return 2;
    return 1;
}

// Qt reads the source text as UTF-8, which the umlauts in the texts depend on. If the context has
// no translation for it, the text comes back unchanged.
QString translatePanel(const LineVariantData& data, const char* text) {
    return QCoreApplication::translate(data.panelContext, text);
}

QStringList translatedEntries(const LineVariantData& data) {
    QStringList entries;
    // Entries are appended in table order without skipping any, which keeps list index and answer
    // number the same.
    for (int i = 0; i < data.entryCount; ++i) entries.append(translatePanel(data, data.entries[i]));
    return entries;
}

// A null element gives false, because dynamic_cast returns null for it, so callers needn't test
// first.
bool isVariantConfig(const LineVariantData& data, StructureElement* element) {
    switch (data.variant) {
    case LineVariant::HorizontalNotes: return dynamic_cast<PhorieHorizontalConfigData*>(element) != nullptr;
    case LineVariant::HorizontalLetters: return dynamic_cast<PhorieHorizontalConfigDataT2*>(element) != nullptr;
    case LineVariant::VerticalNotes: return dynamic_cast<PhorieVertikalConfigData*>(element) != nullptr;
    case LineVariant::VerticalNumbers: return dynamic_cast<PhorieVertikalConfigDataT2*>(element) != nullptr;
    }
    // Reached only for a value outside the enumerators. The switch has no default label, so
    // compilers that warn about unhandled enumerators can point out a new variant here.
    return false;
}

// Creates the counterpart of what isVariantConfig accepts, so both switches must name the same
// class for a variant. The caller receives the new object.
PhoriaChartConfigData* newVariantConfig(const LineVariantData& data) {
    switch (data.variant) {
    case LineVariant::HorizontalNotes: return new PhorieHorizontalConfigData;
    case LineVariant::HorizontalLetters: return new PhorieHorizontalConfigDataT2;
    case LineVariant::VerticalNotes: return new PhorieVertikalConfigData;
    case LineVariant::VerticalNumbers: return new PhorieVertikalConfigDataT2;
    }
    return nullptr;
}

}  // namespace phoria
