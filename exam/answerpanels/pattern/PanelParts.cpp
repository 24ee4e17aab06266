#include "answerpanels/pattern/PanelParts.h"

#include "framework/steps/TestGUI.h"

#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"
#include <platform/ExamPlatform.h>

#include <QDebug>
#include <QLabel>

namespace pattern {

void sendPanelPicture(const TestGUI& panel, const QString& file) {
    qDebug().noquote()
        << QStringLiteral("%1 (eye %2) entered \r").arg(QLatin1String(panel.metaObject()->className())).arg(panel.eye);
    if (ZentraCom) ZentraCom->displayImage(file);
}

bool frenchLayout() {
    return ExamPlatform::current().folder().setting(QStringLiteral("language"), QStringLiteral("Deutsch")).toString() ==
           QLatin1String("Francais");
}

QLabel* fontLabel(const QString& text, int pointSize, QFont::Weight weight) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

}  // namespace pattern
