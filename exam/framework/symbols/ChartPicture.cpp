/*
 * Checks a picture's name before it goes to the device link and logs a refused one.
 */
#include "framework/symbols/ChartPicture.h"

#include "devicelink/link/DisplayImagePath.h"
#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"

#include <QDebug>

namespace ChartPicture {

bool show(const QString& name, const char* who) {
    if (!DisplayImagePath::forName(name)) {
        QString shown;
        for (const QChar c : name)
            shown += c.isPrint() ? QString(c) : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        // One arg call takes both texts, so a "%2" within either is not replaced.
        qDebug().noquote() << QStringLiteral("%1 - picture \"%2\" is not a single file name, not shown \r")
                                  .arg(QLatin1String(who), shown);
        return false;
    }
    if (ZentraCom) ZentraCom->displayImage(name);
    return true;
}

}  // namespace ChartPicture
