/*
 * Turns the command line's argument into a template path and takes a display name from it, by
 * string work alone and without a look at the disk.
 */
#include "shell/ExamPath.h"

#include <QStringList>

namespace exampath {

QString fromArguments(int argc, char** argv) {
    if (argc < 2 || !argv[1]) return QString();
    QString path = QString::fromLocal8Bit(argv[1]);
    path.replace(QLatin1Char('|'), QLatin1Char(' '));
    return path;
}

QString rebuild(const QString& path) {
    // "exams/G37.vax " comes back as "exams/G37.vax": the part "vax " is written without its
    // trailing blank.
    const QStringList parts = path.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    QString rebuilt;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (i > 0 && part.contains(QLatin1String("vax")) && !part.contains(QLatin1Char('/')) &&
            !part.contains(QLatin1Char('\\')))
            rebuilt += QLatin1String("vax");
        else
            rebuilt += part + QLatin1Char('.');
    }
    return rebuilt;
}

QString examName(const QString& path) {
    // Keeping empty parts gives at least one element even for an empty path, so constLast and
    // at(0) are valid.
    const QString file = path.split(QLatin1Char('/'), Qt::KeepEmptyParts).constLast();
    const QStringList parts = file.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() > 2) return parts.at(0) + QLatin1Char('.') + parts.at(1);
    return parts.at(0);
}

}  // namespace exampath
