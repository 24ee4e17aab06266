#pragma once
// Where the program's own pictures lie among its compiled-in resources
// (exam/Mirelta_Exam.qrc), written once. The pictures of the panels and
// widgets lie under the resource prefix "/ZentraLocal" at the path of their
// source file, Resources/guiImages/<name>; the step icons have a prefix of
// their own, "/guiImages", so a step's icon is ":/guiImages/<test>.png".
// Every path to one of them is built here.
#include <QString>

// The two folders as literals, for text that is written as one literal:
// style sheets ("image: url(" MIRELTA_GUI_IMAGES "ok.png);") and tables of
// C strings. Elsewhere the functions below build the path.
#define MIRELTA_GUI_IMAGES ":/ZentraLocal/Resources/guiImages/"
#define MIRELTA_STEP_ICONS ":/guiImages/"

namespace GuiImages {

// A picture of the panels and widgets: MIRELTA_GUI_IMAGES + name.
inline QString path(const QString& name) { return QStringLiteral(MIRELTA_GUI_IMAGES) + name; }
// A step icon: MIRELTA_STEP_ICONS + name.
inline QString stepIcon(const QString& name) { return QStringLiteral(MIRELTA_STEP_ICONS) + name; }

// The device link's status lamp, ready and busy.
inline constexpr const char* readyLamp = MIRELTA_GUI_IMAGES "TestGui/led_on.png";
inline constexpr const char* busyLamp = MIRELTA_GUI_IMAGES "TestGui/led_off.png";

}  // namespace GuiImages
