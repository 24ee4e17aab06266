#include "answerpanels/pattern/StepIcons.h"

#include <utility>

namespace pattern {

StepIcons::StepIcons(QString plainPath, QString donePath)
    : plainPath_(std::move(plainPath)), donePath_(std::move(donePath)) {}

const QIcon& StepIcons::icon(bool done) {
    if (!loaded_) {
        plain_ = QIcon(plainPath_);
        done_ = QIcon(donePath_);
        loaded_ = true;
    }
    return done ? done_ : plain_;
}

}  // namespace pattern
