#pragma once

#include <QThread>

// Never started as a thread: it carries the names of the exam standards
// into the translation files and lends the device link a blocking sleep.
class KonfTools : public QThread {
    Q_OBJECT
public:
    explicit KonfTools(QObject* parent = nullptr);

    // Blocks the calling thread for ms milliseconds.
    static void msleep(unsigned long ms) { QThread::msleep(ms); }
};
