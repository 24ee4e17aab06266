#pragma once
// The exam program's link to the controller. Its thread connects to the
// controller's command port, sends the queued commands one at a time, waits
// for each answer and, when the controller stops answering, asks the
// restart peer to restart the controller and connects again. The senders
// run in the GUI thread and only queue packets; they never wait.
#include "devicelink/packet/ComPacket.h"
#include "devicelink/link/LinkSettings.h"
#include "devicelink/link/LinkWaiter.h"
#include "devicelink/link/PassThroughBuffer.h"
#include "linkwire/PacketFramer.h"
#include "devicelink/link/RememberedValue.h"
#include "threadexit/ThreadExit.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

class ZentraCom : public QThread {
    Q_OBJECT

public:
    enum class State { offline, start, connecting, idle, send, send_repeat, receive, receive_repeat, failure };
    Q_ENUM(State)

    // The pass-through server listens from here on; the creator connects
    // the signals (status lamp, shut-down) and starts the thread.
    ZentraCom(QObject* parent, bool online, QString host = QStringLiteral("127.0.0.1"), quint16 port = 3490,
              LinkEndpoints endpoints = LinkEndpoints(), LinkTiming timing = LinkTiming());
    // Requests exit and waits for the thread body if it still runs.
    ~ZentraCom() override;

    // Before start() only.
    void setTiming(const LinkTiming& timing);
    const LinkTiming& timing() const { return timing_; }
    // Where the link connects and listens.
    const QString& commandHost() const { return host; }
    quint16 commandPort() const { return port; }
    const LinkEndpoints& endpoints() const { return endpoints_; }
    // Before start() only: called in the link thread on every change of
    // the state.
    void setStateObserver(std::function<void(State)> observer) { stateObserver_ = std::move(observer); }

    void setExitCmd();
    void clearQueue();
    // Drops only the waiting packets of one command (ComCommand number),
    // e.g. a picture superseded by the next, and keeps the moves and
    // filter settings queued around them.
    void dropQueued(int command);

    // Device commands (GUI thread).
    void heightUp();
    void heightDown();
    void heightStop();
    void moveDisplay(double position);
    void setFilter(int filter);
    void switchLights(bool on);
    // The glare ring may be in either state (a step cleared, an eye entered
    // again, a glare procedure interrupted): the next switchLights goes
    // out whatever its value. Prefer it to storing a value in lastLights,
    // which claims a state the device may not be in.
    void forgetLights();
    void calibrate(bool height, bool display, bool filter);
    void displayImage(const QString& name);
    void showScreensaver();
    void switchLeds(const char* pattern);

    void showReady();
    void showBusy();

    // Observation: the state of the link thread, the serialised packets
    // still queued, and the port the pass-through server listens on.
    State state() const { return connection_state.load(); }
    QList<QByteArray> queuedPackets() const;
    quint16 passThroughPort() const;

    // Flags and remembered values shared with the rest of the program.
    std::atomic<bool> online;
    std::atomic<bool> connected{false};
    std::atomic<bool> readyShown{true};
    std::atomic<bool> ledsEnabled{true};
    std::atomic<bool> displayMovesEnabled{true};
    RememberedValue<bool> lastLights{false};
    RememberedValue<int> lastDisplay{0};
    // 4 stands for an unknown filter position: never sent.
    std::atomic<int> lastFilter{4};

    // While the exam builds or resets its steps nothing they do may reach
    // the controller, and a connection made meanwhile must not enable
    // sending behind the window's back: holdQuiet() sets online false and
    // keeps it so against the link thread until releaseQuiet() sets it
    // true (GUI thread).
    void holdQuiet();
    void releaseQuiet();

signals:
    void commandFinished();
    void communicationFailure();
    void stateChanged(ZentraCom::State state);
    void setInfoToView(QString text);
    void setInfoToLogWindow(QString text);
    // The status lamp: ready or busy (the window shows its pictures);
    // emitted in the GUI thread, in the order of the changes.
    void statusLampChanged(bool ready);
    // SHUTDOWN_SYSTEM from the pass-through peer: the program closes.
    void shutdownRequested();
    // The command port is connected again after a link failure (and the
    // restart request it made): the controller may have started afresh, so
    // the program sends its current state again. Emitted in the link thread.
    void reconnected();
    // Link thread to GUI thread: the status lamp is to follow readyShown.
    void statusRefreshRequested(QPrivateSignal);

public slots:
    void update();

private slots:
    void connectionEstablished();
    void error();
    void readRecvData();
    void acceptRecvConnection();
    void readRecvDataExam();

protected:
    void run() override;

private:
    // Thread body helpers (link thread).
    QTcpSocket* createCommandSocket();
    void closeSocket(QTcpSocket*& socket);
    bool connectSocket(QTcpSocket& socket, const QString& toHost, quint16 toPort, const QDeadlineTimer& deadline,
                       QElapsedTimer& lastAttempt);
    bool connectCommandSocket(int waitMs);
    // fromKernel: also what the kernel holds, while no whole answer is.
    void pullAnswerBytes(bool fromKernel);
    QString failText() const;
    void waitForWork();
    bool answerWaiting();
    bool isExitRequested() const;
    void setState(State state);
    void stepStart();
    void stepConnecting();
    void stepIdle();
    void stepSend();
    void stepReceive();
    void stepFailure();
    void actOnAnswer();
    void resendOrFail(bool repeated);
    void finishCurrentPacket();
    void giveUpCurrentPacket();
    int finalAnswerTimeoutMs() const;
    void goOffline();
    void restartDeviceTool();
    void sendRestartRequest(const QDeadlineTimer& deadline);
    void dropIncompleteAnswer();

    // Sender helpers (GUI thread).
    void queue(std::unique_ptr<ComPacket> packet, const std::function<void()>& remember = {});
    // Either thread, with linkMutex held: the setting a packet carried is
    // unknown again once the packet is dropped or given up.
    void forgetRememberedValueOf(const ComPacket& packet);
    void forgetRememberedValues();
    void refreshStatusLamp();
    void applyStatusRefresh();
    std::atomic<bool> statusRefreshPending{false};
    void setStatusLamp(bool ready);
    void closeMainWindow();

    void log(const QString& text);
    static void debugOut(const QString& text);

    QString host;
    quint16 port;
    LinkEndpoints endpoints_;
    LinkTiming timing_;

    std::function<void(State)> stateObserver_;
    std::atomic<State> connection_state{State::start};
    int waitPeriod = 0;
    QDeadlineTimer stateDeadline{QDeadlineTimer::Forever};
    QElapsedTimer lastConnectAttempt;
    linkwire::PacketFramer answerFramer;
    int syntaxErrors = 0;
    // Link thread: a failure was handled and no connection made since.
    bool failedSinceConnect = false;
    // Repeats of the packet in flight; a packet that would need one more is
    // given up.
    static constexpr int kMaxResends = 2;
    int resends = 0;

    mutable QMutex linkMutex;
    // Orders a connection's setting of online against holdQuiet and
    // releaseQuiet, so that neither thread's write outlives the other's.
    QMutex quietMutex;
    bool quietHeld = false;
    std::deque<std::unique_ptr<ComPacket>> sendQueue;
    bool exitRequested = false;

    // The last thing the thread body does is to set this; whoever reads it
    // set owns everything the body left (sockets, packet, waiter, framer).
    // QThread::wait() is no such hand-off where the thread has already
    // finished: it then returns on a flag of its own.
    std::atomic<bool> bodyFinished{false};
    // Qt still ends the thread after run() has returned, in this object's
    // own QThread part: the destructor waits for the thread's real exit.
    ThreadExit threadExit;
    void takeOverFromLinkThread() const;

    std::unique_ptr<ComPacket> currentPacket;
    ComPacket answerHeader;

    QTcpSocket* commandSocket = nullptr;
    LinkWaiter waiter;

    QTcpServer* passServer = nullptr;
    QPointer<QTcpSocket> passSocket;
    PassThroughBuffer passBuffer;
};
