#pragma once
// The application's default settings store (organisation and application
// scope of the toolkit's settings, not Settings.ini). The exam program only
// reads it: the distance presets "distance/1" to "distance/3".
#include <QHash>
#include <QString>
#include <QVariant>

class DefaultSettingsStore {
public:
    virtual ~DefaultSettingsStore();
    virtual QVariant value(const QString& key, const QVariant& defaultValue) const = 0;
};

// QSettings in its native format for the user scope of the organisation
// and application. Where the native store lies follows the toolkit
// (QSettings::setPath moves it, which is how tests give it a place of its
// own).
class NativeSettingsStore final : public DefaultSettingsStore {
public:
    static constexpr const char* organisation = "Mirelta";
    static constexpr const char* application = "Mirelta_Exam";

    NativeSettingsStore(QString organisationName = QLatin1String(organisation),
                        QString applicationName = QLatin1String(application));
    QVariant value(const QString& key, const QVariant& defaultValue) const override;

private:
    QString organisation_;
    QString application_;
};
