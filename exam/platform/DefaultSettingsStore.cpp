/*
 * Looks up values in the toolkit's native user-scope settings under the two names given at
 * construction.
 */
#include "platform/DefaultSettingsStore.h"

#include <QSettings>

DefaultSettingsStore::~DefaultSettingsStore() = default;

NativeSettingsStore::NativeSettingsStore(QString organisationName, QString applicationName)
    : organisation_(std::move(organisationName)), application_(std::move(applicationName)) {}

QVariant NativeSettingsStore::value(const QString& key, const QVariant& defaultValue) const {
    // Opened anew for each lookup, so no QSettings object is kept between calls.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation_, application_);
    return settings.value(key, defaultValue);
}
