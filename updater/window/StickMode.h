#pragma once
// Stick mode: the update data folder copied to the update folder of a USB
// stick ("Mirelta_Updates" in the stick's root). The update stick is the
// volume whose root holds an "Autorun.inf" (any letter case) with the
// label line; without one the user picks a volume.
//
// The target is always the chosen volume's canonical root plus
// "/Mirelta_Updates": the old update folder there is deleted without ever
// following a symbolic link or leaving that folder, and only after the
// files to copy have been counted, so that a stick is not emptied when
// there is nothing to copy. Names beginning with "." are neither counted,
// copied nor deleted; links in the update folder are neither counted nor
// copied (each is logged). Autorun.inf counts only as a regular file of its
// own, of which the beginning is read.
#include <QCoreApplication>
#include <QString>

#include <memory>

#include "pcupdater/platform/volumes/VolumeList.h"

namespace pcupdater {

// What stick mode shows of itself.
class StickView {
public:
    virtual ~StickView() = default;
    virtual void showStickStatus(const QString& text) = 0;
    virtual void showStickProgress(int percent) = 0;
    virtual void hideStickProgress() = 0;
    // No update stick: the information box, then the directory dialog;
    // the chosen path or empty.
    virtual QString askForStick() = 0;
    // Neither found nor chosen.
    virtual void stickModeCancelled() = 0;
};

class StickMode {
    Q_DECLARE_TR_FUNCTIONS(StickMode)

public:
    static const QString kUpdateFolder;  // "Mirelta_Updates"
    static const QString kStickLabel;    // "label=Corlane USB-Stick"
    // How much of an Autorun.inf is read for the label line.
    static constexpr qint64 kMaxAutorunBytes = 64 * 1024;

    StickMode(std::shared_ptr<const platform::VolumeList> volumes, StickView& view);

    // The whole run, from finding the stick to the last copy.
    void copyToStick(const QString& sourceFolder);

    // The root of the update stick (the last volume that is one), or empty.
    QString findStickDrive() const;
    bool isUpdateStick(const QString& root) const;
    // Deletes the folder's files and sub-folders depth first (links as
    // links) and then the folder; only inside the current target.
    void removeFolder(const QString& path);
    int countFiles(const QString& path) const;
    // Copies the source into target; false when a copy failed.
    bool copyUpdates(const QString& target);
    bool copyFolder(const QString& relativePath);

    QString stickSource() const { return source_; }
    QString stickTarget() const { return target_; }
    int stickTotal() const { return total_; }
    int stickCopied() const { return copied_; }
    int failedCopies() const { return failed_; }
    // Links in the update folder, left out of the copy (logged).
    int skippedLinks() const { return skippedLinks_; }

private:
    bool insideTarget(const QString& path) const;

    std::shared_ptr<const platform::VolumeList> volumes_;
    StickView& view_;
    QString source_;
    QString target_;
    int total_ = 0;
    int copied_ = 0;
    int failed_ = 0;
    int skippedLinks_ = 0;
};

}  // namespace pcupdater
