#pragma once
// The answer check boxes of the panels. They behave like radio buttons
// (auto-exclusive among their siblings), take no keyboard focus and draw
// their indicator with the project's answer pictures. An auto-exclusive box
// cannot be unchecked directly, which is why clearing goes through
// uncheckAll().
#include "framework/images/GuiImages.h"

#include <QString>

#include <initializer_list>
#include <vector>

class QAbstractButton;
class QCheckBox;

namespace pattern {

// The indicator pictures: the upright answer box ("Test_VOK.png") of the
// answer rows, or the one drawn for the line boxes of a form
// ("Test_HOK.png").
enum class Indicator { Answer, Line };

inline const char* const kAnswerChecked = MIRELTA_GUI_IMAGES "TestGui/Test_VOK.png";
inline const char* const kAnswerUnchecked = MIRELTA_GUI_IMAGES "TestGui/Test_VNOK.png";
inline const char* const kLineChecked = MIRELTA_GUI_IMAGES "TestGui/Test_HOK.png";
inline const char* const kLineUnchecked = MIRELTA_GUI_IMAGES "TestGui/Test_HNOK.png";

// The style sheet drawing the unchecked and the checked indicator.
QString indicatorStyleSheet(Indicator indicator);

// Auto-exclusive, no keyboard focus, the indicator style sheet; with a
// `pointSize` above 0 also a bold font of that size (the answer rows).
void styleAnswerBox(QCheckBox* box, int pointSize, Indicator indicator = Indicator::Answer);

using Buttons = std::vector<QAbstractButton*>;

// Switches auto-exclusivity of the boxes on or off.
void setExclusive(const Buttons& boxes, bool exclusive);

// Unchecks every box: exclusivity off, unchecked, exclusivity on again.
// Unchecking a checked box emits toggled(false) as usual.
void uncheckAll(const Buttons& boxes);

// For answers in an exclusive button group with a never-shown extra box:
// unchecks the answers as uncheckAll() does, then checks `hidden`, so that
// the group holds no visible answer.
void uncheckIntoHidden(const Buttons& answers, QAbstractButton* hidden);

}  // namespace pattern
