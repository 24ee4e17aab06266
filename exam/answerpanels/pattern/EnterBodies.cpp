#include "answerpanels/pattern/EnterBodies.h"

#include "framework/steps/TestStep.h"

#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"

namespace pattern {

void prepareEnter(TestStep& step, EnterBody body) {
    switch (body) {
    case EnterBody::A:
        if (ZentraCom) ZentraCom->switchLights(false);
        break;
    case EnterBody::B:
        if (ZentraCom) {
            ZentraCom->showScreensaver();
            ZentraCom->switchLights(false);
        }
        break;
    case EnterBody::C:
        if (ZentraCom) ZentraCom->switchLights(false);
        step.keepOccluder = true;
        break;
    }
}

}  // namespace pattern
