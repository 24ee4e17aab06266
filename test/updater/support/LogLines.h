#pragma once
// The link threads' debug lines, collected for a test (safe from any thread).
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

#include "pcupdater/link/LinkOptions.h"

namespace updatertest {

class LogLines {
public:
    pcupdater::LinkLog sink() {
        return [this](const QString& line) {
            {
                QMutexLocker lock(&mutex_);
                lines_ << line;
                threads_ << QThread::currentThread();
            }
            if (onLine) onLine(line);
        };
    }
    // Called on the logging thread after each line, at the very step that
    // logs it; set before the link's thread starts.
    std::function<void(const QString&)> onLine;
    // The thread that logged the first line containing text; null when none.
    QThread* threadOf(const QString& text) const {
        QMutexLocker lock(&mutex_);
        for (int i = 0; i < lines_.size(); ++i)
            if (lines_[i].contains(text)) return threads_[i];
        return nullptr;
    }
    QStringList lines() const {
        QMutexLocker lock(&mutex_);
        return lines_;
    }
    int count(const QString& text) const {
        QMutexLocker lock(&mutex_);
        int n = 0;
        for (const QString& l : lines_) n += l.contains(text) ? 1 : 0;
        return n;
    }
    bool contains(const QString& text) const { return count(text) > 0; }

private:
    mutable QMutex mutex_;
    QStringList lines_;
    QList<QThread*> threads_;
};

}  // namespace updatertest
