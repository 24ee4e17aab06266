#include "TextFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTextDocument>

#include <cmath>

namespace textfit {

namespace {

QString nameOf(const QWidget* widget) {
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) name += QLatin1Char(' ') + widget->objectName();
    const QWidget* window = widget->window();
    if (window && window != widget) {
        QString windowName = QString::fromLatin1(window->metaObject()->className());
        if (!window->objectName().isEmpty()) windowName += QLatin1Char(' ') + window->objectName();
        name += QStringLiteral(" in ") + windowName;
    }
    return name;
}

// Blanks at the end of a line that starts at the left show nowhere.
QString visiblePart(const QString& line, Qt::Alignment alignment) {
    if (alignment & (Qt::AlignRight | Qt::AlignHCenter)) return line;
    QString trimmed = line;
    while (!trimmed.isEmpty() && trimmed.back().isSpace()) trimmed.chop(1);
    return trimmed;
}

// Heights count what is inked: the lines above the last at their spacing,
// the last down to its baseline (the room below it holds only descenders).
int inkHeight(const QFontMetrics& metrics, int lines) { return (lines - 1) * metrics.lineSpacing() + metrics.ascent(); }

// Width and height of a plain text of one or more lines, as drawn.
QSize plainSize(const QFontMetrics& metrics, const QString& text, Qt::Alignment alignment, int flags = 0) {
    int width = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        width = qMax(width, metrics.size(Qt::TextSingleLine | flags, visiblePart(line, alignment)).width());
    return {width, inkHeight(metrics, int(lines.size()))};
}

// The option each widget paints itself with (its state picks the style
// sheet's rules, the indicator's picture among them).
struct PushButtonOption : QPushButton {
    static void fill(const QPushButton* button, QStyleOptionButton* option) {
        (button->*(&PushButtonOption::initStyleOption))(option);
    }
};
struct CheckBoxOption : QCheckBox {
    static void fill(const QCheckBox* box, QStyleOptionButton* option) {
        (box->*(&CheckBoxOption::initStyleOption))(option);
    }
};
struct RadioButtonOption : QRadioButton {
    static void fill(const QRadioButton* radio, QStyleOptionButton* option) {
        (radio->*(&RadioButtonOption::initStyleOption))(option);
    }
};
struct ComboBoxOption : QComboBox {
    static void fill(const QComboBox* combo, QStyleOptionComboBox* option) {
        (combo->*(&ComboBoxOption::initStyleOption))(option);
    }
};

// The room that is seen: a parent that ends before its child cuts the
// child's text as surely as the child's own edge.
QRect seenPart(const QWidget* widget, const QRect& room) {
    QRect seen = room;
    QPoint offset;
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent) break;
        offset += w->pos();
        // The parent's rectangle in the widget's coordinates.
        seen &= parent->rect().translated(-offset);
    }
    return seen;
}

void add(QList<Misfit>& found, const QWidget* widget, const QString& text, QSize needed, QRect roomRect) {
    const QSize room = seenPart(widget, roomRect).size();
    // Rounding of the font's metrics: a pixel is no cut.
    if (needed.width() <= room.width() + 1 && needed.height() <= room.height() + 1) return;
    found.append(Misfit{nameOf(widget), text, needed.width(), room.width(), needed.height(), room.height()});
}

void checkLabel(QList<Misfit>& found, QLabel* label) {
    if (label->text().trimmed().isEmpty()) return;
    if (!label->pixmap().isNull() || label->hasScaledContents()) return;
    QRect room = label->contentsRect();
    const int margin = label->margin();
    room.adjust(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0) indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        const Qt::Alignment a = label->alignment();
        if (a & Qt::AlignLeft) room.setLeft(room.left() + indent);
        if (a & Qt::AlignRight) room.setRight(room.right() - indent);
    }
    const QFontMetrics metrics(label->font());
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    QSize needed;
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        if (label->wordWrap()) document.setTextWidth(room.width());
        needed = QSize(int(std::ceil(document.idealWidth())), int(std::ceil(document.size().height())));
    } else if (label->wordWrap()) {
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                                   Qt::TextWordWrap | int(label->alignment()), label->text());
        const int lines = qMax(1, (wrapped.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing());
        needed = QSize(wrapped.width(), inkHeight(metrics, lines));
        // A single word wider than the line is cut even where lines are free.
        for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            needed.setWidth(qMax(needed.width(), metrics.horizontalAdvance(word)));
    } else {
        needed = plainSize(metrics, label->text(), label->alignment(), Qt::TextShowMnemonic);
    }
    add(found, label, label->text(), needed, room);
}

void checkPushButton(QList<Misfit>& found, QPushButton* button) {
    if (button->text().trimmed().isEmpty()) return;
    QStyleOptionButton option;
    PushButtonOption::fill(button, &option);
    QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    if (!button->icon().isNull()) room.setWidth(room.width() - button->iconSize().width() - 4);
    const QSize needed =
        plainSize(QFontMetrics(button->font()), button->text(), Qt::AlignHCenter, Qt::TextShowMnemonic);
    add(found, button, button->text(), needed, room);
}

void checkIndicatorButton(QList<Misfit>& found, QAbstractButton* button, const QStyleOptionButton& option,
                          QStyle::SubElement contents) {
    if (button->text().trimmed().isEmpty()) return;
    QRect room = button->style()->subElementRect(contents, &option, button);
    if (!button->icon().isNull()) room.setWidth(room.width() - button->iconSize().width() - 4);
    const QSize needed = plainSize(QFontMetrics(button->font()), button->text(), Qt::AlignLeft, Qt::TextShowMnemonic);
    add(found, button, button->text(), needed, room);
}

void checkComboBox(QList<Misfit>& found, QComboBox* combo) {
    QStyleOptionComboBox option;
    ComboBoxOption::fill(combo, &option);
    const QRect room =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics metrics(combo->font());
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        if (text.trimmed().isEmpty()) continue;
        QSize needed = plainSize(metrics, text, Qt::AlignLeft);
        if (!combo->itemIcon(i).isNull()) needed.rwidth() += combo->iconSize().width() + 4;
        add(found, combo, text, needed, room);
    }
}

// The entries of a list or table as its delegate draws them: inside the
// item's rectangle less the text margins, wrapped at words where the view
// wraps, cut (elided) where a line or the wrapped text does not fit.
void checkItemView(QList<Misfit>& found, QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    bool wrap = false;
    if (const auto* table = qobject_cast<const QTableView*>(view)) wrap = table->wordWrap();
    if (const auto* list = qobject_cast<const QListView*>(view)) wrap = list->wordWrap();
    // What of the viewport is seen: a frame laid over the view's right part
    // (the summary's scroll buttons) hides the columns under it.
    QWidget* viewport = view->viewport();
    QWidget* window = view->window();
    const int middle = viewport->height() / 2;
    int seenRight = viewport->width() - 1;
    while (seenRight > 0) {
        QWidget* at = window->childAt(viewport->mapTo(window, QPoint(seenRight, middle)));
        if (at == viewport || (at && viewport->isAncestorOf(at))) break;
        --seenRight;
    }
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty()) continue;
            // Rows scrolled out of sight count too: the operator scrolls to
            // them. (A header's entries have no such rectangle.)
            QRect rect = view->visualRect(index);
            if (rect.isEmpty()) continue;
            rect.adjust(margin, 0, -margin, 0);
            if (!index.data(Qt::DecorationRole).isNull()) {
                const int icon = view->iconSize().isValid()
                                     ? view->iconSize().width()
                                     : view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
                rect.setLeft(rect.left() + icon + 2 * margin);
            }
            const QVariant fontData = index.data(Qt::FontRole);
            const QFont font = fontData.isValid() ? fontData.value<QFont>() : view->font();
            const QFontMetrics metrics(font);
            QSize needed;
            if (wrap) {
                int lines = 0;
                for (const QString& line : text.split(QLatin1Char('\n'))) {
                    const QRect wrapped =
                        metrics.boundingRect(QRect(0, 0, rect.width(), 100000), Qt::TextWordWrap, line);
                    lines += qMax(1, (wrapped.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing());
                    for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                        needed.setWidth(qMax(needed.width(), metrics.horizontalAdvance(word)));
                }
                // The delegate elides the last line that has no whole line
                // height left below it.
                needed.setHeight(lines * metrics.lineSpacing());
            } else {
                needed = plainSize(metrics, text, Qt::AlignLeft);
            }
            // Where the widest line is drawn, by the entry's alignment; the
            // part of it beyond what is seen is cut.
            const Qt::Alignment alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
            int left = rect.left();
            if (alignment & Qt::AlignHCenter) left = rect.left() + (rect.width() - needed.width()) / 2;
            if (alignment & Qt::AlignRight) left = rect.right() + 1 - needed.width();
            const bool cut = left + needed.width() - 1 > seenRight + 1 || needed.width() > rect.width() + 1;
            const QSize room(qMin(rect.right(), seenRight) - rect.left() + 1, rect.height());
            if (!cut && needed.height() <= room.height() + 1) continue;
            found.append(Misfit{nameOf(view), text, needed.width(), room.width(), needed.height(), room.height()});
        }
    }
}

void checkWidget(QList<Misfit>& found, QWidget* widget) {
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) return checkItemView(found, view);
    widget->ensurePolished();
    if (auto* label = qobject_cast<QLabel*>(widget)) return checkLabel(found, label);
    if (auto* button = qobject_cast<QPushButton*>(widget)) return checkPushButton(found, button);
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        CheckBoxOption::fill(box, &option);
        return checkIndicatorButton(found, box, option, QStyle::SE_CheckBoxContents);
    }
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton option;
        RadioButtonOption::fill(radio, &option);
        return checkIndicatorButton(found, radio, option, QStyle::SE_RadioButtonContents);
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return checkComboBox(found, combo);
}

}  // namespace

QString Misfit::describe() const {
    return QStringLiteral("%1: \"%2\" needs %3 x %4, has %5 x %6")
        .arg(widget, QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n")))
        .arg(neededWidth)
        .arg(neededHeight)
        .arg(roomWidth)
        .arg(roomHeight);
}

QList<Misfit> misfits(QWidget* root) {
    QList<Misfit> found;
    if (!root || !root->isVisible()) return found;
    checkWidget(found, root);
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (!child->isVisible() || child->width() <= 0 || child->height() <= 0) continue;
        // A widget of another window is checked as that window's screen.
        if (child->window() != root->window()) continue;
        checkWidget(found, child);
    }
    return found;
}

void Collector::check(QWidget* root, const QString& screen) {
    ++screens_;
    for (const Misfit& misfit : misfits(root)) {
        const QString key = misfit.widget + QLatin1Char('|') + misfit.text;
        if (seen_.contains(key)) continue;
        seen_.append(key);
        lines_.append(screen + QStringLiteral(": ") + misfit.describe());
    }
}

}  // namespace textfit
