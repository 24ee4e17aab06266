#pragma once
// A chart page of several pictures of one level, of which the operator
// shows one after another. The group passes when the recognised symbols of
// all its pictures reach the quota of its visus (50 % without one).
#include <QList>
#include <QMap>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class PictureGroupData;
class StructureElement;
class SymbolTestbox;
class myTabWidgt;

class SymbolGroupTestbox : public QWidget {
    Q_OBJECT

public:
    // `selection` 0 takes every child of the "Bildgruppe"; more than 0
    // takes that many pictures not yet marked (the first one for an eye,
    // a pseudo-random one otherwise) and marks them.
    SymbolGroupTestbox(StructureElement* group, bool showGroupBox, int selection, QMap<double, int>* quotas, int eye);
    // The same; the chosen pictures (selection above 0) get the small grid.
    SymbolGroupTestbox(StructureElement* group, bool showGroupBox, int selection, QMap<double, int>* quotas, int eye,
                       bool small);

    int count() const;
    int currentIndex() const;
    QString currentPictureName() const;
    SymbolTestbox* currentPicture() const;
    void showCurrentTestbox();
    void showCurrentTestboxSmall();

    double visusLevel() const;
    double contrastLevel() const;
    bool hasResult() const;
    double resultVisus() const;
    double contrastResult() const;
    // The group's "Bildgruppe" element; the caller owns it.
    PictureGroupData* resultData() const;

    const QList<SymbolTestbox*>& pictures() const { return pages; }
    bool passed() const;
    QCheckBox* groupCheckBox() const { return groupBox; }

    // Open to the chart tests, which step through the pictures.
    myTabWidgt* tabs;

signals:
    void clearTestboxes();
    void changed();
    void testboxChanged(int index);

public slots:
    void loadFromPngInfos(const QStringList& files);
    virtual void updateState();
    void clear();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Ticks the group box when `marked` of `total` reach `quota` percent.
    void grade(int marked, int total, int quota);
    // Counts the marked symbols of every page and grades them against the
    // quota of the last page's first symbol, found by its contrast or its visus.
    void gradePages(bool byContrast);
    void updateTabTexts();
    QMap<double, int>* quotas;
    QList<SymbolTestbox*> pages;

private:
    void build(StructureElement* group, int selection, int eye, bool small);
    void addPicture(SymbolTestbox* picture);
    void buildTabs();

    QHBoxLayout* layout;
    QCheckBox* groupBox;
    bool showGroupBox;
};

// A group of a contrast chart: its quota is that of its contrast.
class SymbolContrastGroupTestbox : public SymbolGroupTestbox {
    Q_OBJECT

public:
    using SymbolGroupTestbox::SymbolGroupTestbox;
    void updateState() override;
};
