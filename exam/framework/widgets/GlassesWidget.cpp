#include "framework/widgets/GlassesWidget.h"

#include "framework/images/GuiImages.h"

#include <platform/ExamPlatform.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>

namespace {

const char* const names[GlassesWidget::GlassesCount] = {
    QT_TRANSLATE_NOOP("GlassesWidget", "ohne"),
    QT_TRANSLATE_NOOP("GlassesWidget", "Lesebrille"),
    QT_TRANSLATE_NOOP("GlassesWidget", "Bifokalbrille"),
    QT_TRANSLATE_NOOP("GlassesWidget", "Trifokalbrille"),
    QT_TRANSLATE_NOOP("GlassesWidget", "Gleitsichtbrille"),
    QT_TRANSLATE_NOOP("GlassesWidget", "BAP-Brille"),
    QT_TRANSLATE_NOOP("GlassesWidget", "Kontaktlinsen"),
    QT_TRANSLATE_NOOP("GlassesWidget", "Fernbrille"),
};

// The sheet of every spectacle list; %1 and %2 are what a step's selector
// adds: no left border, and the open gradient on the drop-down button too,
// over the box's rounded corners (the settings page keeps its corners).
const char* const comboRules =
    "QComboBox {\n"
    "    border: 1px inset #8f8f91;\n"
    "    border-top-right-radius: 8px;\n"
    "    border-bottom-right-radius: 8px;\n"
    "    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(246,247,250 ), stop: 1 rgb(218, "
    "219,223));\n"
    "%1"
    "}\n"
    "QComboBox:on {\n"
    "    padding-top: 3px;\n"
    "    padding-left: 4px;\n"
    "}\n"
    "QComboBox:on%2 {\n"
    "    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #D3D3D3, stop: 0.4 #D8D8D8, stop: 0.5 "
    "#DDDDDD, stop: 1.0 #E1E1E1);\n"
    "}\n"
    "QComboBox::down-arrow {\n"
    "    image: url(" MIRELTA_GUI_IMAGES
    "smallArrow_down.PNG);\n"
    "}\n"
    "QComboBox::down-arrow:on {\n"
    "    top: 1px;\n"
    "    left: 1px;\n"
    "}\n"
    "QComboBox::drop-down {\n"
    "    subcontrol-origin: padding;\n"
    "    subcontrol-position: top right;\n"
    "    width: 20px;\n"
    "    background: transparent;\n"
    "    border-left: 0px solid darkgray;\n"
    "}\n"
    "QComboBox QAbstractItemView {\n"
    "    border: 2px solid darkgray;\n"
    "    border-left: 1px solid darkgray;\n"
    "    selection-background-color: rgb(251, 244, 172);\n"
    "    background-color: rgba(226,241,241,200);\n"
    "    selection-color: black;\n"
    "    border-top-right-radius: 3px;\n"
    "    padding: 0px;\n"
    "}\n"
    // The open list draws its entries as menu items of the combo, and these
    // take their highlight from the combo's own rules, not the list's: the
    // combo's gradient, of which a menu item keeps only a solid black, behind
    // black text. So the entries have rules of their own, and all of them one,
    // so that every entry is drawn the same way, the highlighted too.
    "QComboBox::item {\n"
    "    background-color: transparent;\n"
    "    color: black;\n"
    "}\n"
    "QComboBox::item:selected {\n"
    "    background-color: rgb(251, 244, 172);\n"
    "}\n";

const char* const panelMark = "glassesComboPanel";

// Every step has a selector, and the main window moves them all into one
// panel that carries their rules once (styleComboPanel). A sheet of each
// combo's own would be parsed for every step and again, popup and all, when
// the combo changes parents; so the combo takes its own sheet only when it
// is polished outside such a panel, before it is ever shown.
//
// QComboBox builds its popup list to hand it each font and style change, and
// a step's selector would carry one, restyled with each move, that is seldom
// opened. So while nothing has measured the combo and its popup is unbuilt,
// those changes wait; the combo catches up on them, building the popup, when
// it is first measured or opened. Unmeasured, it has no size hints to drop,
// and it is never editable: the popup is all that falls behind meanwhile.
class GlassesCombo final : public QComboBox {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Polish && !styled) {
            styled = true;
            if (styleSheet().isEmpty() && !inStyledPanel())
                setStyleSheet(GlassesWidget::comboSheet(GlassesWidget::LeftEdge::Open));
        }
        return QComboBox::event(event);
    }

    QSize sizeHint() const override {
        const_cast<GlassesCombo*>(this)->catchUp();
        return QComboBox::sizeHint();
    }

    QSize minimumSizeHint() const override {
        const_cast<GlassesCombo*>(this)->catchUp();
        return QComboBox::minimumSizeHint();
    }

    void showPopup() override {
        catchUp();
        QComboBox::showPopup();
    }

protected:
    void changeEvent(QEvent* event) override {
        if (!caughtUp) {
            if (event->type() == QEvent::FontChange) {
                fontDue = true;
                QWidget::changeEvent(event);
                return;
            }
            if (event->type() == QEvent::StyleChange) {
                styleDue = true;
                QWidget::changeEvent(event);
                return;
            }
        }
        QComboBox::changeEvent(event);
    }

private:
    bool inStyledPanel() const {
        for (const QWidget* up = parentWidget(); up; up = up->parentWidget())
            if (up->property(panelMark).toBool()) return true;
        return false;
    }

    void catchUp() {
        if (caughtUp) return;
        caughtUp = true;
        if (fontDue) {
            QEvent fontChange(QEvent::FontChange);
            QComboBox::changeEvent(&fontChange);
            // Built under a sheet, the list was polished before its popup
            // took the font and does not follow it; one built before the
            // sheet came had taken it.
            view()->setFont(font());
        }
        if (styleDue) {
            QEvent styleChange(QEvent::StyleChange);
            QComboBox::changeEvent(&styleChange);
        }
    }

    bool styled = false;
    bool caughtUp = false;
    bool fontDue = false;
    bool styleDue = false;
};

}  // namespace

QString GlassesWidget::comboSheet(LeftEdge edge) {
    const bool open = edge == LeftEdge::Open;
    return QLatin1String(comboRules)
        .arg(open ? QLatin1String("    border-left-width: 0px;\n") : QLatin1String(),
             open ? QLatin1String(", QComboBox::drop-down:on") : QLatin1String());
}

GlassesWidget::GlassesWidget(bool enabled) : QWidget(nullptr), combo(new GlassesCombo) {
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(combo);

    const QStringList& items = glassesNames();

    QFont font(QStringLiteral("Arial"), 11);
    const QString language =
        ExamPlatform::current().folder().setting(QStringLiteral("language"), QStringLiteral("Deutsch")).toString();
    if (language == QLatin1String("Francais")) font.setPointSize(font.pointSize() - 1);
    combo->setFont(font);
    combo->setFocusPolicy(Qt::NoFocus);
    combo->setFrame(false);
    combo->addItems(items);

    connect(combo, &QComboBox::currentIndexChanged, this, &GlassesWidget::indexChanged);
    combo->setEnabled(enabled);
}

void GlassesWidget::styleComboPanel(QWidget* panel) {
    panel->setProperty(panelMark, true);
    panel->setStyleSheet(comboSheet(LeftEdge::Open));
}

const QStringList& GlassesWidget::glassesNames() {
    static const QStringList list = [] {
        QStringList translated;
        for (const char* name : names) translated.append(QCoreApplication::translate("GlassesWidget", name));
        return translated;
    }();
    return list;
}

QString GlassesWidget::glassesName(Glasses glasses) {
    const QStringList& list = glassesNames();
    const int index = static_cast<int>(glasses);
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

GlassesWidget::Glasses GlassesWidget::glassesFrom(int value) {
    return value >= 0 && value < GlassesCount ? static_cast<Glasses>(value) : NoGlasses;
}

void GlassesWidget::indexChanged(int index) { emit changed(static_cast<Glasses>(index)); }
