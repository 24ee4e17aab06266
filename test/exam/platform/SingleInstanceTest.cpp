// One exam program per user: the first claim owns the name, later ones ask
// it to come to the front, in this process or from another.
#include <platform/SingleInstance.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A name of this test run's own, so that parallel runs and a running exam
// program do not meet.
QString uniqueKey(const char* what) {
    return QStringLiteral("MireltaTest-%1-%2").arg(QString::fromLatin1(what)).arg(QCoreApplication::applicationPid());
}

TEST(SingleInstance, TheFirstClaimsAndASecondInTheProcessAsksItToTheFront) {
    SingleInstance first(uniqueKey("inprocess"));
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    ASSERT_TRUE(first.claim());
    EXPECT_TRUE(first.errorString().isEmpty());

    SingleInstance second(uniqueKey("inprocess"));
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(activations.wait(5000));
    EXPECT_EQ(activations.count(), 1);

    // Still the owner: a third start is sent to it as well.
    SingleInstance third(uniqueKey("inprocess"));
    EXPECT_FALSE(third.claim());
    EXPECT_TRUE(activations.wait(5000));
    EXPECT_EQ(activations.count(), 2);
}

TEST(SingleInstance, TheNameCarriesTheUser) {
    const SingleInstance instance(QStringLiteral("Mirelta_Exam"));
    EXPECT_EQ(instance.serverName(), QStringLiteral("Mirelta_Exam-%1").arg(::getuid()));
}

TEST(SingleInstance, ASecondProcessExitsZeroAfterAskingTheFirst) {
    const QString key = uniqueKey("process");
    SingleInstance first(key);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    ASSERT_TRUE(first.claim());

    QProcess probe;
    probe.start(QStringLiteral(SINGLE_INSTANCE_PROBE), {key});
    ASSERT_TRUE(probe.waitForStarted(10000));
    // The probe blocks on its connection while this loop serves it.
    EXPECT_TRUE(activations.wait(10000));
    // It may have ended while the spy ran the event loop.
    if (probe.state() != QProcess::NotRunning) {
        ASSERT_TRUE(probe.waitForFinished(10000));
    }
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
}

TEST(SingleInstance, AloneTheProcessIsTheFirst) {
    QProcess probe;
    probe.start(QStringLiteral(SINGLE_INSTANCE_PROBE), {uniqueKey("alone")});
    ASSERT_TRUE(probe.waitForFinished(10000));
    EXPECT_EQ(probe.exitCode(), 3);
}

TEST(SingleInstance, AStaleSocketOfAnEndedInstanceIsTakenOver) {
    const QString key = uniqueKey("stale");
    const SingleInstance probe(key);
    // An instance that ended without cleaning up leaves its socket file,
    // bound but listened on by nobody.
    const QByteArray path = QDir(QDir::tempPath()).filePath(probe.serverName()).toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ::unlink(path.constData());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));

    SingleInstance first(key);
    EXPECT_TRUE(first.claim());
    EXPECT_TRUE(first.errorString().isEmpty());
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    SingleInstance second(key);
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(activations.wait(5000));
}

TEST(SingleInstance, AConnectionWithoutTheRequestActivatesNothing) {
    SingleInstance first(uniqueKey("silent"));
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    ASSERT_TRUE(first.claim());
    QLocalSocket stray;
    stray.connectToServer(first.serverName());
    ASSERT_TRUE(stray.waitForConnected(5000));
    stray.write("hello\n");
    stray.waitForBytesWritten(5000);
    stray.disconnectFromServer();
    EXPECT_FALSE(activations.wait(300));
}

}  // namespace
