#pragma once
// The four phoria tests along one line (horizontal with notes or letters,
// vertical with notes or numbers) differ only in the data below: texts,
// pictures, the answers that pass, a few layout sizes.
#include <QString>
#include <QStringList>

class PhoriaChartConfigData;
class StructureElement;

namespace phoria {

enum class LineVariant { HorizontalNotes, HorizontalLetters, VerticalNotes, VerticalNumbers };

struct LineVariantData {
    LineVariant variant;
    // The configuration tag: the step's Typ and the element's tag.
    const char* typ;
    // Translation contexts: the step class (its name) and the panel class
    // (question, answers, results).
    const char* stepContext;
    const char* panelContext;
    const char* name;
    const char* icon;
    const char* doneIcon;
    // The device picture; the preview shows the program's copy of it.
    const char* picture;
    const char* question;
    const char* const* entries;
    int entryCount;
    // Answers 1 up to (not including) passEnd pass; -1 is incomplete;
    // every other index fails.
    int passEnd;
    // The horizontal panels put the question in a row between spacers.
    bool questionInRow;
    int pictureSpacerWidth;
    int answerSpacerWidth;
    // The letters and numbers lists shrink for French.
    bool smallerForFrench;
};

const LineVariantData& lineVariant(LineVariant variant);

// Result state of an answer index: 0 passed, 1 failed, 2 incomplete.
int gradeAnswer(const LineVariantData& data, int answer);

// The variant's answers, translated in its panel's context.
QStringList translatedEntries(const LineVariantData& data);
QString translatePanel(const LineVariantData& data, const char* text);

// Whether `element` is of the variant's configuration class.
bool isVariantConfig(const LineVariantData& data, StructureElement* element);
// A new, empty element of the variant's configuration class.
PhoriaChartConfigData* newVariantConfig(const LineVariantData& data);

}  // namespace phoria
