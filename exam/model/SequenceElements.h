#pragma once

#include "model/StructureElement.h"

// Elements of the sequence level of an exam template: the root, the sequence
// settings with their per-range entries, the test step and the exam step that
// presets the range distances, and the elements that are kept but not read.

// "Sequenz": the root; its children are the settings and the steps.
class SequenceData : public StructureElement {
public:
    SequenceData();
    static QString tag() { return QStringLiteral("Sequenz"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;
};

// "Einstellungen": presets of the sequence settings page.
class SettingsData : public StructureElement {
public:
    SettingsData();
    static QString tag() { return QStringLiteral("Einstellungen"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    int visualAid() const;
    void setVisualAid(int glasses);

private:
    QString sehhilfe;
};

// "Einstellung": the preset distance of one range.
class SettingData : public StructureElement {
public:
    SettingData();
    static QString tag() { return QStringLiteral("Einstellung"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    int range() const;
    double distance() const;
    void setValues(int range, double distance);

private:
    QString bereich;
    QString distanz;
};

// "Testschritt": one page of the examination.
class TestStepData : public StructureElement {
public:
    TestStepData();
    static QString tag() { return QStringLiteral("Testschritt"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    double distance() const;
    void setDistance(double metres);
    int visualAid() const;
    void setVisualAid(int glasses);
    int range() const;
    void setRange(int range);
    const QString& typ() const;
    void setTyp(const QString& typ);
    bool isMod() const;
    void setMod(bool mod);

private:
    QString distanz;
    QString sehhilfe;
    QString bereich;
    QString typText;
    QString mod;
};

// "ExamK": presets the distances of the near, intermediate and far ranges.
class ExamConfigData : public StructureElement {
public:
    ExamConfigData();
    static QString tag() { return QStringLiteral("ExamK"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    double nearDistance() const;
    double middleDistance() const;
    double farDistance() const;

private:
    QString nearText;
    QString middleText;
    QString farText;
};

// "Device": kept in the tree, read by nothing.
class DeviceData : public StructureElement {
public:
    DeviceData();
    static QString tag() { return QStringLiteral("Device"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

private:
    QString deviceName;
    QString deviceVersion;
    QString softwareName;
    QString softwareVersion;
};

// "Entfernungsbereiche": kept in the tree, read by nothing.
class DistanceData : public StructureElement {
public:
    DistanceData();
    static QString tag() { return QStringLiteral("Entfernungsbereiche"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

private:
    QString nearMin, nearDefault, nearMax;
    QString middleMin, middleDefault, middleMax;
    QString farMin, farDefault, farMax;
};

// "Untersuchung": kept in the tree, read by nothing.
class ExaminationData : public StructureElement {
public:
    ExaminationData();
    static QString tag() { return QStringLiteral("Untersuchung"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

private:
    QString name;
    QString timeStamp;
    QString examiner;
};

// "Identitaet": kept in the tree, read by nothing.
class IdentityData : public StructureElement {
public:
    IdentityData();
    static QString tag() { return QStringLiteral("Identitaet"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

private:
    QString idNr, name, firstName, birthday, sex, town, postCode, street, state, country, comment, gdtId;
};

// "NotesK": kept in the tree, read by nothing; no attributes.
class NotesData : public StructureElement {
public:
    NotesData();
    static QString tag() { return QStringLiteral("NotesK"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;
};
