/*
 * Builds a picture's path, replacing the suffix before the checks so that they judge the final
 * name: a.PNG-INFO gives images/a.png.
 */
#include "devicelink/link/DisplayImagePath.h"

namespace DisplayImagePath {

std::optional<QByteArray> forName(const QString& name) {
    QString file = name;
    file.replace(QLatin1String(".png-info"), QLatin1String(".png"), Qt::CaseInsensitive);
    if (file.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) ||
        file.contains(QLatin1String("..")) || file.contains(QChar(0))) {
        return std::nullopt;
    }
    for (const QChar c : file) {
        // toLatin1 would put a substitute for such a character, silently naming another file.
        if (c.unicode() > 0xFF) return std::nullopt;
    }
    const QByteArray path = QByteArrayLiteral("images/") + file.toLatin1();
    // The prefix takes 7 bytes, which leaves 477 for the name.
    if (path.size() > kMaxPathBytes) return std::nullopt;
    return path;
}

}  // namespace DisplayImagePath
