#include "appfont/AppFont.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace appfont {

namespace {
const char* const kFamily = "Arial";
// The size the platforms' own default had (9 points at 96 dpi), kept so
// that widgets sized for it keep their room.
constexpr int kPointSize = 9;
}  // namespace

QFont defaultFont() {
    QFont font(QString::fromLatin1(kFamily), kPointSize);
    // Where fontconfig has no alias for Arial, the font with its metrics.
    font.setFamilies({QString::fromLatin1(kFamily), QStringLiteral("Liberation Sans")});
    return font;
}

void install() {
    QFont::insertSubstitution(QString::fromLatin1(kFamily), QStringLiteral("Liberation Sans"));
    QApplication::setFont(defaultFont());
}

}  // namespace appfont
