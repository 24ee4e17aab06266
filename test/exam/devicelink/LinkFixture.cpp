/*
 * Runs the link's thread against scripted peers on the loopback address and records what it does.
 * The link's side adds texts, a counter and states to the recorders while the test reads them, so
 * each record sits behind a mutex or an atomic. A test scripts or replaces the peers first, then
 * calls startLink, which reads their ports, hooks up the recorders and starts the thread; TearDown
 * ends it through stopLink. The byte helpers build and take apart requests for comparison.
 */
#include "LinkFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <chrono>
#include <cstring>

namespace linktest {

// The condition is tested before the deadline, so one that turns true during the last sleep still
// counts.
bool eventually(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void TextLog::add(const QString& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.append(text);
    }
    changed_.notify_all();
}

QStringList TextLog::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

int TextLog::count(const QString& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(lines_.count(text));
}

bool TextLog::contains(const QString& part) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const QString& line : lines_) {
        if (line.contains(part)) return true;
    }
    return false;
}

bool TextLog::waitFor(const QString& text, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return lines_.contains(text); });
}

// Direct connections run the lambdas in the emitting thread, so recording needs no event loop.
// They hold `this`: the reports must outlive the link.
void LinkReports::attach(ZentraCom& link) {
    QObject::connect(
        &link, &ZentraCom::setInfoToLogWindow, &link, [this](const QString& t) { log.add(t); }, Qt::DirectConnection);
    QObject::connect(
        &link, &ZentraCom::setInfoToView, &link, [this](const QString& t) { view.add(t); }, Qt::DirectConnection);
    QObject::connect(
        &link, &ZentraCom::commandFinished, &link, [this] { ++finished; }, Qt::DirectConnection);
}

TextLog* DebugCapture::current = nullptr;

namespace {
QtMessageHandler previousHandler = nullptr;
TextLog* captureTarget = nullptr;
void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (captureTarget) captureTarget->add(text);
    if (previousHandler) previousHandler(type, context, text);
}
}  // namespace

// One capture at a time: a second would store captureMessage as its own previous handler and
// recurse without end.
DebugCapture::DebugCapture() {
    current = new TextLog;
    captureTarget = current;
    previousHandler = qInstallMessageHandler(captureMessage);
}

DebugCapture::~DebugCapture() {
    // Restored first, so that later messages no longer go to the log deleted below.
    qInstallMessageHandler(previousHandler);
    captureTarget = nullptr;
    delete current;
    current = nullptr;
}

QByteArray withoutNumber(const standin::Bytes& request) {
    QByteArray bytes(reinterpret_cast<const char*>(request.data()), static_cast<int>(request.size()));
    if (bytes.size() >= 8) {
        bytes[6] = 0;
        bytes[7] = 0;
    }
    return bytes;
}

QByteArray expectedRequest(const char* word, const QByteArray& payload) {
    QByteArray bytes(32, '\0');
    // Bytes 0-5 hold the lead-in, 6-7 the number, 8 onwards the word and 28-31 the payload length;
    // one payload byte makes 33 bytes in all.
    std::memcpy(bytes.data(), linkwire::kLeadIn, 6);
    std::memcpy(bytes.data() + 8, word, std::strlen(word));
    linkwire::writeU32(reinterpret_cast<std::uint8_t*>(bytes.data()) + 28, static_cast<std::uint32_t>(payload.size()));
    return bytes + payload;
}

standin::Bytes toBytes(const QByteArray& bytes) { return standin::Bytes(bytes.begin(), bytes.end()); }

QString commandOf(const standin::Bytes& request) {
    if (request.size() < 32) return QString();
    const char* field = reinterpret_cast<const char*>(request.data()) + 8;
    // A word that fills all 16 bytes has no terminator, hence the bound.
    return QString::fromLatin1(field, static_cast<int>(strnlen(field, 16)));
}

LinkTiming quickTiming() {
    LinkTiming t;
    t.connectWaitMs = 3000;
    t.startConnectWaitMs = 3000;
    t.connectRetryMs = 20;
    t.connectingTimeoutMs = 5000;
    t.firstAnswerTimeoutMs = 5000;
    t.finalAnswerTimeoutMs = 5000;
    t.calibrateMotorTimeoutMs = 5000;
    t.restartPauseMs = 50;
    t.restartConnectWaitMs = 1000;
    t.incompleteTimeoutMs = 60000;
    return t;
}

void LinkFixture::startLink(const LinkTiming& timing, bool waitOnline,
                            const std::function<void(ZentraCom&)>& configure) {
    LinkEndpoints endpoints;
    endpoints.restartPort = restartPeer->port();
    endpoints.passThroughPort = 0;
    link =
        std::make_unique<ZentraCom>(&window, true, QStringLiteral("127.0.0.1"), controller->port(), endpoints, timing);
    QObject::connect(link.get(), &ZentraCom::shutdownRequested, &window, &MainWindowStub::closeApp);
    reports.attach(*link);
    link->setStateObserver([this](ZentraCom::State s) {
        std::lock_guard<std::mutex> lock(statesMutex_);
        states_.push_back(s);
    });
    if (configure) configure(*link);
    link->start();
    if (waitOnline) {
        // A failed ASSERT leaves only startLink; the test body runs on.
        ASSERT_TRUE(eventually([this] { return link->online.load() && link->state() == ZentraCom::State::idle; }));
    }
}

void LinkFixture::stopLink() {
    if (!link) return;
    link->setExitCmd();
    EXPECT_TRUE(link->wait(kPatience));
    link.reset();
}

// The state observer writes states_, which is destroyed before link, so the thread has to end here
// and not in the destructors.
void LinkFixture::TearDown() { stopLink(); }

bool LinkFixture::waitForState(ZentraCom::State state, int timeoutMs) {
    // Looks at the state of the moment, so a short one can be missed; states() keeps them all.
    return eventually([&] { return link->state() == state; }, timeoutMs);
}

std::vector<ZentraCom::State> LinkFixture::states() const {
    std::lock_guard<std::mutex> lock(statesMutex_);
    return states_;
}

}  // namespace linktest
