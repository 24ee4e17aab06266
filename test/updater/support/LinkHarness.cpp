/*
 * Wraps a link for tests: it builds the link with its recorder, drives it through the opening
 * calls and supplies files with repeatable contents. connect() goes through open(), sends its two
 * requests and then polls the recorder until a device has been counted.
 */
#include "LinkHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace updatertest {

pcupdater::LinkOptions testOptions() {
    pcupdater::LinkOptions o;
    o.readTimeoutMs = 400;
    o.drainTimeoutMs = 30;
    o.watchdogMs = 400;
    o.stalledFilePauseMs = 50;
    o.checkStepMs = 20;
    o.closeSettleMs = 5;
    return o;
}

LinkHarness::LinkHarness(const std::string& ttyPath, const pcupdater::LinkOptions& options) {
    link_ = std::make_unique<pcupdater::ZentraCom>(
        nullptr, false, std::make_shared<pcupdater::platform::FixedPathFinder>(ttyPath), options, log_.sink());
    link_->setProgramFolder(programFolder());
    recorder_ = std::make_unique<LinkRecorder>(*link_);
}

LinkHarness::~LinkHarness() {
    // The thread must have ended before the members go: recorder_ is destroyed ahead of link_, and
    // its handlers run on whichever thread emits.
    link_->setExitCmd();
    link_->wait();
}

bool LinkHarness::open(bool start) {
    link_->drainInput();
    link_->setExitCmd();
    link_->restartUsbReader();
    link_->setDataFolder(QStringLiteral("/updates/device"));
    // A failed open returns before the thread is started, so there is no running loop to stop.
    if (!link_->openUsbDevice()) return false;
    if (start) link_->start();
    link_->resetConnection();
    return true;
}

bool LinkHarness::connect(int timeoutMs) {
    if (!open()) return false;
    link_->sendDataAbort();
    link_->getDeviceVersion();
    return eventually([this] { return recorder_->devicesFound() > 0; }, timeoutMs);
}

QString LinkHarness::folder(const QString& relative) const {
    const QString path = programFolder() + QLatin1Char('/') + relative;
    QDir().mkpath(path);
    return path;
}

QByteArray patternBytes(qint64 size, int seed) {
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    // Unsigned arithmetic wraps, so the same seed gives the same bytes. With seed 0, s starts at
    // 1, becomes 2745024 in the first round, and the first byte is 2745024 >> 16 = 41.
    quint32 s = static_cast<quint32>(seed) * 2654435761u + 1u;
    for (qint64 i = 0; i < size; ++i) {
        s = s * 214013u + 2531011u;
        bytes[static_cast<qsizetype>(i)] = static_cast<char>(s >> 16);
    }
    return bytes;
}

QString LinkHarness::writeFile(const QString& relative, qint64 size, int seed) const {
    const QString path = programFolder() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(patternBytes(size, seed));
    return path;
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace updatertest
