// The link thread: connection, state machine, failure and restart.
#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/SocketIo.h"

#include <QAbstractEventDispatcher>
#include <QDebug>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace {

QDeadlineTimer earlier(const QDeadlineTimer& a, const QDeadlineTimer& b) {
    return a.deadline() <= b.deadline() ? a : b;
}

QDeadlineTimer after(qint64 ms) { return QDeadlineTimer(std::max<qint64>(ms, 0), Qt::PreciseTimer); }

}  // namespace

ZentraCom::ZentraCom(QObject* parent, bool online, QString host, quint16 port, LinkEndpoints endpoints,
                     LinkTiming timing)
    : QThread(parent),
      online(online),
      host(std::move(host)),
      port(port),
      endpoints_(std::move(endpoints)),
      timing_(timing),
      answerFramer(std::chrono::milliseconds(timing.incompleteTimeoutMs)),
      passBuffer(timing.incompleteTimeoutMs) {
    // Made here, in the GUI thread: what crosses from the link thread is then
    // Qt's own event, and the slot reads nothing but atomics.
    connect(this, &ZentraCom::statusRefreshRequested, this, &ZentraCom::applyStatusRefresh, Qt::QueuedConnection);
    passServer = new QTcpServer(this);
    connect(passServer, &QTcpServer::newConnection, this, &ZentraCom::acceptRecvConnection);
    if (!passServer->listen(QHostAddress::LocalHost, endpoints_.passThroughPort)) {
        debugOut(QStringLiteral("ZentraCom - pass-through server can not listen on port ") +
                 QString::number(endpoints_.passThroughPort) + QStringLiteral(": ") + passServer->errorString() +
                 QStringLiteral(" \r"));
    }
}

ZentraCom::~ZentraCom() {
    if (isRunning()) {
        setExitCmd();
        wait();
    }
    takeOverFromLinkThread();
    delete commandSocket;
}

void ZentraCom::takeOverFromLinkThread() const {
    // Pairs with the release at the end of run(); a body that never ran
    // left nothing to take over.
    (void)bodyFinished.load(std::memory_order_acquire);
    threadExit.awaitExit();
}

void ZentraCom::setTiming(const LinkTiming& timing) {
    timing_ = timing;
    answerFramer.setIncompleteTimeout(std::chrono::milliseconds(timing.incompleteTimeoutMs));
    passBuffer.setIncompleteTimeout(timing.incompleteTimeoutMs);
}

void ZentraCom::debugOut(const QString& text) { qDebug().noquote() << text; }

void ZentraCom::log(const QString& text) { emit setInfoToLogWindow(text); }

bool ZentraCom::isExitRequested() const {
    QMutexLocker lock(&linkMutex);
    return exitRequested;
}

void ZentraCom::setExitCmd() {
    debugOut(QStringLiteral("setExitCmd \r"));
    {
        QMutexLocker lock(&linkMutex);
        exitRequested = true;
    }
    waiter.wake();
}

void ZentraCom::setState(State state) {
    // Only the link thread changes the state. The observer hears of a
    // change before anyone can read the new state.
    if (connection_state.load() != state && stateObserver_) stateObserver_(state);
    connection_state.store(state);
}

void ZentraCom::run() {
    threadExit.begin();
    waiter.attach();
    setState(State::start);
    online = false;
    readyShown = false;
    waitPeriod = 0;

    commandSocket = createCommandSocket();
    connectCommandSocket(timing_.connectWaitMs);
    if (!isExitRequested() && commandSocket->state() != QAbstractSocket::ConnectedState) {
        log(QStringLiteral("ZentraCom::run() - Socket can not Connected - repeat"));
        goOffline();
        connectCommandSocket(timing_.connectWaitMs);
        if (!online && !isExitRequested()) log(QStringLiteral("ZentraCom::run() - FAIL-2x Socket can not Connected"));
    }

    while (!isExitRequested()) {
        update();
        if (isExitRequested()) break;
        waitForWork();
    }

    closeSocket(commandSocket);
    online = false;
    setState(State::offline);
    {
        QMutexLocker lock(&linkMutex);
        sendQueue.clear();
    }
    currentPacket.reset();
    debugOut(QStringLiteral("ZENTRACOM - CLOSED \r"));
    log(QStringLiteral("ZENTRACOM - CLOSED"));
    waiter.detach();
    bodyFinished.store(true, std::memory_order_release);
}

QTcpSocket* ZentraCom::createCommandSocket() {
    auto* socket = new QTcpSocket();
    connect(socket, &QTcpSocket::connected, this, &ZentraCom::connectionEstablished, Qt::DirectConnection);
    return socket;
}

void ZentraCom::closeSocket(QTcpSocket*& socket) {
    if (!socket) return;
    socket->disconnect();
    socket->disconnectFromHost();
    socket->close();
    delete socket;
    socket = nullptr;
}

bool ZentraCom::connectSocket(QTcpSocket& socket, const QString& toHost, quint16 toPort, const QDeadlineTimer& deadline,
                              QElapsedTimer& lastAttempt) {
    // A refused connect comes back at once on Linux, so the connection is
    // tried again every connectRetryMs until the deadline.
    bool attempted = false;
    for (;;) {
        const QAbstractSocket::SocketState socketState = socket.state();
        if (socketState == QAbstractSocket::ConnectedState) return true;
        if (isExitRequested()) return false;
        const bool retryDue = !attempted || lastAttempt.hasExpired(timing_.connectRetryMs);
        if (socketState == QAbstractSocket::UnconnectedState) {
            if (attempted && deadline.hasExpired()) return false;
            if (retryDue) {
                socket.abort();
                socket.connectToHost(toHost, toPort);
                lastAttempt.start();
                attempted = true;
                continue;
            }
            waiter.waitUntil(earlier(deadline, after(timing_.connectRetryMs - lastAttempt.elapsed())),
                             [this] { return isExitRequested(); });
            continue;
        }
        if (deadline.hasExpired()) {
            socket.abort();
            return false;
        }
        waiter.waitUntil(deadline,
                         [this, &socket, socketState] { return socket.state() != socketState || isExitRequested(); });
    }
}

void ZentraCom::holdQuiet() {
    QMutexLocker lock(&quietMutex);
    quietHeld = true;
    online = false;
}

void ZentraCom::releaseQuiet() {
    QMutexLocker lock(&quietMutex);
    quietHeld = false;
    online = true;
}

bool ZentraCom::connectCommandSocket(int waitMs) {
    return connectSocket(*commandSocket, host, port, after(waitMs), lastConnectAttempt);
}

void ZentraCom::connectionEstablished() {
    {
        QMutexLocker lock(&quietMutex);
        if (!quietHeld) online = true;
    }
    connected = true;
    if (commandSocket && commandSocket->state() == QAbstractSocket::ConnectedState) {
        // Requests and answers are small; none of them may wait for an ACK.
        commandSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    }
    setState(State::idle);
    waitPeriod = 0;
    waiter.wake();
    if (failedSinceConnect) {
        failedSinceConnect = false;
        emit reconnected();
    }
}

void ZentraCom::error() {
    debugOut(QStringLiteral("ZENTRACOM::-->ERROR !!!! \r"));
    log(QStringLiteral("ZENTRACOM::-->ERROR !!!!"));
    setState(State::failure);
    waitPeriod = 0;
}

void ZentraCom::readRecvData() {}

void ZentraCom::update() {
    switch (state()) {
    case State::offline: waitPeriod = timing_.offlineWaitMs; break;
    case State::start: stepStart(); break;
    case State::connecting: stepConnecting(); break;
    case State::idle: stepIdle(); break;
    case State::send:
    case State::send_repeat: stepSend(); break;
    case State::receive:
    case State::receive_repeat: stepReceive(); break;
    case State::failure: stepFailure(); break;
    }
}

void ZentraCom::stepStart() {
    commandSocket->abort();
    waitPeriod = 0;
    if (connectCommandSocket(timing_.startConnectWaitMs)) return;  // connectionEstablished set idle
    if (isExitRequested()) return;
    setState(State::connecting);
    stateDeadline = after(timing_.connectingTimeoutMs);
    waitPeriod = timing_.connectingWaitMs;
}

void ZentraCom::stepConnecting() {
    waitPeriod = timing_.connectingWaitMs;
    if (stateDeadline.hasExpired()) {
        log(QStringLiteral("connecting - error()"));
        error();
        return;
    }
    if (commandSocket->state() == QAbstractSocket::UnconnectedState &&
        lastConnectAttempt.hasExpired(timing_.connectRetryMs)) {
        commandSocket->abort();
        commandSocket->connectToHost(host, port);
        lastConnectAttempt.start();
    }
}

void ZentraCom::stepIdle() {
    waitPeriod = 0;
    std::unique_ptr<ComPacket> next;
    {
        QMutexLocker lock(&linkMutex);
        if (!sendQueue.empty()) {
            next = std::move(sendQueue.front());
            sendQueue.pop_front();
        }
    }
    if (!next) {
        if (!readyShown.exchange(true)) showReady();
        waitPeriod = timing_.idleWaitMs;
        return;
    }
    // What is left of earlier answers must not be taken for this packet's.
    waiter.pullAvailable(*commandSocket);
    commandSocket->readAll();
    commandSocket->flush();
    answerFramer.clear();
    currentPacket = std::move(next);
    syntaxErrors = 0;
    resends = 0;
    setState(State::send);
    if (readyShown.exchange(false)) showBusy();
}

void ZentraCom::stepSend() {
    if (currentPacket && commandSocket->isValid() && commandSocket->isOpen() && commandSocket->isWritable()) {
        log(QStringLiteral("send - ") + currentPacket->getCommandDescription());
        writeAndFlush(*commandSocket, currentPacket->getPacket(), currentPacket->getPacketSize());
    }
    stateDeadline = after(timing_.firstAnswerTimeoutMs);
    waitPeriod = timing_.answerWaitMs;
    setState(state() == State::send ? State::receive : State::receive_repeat);
}

void ZentraCom::pullAnswerBytes(bool fromKernel) {
    using Clock = linkwire::PacketFramer::Clock;
    // What an event round read comes first; it arrived before the rest.
    if (commandSocket->bytesAvailable() > 0) {
        const QByteArray bytes = commandSocket->readAll();
        answerFramer.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()), Clock::now());
    }
    if (!fromKernel || answerFramer.wanted() == 0) return;
    char bytes[4096];
    for (;;) {
        const qint64 n = readNow(*commandSocket, bytes, sizeof bytes);
        if (n <= 0) return;
        answerFramer.feed(bytes, static_cast<std::size_t>(n), Clock::now());
        if (n < static_cast<qint64>(sizeof bytes)) return;
    }
}

void ZentraCom::stepReceive() {
    using linkwire::PacketFramer;
    waitPeriod = timing_.answerWaitMs;
    pullAnswerBytes(true);
    const auto now = PacketFramer::Clock::now();
    const PacketFramer::Frame frame = answerFramer.next(now);
    switch (frame.outcome) {
    case PacketFramer::Outcome::Packet:
    case PacketFramer::Outcome::BadLeadIn:
        // A header without the lead-in is judged as an answer that is not
        // valid. An answer's payload is not used; it is dropped with its
        // header so that the next answer starts at its header.
        answerHeader = ComPacket(reinterpret_cast<const char*>(answerFramer.data()));
        answerFramer.drop(frame.size, now);
        actOnAnswer();
        return;
    case PacketFramer::Outcome::TooLong:
        debugOut(QStringLiteral("ZentraCom - answer with a payload length above the limit dropped \r"));
        answerFramer.clear();
        break;
    case PacketFramer::Outcome::Expired: dropIncompleteAnswer(); break;
    case PacketFramer::Outcome::NeedMore: break;
    }
    if (stateDeadline.hasExpired()) {
        log(QStringLiteral("receive_repeat - error()"));
        error();
    }
}

void ZentraCom::dropIncompleteAnswer() {
    debugOut(QStringLiteral("ZentraCom - incomplete answer dropped \r"));
    commandSocket->readAll();
    answerFramer.clear();
}

int ZentraCom::finalAnswerTimeoutMs() const {
    int wait = timing_.finalAnswerTimeoutMs;
    if (currentPacket && currentPacket->getCommand() == ComCommand::CALIBRATE && currentPacket->getData()) {
        // The reference searches of the display and the filter motor run
        // one after the other, each with its own time-out.
        const auto motors = static_cast<std::uint8_t>(currentPacket->getData()[0]);
        if (motors & 2) wait += timing_.calibrateMotorTimeoutMs;
        if (motors & 4) wait += timing_.calibrateMotorTimeoutMs;
    }
    return wait;
}

QString ZentraCom::failText() const {
    const QString description = currentPacket ? currentPacket->getCommandDescription() : QString();
    return QStringLiteral("Beim senden des Befehles ") + QLatin1Char('"') + description + QLatin1Char('"') +
           QStringLiteral("wurde der Fehler\n ") + QLatin1Char('"') +
           QStringLiteral("Befehl konnte nicht ausgeführt werden") + QLatin1Char('"') + QStringLiteral(" empfangen.");
}

void ZentraCom::finishCurrentPacket() {
    currentPacket.reset();
    setState(State::idle);
    waitPeriod = 0;
}

void ZentraCom::giveUpCurrentPacket() {
    emit setInfoToView(failText());
    {
        // The device did not take the setting this packet carried, so the
        // next request for it must go out again. Under the mutex, as the
        // senders remember their values.
        QMutexLocker lock(&linkMutex);
        if (currentPacket) forgetRememberedValueOf(*currentPacket);
    }
    finishCurrentPacket();
}

void ZentraCom::resendOrFail(bool repeated) {
    waitPeriod = 0;
    if (repeated) {
        setState(State::failure);
        return;
    }
    // An RE_RECEIVED between two unreadable answers brings the link back to
    // the receive state each time; without a bound a faulty peer would hold
    // the queue for ever.
    if (resends >= kMaxResends) {
        debugOut(QStringLiteral("ZentraCom - packet given up after ") + QString::number(resends) +
                 QStringLiteral(" repeats \r"));
        giveUpCurrentPacket();
        return;
    }
    ++resends;
    setState(State::send_repeat);
}

void ZentraCom::actOnAnswer() {
    const bool repeated = state() == State::receive_repeat;
    if (!answerHeader.isValid()) {
        resendOrFail(repeated);
        return;
    }
    switch (answerHeader.getCommand()) {
    case ComCommand::RE_SUCCESS: finishCurrentPacket(); break;
    case ComCommand::RE_RECEIVED:
        setState(State::receive);
        stateDeadline = after(finalAnswerTimeoutMs());
        break;
    case ComCommand::RE_FAIL: giveUpCurrentPacket(); break;
    case ComCommand::RE_SYNTAX_ERROR:
        // A word the controller does not know is refused every time; the
        // second refusal gives the packet up so that the queue moves on.
        if (++syntaxErrors >= 2) {
            giveUpCurrentPacket();
        } else {
            resendOrFail(repeated);
        }
        break;
    default:
        emit setInfoToView(QStringLiteral("Bei der Kommunikation mit dem Gerät wurde ein \n") +
                           QStringLiteral("nicht definierte Antwort empfangen!"));
        break;
    }
}

void ZentraCom::stepFailure() {
    debugOut(QStringLiteral("update  -  case failure: \r"));
    log(QStringLiteral("update  -  case failure:"));
    goOffline();
    failedSinceConnect = true;
    restartDeviceTool();
    setState(State::start);
    waitPeriod = 0;
}

void ZentraCom::goOffline() {
    debugOut(QStringLiteral("ZentraCom::goOffline() \r"));
    log(QStringLiteral("ZentraCom::goOffline()"));
    closeSocket(commandSocket);
    commandSocket = createCommandSocket();
    online = false;
    setState(State::offline);
    currentPacket.reset();
    answerFramer.clear();
    QMutexLocker lock(&linkMutex);
    sendQueue.clear();
    // Nothing of what was queued reaches the device now, and the controller
    // may be restarted: the next request for each setting must go out.
    forgetRememberedValues();
}

void ZentraCom::restartDeviceTool() {
    const QDeadlineTimer pause = after(timing_.restartPauseMs);
    sendRestartRequest(earlier(pause, after(timing_.restartConnectWaitMs)));
    debugOut(QStringLiteral("restartDeviceTool() - PLINTH wird neu gestartet \r"));
    log(QStringLiteral("restartDeviceTool() - PLINTH wird neu gestartet "));
    while (!pause.hasExpired() && !isExitRequested()) {
        waiter.waitUntil(pause, [this] { return isExitRequested(); });
    }
}

void ZentraCom::sendRestartRequest(const QDeadlineTimer& deadline) {
    // A new connection for every request, so that a peer that started late
    // or closed its end still hears it.
    const ComPacket request(ComCommand::REBOOT_SYSTEM, nullptr, 0);
    QTcpSocket restartSocket;
    QElapsedTimer lastAttempt;
    if (!connectSocket(restartSocket, endpoints_.restartHost, endpoints_.restartPort, deadline, lastAttempt)) {
        debugOut(QStringLiteral("restartDeviceTool() - restart peer not reachable \r"));
        return;
    }
    restartSocket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    restartSocket.write(request.getPacket(), request.getPacketSize());
    restartSocket.flush();
    while (restartSocket.bytesToWrite() > 0 && restartSocket.state() == QAbstractSocket::ConnectedState &&
           !deadline.hasExpired() && !isExitRequested()) {
        waiter.waitUntil(deadline,
                         [this, &restartSocket] { return restartSocket.bytesToWrite() == 0 || isExitRequested(); });
    }
    restartSocket.disconnectFromHost();
    restartSocket.close();
}

bool ZentraCom::answerWaiting() {
    const State current = state();
    if (current != State::receive && current != State::receive_repeat) return false;
    // The kernel's bytes are the wait's to see: it ends at once for them.
    pullAnswerBytes(false);
    const auto outcome = answerFramer.next(linkwire::PacketFramer::Clock::now()).outcome;
    return outcome != linkwire::PacketFramer::Outcome::NeedMore;
}

void ZentraCom::waitForWork() {
    if (waitPeriod <= 0 || answerWaiting()) return;
    QDeadlineTimer until = after(waitPeriod);
    const State current = state();
    if (current == State::connecting || current == State::receive || current == State::receive_repeat) {
        until = earlier(until, stateDeadline);
    }
    if (current == State::connecting && commandSocket->state() == QAbstractSocket::UnconnectedState) {
        until = earlier(until, after(timing_.connectRetryMs - lastConnectAttempt.elapsed()));
    }
    const auto expiry = answerFramer.expiresAt();
    if (expiry != linkwire::PacketFramer::Clock::time_point::max()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(expiry - linkwire::PacketFramer::Clock::now());
        until = earlier(until, after(left.count()));
    }
    const qint64 seen = commandSocket->bytesAvailable();
    // Only new data and the wake-up (a command queued, the exit request) end
    // this wait early, so it may wait on the socket's descriptor; while the
    // socket is not connected (connecting, offline) the dispatcher waits. An
    // answer is left in the kernel for stepReceive, which reads it next.
    const bool answerAwaited = current == State::receive || current == State::receive_repeat;
    waiter.waitOnSocket(
        *commandSocket, until, [this, seen] { return commandSocket->bytesAvailable() != seen || isExitRequested(); },
        answerAwaited ? LinkWaiter::Arrivals::kernelKeepsData : LinkWaiter::Arrivals::intoSocket);
}
