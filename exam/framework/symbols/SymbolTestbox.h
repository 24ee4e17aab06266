#pragma once
// One chart picture on the operator's panel: a grid of symbol buttons laid
// out as the picture's rows, a visus label and a check box per line, and
// the picture's results. The symbols' state lives in the picture's own
// records; the buttons are borrowed from the pool (`symbolButtons`) while
// the picture is shown. A line counts as read when 60 % of its symbols are
// marked; the operator can also tick a line directly.
#include "framework/images/PngInfoSymbol.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class PictureData;
class StructureElement;
class SymbolWidget;

class SymbolTestbox : public QWidget {
    Q_OBJECT

public:
    explicit SymbolTestbox(QWidget* parent = nullptr);
    // A full-size picture of a "Bild" element; any other element gives an
    // empty picture.
    SymbolTestbox(StructureElement* picture, bool showVisus, bool showLineBoxes);
    // A small-grid picture (66-pixel symbols).
    SymbolTestbox(StructureElement* picture, bool showVisus, bool showLineBoxes, bool small);
    ~SymbolTestbox() override;

    // Lays the page out the first time, later only binds the buttons again.
    void createGui();
    void createGuiSmall();
    // Binds every button to this page's records and places it in its row.
    void rebind(bool small);

    bool hasRecognised() const;
    double visusLevel() const;
    double contrastLevel() const;
    double bestLineVisus() const;
    double contrastResult() const;
    double rowVisus(int row) const;
    SymbolWidget* widgetAt(int row, int column) const;
    const QString& pictureName() const { return pictureName_; }
    // A new "Bild" element with the marks and the line boxes; the caller
    // owns it.
    PictureData* resultData() const;

    const QList<PngInfoSymbol*>& symbols() const { return symbols_; }
    // Entry k is button k of the pool, or null when the pool has none (no
    // pool, or the button is gone).
    QList<SymbolWidget*> buttons() const;
    const QMap<double, QCheckBox*>& lineBoxes() const { return lineBoxes_; }
    bool lineTicked() const { return lineTicked_; }
    bool showVisus() const { return showVisus_; }
    bool showLineBoxes() const { return showLineBoxes_; }
    bool laidOut() const { return laidOut_; }

signals:
    void changed();

public slots:
    void loadFromPngInfo(const QString& path, bool showVisus, bool showLineBoxes);
    void loadFromPngInfo(const QString& path, bool showVisus);
    void loadFromPngInfo(const QString& path);
    void clear();
    void changCheckbox(bool checked);
    // The 60 % rule for the line of the changed symbol; emits changed().
    virtual void symbolChecked(uint row, uint column, bool checked);
    // Part of the interface; nothing is wired to them.
    void moveFocusUp();
    void moveFocusDown();

protected:
    const PngInfoSymbol* recordAt(int row, int column) const;
    // Ticks or unticks the line box of `visus` as `marked` of `total` say.
    void gradeLine(double visus, int marked, int total);

private:
    void build(StructureElement* picture, bool small);
    // Appends the record with button `index` of the pool; a record beyond
    // the pool is dropped and logged.
    bool adopt(PngInfoSymbol* record, int index);
    QCheckBox* newLineBox(const QString& styleSheet);
    void layOut(bool small);
    void deleteLineBoxes();
    // Takes the button out of this page's row grids.
    void releaseButton(SymbolWidget* button);
    // Hands every borrowed button back to the pool, bound to nothing.
    void returnButtons();

    QMap<double, QCheckBox*> lineBoxes_;
    bool lineTicked_ = false;
    QString pictureName_;
    QList<QPointer<SymbolWidget>> buttons_;
    QList<PngInfoSymbol*> symbols_;
    QMap<int, QGridLayout*> rowLayouts;
    QGridLayout* mainLayout = nullptr;
    bool showVisus_ = false;
    bool showLineBoxes_ = false;
    bool laidOut_ = false;
};

// A contrast chart: a line is graded over the symbols of the changed
// symbol's contrast.
class SymbolContrastTestbox : public SymbolTestbox {
    Q_OBJECT

public:
    using SymbolTestbox::SymbolTestbox;
    void symbolChecked(uint row, uint column, bool checked) override;
};
