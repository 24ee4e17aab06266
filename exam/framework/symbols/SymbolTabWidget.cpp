/*
 * Turns the picture groups of a chart into tabs, steps between them by level and merges their
 * results. Loading makes a single picture or a group page from each usable group and writes its
 * visus or contrast as the tab's text. Stepping and the searches for a smaller or bigger level
 * parse that text again, so it must remain a plain number, followed by a percent sign in contrast
 * mode. Clearing and the results go through all pages in tab order, and the result tree has the
 * form that loading reads.
 */
#include "framework/symbols/SymbolTabWidget.h"

#include "framework/symbols/SymbolGroupTestbox.h"
#include "framework/symbols/SymbolTestbox.h"

#include "model/ChartElements.h"
#include <platform/ExamPlatform.h>

#include <QDebug>
#include <QTabBar>

#include <functional>
#include <type_traits>

namespace {

// Every page of `pages` in tab order: `onGroup` with a group page,
// `onPicture` with a single picture. The pages are cleared and read only
// through this.
template <typename OnGroup, typename OnPicture>
void visitPages(const QTabWidget& pages, OnGroup&& onGroup, OnPicture&& onPicture) {
    // A widget of neither kind is passed over, so a list from pageValues can be shorter than the
    // number of tabs.
    for (int i = 0; i < pages.count(); ++i) {
        if (auto* group = qobject_cast<SymbolGroupTestbox*>(pages.widget(i)))
            std::invoke(onGroup, *group);
        else if (auto* picture = qobject_cast<SymbolTestbox*>(pages.widget(i)))
            std::invoke(onPicture, *picture);
    }
}

// One value of every page, taken in tab order as `visitPages` goes.
template <typename OfGroup, typename OfPicture, typename T = std::invoke_result_t<OfGroup, const SymbolGroupTestbox&>>
QList<T> pageValues(const QTabWidget& pages, OfGroup ofGroup, OfPicture ofPicture) {
    QList<T> values;
    visitPages(
        pages, [&](const SymbolGroupTestbox& group) { values.append(std::invoke(ofGroup, group)); },
        [&](const SymbolTestbox& picture) { values.append(std::invoke(ofPicture, picture)); });
    return values;
}

}  // namespace

SymbolTabWidget::SymbolTabWidget(bool showVisus, bool showLineBoxes, int contrastMode, QMap<double, int>* quotas)
    : QTabWidget(nullptr),
      showVisus(showVisus),
      showLineBoxes(showLineBoxes),
      contrastMode_(contrastMode),
      quotas(quotas) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The hidden bar still holds the tab texts, from which tabValue reads the levels.
    tabBar()->hide();
    setDocumentMode(true);
}

void SymbolTabWidget::loadPages(StructureElement* groups, int eye) { load(groups, eye, false); }

void SymbolTabWidget::loadPagesSmall(StructureElement* groups, int eye) { load(groups, eye, true); }

// Takes an unmarked picture and marks it, so that a later call on the same group gets another.
// Once all are marked, the first child is used again. With two children and eye 0, three calls
// give child 0, child 1 and child 0. Null comes back only for a group without children.
SymbolTestbox* SymbolTabWidget::singlePicture(StructureElement* group, int eye, bool small) {
    QList<PictureData*> candidates;
    for (int i = 0; i < group->childCount(); ++i) {
        auto* picture = dynamic_cast<PictureData*>(group->child(i));
        if (picture && !picture->isMarked()) candidates.append(picture);
    }
    StructureElement* chosen = nullptr;
    if (candidates.isEmpty()) {
        chosen = group->childCount() > 0 ? group->child(0) : nullptr;
    } else {
        // The test looks at the size of the group, not at how many candidates are left. For an eye
        // the first candidate is taken without drawing a random number.
        const int i = (group->childCount() >= 2 && eye >= 0 && eye <= 2)
                          ? 0
                          : randomIndex(ExamPlatform::current().random().next(), candidates.size());
        candidates.at(i)->setMarked(true);
        chosen = candidates.at(i);
    }
    if (!chosen) return nullptr;
    // Contrast mode comes before the small grid: `small` has no effect in it.
    if (contrastMode_ == 1) return new SymbolContrastTestbox(chosen, showVisus, showLineBoxes);
    if (small) return new SymbolTestbox(chosen, showVisus, showLineBoxes, true);
    return new SymbolTestbox(chosen, showVisus, showLineBoxes);
}

void SymbolTabWidget::load(StructureElement* element, int eye, bool small) {
    auto* groups = dynamic_cast<PictureGroupsData*>(element);
    if (!groups) return;
    for (int g = 0; g < groups->childCount(); ++g) {
        auto* group = dynamic_cast<PictureGroupData*>(groups->child(g));
        if (!group) continue;
        if (group->childCount() == 0) {
            // Nothing to show and nothing to grade: no page at all.
            qDebug().noquote() << QStringLiteral("SymbolTabWidget - picture group %1 has no pictures \r").arg(g);
            continue;
        }
        // A count of 1 is tested before the sorted flag. resultData writes a single picture as a
        // sorted group with count 1, so it loads again as a single picture and not as a group
        // page.
        if (group->selectionCount() == 1) {
            if (SymbolTestbox* picture = singlePicture(group, eye, small)) {
                if (small)
                    addPageSmall(picture);
                else
                    addPage(picture);
            }
            continue;
        }
        // A sorted group passes 0, which takes all its pictures in their order whatever their
        // marks. An unsorted group with a count of 3 gets three chosen pictures.
        const int selection = group->isSorted() ? 0 : group->selectionCount();
        SymbolGroupTestbox* page = nullptr;
        if (contrastMode_ == 1)
            page = new SymbolContrastGroupTestbox(group, false, selection, quotas, eye);
        else if (small && !group->isSorted())
            page = new SymbolGroupTestbox(group, false, selection, quotas, eye, true);
        else
            page = new SymbolGroupTestbox(group, false, selection, quotas, eye);
        if (page->count() == 0) {
            qDebug().noquote() << QStringLiteral("SymbolTabWidget - picture group %1 gave no pictures \r").arg(g);
            // The page has no parent until it is added as a tab, so it must be deleted here.
            delete page;
            continue;
        }
        if (small)
            addGroupPageSmall(page);
        else
            addGroupPage(page);
    }
    // The index is set once all tabs exist. The start tab is then read back from the widget,
    // because an index without a tab is ignored: with three new tabs and a stored index of 7, the
    // first tab stays current and becomes the start for clearContents.
    setCurrentIndex(groups->index());
    startIndex_ = currentIndex();
}

void SymbolTabWidget::addPage(SymbolTestbox* picture) {
    connect(picture, &SymbolTestbox::changed, this, &SymbolTabWidget::valueEntered);
    const QString text = contrastMode_ == 1 ? QString::number(picture->contrastLevel(), 'g', 6) + QLatin1Char('%')
                                            : QString::number(picture->visusLevel(), 'g', 6);
    addTab(picture, text);
    picture->setFocusPolicy(Qt::StrongFocus);
}

void SymbolTabWidget::addGroupPage(SymbolGroupTestbox* group) {
    connect(group, &SymbolGroupTestbox::changed, this, &SymbolTabWidget::valueEntered);
    connect(group, &SymbolGroupTestbox::testboxChanged, this, &SymbolTabWidget::subTabChanged);
    const QString text = contrastMode_ == 1 ? QString::number(group->contrastLevel(), 'g', 6) + QLatin1Char('%')
                                            : QString::number(group->visusLevel(), 'g', 6);
    addTab(group, text);
}

void SymbolTabWidget::addGroupPageSmall(SymbolGroupTestbox* group) { addGroupPage(group); }

void SymbolTabWidget::addPageSmall(SymbolTestbox* picture) { addPage(picture); }

void SymbolTabWidget::clearContents() {
    // The pages are cleared first, then the tab chosen at loading is shown again.
    visitPages(*this, &SymbolGroupTestbox::clear, &SymbolTestbox::clear);
    setCurrentIndex(startIndex_);
}

bool SymbolTabWidget::hasResult() const {
    // Asks all pages and is true as soon as one of them has a result.
    return pageValues(*this, &SymbolGroupTestbox::hasResult, &SymbolTestbox::hasRecognised).contains(true);
}

double SymbolTabWidget::resultVisus() const {
    double best = -1.0;
    for (double v : pageValues(*this, &SymbolGroupTestbox::resultVisus, &SymbolTestbox::bestLineVisus)) {
        // The highest value wins, and a page's -1.0 for no result cannot replace a positive one:
        // 0.5, -1.0 and 0.8 give 0.8. Without pages the result is -1.0.
        if (best <= 0 || v > best) best = v;
    }
    return best;
}

double SymbolTabWidget::resultContrast() const {
    double best = -1.0;
    for (double v : pageValues(*this, &SymbolGroupTestbox::contrastResult, &SymbolTestbox::contrastResult)) {
        // The lowest positive contrast wins here. Any value replaces one that is not positive, and
        // after that only a smaller positive one does: -1.0, 5, 2.5 and -1.0 give 2.5.
        if (best <= 0)
            best = v;
        else if (v > 0 && v < best)
            best = v;
    }
    return best;
}

double SymbolTabWidget::tabValue(int i, bool contrast) const {
    QString text = tabText(i);
    if (contrast) text = text.section(QLatin1Char('%'), 0, 0);
    return text.toDouble();
}

// Goes to the largest level below the current one, wherever its tab stands. From 1.0 among 0.5,
// 1.0 and 0.8 the search finds 0.5, then 0.8, and shows 0.8. Of equal levels the first tab is
// taken, and without a lower one the current tab stays.
void SymbolTabWidget::stepDown(bool contrast) {
    if (count() < 2) return;
    const double c = tabValue(currentIndex(), contrast);
    int target = -1;
    double found = 0;
    for (int i = 0; i < count(); ++i) {
        const double v = tabValue(i, contrast);
        if (v < c && v > 0 && (target < 0 || v > found)) {
            target = i;
            found = v;
        }
    }
    if (target >= 0) setCurrentIndex(target);
}

void SymbolTabWidget::stepUp(bool contrast, double limit) {
    if (count() < 2) return;
    const double c = tabValue(currentIndex(), contrast);
    int target = -1;
    double found = 0;
    for (int i = 0; i < count(); ++i) {
        const double v = tabValue(i, contrast);
        // The smallest level above the current one is sought. The limit itself is excluded: with a
        // limit of 100.0, a tab of 100 % is not chosen.
        if (v > c && v < limit && (target < 0 || v < found)) {
            target = i;
            found = v;
        }
    }
    if (target >= 0) setCurrentIndex(target);
}

bool SymbolTabWidget::existsSmaller(bool contrast) const {
    if (count() < 2) return false;
    const double c = tabValue(currentIndex(), contrast);
    for (int i = 0; i < count(); ++i) {
        // The comparison is strict, so the current tab and tabs of the same level do not count.
        if (tabValue(i, contrast) < c) return true;
    }
    return false;
}

bool SymbolTabWidget::existsBigger(bool contrast) const {
    if (count() < 2) return false;
    const double c = tabValue(currentIndex(), contrast);
    for (int i = 0; i < count(); ++i) {
        if (tabValue(i, contrast) > c) return true;
    }
    return false;
}

// The visus calls parse the whole text and the contrast calls only the part before the percent
// sign, so each set fits the mode the tabs were built in. On contrast tabs a visus call would read
// every level as 0 and find nothing to step to.
void SymbolTabWidget::setTestVisusMinus() { stepDown(false); }
void SymbolTabWidget::setTestVisusPlus() { stepUp(false, 10.0); }
bool SymbolTabWidget::existsSmallerVisus() const { return existsSmaller(false); }
bool SymbolTabWidget::existsBiggerVisus() const { return existsBigger(false); }
void SymbolTabWidget::setTestKontrastMinus() { stepDown(true); }
void SymbolTabWidget::setTestKontrastPlus() { stepUp(true, 100.0); }
bool SymbolTabWidget::existsSmallerKontrast() const { return existsSmaller(true); }
bool SymbolTabWidget::existsBiggerKontrast() const { return existsBigger(true); }

QString SymbolTabWidget::currentTabText() const { return tabText(currentIndex()); }

void SymbolTabWidget::refreshSymbols() {}

PictureGroupsData* SymbolTabWidget::resultData() const {
    // A single picture is written as a group of one.
    const auto groupOfOne = [](const SymbolTestbox& picture) {
        auto* group = new PictureGroupData;
        group->setSelectionCount(1);
        group->addChild(picture.resultData());
        return group;
    };
    auto* groups = new PictureGroupsData;
    // The index counts tabs, not the groups that were loaded. Groups without pictures got no tab,
    // and this tree has one group for each page, so the index fits the tree.
    groups->setIndex(currentIndex());
    for (PictureGroupData* group : pageValues(*this, &SymbolGroupTestbox::resultData, groupOfOne)) {
        // Marking the group as sorted makes a later load take exactly these pictures in this order
        // instead of choosing anew.
        group->setSorted(true);
        groups->addChild(group);
    }
    return groups;
}
