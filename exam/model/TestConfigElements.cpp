/*
 * Keeps each test configuration as attribute texts and converts them, where needed, in the
 * accessors. Each concrete constructor calls registerAttributes, which enters the base attributes
 * first and then the class's own, pairing an attribute name with the address of the member that
 * holds its text. A write through that address and a write through a setter therefore reach the
 * same text. A text that was never set reads as whatever the ValueText function makes of it, so
 * the initial texts matter where an answer record is built in code.
 */
#include "model/TestConfigElements.h"

#include "model/Eyes.h"
#include "model/ValueText.h"

#include <QStringList>

using namespace ValueText;

namespace {
const QString& okName() {
    static const QString name = QStringLiteral("Ok");
    return name;
}

const QString& testOkName() {
    static const QString name = QStringLiteral("TestOK");
    return name;
}

const QString& indexName() {
    static const QString name = QStringLiteral("Index");
    return name;
}

// "LED1" to "LED28", built once: the visual-field classes register them for
// every element.
const QStringList& ledNames() {
    static const QStringList names = [] {
        QStringList list;
        // The count starts at 1 and includes LedCount, so names.at(0) is "LED1" and names.at(27)
        // is "LED28".
        for (int led = 1; led <= PeriLedConfigData::LedCount; ++led)
            list.append(QStringLiteral("LED") + QString::number(led));
        return list;
    }();
    return names;
}
}  // namespace

// ---- ConfigData ----

int ConfigData::eyeMode() const { return Eyes::modeFromText(augenmodus); }
void ConfigData::setEyeMode(int eye) { augenmodus = Eyes::modeText(eye); }

// Handing over the member's address ties the entry to this object, which must outlive any use of
// it.
void ConfigData::registerAttributes(AttributeMap& map) { map.insert(QStringLiteral("Augenmodus"), &augenmodus); }

// ---- classes without further attributes ----

AcuityConfigData::AcuityConfigData() { registerAttributes(attributes); }
// Like its neighbours, this class has no override, so the call reaches
// ConfigData::registerAttributes and enters Augenmodus alone.
AmslerConfigData::AmslerConfigData() { registerAttributes(attributes); }
PhoriaConfigData::PhoriaConfigData() { registerAttributes(attributes); }
StereopsisConfigData::StereopsisConfigData() { registerAttributes(attributes); }

// ---- AkkomoConfigData ----

AkkomoConfigData::AkkomoConfigData() : guiRangeText(QStringLiteral("0")) { registerAttributes(attributes); }

void AkkomoConfigData::registerAttributes(AttributeMap& map) {
    // An override replaces the base version, so without this call the element would lose
    // Augenmodus.
    ConfigData::registerAttributes(map);
    map.insert(QStringLiteral("GuiRange"), &guiRangeText);
}

// A text such as "40cm" does not convert and reads 0, the same as the initial text.
int AkkomoConfigData::guiRange() const { return readInteger(guiRangeText); }
void AkkomoConfigData::setGuiRange(int centimetres) { guiRangeText = writeInteger(centimetres); }

// ---- AstigmatismConfigData ----

AstigmatismConfigData::AstigmatismConfigData()
    : testOkText(QStringLiteral("-1")), testAngleText(QStringLiteral("none")) {
    // Inside a constructor the virtual call resolves to this class's own version, not to that of a
    // class derived from it, so each concrete class has to make the call itself.
    registerAttributes(attributes);
}

void AstigmatismConfigData::registerAttributes(AttributeMap& map) {
    ConfigData::registerAttributes(map);
    // This text has no accessor; registering it gives the attribute a place to be kept.
    map.insert(okName(), &ok);
    map.insert(testOkName(), &testOkText);
    map.insert(QStringLiteral("TestAngle"), &testAngleText);
}

// Only "0" and "1" count as results; the initial "-1", an empty text and "2" all read -1.
int AstigmatismConfigData::testOK() const { return readResult(testOkText); }
// Values other than 0 and 1 are stored as "-1", so setTestOK(5) followed by testOK() gives -1.
void AstigmatismConfigData::setTestOK(int result) { testOkText = writeResult(result); }
QString AstigmatismConfigData::testAngle() const { return testAngleText; }
void AstigmatismConfigData::setTestAngle(const QString& angle) { testAngleText = angle; }

// ---- ColorConfigData ----

ColorConfigData::ColorConfigData() { registerAttributes(attributes); }

void ColorConfigData::registerAttributes(AttributeMap& map) {
    ConfigData::registerAttributes(map);
    map.insert(okName(), &ok);
}

// ---- elements with an unread Index ----

ContrastConfigData::ContrastConfigData() { registerAttributes(attributes); }

void ContrastConfigData::registerAttributes(AttributeMap& map) {
    ConfigData::registerAttributes(map);
    map.insert(indexName(), &index);
}

GlareConfigData::GlareConfigData() { registerAttributes(attributes); }

void GlareConfigData::registerAttributes(AttributeMap& map) {
    ConfigData::registerAttributes(map);
    map.insert(indexName(), &index);
}

HyperopiaConfigData::HyperopiaConfigData() { registerAttributes(attributes); }

void HyperopiaConfigData::registerAttributes(AttributeMap& map) {
    ConfigData::registerAttributes(map);
    map.insert(indexName(), &index);
}

// ---- DogConfigData ----

DogConfigData::DogConfigData() : testOkText(QStringLiteral("0")) { registerAttributes(attributes); }

void DogConfigData::registerAttributes(AttributeMap& map) {
    ConfigData::registerAttributes(map);
    map.insert(okName(), &ok);
    map.insert(testOkName(), &testOkText);
}

// Uses the integer reading because the answer is a number: "3" reads 3 here, where readResult
// would give -1. Until an answer is stored it is 0.
int DogConfigData::testOK() const { return readInteger(testOkText); }
void DogConfigData::setTestOK(int answer) { testOkText = writeInteger(answer); }

// ---- DuochromeConfigData ----

DuochromeConfigData::DuochromeConfigData() : testOkText(QStringLiteral("-1")) { registerAttributes(attributes); }

void DuochromeConfigData::registerAttributes(AttributeMap& map) {
    ConfigData::registerAttributes(map);
    map.insert(okName(), &ok);
    map.insert(testOkName(), &testOkText);
}

int DuochromeConfigData::testOK() const { return readResult(testOkText); }
void DuochromeConfigData::setTestOK(int result) { testOkText = writeResult(result); }

// ---- FusionsConfigData ----

FusionsConfigData::FusionsConfigData() : testOkText(QStringLiteral("-1")) { registerAttributes(attributes); }

void FusionsConfigData::registerAttributes(AttributeMap& map) {
    ConfigData::registerAttributes(map);
    map.insert(okName(), &ok);
    map.insert(testOkName(), &testOkText);
}

int FusionsConfigData::testOK() const { return readResult(testOkText); }
void FusionsConfigData::setTestOK(int result) { testOkText = writeResult(result); }

// ---- PlateSetConfigData: Ishihara and Velhagen ----

void PlateSetConfigData::registerAttributes(AttributeMap& map) {
    ConfigData::registerAttributes(map);
    map.insert(okName(), &okText);
    map.insert(QStringLiteral("Nok"), &nokText);
}

bool PlateSetConfigData::isOk() const { return readFlag(okText); }
// Ok and Nok are independent texts: setting one leaves the other alone, so both can be false, as
// in a new element, or both true.
void PlateSetConfigData::setOk(bool ok) { okText = writeFlag(ok); }
bool PlateSetConfigData::isNok() const { return readFlag(nokText); }
void PlateSetConfigData::setNok(bool nok) { nokText = writeFlag(nok); }

// The common base registers nothing when constructed, so the concrete class triggers it once its
// base part exists.
IshiharaConfigData::IshiharaConfigData() { registerAttributes(attributes); }
VelhagenConfigData::VelhagenConfigData() { registerAttributes(attributes); }

// ---- PeriLedConfigData: the visual-field classes ----

void PeriLedConfigData::registerAttributes(AttributeMap& map) {
    ConfigData::registerAttributes(map);
    map.insert(okName(), &okText);
    const QStringList& names = ledNames();
    // Attribute names count from 1 and array slots from 0: LED1 is held in leds[0], LED28 in
    // leds[27]. The name list and the array share LedCount, which keeps both indexes in range.
    for (int led = 0; led < LedCount; ++led) map.insert(names.at(led), &leds[led]);
}

// The text is empty in a new element and reads 0; -1 appears only once it has been stored.
int PeriLedConfigData::ok() const { return readInteger(okText); }
void PeriLedConfigData::setOk(int led) { okText = writeInteger(led); }

QList<int> PeriLedConfigData::ledStates() const {
    QList<int> states;
    states.reserve(LedCount);
    // A slot whose text is empty or not a number reads 0, so the list has 28 entries whatever was
    // set.
    for (const QString& led : leds) states.append(readInteger(led));
    return states;
}

void PeriLedConfigData::setLedStates(const QList<int>& states) {
    // Bounds the loop by both the list and the array: {1, 0, -1} writes LED1 to LED3 and leaves
    // LED4 onwards, 30 entries write 28, and an empty list changes nothing.
    const int written = qMin<int>(states.size(), LedCount);
    for (int led = 0; led < written; ++led) leds[led] = writeInteger(states.at(led));
}

PeriConfigData::PeriConfigData() { registerAttributes(attributes); }
PeriMonoLConfigData::PeriMonoLConfigData() { registerAttributes(attributes); }
PeriMonoRConfigData::PeriMonoRConfigData() { registerAttributes(attributes); }

// ---- PhoriaChartConfigData: the four phoria chart classes ----

PhoriaChartConfigData::PhoriaChartConfigData()
    : testOkText(QStringLiteral("-1")), testNoteText(QStringLiteral("none")) {}

void PhoriaChartConfigData::registerAttributes(AttributeMap& map) {
    ConfigData::registerAttributes(map);
    map.insert(okName(), &ok);
    map.insert(testOkName(), &testOkText);
    map.insert(QStringLiteral("TestNote"), &testNoteText);
}

void PhoriaChartConfigData::setTestOK(int result) { testOkText = writeResult(result); }
void PhoriaChartConfigData::setTestNote(const QString& note) { testNoteText = note; }

// The shared base constructor sets the initial texts but does not register them, so each of the
// four chart classes does it here.
PhorieHorizontalConfigData::PhorieHorizontalConfigData() { registerAttributes(attributes); }
PhorieHorizontalConfigDataT2::PhorieHorizontalConfigDataT2() { registerAttributes(attributes); }
PhorieVertikalConfigData::PhorieVertikalConfigData() { registerAttributes(attributes); }
PhorieVertikalConfigDataT2::PhorieVertikalConfigDataT2() { registerAttributes(attributes); }

// ---- RecoveryConfigData ----

RecoveryConfigData::RecoveryConfigData() : testTimeText(QStringLiteral("-1")), testAgeText(QStringLiteral("none")) {
    registerAttributes(attributes);
}

void RecoveryConfigData::registerAttributes(AttributeMap& map) {
    ConfigData::registerAttributes(map);
    map.insert(okName(), &ok);
    map.insert(QStringLiteral("TestTime"), &testTimeText);
    map.insert(QStringLiteral("TestAge"), &testAgeText);
}

// Time and age pass through as text without conversion, so a caller gets "-1" and "none" until
// something else is stored.
QString RecoveryConfigData::testTime() const { return testTimeText; }
void RecoveryConfigData::setTestTime(const QString& time) { testTimeText = time; }
QString RecoveryConfigData::testAge() const { return testAgeText; }
void RecoveryConfigData::setTestAge(const QString& age) { testAgeText = age; }
