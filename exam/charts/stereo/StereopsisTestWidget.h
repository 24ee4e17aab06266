#pragma once
// The preview of one stereo picture: two rows of five figures, those with a
// disparity drawn as blocks standing out in proportion to it, flat ones as
// bars, each with its disparity beside it. It reads the picture's symbol
// file from the program's Images folder for the disparities that grade the
// page: the smallest of the upper and of the lower row.
#include <QString>
#include <QTextStream>
#include <QWidget>

class StructureElement;

class StereopsisTestWidget : public QWidget {
    Q_OBJECT

public:
    // Loads the picture when the element is a "Bild".
    explicit StereopsisTestWidget(StructureElement* element);

    void loadPicture(const QString& id);
    // The symbol file's lines: the disparities of the figures and the
    // largest of them (what loadPicture reads from the picture's file).
    void readSymbols(QTextStream& in);
    // The figure's field of a "PosRC=" line: 0 for a flat figure or none.
    static bool parseLine(const QString& line, int& row, int& column, int& value);
    // The largest disparity the preview draws as it is; one beyond, either
    // way, is drawn at this limit (a symbol file may hold any number).
    static constexpr int kLargestShownDisparity = 9999;
    static int shownDisparity(int value);
    // The depth scale for the largest disparity (bounded as shown).
    static int scaleFor(int maxDisparity);

    QString pictureName;
    int disparities[2][5] = {};
    int maxDisparity = 0;
    int upperDisparity = 1000;
    int lowerDisparity = 1000;

protected:
    void paintEvent(QPaintEvent* event) override;
};
