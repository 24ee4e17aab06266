/*
 * Shared helpers of the pattern panels: one shows a panel's picture on the device, the other tests
 * the language setting.
 */
#include "PanelParts.h"

#include "framework/steps/TestGUI.h"

#include <ZentraCom.h>
#include <ZentraComGlobal.h>
#include <platform/ExamPlatform.h>

#include <QDebug>

namespace pattern {

void sendPanelPicture(const TestGUI& panel, const QString& file) {
    qDebug().noquote()
        << QStringLiteral("%1 (eye %2) entered \r").arg(QLatin1String(panel.metaObject()->className())).arg(panel.eye);
    if (ZentraCom) ZentraCom->displayImage(file);
}

bool frenchLayout() {
    // With "Deutsch" as fallback, a missing setting gives false; the comparison is case-sensitive.
    return ExamPlatform::current().folder().setting(QStringLiteral("language"), QStringLiteral("Deutsch")).toString() ==
           QLatin1String("Francais");
}

}  // namespace pattern
