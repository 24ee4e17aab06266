#pragma once

#include "model/StructureElement.h"

#include <QList>

// Configuration elements of the tests: one element per eye below a
// "Testschritt", its tag being the step's Typ. The same classes serve as the
// answer records that the panels build in code, which is why some members
// start with an initial text.

// Base of every configuration class: the first attribute "Augenmodus".
class ConfigData : public StructureElement {
public:
    int eyeMode() const;
    void setEyeMode(int eye);

    void registerAttributes(AttributeMap& map) override;

protected:
    ConfigData() = default;

private:
    QString augenmodus;
};

// "SehschaerfeK"
class AcuityConfigData : public ConfigData {
public:
    AcuityConfigData();
    static QString tag() { return QStringLiteral("SehschaerfeK"); }
    QString tagName() const override { return tag(); }
};

// "Akkommodation": GuiRange is the starting free distance in centimetres.
class AkkomoConfigData : public ConfigData {
public:
    AkkomoConfigData();
    static QString tag() { return QStringLiteral("Akkommodation"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    int guiRange() const;
    void setGuiRange(int centimetres);

private:
    QString guiRangeText;
};

// "AmslerK"
class AmslerConfigData : public ConfigData {
public:
    AmslerConfigData();
    static QString tag() { return QStringLiteral("AmslerK"); }
    QString tagName() const override { return tag(); }
};

// "Astigmatism"
class AstigmatismConfigData : public ConfigData {
public:
    AstigmatismConfigData();
    static QString tag() { return QStringLiteral("Astigmatism"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    int testOK() const;
    void setTestOK(int result);
    QString testAngle() const;
    void setTestAngle(const QString& angle);

private:
    QString ok;
    QString testOkText;
    QString testAngleText;
};

// "ColorK"
class ColorConfigData : public ConfigData {
public:
    ColorConfigData();
    static QString tag() { return QStringLiteral("ColorK"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

private:
    QString ok;
};

// "KontrastK"
class ContrastConfigData : public ConfigData {
public:
    ContrastConfigData();
    static QString tag() { return QStringLiteral("KontrastK"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

private:
    QString index;
};

// "Dog": TestOK holds the panel's answer number.
class DogConfigData : public ConfigData {
public:
    DogConfigData();
    static QString tag() { return QStringLiteral("Dog"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    int testOK() const;
    void setTestOK(int answer);

private:
    QString ok;
    QString testOkText;
};

// "Duochrom"
class DuochromeConfigData : public ConfigData {
public:
    DuochromeConfigData();
    static QString tag() { return QStringLiteral("Duochrom"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    int testOK() const;
    void setTestOK(int result);

private:
    QString ok;
    QString testOkText;
};

// "Fusions"
class FusionsConfigData : public ConfigData {
public:
    FusionsConfigData();
    static QString tag() { return QStringLiteral("Fusions"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    int testOK() const;
    void setTestOK(int result);

private:
    QString ok;
    QString testOkText;
};

// "BlendungK": kept, but the glare step reads "KontrastK" elements.
class GlareConfigData : public ConfigData {
public:
    GlareConfigData();
    static QString tag() { return QStringLiteral("BlendungK"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

private:
    QString index;
};

// "HyperopieK"
class HyperopiaConfigData : public ConfigData {
public:
    HyperopiaConfigData();
    static QString tag() { return QStringLiteral("HyperopieK"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

private:
    QString index;
};

// Common part of the two colour plate sets read by the operator: whether the
// set was read correctly (Ok) or wrongly (Nok).
class PlateSetConfigData : public ConfigData {
public:
    bool isOk() const;
    void setOk(bool ok);
    bool isNok() const;
    void setNok(bool nok);

    void registerAttributes(AttributeMap& map) override;

protected:
    PlateSetConfigData() = default;

private:
    QString okText;
    QString nokText;
};

// "IshiharaK"
class IshiharaConfigData : public PlateSetConfigData {
public:
    IshiharaConfigData();
    static QString tag() { return QStringLiteral("IshiharaK"); }
    QString tagName() const override { return tag(); }
};

// "VelhagenK"
class VelhagenConfigData : public PlateSetConfigData {
public:
    VelhagenConfigData();
    static QString tag() { return QStringLiteral("VelhagenK"); }
    QString tagName() const override { return tag(); }
};

// Common part of the three visual-field classes: Ok (index of the checked
// LED, or -1) and LED1 to LED28 (1 seen, 0 not seen, -1 not tested).
class PeriLedConfigData : public ConfigData {
public:
    static constexpr int LedCount = 28;

    int ok() const;
    void setOk(int led);

    // LED1 first.
    QList<int> ledStates() const;
    // Writes LED1 onwards from the list; with fewer than 28 entries only
    // those LEDs are written and the others keep their text, extra entries
    // are ignored.
    void setLedStates(const QList<int>& states);

    void registerAttributes(AttributeMap& map) override;

protected:
    PeriLedConfigData() = default;

private:
    QString okText;
    QString leds[LedCount];
};

// "PeriK": all 28 LEDs, both eyes.
class PeriConfigData : public PeriLedConfigData {
public:
    PeriConfigData();
    static QString tag() { return QStringLiteral("PeriK"); }
    QString tagName() const override { return tag(); }
};

// "PeriMonoL": left eye.
class PeriMonoLConfigData : public PeriLedConfigData {
public:
    PeriMonoLConfigData();
    static QString tag() { return QStringLiteral("PeriMonoL"); }
    QString tagName() const override { return tag(); }
};

// "PeriMonoR": right eye.
class PeriMonoRConfigData : public PeriLedConfigData {
public:
    PeriMonoRConfigData();
    static QString tag() { return QStringLiteral("PeriMonoR"); }
    QString tagName() const override { return tag(); }
};

// "PhorieK"
class PhoriaConfigData : public ConfigData {
public:
    PhoriaConfigData();
    static QString tag() { return QStringLiteral("PhorieK"); }
    QString tagName() const override { return tag(); }
};

// Common part of the four phoria chart classes, written only, as answer
// records.
class PhoriaChartConfigData : public ConfigData {
public:
    void setTestOK(int result);
    void setTestNote(const QString& note);

    void registerAttributes(AttributeMap& map) override;

protected:
    PhoriaChartConfigData();

private:
    QString ok;
    QString testOkText;
    QString testNoteText;
};

// "PhorieHorizontal"
class PhorieHorizontalConfigData : public PhoriaChartConfigData {
public:
    PhorieHorizontalConfigData();
    static QString tag() { return QStringLiteral("PhorieHorizontal"); }
    QString tagName() const override { return tag(); }
};

// "PhorieHorizontalT2"
class PhorieHorizontalConfigDataT2 : public PhoriaChartConfigData {
public:
    PhorieHorizontalConfigDataT2();
    static QString tag() { return QStringLiteral("PhorieHorizontalT2"); }
    QString tagName() const override { return tag(); }
};

// "PhorieVertikal"
class PhorieVertikalConfigData : public PhoriaChartConfigData {
public:
    PhorieVertikalConfigData();
    static QString tag() { return QStringLiteral("PhorieVertikal"); }
    QString tagName() const override { return tag(); }
};

// "PhorieVertikalT2"
class PhorieVertikalConfigDataT2 : public PhoriaChartConfigData {
public:
    PhorieVertikalConfigDataT2();
    static QString tag() { return QStringLiteral("PhorieVertikalT2"); }
    QString tagName() const override { return tag(); }
};

// "Recovery"
class RecoveryConfigData : public ConfigData {
public:
    RecoveryConfigData();
    static QString tag() { return QStringLiteral("Recovery"); }
    QString tagName() const override { return tag(); }
    void registerAttributes(AttributeMap& map) override;

    QString testTime() const;
    void setTestTime(const QString& time);
    QString testAge() const;
    void setTestAge(const QString& age);

private:
    QString ok;
    QString testTimeText;
    QString testAgeText;
};

// "StereoK"
class StereopsisConfigData : public ConfigData {
public:
    StereopsisConfigData();
    static QString tag() { return QStringLiteral("StereoK"); }
    QString tagName() const override { return tag(); }
};
