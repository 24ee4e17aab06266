/*
 * Stands in for the platform with settings, message boxes and random numbers held in memory. Both
 * kinds of box go through record, which stores the notice before it runs the callback, so the
 * callback already finds it in the list.
 */
#include "PlatformDoubles.h"

#include <QDir>

#include <algorithm>

FixedProgramFolder::FixedProgramFolder(QString path) : path_(QDir::cleanPath(path)) {}

QVariant MemorySettingsStore::value(const QString& key, const QVariant& defaultValue) const {
    return values_.value(key, defaultValue);
}

void RecordingNotifier::warning(QWidget* parent, const QString& title, const QString& text, const QString& buttonText) {
    record({Notice::Kind::warning, title, text, buttonText, parent});
}

void RecordingNotifier::information(QWidget* parent, const QString& title, const QString& text) {
    record({Notice::Kind::information, title, text, QString(), parent});
}

void RecordingNotifier::record(Notice notice) {
    notices_.append(notice);
    if (onNotice) onNotice(notices_.constLast());
}

int ScriptedRandom::next() {
    if (numbers.isEmpty()) return 0;
    // With the numbers 5 and 9 the calls give 5, 9, 5 and so on.
    const int value = numbers.at(calls_ % numbers.size());
    ++calls_;
    return std::clamp(value, 0, Max);
}
