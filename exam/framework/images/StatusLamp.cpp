/*
 * Shows the cached lamp picture whenever the link signals a change. The label is the connection's
 * context, so the captured reference cannot outlive it.
 */
#include "framework/images/StatusLamp.h"

#include "framework/images/ImageCache.h"

#include "devicelink/link/ZentraCom.h"

#include <QLabel>

namespace StatusLamp {

void attach(ZentraCom& link, QLabel& label) {
    QObject::connect(&link, &ZentraCom::statusLampChanged, &label, [&label](bool ready) { show(label, ready); });
}

void show(QLabel& label, bool ready) {
    if (!imageCache) return;
    if (const QPixmap* lamp = imageCache->statusLamp(ready)) label.setPixmap(*lamp);
}

}  // namespace StatusLamp
