#pragma once

#include "model/StructureElement.h"

// Sub-elements that the tests find below their configuration elements or
// their step: picture groups, quotas, chart symbols and levels, hyperopia
// steps, phoria findings and the three-state answer marks.

// "Bildgruppen": the chart pages of a test; children "Bildgruppe".
class PictureGroupsData : public StructureElement {
public:
    PictureGroupsData();
    static QString tag() { return QStringLiteral("Bildgruppen"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    int index() const;
    void setIndex(int index);

private:
    QString indexText;
};

// "Bildgruppe": one group of test pictures; children "Bild".
class PictureGroupData : public StructureElement {
public:
    PictureGroupData();
    static QString tag() { return QStringLiteral("Bildgruppe"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    int selectionCount() const;
    void setSelectionCount(int count);
    int index() const;
    void setIndex(int index);
    bool isSorted() const;
    void setSorted(bool sorted);
    bool isOk() const;
    void setOk(bool ok);

private:
    QString auswahlmenge;
    QString indexText;
    QString sortiert;
    QString okText;
};

// "Bild": one test picture, named by its symbol file. Its ok, nok and
// marked flags live only in memory and are never read from a template.
class PictureData : public StructureElement {
public:
    PictureData();
    static QString tag() { return QStringLiteral("Bild"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    const QString& id() const;
    void setId(const QString& id);

    bool isOk() const;
    void setOk(bool ok);
    bool isNok() const;
    void setNok(bool nok);
    bool isMarked() const;
    void setMarked(bool marked);

private:
    QString idText;
    QString okText;
    QString nokText;
    bool marked = false;
};

// "Quoten": the grading limits of a chart test; children "Quote".
class QuotasData : public StructureElement {
public:
    QuotasData();
    static QString tag() { return QStringLiteral("Quoten"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    int sLim() const;
    void setSLim(int limit);
    double vLim() const;
    void setVLim(double limit);
    double kLim() const;
    void setKLim(double limit);

private:
    QString sLimText;
    QString vLimText;
    QString kLimText;
};

// "Quote": one quota entry.
class QuotaData : public StructureElement {
public:
    QuotaData();
    static QString tag() { return QStringLiteral("Quote"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    double vis() const;
    void setVis(double visus);
    double kon() const;
    void setKon(double contrast);
    int quo() const;
    void setQuo(int percent);

private:
    QString visText;
    QString konText;
    QString quoText;
};

// "Symbols": the symbols of a chart picture; children "Symbol".
class SymbolsData : public StructureElement {
public:
    SymbolsData();
    static QString tag() { return QStringLiteral("Symbols"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;
};

// "Symbol": one symbol on a chart picture.
class SymbolData : public StructureElement {
public:
    SymbolData();
    static QString tag() { return QStringLiteral("Symbol"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    int posX() const;
    int posY() const;
    void setPos(int x, int y);
    const QString& typ() const;
    void setTyp(const QString& typ);
    const QString& var() const;
    void setVar(const QString& variant);
    double vis() const;
    void setVis(double visus);
    int deg() const;
    void setDeg(int degrees);
    double kon() const;
    void setKon(double contrast);
    bool isOk() const;
    void setOk(bool ok);
    bool isNok() const;
    void setNok(bool nok);

private:
    QString posText;
    QString typText;
    QString varText;
    QString visText;
    QString degText;
    QString konText;
    QString okText;
    QString nokText;
};

// "Levels": the acuity levels of a chart; children "Level".
class LevelsData : public StructureElement {
public:
    LevelsData();
    static QString tag() { return QStringLiteral("Levels"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;
};

// "Level": one acuity level of a chart.
class LevelData : public StructureElement {
public:
    LevelData();
    static QString tag() { return QStringLiteral("Level"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    double vis() const;
    void setVis(double visus);
    bool isOk() const;
    void setOk(bool ok);

private:
    QString visText;
    QString okText;
};

// "HyperopieSchritte": the dioptre steps; children "Hyperopie".
class HyperopiaStepsData : public StructureElement {
public:
    HyperopiaStepsData();
    static QString tag() { return QStringLiteral("HyperopieSchritte"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    int index() const;
    void setIndex(int index);

private:
    QString indexText;
};

// "Hyperopie": one dioptre step with its answer.
class HyperopiaData : public StructureElement {
public:
    HyperopiaData();
    static QString tag() { return QStringLiteral("Hyperopie"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    double dpt() const;
    void setDpt(double dioptres);
    bool isBetter() const;
    void setBetter(bool better);
    bool isWorse() const;
    void setWorse(bool worse);

private:
    QString dptText;
    QString besser;
    QString schlechter;
};

// "Phorie": one flag per phoria finding.
class PhoriaData : public StructureElement {
public:
    PhoriaData();
    static QString tag() { return QStringLiteral("Phorie"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    bool isExo() const;
    void setExo(bool exo);
    bool isEso() const;
    void setEso(bool eso);
    bool isHypo() const;
    void setHypo(bool hypo);
    bool isHyperi() const;
    void setHyperi(bool hyperi);
    bool isOrtho() const;
    void setOrtho(bool ortho);

private:
    QString exo;
    QString eso;
    QString hypo;
    QString hyperi;
    QString ortho;
};

// Base of the answer marks: the single attribute "ok", three-state
// (empty -1, otherwise its integer reading).
class AnswerMarkData : public StructureElement {
public:
    int ok() const;
    void setOk(int mark);

    void registerAttributes(AttributeMap& map) override;

protected:
    AnswerMarkData() = default;

private:
    QString okText;
};

// "Parallel": Amsler grid answer.
class ParallelData : public AnswerMarkData {
public:
    ParallelData();
    static QString tag() { return QStringLiteral("Parallel"); }
    QString tagName() const override { return tag(); }
};

// "Spot": Amsler grid answer.
class SpotData : public AnswerMarkData {
public:
    SpotData();
    static QString tag() { return QStringLiteral("Spot"); }
    QString tagName() const override { return tag(); }
};

// "Square": Amsler grid answer.
class SquareData : public AnswerMarkData {
public:
    SquareData();
    static QString tag() { return QStringLiteral("Square"); }
    QString tagName() const override { return tag(); }
};

// "ObereReihe": stereo picture, upper row recognised.
class StereoUpperData : public AnswerMarkData {
public:
    StereoUpperData();
    static QString tag() { return QStringLiteral("ObereReihe"); }
    QString tagName() const override { return tag(); }
};

// "UntereReihe": stereo picture, lower row recognised.
class StereoLowerData : public AnswerMarkData {
public:
    StereoLowerData();
    static QString tag() { return QStringLiteral("UntereReihe"); }
    QString tagName() const override { return tag(); }
};
