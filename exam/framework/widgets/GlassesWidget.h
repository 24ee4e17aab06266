#pragma once
// The spectacle-type selector: which spectacles or lenses the person under
// test wears during a step. Its combo box's index is the type.
#include <QCoreApplication>
#include <QStringList>
#include <QWidget>

class QComboBox;

class GlassesWidget : public QWidget {
    Q_OBJECT

public:
    // Stored as the numbers of the templates' "Sehhilfe" attributes.
    enum Glasses {
        NoGlasses = 0,
        ReadingGlasses = 1,
        BifocalGlasses = 2,
        TrifocalGlasses = 3,
        VarifocalGlasses = 4,
        WorkplaceGlasses = 5,
        ContactLenses = 6,
        DistanceGlasses = 7,
    };
    Q_ENUM(Glasses)
    static constexpr int GlassesCount = 8;

    explicit GlassesWidget(bool enabled);

    // The translated name; an empty text for a number that is no type.
    static QString glassesName(Glasses glasses);
    // A number read from a template as a type: outside 0 to 7 it is 0.
    static Glasses glassesFrom(int value);
    // Gives `panel` the combo rules of every selector it will hold, so that
    // a combo placed there needs no sheet of its own. The rules apply to
    // every combo box in the panel and to nothing else.
    static void styleComboPanel(QWidget* panel);
    // The left edge of a spectacle list's box: open where a step's selector
    // meets the information panel's frame (its drop-down button takes the
    // open box's gradient too), bordered where it stands free (the settings
    // page).
    enum class LeftEdge { Open, Bordered };
    // The one sheet of every spectacle list: the rounded box, its arrow,
    // its open list and the list's entries.
    static QString comboSheet(LeftEdge edge);

    QComboBox* combo;

signals:
    void changed(GlassesWidget::Glasses glasses);

private slots:
    void indexChanged(int index);

private:
    // One list for every widget and for glassesName, translated when it is
    // first needed and kept.
    static const QStringList& glassesNames();
};
