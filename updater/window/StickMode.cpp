#include "pcupdater/window/StickMode.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "pcupdater/platform/volumes/VolumeFiles.h"

namespace pcupdater {

namespace {

bool isDotName(const QString& name) { return name.startsWith(QLatin1Char('.')); }

// The entries stick mode looks at: no dot names (hidden on Linux), links
// listed as what they are.
QFileInfoList entriesOf(const QString& folder) {
    QFileInfoList result;
    const QFileInfoList all =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : all)
        if (!isDotName(entry.fileName())) result << entry;
    return result;
}

// A folder that is really one here, not a link to one.
bool isRealFolder(const QFileInfo& entry) { return entry.isDir() && !entry.isSymLink(); }

}  // namespace

const QString StickMode::kUpdateFolder = QStringLiteral("Mirelta_Updates");
const QString StickMode::kStickLabel = QStringLiteral("label=Corlane USB-Stick");

StickMode::StickMode(std::shared_ptr<const platform::VolumeList> volumes, StickView& view)
    : volumes_(std::move(volumes)), view_(view) {}

void StickMode::copyToStick(const QString& sourceFolder) {
    total_ = 0;
    copied_ = 0;
    failed_ = 0;
    source_ = sourceFolder;
    QString root = findStickDrive();
    if (root.isEmpty()) {
        const QString chosen = view_.askForStick();
        if (!chosen.isEmpty()) root = volumes_->rootOf(chosen);
    }
    if (root.isEmpty()) {
        view_.stickModeCancelled();
        return;
    }

    // Counted first: with nothing to copy the stick stays as it is.
    if (QFileInfo(source_).isDir()) total_ = countFiles(source_);
    if (total_ <= 0) {
        view_.showStickStatus(tr("Es wurde kein Update gefunden!"));
        view_.hideStickProgress();
        return;
    }

    target_ = (root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/')) + kUpdateFolder;
    const QFileInfo existing(target_);
    if (existing.isSymLink()) {
        // An update folder that is a link is replaced, never followed.
        if (!QFile::remove(target_)) qDebug().noquote() << "Fehler beim loeschen: " + target_;
    } else if (existing.isDir()) {
        removeFolder(target_);
    }
    if (!QDir().mkdir(target_) && !QFileInfo(target_).isDir()) {
        qDebug().noquote() << "Cannot create " + target_;
        view_.showStickStatus(tr("Updates konnten nicht auf den USB-Stick übertragen werden!"));
        view_.hideStickProgress();
        return;
    }
    copyUpdates(target_);
}

QString StickMode::findStickDrive() const {
    const QStringList roots = volumes_->roots();
    for (auto it = roots.crbegin(); it != roots.crend(); ++it)
        if (isUpdateStick(*it)) return *it;
    return {};
}

bool StickMode::isUpdateStick(const QString& root) const {
    const QStringList names = QDir(root).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (name.compare(QLatin1String("Autorun.inf"), Qt::CaseInsensitive) != 0) continue;
        // Only a regular file of the stick's own, and only its beginning: a
        // FIFO, a device or a link (to /dev/zero, say) is no label file.
        QByteArray bytes;
        if (!platform::readSmallRegularFile(root + QLatin1Char('/') + name, kMaxAutorunBytes, bytes)) {
            qInfo().noquote() << "Not read (no regular file): " + root + QLatin1Char('/') + name;
            continue;
        }
        const QString text = QString::fromLocal8Bit(bytes);
        for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
            if (line.contains(kStickLabel)) return true;
    }
    return false;
}

bool StickMode::insideTarget(const QString& path) const {
    const QString target = QFileInfo(target_).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty() || canonical.isEmpty()) return false;
    return canonical == target || canonical.startsWith(target + QLatin1Char('/'));
}

void StickMode::removeFolder(const QString& path) {
    const QFileInfo folder(path);
    if (folder.isSymLink() || !folder.isDir() || !insideTarget(path)) {
        qDebug().noquote() << "Not removed (outside the update folder): " + path;
        return;
    }
    for (const QFileInfo& entry : entriesOf(path))
        if (isRealFolder(entry)) removeFolder(path + QLatin1Char('/') + entry.fileName());
    for (const QFileInfo& entry : entriesOf(path)) {
        if (isRealFolder(entry)) continue;
        // A link goes as a link; what it points to stays.
        const QString file = path + QLatin1Char('/') + entry.fileName();
        if (!QFile::remove(file)) qDebug().noquote() << "Fehler beim loeschen: " + file;
    }
    // Fails while a dot entry remains; the folder then stays.
    QDir().rmdir(path);
}

int StickMode::countFiles(const QString& path) const {
    int count = 0;
    for (const QFileInfo& entry : entriesOf(path)) {
        // Links are not copied, so they are not counted either.
        if (entry.isSymLink()) continue;
        if (isRealFolder(entry))
            count += countFiles(path + QLatin1Char('/') + entry.fileName());
        else if (entry.isFile())
            ++count;
    }
    return count;
}

bool StickMode::copyUpdates(const QString& target) {
    target_ = target;
    skippedLinks_ = 0;
    view_.showStickStatus(tr("Updateprozess gestartet, bitte warten..."));
    const bool copiedAll = copyFolder(QString()) && failed_ == 0;
    if (skippedLinks_ > 0) qInfo().noquote() << QStringLiteral("Links skipped, not copied: %1").arg(skippedLinks_);
    view_.showStickStatus(copiedAll ? tr("Updates auf USB-Stick erfolgreich übertragen.")
                                    : tr("Updates konnten nicht auf den USB-Stick übertragen werden!"));
    return copiedAll;
}

bool StickMode::copyFolder(const QString& relativePath) {
    const QString suffix = relativePath.isEmpty() ? QString() : QLatin1Char('/') + relativePath;
    const QString to = target_ + suffix;
    const QString from = source_ + suffix;
    if (!QFileInfo(to).isDir() && !QDir().mkdir(to)) {
        qDebug().noquote() << "Cannot create " + to;
        ++failed_;
        return false;
    }
    bool ok = true;
    // What arrives on the stick is what the folder holds: a link to a file
    // or a folder elsewhere is neither copied nor followed.
    for (const QFileInfo& entry : entriesOf(from)) {
        if (!entry.isSymLink()) continue;
        ++skippedLinks_;
        qInfo().noquote() << "Link skipped: " + entry.filePath();
    }
    for (const QFileInfo& entry : entriesOf(from))
        if (isRealFolder(entry))
            ok = copyFolder(relativePath.isEmpty() ? entry.fileName()
                                                   : relativePath + QLatin1Char('/') + entry.fileName()) &&
                 ok;
    for (const QFileInfo& entry : entriesOf(from)) {
        if (entry.isSymLink() || !entry.isFile()) continue;
        const QString destination = to + QLatin1Char('/') + entry.fileName();
        const QFileInfo old(destination);
        if (old.exists() || old.isSymLink()) QFile::remove(destination);
        if (!QFile::copy(entry.filePath(), destination)) {
            qDebug().noquote() << "Fehler beim Kopieren: " + destination;
            ++failed_;
            ok = false;
        }
        ++copied_;
        if (total_ > 0) view_.showStickProgress(copied_ * 100 / total_);
    }
    return ok;
}

}  // namespace pcupdater
