#include "framework/widgets/SharedIcon.h"

#include <QHash>
#include <QString>

const QIcon& sharedIcon(const char* resourcePath) {
    static QHash<QString, QIcon> icons;
    const QString path = QString::fromLatin1(resourcePath);
    auto found = icons.find(path);
    if (found == icons.end()) {
        QIcon icon;
        icon.addFile(path, QSize(), QIcon::Normal, QIcon::Off);
        found = icons.insert(path, icon);
    }
    return *found;
}
