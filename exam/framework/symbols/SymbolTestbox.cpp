#include "framework/symbols/SymbolTestbox.h"

#include "framework/symbols/SymbolButtonPool.h"
#include "framework/symbols/SymbolWidget.h"
#include "framework/images/ImageCache.h"
#include "framework/images/GuiImages.h"

#include "model/ChartElements.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QSpacerItem>

#include <algorithm>

namespace {

const char kStyleFull[] =
    "QCheckBox::indicator { width: 45; height: 45;}"
    "QCheckBox::indicator:unchecked {image: url(" MIRELTA_GUI_IMAGES
    "TestGui/Test_VNOK.png);}"
    "QCheckBox::indicator:checked {image: url(" MIRELTA_GUI_IMAGES "TestGui/Test_VOK.png);}";
const char kStyleSmall[] =
    "QCheckBox::indicator {width: 45;height: 45;}"
    "QCheckBox::indicator:unchecked {image: url(" MIRELTA_GUI_IMAGES
    "TestGui/Test_VNOK.png);}"
    "QCheckBox::indicator:checked {image: url(" MIRELTA_GUI_IMAGES "TestGui/Test_VOK.png);}";

constexpr int kFullSymbol = 80;
constexpr int kSmallSymbol = 66;
constexpr int kMaxRows = 9;

QString fileNameOf(const QString& path) {
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// Every ring or hook of one angle and size shows the same picture, so they
// share one path string rather than each symbol of each step holding its own.
const QString& symbolPicturePath(const QString& fileName) {
    static QHash<QString, QString> paths;
    auto found = paths.constFind(fileName);
    if (found == paths.constEnd()) found = paths.insert(fileName, GuiImages::path(fileName));
    return *found;
}

}  // namespace

SymbolTestbox::SymbolTestbox(QWidget* parent) : QWidget(parent), mainLayout(new QGridLayout) {
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    setLayout(mainLayout);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    setFocusPolicy(Qt::StrongFocus);
}

SymbolTestbox::SymbolTestbox(StructureElement* picture, bool showVisus, bool showLineBoxes)
    : showVisus_(showVisus), showLineBoxes_(showLineBoxes) {
    build(picture, false);
}

SymbolTestbox::SymbolTestbox(StructureElement* picture, bool showVisus, bool showLineBoxes, bool small)
    : showVisus_(showVisus), showLineBoxes_(showLineBoxes) {
    build(picture, small);
    if (small) setContentsMargins(0, 0, 0, 0);
}

SymbolTestbox::~SymbolTestbox() {
    returnButtons();
    deleteLineBoxes();
    qDeleteAll(symbols_);
}

void SymbolTestbox::build(StructureElement* element, bool small) {
    auto* picture = dynamic_cast<PictureData*>(element);
    if (!picture) return;
    pictureName_ = picture->id();
    StructureElement* list = picture->findElement(SymbolsData::tag());
    for (int k = 0; list && k < list->childCount(); ++k) {
        const auto* data = dynamic_cast<const SymbolData*>(list->child(k));
        if (!data) continue;
        auto* record = new PngInfoSymbol(data);
        if (record->name.toUpper() == QLatin1String("LANDOLTRING")) {
            if (record->angle % 45 != 0) {
                delete record;
                continue;
            }
            record->setText(symbolPicturePath(
                QStringLiteral("landolt%1%2.png").arg(record->angle).arg(small ? QStringLiteral("small") : QString())));
            record->small = small ? 1 : 0;
        } else if (record->name == QLatin1String("E-Haken")) {
            record->setText(symbolPicturePath(QStringLiteral("e-haken%1.png").arg(record->angle)));
            record->small = 0;
        } else {
            record->small = small ? 1 : 0;
        }
        adopt(record, k);
    }
    if (small) return;
    StructureElement* levels = picture->findElement(LevelsData::tag());
    for (int i = 0; levels && i < levels->childCount(); ++i) {
        const auto* level = dynamic_cast<const LevelData*>(levels->child(i));
        if (!level) continue;
        const double visus = level->vis();
        QCheckBox* box = lineBoxes_.value(visus);
        if (!box) {
            box = new QCheckBox;
            box->setChecked(false);
            lineBoxes_.insert(visus, box);
        } else {
            box->setChecked(level->isOk());
        }
    }
}

bool SymbolTestbox::adopt(PngInfoSymbol* record, int index) {
    if (index >= SymbolButtonPool::ButtonCount) {
        // The pool has twenty buttons; a record beyond them would take the
        // button of another symbol.
        qDebug().noquote() << QStringLiteral("SymbolTestbox - symbol %1 of \"%2\" skipped: only %3 symbol buttons \r")
                                  .arg(index)
                                  .arg(pictureName_)
                                  .arg(SymbolButtonPool::ButtonCount);
        delete record;
        return false;
    }
    symbols_.append(record);
    buttons_.append(symbolButtons ? symbolButtons->button(static_cast<uint>(index)) : nullptr);
    return true;
}

QList<SymbolWidget*> SymbolTestbox::buttons() const {
    QList<SymbolWidget*> list;
    for (const QPointer<SymbolWidget>& button : buttons_) list.append(button.data());
    return list;
}

void SymbolTestbox::releaseButton(SymbolWidget* button) {
    for (QGridLayout* grid : std::as_const(rowLayouts)) grid->removeWidget(button);
}

void SymbolTestbox::returnButtons() {
    for (const QPointer<SymbolWidget>& button : std::as_const(buttons_)) {
        if (!button || button->box() != this) continue;
        releaseButton(button);
        button->setSymbol(nullptr);
        button->setBox(nullptr);
        button->hide();
    }
}

void SymbolTestbox::deleteLineBoxes() {
    // Boxes that were laid out belong to the page through their layout;
    // those made before (from the "Levels") have no parent.
    for (QCheckBox* box : std::as_const(lineBoxes_)) {
        if (!box->parent()) delete box;
    }
    lineBoxes_.clear();
}

void SymbolTestbox::rebind(bool small) {
    const int size = small ? kSmallSymbol : kFullSymbol;
    for (int k = 0; k < symbols_.size(); ++k) {
        SymbolWidget* button = buttons_.at(k);
        PngInfoSymbol* record = symbols_.at(k);
        if (!button) {
            qDebug().noquote()
                << QStringLiteral("SymbolTestbox - no symbol button %1 for \"%2\" \r").arg(k).arg(pictureName_);
            continue;
        }
        if (SymbolTestbox* previous = button->box(); previous && previous != this) previous->releaseButton(button);
        button->setSymbol(record);
        button->setMinimumSize(size, size);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QGridLayout* grid = rowLayouts.value(record->row);
        if (!grid) {
            grid = new QGridLayout;
            grid->setSpacing(0);
            grid->setContentsMargins(0, 0, 0, 0);
            rowLayouts.insert(record->row, grid);
            mainLayout->addLayout(grid, record->row + 1, 2);
        }
        grid->addWidget(button, 0, record->column);
        button->setBox(this);
        button->show();
    }
}

QCheckBox* SymbolTestbox::newLineBox(const QString& styleSheet) {
    auto* box = new QCheckBox;
    box->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(styleSheet);
    if (!showLineBoxes_) box->hide();
    connect(box, &QCheckBox::toggled, this, &SymbolTestbox::changCheckbox);
    connect(box, &QCheckBox::toggled, this, &SymbolTestbox::changed);
    return box;
}

void SymbolTestbox::createGui() {
    if (laidOut_) {
        rebind(false);
        return;
    }
    layOut(false);
}

void SymbolTestbox::createGuiSmall() {
    if (laidOut_) {
        rebind(true);
        return;
    }
    layOut(true);
}

void SymbolTestbox::layOut(bool small) {
    returnButtons();
    qDeleteAll(rowLayouts);
    rowLayouts.clear();
    // The boxes the constructor made for the "Levels" are replaced by the
    // laid-out ones (the small layout adds to them).
    if (!small) deleteLineBoxes();
    delete layout();
    mainLayout = new QGridLayout;
    mainLayout->setSpacing(0);
    setLayout(mainLayout);
    rebind(small);

    QSet<int> rowsWithSymbols;
    for (const PngInfoSymbol* record : std::as_const(symbols_)) rowsWithSymbols.insert(record->row);
    const auto holds = [&rowsWithSymbols](int row) { return rowsWithSymbols.contains(row); };

    int number = 0;
    for (int row = 0; row < kMaxRows; ++row) {
        if (!holds(row)) continue;
        ++number;
        if (!small && row > 3) continue;
        auto* label = new QLabel(QString::number(number));
        label->setFixedSize(15, 20);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(QFont(QStringLiteral("Arial"), 10));
        label->setAutoFillBackground(false);
        label->setBackgroundRole(QPalette::Base);
        mainLayout->addWidget(label, row + 1, 1, Qt::AlignTop);
    }

    int lines = 0;
    for (int row = 0; row < kMaxRows;) {
        if (!holds(row)) {
            ++row;
            continue;
        }
        const double visus = rowVisus(row);
        int span = 1;
        while (row + span < kMaxRows && holds(row + span) && rowVisus(row + span) == visus) ++span;
        ++lines;
        if (small || (lines <= 4 && row <= 3)) {
            if (showVisus_) {
                auto* box = new QHBoxLayout;
                box->addItem(new QSpacerItem(50, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
                auto* label = new QLabel(QString::number(visus, 'g', 6));
                label->setFixedSize(30, 45);
                label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                label->setFont(QFont(QStringLiteral("Arial"), 11));
                box->addWidget(label);
                box->addItem(new QSpacerItem(12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
                mainLayout->addLayout(box, row + 1, 0, span, 1, Qt::AlignBottom);
            }
            auto* box = new QHBoxLayout;
            box->addItem(new QSpacerItem(15, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
            QCheckBox* check = newLineBox(QString::fromLatin1(small ? kStyleSmall : kStyleFull));
            box->addWidget(check);
            mainLayout->addLayout(box, row + 1, 5, span, 1);
            if (QCheckBox* replaced = lineBoxes_.value(visus); replaced && !replaced->parent()) delete replaced;
            lineBoxes_.insert(visus, check);
        }
        row += span;
    }
    if (showLineBoxes_) mainLayout->setColumnMinimumWidth(3, 10);
    const int columns = mainLayout->columnCount();
    const int rows = mainLayout->rowCount();
    mainLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 0, 0);
    mainLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 0, columns);
    mainLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), rows, 0);
    laidOut_ = true;
}

const PngInfoSymbol* SymbolTestbox::recordAt(int row, int column) const {
    for (const PngInfoSymbol* record : symbols_) {
        if (record->row == row && record->column == column) return record;
    }
    return nullptr;
}

void SymbolTestbox::gradeLine(double visus, int marked, int total) {
    QCheckBox* box = lineBoxes_.value(visus);
    if (!box || total <= 0) return;
    if (marked * 100.0 / total >= 60.0) {
        box->setChecked(true);
        lineTicked_ = true;
    } else {
        box->setChecked(false);
    }
}

void SymbolTestbox::symbolChecked(uint row, uint column, bool) {
    const PngInfoSymbol* changedRecord = recordAt(static_cast<int>(row), static_cast<int>(column));
    if (changedRecord && showVisus_ && lineBoxes_.contains(changedRecord->visus)) {
        const double visus = changedRecord->visus;
        int total = 0;
        int marked = 0;
        for (const PngInfoSymbol* record : std::as_const(symbols_)) {
            if (record->visus != visus) continue;
            ++total;
            marked += record->flag() ? 1 : 0;
        }
        gradeLine(visus, marked, total);
    }
    emit changed();
}

void SymbolContrastTestbox::symbolChecked(uint row, uint column, bool) {
    qDebug().noquote() << "\n void SymbolContrastTestbox::symbolChecked  \n\r";
    const PngInfoSymbol* changedRecord = recordAt(static_cast<int>(row), static_cast<int>(column));
    if (changedRecord && showVisus() && lineBoxes().contains(changedRecord->visus)) {
        const double contrast = changedRecord->contrast;
        int total = 0;
        int marked = 0;
        for (const PngInfoSymbol* record : symbols()) {
            if (record->contrast != contrast) continue;
            ++total;
            marked += record->flag() ? 1 : 0;
        }
        gradeLine(changedRecord->visus, marked, total);
    }
    emit changed();
}

void SymbolTestbox::changCheckbox(bool checked) { lineTicked_ = checked; }

void SymbolTestbox::clear() {
    for (PngInfoSymbol* record : std::as_const(symbols_)) record->setFlag(false);
    if (showLineBoxes_) {
        for (QCheckBox* box : std::as_const(lineBoxes_)) box->setChecked(false);
    }
}

bool SymbolTestbox::hasRecognised() const {
    for (const QCheckBox* box : lineBoxes_) {
        if (box->isChecked()) return true;
    }
    for (const PngInfoSymbol* record : symbols_) {
        if (record->flag()) return true;
    }
    return false;
}

double SymbolTestbox::visusLevel() const {
    if (symbols_.isEmpty()) return -1.0;
    double level = symbols_.first()->visus;
    for (const PngInfoSymbol* record : symbols_) level = std::min(level, record->visus);
    return level;
}

double SymbolTestbox::contrastLevel() const {
    double level = -1.0;
    for (const PngInfoSymbol* record : symbols_) {
        if (level < 0 || record->contrast < level) level = record->contrast;
    }
    return level;
}

double SymbolTestbox::bestLineVisus() const {
    double best = -1.0;
    for (auto it = lineBoxes_.cbegin(); it != lineBoxes_.cend(); ++it) {
        if (it.value()->isChecked()) best = std::max(best, it.key());
    }
    return best;
}

double SymbolTestbox::contrastResult() const {
    if (lineBoxes_.size() != 1 || !lineBoxes_.first()->isChecked()) return -1.0;
    return contrastLevel();
}

double SymbolTestbox::rowVisus(int row) const {
    for (const PngInfoSymbol* record : symbols_) {
        if (record->row == row) return record->visus;
    }
    return -1.0;
}

SymbolWidget* SymbolTestbox::widgetAt(int row, int column) const {
    for (int k = 0; k < symbols_.size(); ++k) {
        if (symbols_.at(k)->row == row && symbols_.at(k)->column == column) return buttons_.at(k);
    }
    return nullptr;
}

PictureData* SymbolTestbox::resultData() const {
    auto* picture = new PictureData;
    picture->setId(fileNameOf(pictureName_));
    auto* list = new SymbolsData;
    for (const PngInfoSymbol* record : symbols_) {
        SymbolData* symbol = record->toSymbolData();
        symbol->setOk(record->flag());
        list->addChild(symbol);
    }
    picture->addChild(list);
    auto* levels = new LevelsData;
    if (showLineBoxes_) {
        for (auto it = lineBoxes_.cbegin(); it != lineBoxes_.cend(); ++it) {
            auto* level = new LevelData;
            level->setVis(it.key());
            level->setOk(it.value()->isChecked());
            levels->addChild(level);
        }
    }
    picture->addChild(levels);
    return picture;
}

void SymbolTestbox::loadFromPngInfo(const QString& path, bool showVisus, bool showLineBoxes) {
    returnButtons();
    lineTicked_ = false;
    pictureName_ = path;
    showVisus_ = showVisus;
    showLineBoxes_ = showLineBoxes;
    qDeleteAll(symbols_);
    symbols_.clear();
    buttons_.clear();
    deleteLineBoxes();
    const QList<PngInfoSymbol> lines = readPngInfoFile(path);
    for (int k = 0; k < lines.size(); ++k) {
        auto* record = new PngInfoSymbol(lines.at(k));
        const QString kind = record->name.toUpper();
        if (kind == QLatin1String("LANDOLTRING") && record->angle % 45 == 0) {
            record->setText(symbolPicturePath(QStringLiteral("landolt%1.png").arg(record->angle)));
        } else if (kind == QLatin1String("E-HAKEN") && record->angle % 90 == 0) {
            record->setText(symbolPicturePath(QStringLiteral("e-haken%1.png").arg(record->angle)));
        }
        if (!adopt(record, k)) break;
    }
}

void SymbolTestbox::loadFromPngInfo(const QString& path, bool showVisus) { loadFromPngInfo(path, showVisus, false); }

void SymbolTestbox::loadFromPngInfo(const QString& path) { loadFromPngInfo(path, false, false); }

void SymbolTestbox::moveFocusUp() {}

void SymbolTestbox::moveFocusDown() {}
