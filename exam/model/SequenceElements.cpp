/*
 * Binds the attributes of the sequence-level elements to string members and converts them on
 * access. Each constructor calls registerAttributes(), which enters the address of a member under
 * its attribute name, so text written through the map lands directly in the member. Getters parse
 * that text at every call and setters write text back; no converted value is stored beside it, so
 * the two cannot drift apart.
 */
#include "model/SequenceElements.h"

#include "model/ValueText.h"

using namespace ValueText;

// During construction a virtual call reaches the version of the class being constructed, not one
// of a class derived from it. That is why each class here makes this call itself.
SequenceData::SequenceData() { registerAttributes(attributes); }

void SequenceData::registerAttributes(AttributeMap&) {}

SettingsData::SettingsData() { registerAttributes(attributes); }

// The map gets a pointer to the member, not a copy of its text, so the entry is valid only as long
// as this element lives.
void SettingsData::registerAttributes(AttributeMap& map) { map.insert(QStringLiteral("Sehhilfe"), &sehhilfe); }

int SettingsData::visualAid() const { return readInteger(sehhilfe); }
void SettingsData::setVisualAid(int glasses) { sehhilfe = writeInteger(glasses); }

SettingData::SettingData() { registerAttributes(attributes); }

void SettingData::registerAttributes(AttributeMap& map) {
    map.insert(QStringLiteral("Bereich"), &bereich);
    map.insert(QStringLiteral("Distanz"), &distanz);
}

int SettingData::range() const { return readInteger(bereich); }
double SettingData::distance() const { return readDistance(distanz); }

// Writes range and distance together, so an entry does not end up with a new range and the
// distance of the old one.
void SettingData::setValues(int range, double distance) {
    bereich = writeInteger(range);
    distanz = writeDecimal(distance);
}

TestStepData::TestStepData() { registerAttributes(attributes); }

// "Distanz", "Sehhilfe" and "Bereich" also occur in the settings elements, but here they are bound
// to the step's own members; changing a step leaves the settings as they are.
void TestStepData::registerAttributes(AttributeMap& map) {
    map.insert(QStringLiteral("Distanz"), &distanz);
    map.insert(QStringLiteral("Sehhilfe"), &sehhilfe);
    map.insert(QStringLiteral("Bereich"), &bereich);
    map.insert(QStringLiteral("Typ"), &typText);
    map.insert(QStringLiteral("Mod"), &mod);
}

double TestStepData::distance() const { return readDistance(distanz); }
void TestStepData::setDistance(double metres) { distanz = writeDecimal(metres); }
int TestStepData::visualAid() const { return readInteger(sehhilfe); }
void TestStepData::setVisualAid(int glasses) { sehhilfe = writeInteger(glasses); }
int TestStepData::range() const { return readInteger(bereich); }
void TestStepData::setRange(int range) { bereich = writeInteger(range); }
// The type is plain text and is passed through unconverted. The reference points to the member, so
// it shows later changes and must not outlive the step.
const QString& TestStepData::typ() const { return typText; }
void TestStepData::setTyp(const QString& typ) { typText = typ; }
bool TestStepData::isMod() const { return readFlag(mod); }
void TestStepData::setMod(bool value) { mod = writeFlag(value); }

ExamConfigData::ExamConfigData() { registerAttributes(attributes); }

void ExamConfigData::registerAttributes(AttributeMap& map) {
    map.insert(QStringLiteral("NEAR"), &nearText);
    map.insert(QStringLiteral("MIDDLE"), &middleText);
    map.insert(QStringLiteral("FAR"), &farText);
}

// The three presets go through readPresetDistance(), not the readDistance() used by steps and
// settings, so a change to one reader does not reach the other.
double ExamConfigData::nearDistance() const { return readPresetDistance(nearText); }
double ExamConfigData::middleDistance() const { return readPresetDistance(middleText); }
double ExamConfigData::farDistance() const { return readPresetDistance(farText); }

DeviceData::DeviceData() { registerAttributes(attributes); }

// These members have no accessors; their text can be reached only through the attribute map.
void DeviceData::registerAttributes(AttributeMap& map) {
    map.insert(QStringLiteral("Devicename"), &deviceName);
    map.insert(QStringLiteral("Deviceversion"), &deviceVersion);
    map.insert(QStringLiteral("Softwarename"), &softwareName);
    map.insert(QStringLiteral("Softwareversion"), &softwareVersion);
}

DistanceData::DistanceData() { registerAttributes(attributes); }

// Three values for each of three ranges. GlobalRanges builds its ranges from its own table and
// takes nothing from here.
void DistanceData::registerAttributes(AttributeMap& map) {
    map.insert(QStringLiteral("Nahbereich_Min"), &nearMin);
    map.insert(QStringLiteral("Nahbereich_Default"), &nearDefault);
    map.insert(QStringLiteral("Nahbereich_Max"), &nearMax);
    map.insert(QStringLiteral("Zwischenbereich_Min"), &middleMin);
    map.insert(QStringLiteral("Zwischenbereich_Default"), &middleDefault);
    map.insert(QStringLiteral("Zwischenbereich_Max"), &middleMax);
    map.insert(QStringLiteral("Fernbereich_Min"), &farMin);
    map.insert(QStringLiteral("Fernbereich_Default"), &farDefault);
    map.insert(QStringLiteral("Fernbereich_Max"), &farMax);
}

ExaminationData::ExaminationData() { registerAttributes(attributes); }

// "Name" is registered by IdentityData too. The entries do not clash, because each element fills
// its own map.
void ExaminationData::registerAttributes(AttributeMap& map) {
    map.insert(QStringLiteral("Name"), &name);
    map.insert(QStringLiteral("Zeitstempel"), &timeStamp);
    map.insert(QStringLiteral("Untersucher"), &examiner);
}

IdentityData::IdentityData() { registerAttributes(attributes); }

void IdentityData::registerAttributes(AttributeMap& map) {
    map.insert(QStringLiteral("IdNr"), &idNr);
    map.insert(QStringLiteral("Name"), &name);
    map.insert(QStringLiteral("Vorname"), &firstName);
    map.insert(QStringLiteral("Geburtstag"), &birthday);
    map.insert(QStringLiteral("Geschlecht"), &sex);
    map.insert(QStringLiteral("Ort"), &town);
    map.insert(QStringLiteral("Postleitzahl"), &postCode);
    map.insert(QStringLiteral("Strasse"), &street);
    map.insert(QStringLiteral("Bundesland"), &state);
    map.insert(QStringLiteral("Land"), &country);
    map.insert(QStringLiteral("Kommentar"), &comment);
    map.insert(QStringLiteral("gdtid"), &gdtId);
}

NotesData::NotesData() { registerAttributes(attributes); }

// Must be present although it adds nothing, since the class declares the override and its
// constructor calls it.
void NotesData::registerAttributes(AttributeMap&) {}
