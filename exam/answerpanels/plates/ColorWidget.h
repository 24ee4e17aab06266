#pragma once
// One colour plate of the device test as the operator sees it: the figure
// the plate shows, large, and a caption naming the plate, both read from
// the plate's picture name ("<any>-<series>-<any>-<plate>-...-<figure>.png"),
// and the answer given for it.
#include <QWidget>

class QHBoxLayout;
class QLabel;
class StructureElement;

class ColorWidget : public QWidget {
    Q_OBJECT

public:
    // `picture` is a "Bild" element; its answer is restored from its flags
    // and then from its first "Symbol".
    explicit ColorWidget(StructureElement* picture);

    bool isOK() const { return okFlag && !nokFlag; }
    bool isNOK() const { return nokFlag && !okFlag; }
    bool isAnswered() const { return isOK() || isNOK(); }
    void setOK();
    void setNOK();

    // A new "Bild" with the plate's name and answer; the caller owns it.
    StructureElement* resultData() const;

    // The large text: the last "-" field of the name, blanks removed, up
    // to its first ".".
    static QString figureOf(const QString& pictureName);
    // Fields 1 and 3 of the name before its first "." around `plateWord`.
    static QString captionOf(const QString& pictureName, const QString& plateWord);

    QString pictureName;
    bool okFlag = false;
    bool nokFlag = false;
    QLabel* bigLabel;
    QLabel* captionLabel;
    QHBoxLayout* mainLayout;

public slots:
    virtual void clearContents();

private:
    void createGui();
    void restore(StructureElement* picture);
};
