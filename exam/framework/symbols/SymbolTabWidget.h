#pragma once
// The chart pages of one eye's test, one per visus (or contrast) level, as
// a tab widget whose tab bar is hidden. A page is one picture or a group of
// pictures of the level. The widget steps to the next higher or lower
// level and computes the test's result: the best visus reached, or the
// lowest contrast recognised.
#include <QList>
#include <QMap>
#include <QTabWidget>

class PictureGroupsData;
class StructureElement;
class SymbolGroupTestbox;
class SymbolTestbox;

class SymbolTabWidget : public QTabWidget {
    Q_OBJECT

public:
    SymbolTabWidget(bool showVisus, bool showLineBoxes, int contrastMode, QMap<double, int>* quotas);

    // Builds the pages of a "Bildgruppen" element for the eye (0 right,
    // 1 left, 2 both); full-size pictures, or small-grid ones.
    void loadPages(StructureElement* groups, int eye);
    void loadPagesSmall(StructureElement* groups, int eye);

    virtual void addGroupPage(SymbolGroupTestbox* group);
    virtual void addPage(SymbolTestbox* picture);
    virtual void addGroupPageSmall(SymbolGroupTestbox* group);
    virtual void addPageSmall(SymbolTestbox* picture);

    bool hasResult() const;
    double resultVisus() const;
    double resultContrast() const;
    void setTestVisusMinus();
    void setTestVisusPlus();
    bool existsSmallerVisus() const;
    bool existsBiggerVisus() const;
    void setTestKontrastMinus();
    void setTestKontrastPlus();
    bool existsSmallerKontrast() const;
    bool existsBiggerKontrast() const;
    QString currentTabText() const;
    void refreshSymbols();
    // The pages' answers as a "Bildgruppen" element; the caller owns it.
    PictureGroupsData* resultData() const;

    int startIndex() const { return startIndex_; }
    int contrastMode() const { return contrastMode_; }

signals:
    void valueEntered();
    void subTabChanged(int index);

public slots:
    virtual void clearContents();

private:
    void load(StructureElement* groups, int eye, bool small);
    SymbolTestbox* singlePicture(StructureElement* group, int eye, bool small);
    // The level of tab i as its text says (before "%" on contrast charts).
    double tabValue(int i, bool contrast) const;
    void stepDown(bool contrast);
    void stepUp(bool contrast, double limit);
    bool existsSmaller(bool contrast) const;
    bool existsBigger(bool contrast) const;

    bool showVisus;
    bool showLineBoxes;
    int contrastMode_;
    QMap<double, int>* quotas;
    int startIndex_ = 0;
};
