#pragma once
// One symbol button of a chart picture. It mirrors the record of the
// picture on screen: checked = the record's recognised flag; a click
// writes the flag back and tells the picture (its box), which grades the
// symbol's line. The twenty buttons live in the pool (`SymbolButtonPool`)
// and are borrowed by whichever picture is shown.
#include <QAbstractButton>
#include <QPointer>
#include <QString>

class PngInfoSymbol;
class QImage;
class SymbolTestbox;

class SymbolWidget : public QAbstractButton {
    Q_OBJECT

public:
    explicit SymbolWidget(QWidget* parent = nullptr);

    // Binds the button to a record without reporting the change of its
    // checked state; images come from the image cache.
    void setSymbol(PngInfoSymbol* record);
    // The picture that shows the button becomes its parent.
    void setBox(SymbolTestbox* picture);

    QSize sizeHint() const override;

    SymbolTestbox* box() const;
    PngInfoSymbol* symbol() const { return symbol_; }
    const QString& text() const { return text_; }
    const QImage* image() const { return image_; }
    const QImage* checkImage() const { return checkImage_; }

signals:
    // Part of the interface; nothing emits them yet.
    void toggled(uint row, uint column, bool checked);
    void focusUp();
    void focusDown();

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void registerToggle();

private:
    QPointer<SymbolTestbox> box_;
    bool updating = false;
    PngInfoSymbol* symbol_ = nullptr;
    QString text_;
    const QImage* image_ = nullptr;
    const QImage* checkImage_ = nullptr;
};
