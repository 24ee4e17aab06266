#pragma once
// The test backends of the exam program's platform seams: a folder given by
// path, default settings in memory, a notifier that records its boxes in
// place of showing them, and a scripted random sequence.
#include "platform/DefaultSettingsStore.h"
#include "platform/Notifier.h"
#include "platform/ProgramFolder.h"
#include "platform/RandomSource.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// A folder given by path.
class FixedProgramFolder final : public ProgramFolder {
public:
    explicit FixedProgramFolder(QString path);
    QString path() const override { return path_; }

private:
    QString path_;
};

// Values held in memory.
class MemorySettingsStore final : public DefaultSettingsStore {
public:
    void setValue(const QString& key, const QVariant& value) { values_.insert(key, value); }
    void clear() { values_.clear(); }
    QVariant value(const QString& key, const QVariant& defaultValue) const override;

private:
    QHash<QString, QVariant> values_;
};

struct Notice {
    enum class Kind { warning, information };
    Kind kind;
    QString title;
    QString text;
    QString buttonText;  // empty for the standard OK button
    QWidget* parent;     // only to compare; may be gone by the time it is read
};

// Records every box instead of showing it; returns at once.
class RecordingNotifier final : public Notifier {
public:
    void warning(QWidget* parent, const QString& title, const QString& text, const QString& buttonText) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;

    const QList<Notice>& notices() const { return notices_; }
    void clear() { notices_.clear(); }
    // Called for every box as it is raised, e.g. to see what else happened
    // before it.
    std::function<void(const Notice&)> onNotice;

private:
    void record(Notice notice);
    QList<Notice> notices_;
};

// The given numbers in turn, over and over (each clamped to 0..Max); 0
// when the list is empty.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(QList<int> numbers) : numbers(std::move(numbers)) {}
    int next() override;
    int calls() const { return calls_; }

private:
    QList<int> numbers;
    int calls_ = 0;
};
