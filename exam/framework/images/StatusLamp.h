#pragma once
// The device link's status lamp on a label: the ready or busy picture of
// the image cache, whenever the link changes it.
class QLabel;
class ZentraCom;

namespace StatusLamp {

// Shows the lamp on `label` from now on; the connection ends with either.
void attach(ZentraCom& link, QLabel& label);
// Shows the ready or busy lamp; nothing without a cache.
void show(QLabel& label, bool ready);

}  // namespace StatusLamp
