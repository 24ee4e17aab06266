#include "model/ChartElements.h"

#include "model/ValueText.h"

using namespace ValueText;

namespace {
const QString& indexName() {
    static const QString name = QStringLiteral("Index");
    return name;
}

const QString& okName() {
    static const QString name = QStringLiteral("ok");
    return name;
}

const QString& visName() {
    static const QString name = QStringLiteral("Vis");
    return name;
}

const QString& konName() {
    static const QString name = QStringLiteral("Kon");
    return name;
}
}  // namespace

// ---- PictureGroupsData ----

PictureGroupsData::PictureGroupsData() { registerAttributes(attributes); }

void PictureGroupsData::registerAttributes(AttributeMap& map) { map.insert(indexName(), &indexText); }

int PictureGroupsData::index() const { return readInteger(indexText); }
void PictureGroupsData::setIndex(int index) { indexText = writeInteger(index); }

// ---- PictureGroupData ----

PictureGroupData::PictureGroupData() { registerAttributes(attributes); }

void PictureGroupData::registerAttributes(AttributeMap& map) {
    map.insert(QStringLiteral("Auswahlmenge"), &auswahlmenge);
    map.insert(indexName(), &indexText);
    map.insert(QStringLiteral("Sortiert"), &sortiert);
    map.insert(okName(), &okText);
}

int PictureGroupData::selectionCount() const { return readInteger(auswahlmenge); }
void PictureGroupData::setSelectionCount(int count) { auswahlmenge = writeInteger(count); }
int PictureGroupData::index() const { return readInteger(indexText); }
void PictureGroupData::setIndex(int index) { indexText = writeInteger(index); }
bool PictureGroupData::isSorted() const { return readFlag(sortiert); }
void PictureGroupData::setSorted(bool sorted) { sortiert = writeFlag(sorted); }
bool PictureGroupData::isOk() const { return readFlag(okText); }
void PictureGroupData::setOk(bool ok) { okText = writeFlag(ok); }

// ---- PictureData ----

PictureData::PictureData() { registerAttributes(attributes); }

void PictureData::registerAttributes(AttributeMap& map) {
    // ok and nok are run-time state of the program, not attributes of the
    // tag: a template cannot preset them.
    map.insert(QStringLiteral("Id"), &idText);
}

const QString& PictureData::id() const { return idText; }
void PictureData::setId(const QString& id) { idText = id; }
bool PictureData::isOk() const { return readFlag(okText); }
void PictureData::setOk(bool ok) { okText = writeFlag(ok); }
bool PictureData::isNok() const { return readFlag(nokText); }
void PictureData::setNok(bool nok) { nokText = writeFlag(nok); }
bool PictureData::isMarked() const { return marked; }
void PictureData::setMarked(bool value) { marked = value; }

// ---- QuotasData ----

QuotasData::QuotasData() { registerAttributes(attributes); }

void QuotasData::registerAttributes(AttributeMap& map) {
    map.insert(QStringLiteral("SLim"), &sLimText);
    map.insert(QStringLiteral("VLim"), &vLimText);
    map.insert(QStringLiteral("KLim"), &kLimText);
}

int QuotasData::sLim() const { return readInteger(sLimText); }
void QuotasData::setSLim(int limit) { sLimText = writeInteger(limit); }
double QuotasData::vLim() const { return readDecimal(vLimText); }
void QuotasData::setVLim(double limit) { vLimText = writeDecimal(limit); }
double QuotasData::kLim() const { return readDecimal(kLimText); }
void QuotasData::setKLim(double limit) { kLimText = writeDecimal(limit); }

// ---- QuotaData ----

QuotaData::QuotaData() { registerAttributes(attributes); }

void QuotaData::registerAttributes(AttributeMap& map) {
    map.insert(visName(), &visText);
    map.insert(konName(), &konText);
    map.insert(QStringLiteral("Quo"), &quoText);
}

double QuotaData::vis() const { return readDecimal(visText); }
void QuotaData::setVis(double visus) { visText = writeDecimal(visus); }
double QuotaData::kon() const { return readDecimal(konText); }
void QuotaData::setKon(double contrast) { konText = writeDecimal(contrast); }
int QuotaData::quo() const { return readInteger(quoText); }
void QuotaData::setQuo(int percent) { quoText = writeInteger(percent); }

// ---- SymbolsData, LevelsData ----

SymbolsData::SymbolsData() { registerAttributes(attributes); }
void SymbolsData::registerAttributes(AttributeMap&) {}

LevelsData::LevelsData() { registerAttributes(attributes); }
void LevelsData::registerAttributes(AttributeMap&) {}

// ---- SymbolData ----

SymbolData::SymbolData() { registerAttributes(attributes); }

void SymbolData::registerAttributes(AttributeMap& map) {
    map.insert(QStringLiteral("Pos"), &posText);
    map.insert(QStringLiteral("Typ"), &typText);
    map.insert(QStringLiteral("Var"), &varText);
    map.insert(visName(), &visText);
    map.insert(QStringLiteral("Deg"), &degText);
    map.insert(konName(), &konText);
    map.insert(okName(), &okText);
    map.insert(QStringLiteral("nok"), &nokText);
}

int SymbolData::posX() const { return readPositionX(posText); }
int SymbolData::posY() const { return readPositionY(posText); }
void SymbolData::setPos(int x, int y) { posText = writePosition(x, y); }
const QString& SymbolData::typ() const { return typText; }
void SymbolData::setTyp(const QString& typ) { typText = typ; }
const QString& SymbolData::var() const { return varText; }
void SymbolData::setVar(const QString& variant) { varText = variant; }
double SymbolData::vis() const { return readDecimal(visText); }
void SymbolData::setVis(double visus) { visText = writeDecimal(visus); }
int SymbolData::deg() const { return readInteger(degText); }
void SymbolData::setDeg(int degrees) { degText = writeInteger(degrees); }
double SymbolData::kon() const { return readDecimal(konText); }
void SymbolData::setKon(double contrast) { konText = writeDecimal(contrast); }
bool SymbolData::isOk() const { return readFlag(okText); }
void SymbolData::setOk(bool ok) { okText = writeFlag(ok); }
bool SymbolData::isNok() const { return readFlag(nokText); }
void SymbolData::setNok(bool nok) { nokText = writeFlag(nok); }

// ---- LevelData ----

LevelData::LevelData() { registerAttributes(attributes); }

void LevelData::registerAttributes(AttributeMap& map) {
    map.insert(visName(), &visText);
    map.insert(okName(), &okText);
}

double LevelData::vis() const { return readDecimal(visText); }
void LevelData::setVis(double visus) { visText = writeDecimal(visus); }
bool LevelData::isOk() const { return readFlag(okText); }
void LevelData::setOk(bool ok) { okText = writeFlag(ok); }

// ---- HyperopiaStepsData ----

HyperopiaStepsData::HyperopiaStepsData() { registerAttributes(attributes); }

void HyperopiaStepsData::registerAttributes(AttributeMap& map) { map.insert(indexName(), &indexText); }

int HyperopiaStepsData::index() const { return readInteger(indexText); }
void HyperopiaStepsData::setIndex(int index) { indexText = writeInteger(index); }

// ---- HyperopiaData ----

HyperopiaData::HyperopiaData() { registerAttributes(attributes); }

void HyperopiaData::registerAttributes(AttributeMap& map) {
    map.insert(QStringLiteral("Dpt"), &dptText);
    map.insert(QStringLiteral("besser"), &besser);
    map.insert(QStringLiteral("schlechter"), &schlechter);
}

double HyperopiaData::dpt() const { return readDecimal(dptText); }
void HyperopiaData::setDpt(double dioptres) { dptText = writeDecimal(dioptres); }
bool HyperopiaData::isBetter() const { return readFlag(besser); }
void HyperopiaData::setBetter(bool better) { besser = writeFlag(better); }
bool HyperopiaData::isWorse() const { return readFlag(schlechter); }
void HyperopiaData::setWorse(bool worse) { schlechter = writeFlag(worse); }

// ---- PhoriaData ----

PhoriaData::PhoriaData() { registerAttributes(attributes); }

void PhoriaData::registerAttributes(AttributeMap& map) {
    map.insert(QStringLiteral("Exo"), &exo);
    map.insert(QStringLiteral("Eso"), &eso);
    map.insert(QStringLiteral("Hypo"), &hypo);
    map.insert(QStringLiteral("Hyperi"), &hyperi);
    map.insert(QStringLiteral("Ortho"), &ortho);
}

bool PhoriaData::isExo() const { return readFlag(exo); }
void PhoriaData::setExo(bool value) { exo = writeFlag(value); }
bool PhoriaData::isEso() const { return readFlag(eso); }
void PhoriaData::setEso(bool value) { eso = writeFlag(value); }
bool PhoriaData::isHypo() const { return readFlag(hypo); }
void PhoriaData::setHypo(bool value) { hypo = writeFlag(value); }
bool PhoriaData::isHyperi() const { return readFlag(hyperi); }
void PhoriaData::setHyperi(bool value) { hyperi = writeFlag(value); }
bool PhoriaData::isOrtho() const { return readFlag(ortho); }
void PhoriaData::setOrtho(bool value) { ortho = writeFlag(value); }

// ---- answer marks ----

void AnswerMarkData::registerAttributes(AttributeMap& map) { map.insert(okName(), &okText); }

int AnswerMarkData::ok() const { return readMark(okText); }
void AnswerMarkData::setOk(int mark) { okText = writeResult(mark); }

ParallelData::ParallelData() { registerAttributes(attributes); }
SpotData::SpotData() { registerAttributes(attributes); }
SquareData::SquareData() { registerAttributes(attributes); }
StereoUpperData::StereoUpperData() { registerAttributes(attributes); }
StereoLowerData::StereoLowerData() { registerAttributes(attributes); }
