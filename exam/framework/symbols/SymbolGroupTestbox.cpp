/*
 * Builds a picture page for each chosen child of a group, shows the pages as numbered tabs and
 * grades them together. A change in a page runs updateState, which counts the flagged symbols of
 * all pages, sets the group's check box and renews the tab texts. Tab i stands for entry i of
 * `pages`, so pages are appended first and the tabs built from the list afterwards. Results are
 * read back from the check box and the pages when asked for.
 */
#include "framework/symbols/SymbolGroupTestbox.h"

#include "framework/symbols/SymbolTestbox.h"
#include "framework/steps/TestGUI.h"

#include "model/ChartElements.h"
#include <platform/ExamPlatform.h>

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTabBar>

#include <algorithm>

namespace {

// The most different visus values that resultVisus tallies. Boxes of an eleventh value are left
// out, while further boxes of the first ten still count.
constexpr int kMaxLevels = 10;

}  // namespace

SymbolGroupTestbox::SymbolGroupTestbox(StructureElement* group, bool showGroupBox, int selection,
                                       QMap<double, int>* quotas, int eye)
    : SymbolGroupTestbox(group, showGroupBox, selection, quotas, eye, false) {}

SymbolGroupTestbox::SymbolGroupTestbox(StructureElement* group, bool showGroupBox, int selection,
                                       QMap<double, int>* quotas, int eye, bool small)
    : tabs(new myTabWidgt),
      quotas(quotas),
      layout(new QHBoxLayout),
      groupBox(new QCheckBox),
      showGroupBox(showGroupBox) {
    layout->setSpacing(0);
    layout->addWidget(tabs);
    layout->addWidget(groupBox);
    setLayout(layout);
    groupBox->setVisible(showGroupBox);
    setFocusProxy(tabs);
    tabs->setTabShape(QTabWidget::Triangular);
    connect(tabs, &QTabWidget::currentChanged, this, &SymbolGroupTestbox::testboxChanged);
    connect(groupBox, &QCheckBox::stateChanged, this, &SymbolGroupTestbox::changed);

    // Null or an element of another type leaves the widget without pages; loadFromPngInfos can
    // still add some.
    auto* data = dynamic_cast<PictureGroupData*>(group);
    if (!data) return;
    build(data, selection, eye, small);
    buildTabs();
    // The stored mark and tab come last. Building renews the tab texts but does not grade, so the
    // stored mark stands until a picture changes or clear runs, and the index needs its tab to
    // exist.
    groupBox->setChecked(data->isOk());
    tabs->setCurrentIndex(data->index());
}

void SymbolGroupTestbox::build(StructureElement* group, int selection, int eye, bool small) {
    const int n = group->childCount();
    // All children are taken in their order here, and their marks are neither read nor set.
    if (selection <= 0) {
        for (int i = 0; i < n; ++i) addPicture(new SymbolTestbox(group->child(i), true, true));
        return;
    }
    // This return also keeps the modulo by n below from dividing by zero.
    if (n == 0) {
        qDebug().noquote() << "SymbolGroupTestbox - a picture group without pictures \r";
        return;
    }
    QList<StructureElement*> candidates;
    for (int i = 0; i < n; ++i) {
        auto* picture = dynamic_cast<PictureData*>(group->child(i));
        if (picture && !picture->isMarked()) candidates.append(picture);
    }
    // With too few unmarked pictures the list is filled from the first child on, marked or not. Of
    // three children with only the last unmarked, a selection of 3 gives children 2, 0, 1. A
    // selection larger than the group repeats pictures.
    for (int j = 0; candidates.size() < selection; ++j) candidates.append(group->child(j % n));
    RandomSource& random = ExamPlatform::current().random();
    for (int taken = 0; taken < selection && !candidates.isEmpty(); ++taken) {
        // For an eye from 0 to 2 the front of the list is taken and the random source is not
        // asked, so its sequence does not move on. With three unmarked children, eye 1 and a
        // selection of 2, children 0 and 1 are taken; a second build on the same group starts with
        // child 2.
        const int i = (n >= 2 && eye >= 0 && eye <= 2) ? 0 : randomIndex(random.next(), candidates.size());
        StructureElement* chosen = candidates.takeAt(i);
        if (auto* picture = dynamic_cast<PictureData*>(chosen)) picture->setMarked(true);
        addPicture(new SymbolTestbox(chosen, true, true, small));
    }
}

void SymbolGroupTestbox::addPicture(SymbolTestbox* picture) {
    pages.append(picture);
    // Slots run in the order they were connected, so the group is graded before its own `changed`
    // goes out for the picture. When grading flips the check box, `changed` is sent for that as
    // well, so one entry can send it twice. The slot is virtual, so a contrast group grades by
    // contrast through this same connection.
    connect(picture, &SymbolTestbox::changed, this, &SymbolGroupTestbox::updateState);
    connect(picture, &SymbolTestbox::changed, this, &SymbolGroupTestbox::changed);
    connect(this, &SymbolGroupTestbox::clearTestboxes, picture, &SymbolTestbox::clear);
}

void SymbolGroupTestbox::buildTabs() {
    while (tabs->count() > 0) tabs->removeTab(0);
    // Removing a tab does not delete its page, so the pages already there return under their old
    // numbers, followed by newly appended ones.
    for (int i = 0; i < pages.size(); ++i) tabs->addTab(pages.at(i), QString::number(i + 1));
    updateTabTexts();
}

void SymbolGroupTestbox::loadFromPngInfos(const QStringList& files) {
    for (const QString& file : files) {
        auto* picture = new SymbolTestbox;
        picture->loadFromPngInfo(file);
        addPicture(picture);
    }
    buildTabs();
}

int SymbolGroupTestbox::count() const { return pages.size(); }

int SymbolGroupTestbox::currentIndex() const { return tabs->currentIndex(); }

SymbolTestbox* SymbolGroupTestbox::currentPicture() const {
    const int index = tabs->currentIndex();
    // Without tabs the index is -1, which gives null; callers check for that.
    return index >= 0 && index < pages.size() ? pages.at(index) : nullptr;
}

QString SymbolGroupTestbox::currentPictureName() const {
    const SymbolTestbox* picture = currentPicture();
    return picture ? picture->pictureName() : QString();
}

void SymbolGroupTestbox::showCurrentTestbox() {
    if (SymbolTestbox* picture = currentPicture()) picture->createGui();
}

void SymbolGroupTestbox::showCurrentTestboxSmall() {
    if (SymbolTestbox* picture = currentPicture()) picture->createGuiSmall();
}

void SymbolGroupTestbox::grade(int marked, int total, int quota) {
    // The percentage is not rounded: 3 of 5 is 60 and reaches a quota of 60, while 59.9 would not.
    // Without symbols the box is unticked, and nothing is divided by zero.
    groupBox->setChecked(total > 0 && marked * 100.0 / total >= quota);
}

void SymbolGroupTestbox::gradePages(bool byContrast) {
    int total = 0;
    int marked = 0;
    for (const SymbolTestbox* picture : std::as_const(pages)) {
        for (const PngInfoSymbol* record : picture->symbols()) {
            ++total;
            marked += record->flag() ? 1 : 0;
        }
    }
    // The quota stays 50 without a quota map, without pages, with a last page that has no symbols,
    // or when the map has no entry for exactly that value. Two pages with 4 and 2 of 5 symbols
    // flagged count as 6 of 10, or 60 %.
    int quota = 50;
    if (quotas && !pages.isEmpty() && !pages.last()->symbols().isEmpty()) {
        const PngInfoSymbol* first = pages.last()->symbols().first();
        quota = quotas->value(byContrast ? first->contrast : first->visus, 50);
    }
    grade(marked, total, quota);
    updateTabTexts();
}

void SymbolGroupTestbox::updateState() { gradePages(false); }

void SymbolContrastGroupTestbox::updateState() { gradePages(true); }

void SymbolGroupTestbox::updateTabTexts() {
    for (int i = 0; i < pages.size() && i < tabs->count(); ++i) {
        const SymbolTestbox* picture = pages.at(i);
        // An answered page gets a star, as in "*3". A ticked line counts as an answer; on a page
        // with one symbol, so does that symbol's flag.
        bool answered = picture->lineTicked();
        if (picture->symbols().size() == 1) answered = answered || picture->symbols().first()->flag();
        tabs->setTabText(i, (answered ? QStringLiteral("*") : QString()) + QString::number(i + 1));
    }
}

void SymbolGroupTestbox::clear() {
    for (SymbolTestbox* picture : std::as_const(pages)) picture->clear();
    tabs->setCurrentIndex(0);
    // Grading comes after every page is cleared, so the box and the stars follow the emptied
    // pages.
    updateState();
}

bool SymbolGroupTestbox::passed() const { return groupBox->isChecked(); }

double SymbolGroupTestbox::visusLevel() const {
    double level = -1.0;
    for (const SymbolTestbox* picture : pages) {
        const double v = picture->visusLevel();
        // Takes the smallest level above 0 and skips the rest: 0.5, 0 and 0.32 give 0.32. Without
        // such a level the result is -1.0.
        if (v > 0 && (level < 0 || v < level)) level = v;
    }
    return level;
}

double SymbolGroupTestbox::contrastLevel() const {
    double level = -1.0;
    for (const SymbolTestbox* picture : pages) {
        const double c = picture->contrastLevel();
        if (level < 0 || c < level) level = c;
    }
    return level;
}

bool SymbolGroupTestbox::hasResult() const {
    if (groupBox->isChecked()) return true;
    if (pages.isEmpty()) return false;
    int answered = 0;
    for (const SymbolTestbox* picture : pages) answered += picture->hasRecognised() ? 1 : 0;
    // Half of the pages is enough: 1 of 2 gives 50 and passes, 1 of 3 gives 33 and fails. A ticked
    // group box settles it before any page is counted.
    return answered * 100 / pages.size() >= 50;
}

double SymbolGroupTestbox::contrastResult() const {
    if (pages.isEmpty()) return -1.0;
    int ticked = 0;
    for (const SymbolTestbox* picture : pages) ticked += picture->lineTicked() ? 1 : 0;
    // With fewer than half of the pages ticked there is no result, given as -1.0.
    if (ticked * 100 / pages.size() < 50) return -1.0;
    return contrastLevel();
}

// Tallies the line boxes of all pages by visus and returns the highest visus whose ticked share
// reaches its quota. Unlike the group's mark, there is no default of 50: a visus missing from the
// map is skipped, and without a map the result is -1.0. With a quota of 60 for both, 2 of 3 ticked
// at 0.5 and 1 of 3 at 0.8 give 0.5.
double SymbolGroupTestbox::resultVisus() const {
    struct Level {
        double visus;
        int total = 0;
        int ticked = 0;
    };
    QList<Level> levels;
    for (const SymbolTestbox* picture : pages) {
        const QMap<double, QCheckBox*>& boxes = picture->lineBoxes();
        for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
            auto found =
                std::find_if(levels.begin(), levels.end(), [&](const Level& l) { return l.visus == it.key(); });
            if (found == levels.end()) {
                if (levels.size() >= kMaxLevels) continue;
                levels.append(Level{it.key()});
                // Appending can move the list's storage, so the iterator is taken anew.
                found = levels.end() - 1;
            }
            ++found->total;
            found->ticked += it.value()->isChecked() ? 1 : 0;
        }
    }
    double best = -1.0;
    for (const Level& level : std::as_const(levels)) {
        if (level.visus == 0 || !quotas || !quotas->contains(level.visus)) continue;
        const int quota = quotas->value(level.visus);
        if (level.ticked * 100.0 / level.total < quota) continue;
        if (level.visus > best) {
            best = level.visus;
            qDebug().noquote() << QStringLiteral("Visus-Stufe: ") + QString::number(level.visus, 'g', 6) + "\r";
            qDebug().noquote() << QStringLiteral("Visus-Anzahl: ") + QString::number(level.ticked) + "\r";
            qDebug().noquote() << QStringLiteral("Visus-Gesamt: ") + QString::number(level.total) + "\r";
            qDebug().noquote() << QStringLiteral("Visus-Quota: ") + QString::number(quota) + "\r";
        }
    }
    return best;
}

PictureGroupData* SymbolGroupTestbox::resultData() const {
    auto* group = new PictureGroupData;
    group->setSelectionCount(pages.size());
    // The mark and the index written here are those the constructor restores.
    group->setOk(groupBox->isChecked());
    group->setIndex(tabs->currentIndex());
    for (const SymbolTestbox* picture : pages) group->addChild(picture->resultData());
    return group;
}

void SymbolGroupTestbox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        if (SymbolTestbox* picture = currentPicture()) picture->setFocus();
        break;
    // Page Up goes to the next picture and, on the last one, passes the focus on. Page Down goes
    // back one picture and does nothing on the first; even then the key is not handed to the base
    // class.
    case Qt::Key_PageUp:
        if (tabs->currentIndex() < tabs->count() - 1)
            tabs->setCurrentIndex(tabs->currentIndex() + 1);
        else
            focusNextChild();
        break;
    case Qt::Key_PageDown:
        if (tabs->currentIndex() > 0) {
            tabs->setCurrentIndex(tabs->currentIndex() - 1);
            focusPreviousChild();
        }
        break;
    default: QWidget::keyPressEvent(event); break;
    }
}
