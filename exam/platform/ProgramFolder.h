#pragma once
// The exam program's folder: Settings.ini, Languages/ and Images/ are read
// from it. The program runs from its installation folder; tests and the
// demo point it at a folder of their own.
#include <QString>
#include <QVariant>

class ProgramFolder {
public:
    virtual ~ProgramFolder();

    // The folder, without a trailing "/".
    virtual QString path() const = 0;

    QString filePath(const QString& name) const;
    QString settingsFile() const { return filePath(QStringLiteral("Settings.ini")); }
    QString languagesFolder() const { return filePath(QStringLiteral("Languages")); }
    QString imagesFolder() const { return filePath(QStringLiteral("Images")); }

    // A key of Settings.ini (INI format, read only); `defaultValue` when the
    // file or the key is missing. The file is read afresh on every call, as
    // the program reads it where it needs a value.
    QVariant setting(const QString& key, const QVariant& defaultValue) const;
    // Why Settings.ini is there but could not be read (a folder, a file its
    // user may not read), so that every key is its default; empty where it
    // was read or is missing.
    QString settingsUnread() const;
};

// The folder the program binary lies in, or for an installed program its
// package's folder (../share/mirelta-exam beside /usr/bin); the environment
// variable MIRELTA_EXAM_FOLDER, when set and not empty, stands in for both.
class ApplicationProgramFolder final : public ProgramFolder {
public:
    QString path() const override;
};
