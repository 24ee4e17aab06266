/*
 * Turns picture groups into pages, one chosen picture per group, and condenses the pages into one
 * state and one best value. A page reports through valueEntered; changed then recomputes the state
 * and emits this widget's own valueEntered for its listeners. Groups that yield no picture get no
 * page, so the tab numbers count pages, not groups.
 */
#include "charts/stereo/StereoTabWidget.h"

#include "charts/stereo/StereoWidget.h"

#include "model/ChartElements.h"
#include <platform/ExamPlatform.h>

#include <QKeyEvent>

#include <algorithm>

StereoTabWidget::StereoTabWidget() { changed(); }

StereoWidget* StereoTabWidget::page(int i) const { return qobject_cast<StereoWidget*>(widget(i)); }

void StereoTabWidget::load(StructureElement* element) {
    auto* groups = dynamic_cast<PictureGroupsData*>(element);
    if (!groups) return;
    for (int i = 0; i < groups->childCount(); ++i) {
        auto* group = dynamic_cast<PictureGroupData*>(groups->child(i));
        if (!group) continue;
        StructureElement* chosen = nullptr;
        if (group->isSorted()) {
            // A sorted group offers its first child or nothing: if that child is no picture, later
            // ones are not tried.
            if (group->childCount() > 0 && dynamic_cast<PictureData*>(group->child(0))) chosen = group->child(0);
        } else {
            QList<StructureElement*> pictures;
            for (int j = 0; j < group->childCount(); ++j)
                if (dynamic_cast<PictureData*>(group->child(j))) pictures.append(group->child(j));
            if (!pictures.isEmpty()) {
                const int r = ExamPlatform::current().random().next();
                const int n = static_cast<int>(pictures.size());
                // Subtracting 1 keeps the largest draw in range: with three pictures and r equal
                // to Max, (3 * Max - 1) / Max is 2, the last index.
                chosen = pictures.at(std::clamp((r * n - 1) / RandomSource::Max, 0, n - 1));
            }
        }
        if (!chosen) continue;
        auto* page = new StereoWidget(chosen);
        // The page has already restored its answers in its constructor, so loading does not run
        // changed.
        connect(page, &StereoWidget::valueEntered, this, &StereoTabWidget::changed);
        addTab(page, QString::number(count() + 1));
    }
    setCurrentIndex(groups->index());
}

// The first page that is not untouched decides and ends the loop. Page states -1, 0, 1 give 0; all
// untouched gives -1; no pages at all leaves 1.
void StereoTabWidget::changed() {
    state = 1;
    for (int i = 0; i < count(); ++i) {
        const int pageState = page(i)->pageState;
        if (pageState == -1) {
            state = -1;
            continue;
        }
        state = pageState != 0 ? 1 : 0;
        break;
    }
    emit valueEntered();
}

int StereoTabWidget::bestValue() const {
    int best = StereoWidget::kNothing;
    for (int i = 0; i < count(); ++i) best = std::min(best, page(i)->bestValue());
    return best;
}

StructureElement* StereoTabWidget::resultData() const {
    auto* groups = new PictureGroupsData;
    groups->setIndex(currentIndex());
    for (int i = 0; i < count(); ++i) {
        auto* group = new PictureGroupData;
        group->setIndex(currentIndex());
        // The group now holds just the picture that was shown. Marked as sorted, it makes load
        // take that picture again instead of drawing one at random.
        group->setSorted(true);
        group->addChild(page(i)->resultData());
        groups->addChild(group);
    }
    return groups;
}

void StereoTabWidget::clearContents() {
    // Every page back to untouched with its boxes silent, then one summary,
    // so that answers after a clear grade as on a fresh panel.
    state = -1;
    for (int i = 0; i < count(); ++i) page(i)->clearContents();
    changed();
}

// Page Up moves forward and Page Down back. At either end the key is still consumed and does not
// reach the base class.
void StereoTabWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
        if (currentWidget()) currentWidget()->setFocus(Qt::TabFocusReason);
        return;
    case Qt::Key_PageUp:
        if (currentIndex() < count() - 1) setCurrentIndex(currentIndex() + 1);
        return;
    case Qt::Key_PageDown:
        if (currentIndex() > 0) setCurrentIndex(currentIndex() - 1);
        return;
    default: myTabWidgt::keyPressEvent(event);
    }
}
