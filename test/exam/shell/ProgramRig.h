#pragma once
// What the tests that start the real Mirelta_Exam share: a free port, the
// environment Mirelta_Main gives the program, the notices it logged and the
// pass-through peer's shutdown.
#include "devicelink/packet/CommandTable.h"
#include "devicelink/packet/ComPacket.h"

#include <QFile>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <string>

#include <gtest/gtest.h>

#include "KeptWithTheTest.h"

namespace programrig {

inline quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The system's environment with the program folder `folder`, the notices
// logged to notices.log there, the single-instance name and the link's
// ports: the controller's, a free one and the pass-through peer's; and the
// test's mark, so that the program ends with the test however it ends.
inline QProcessEnvironment programEnvironment(const QTemporaryDir& folder, const QString& instance,
                                              quint16 controllerPort, quint16 passThroughPort) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::string why;
    const std::string mark = testsupport::keptWithTheTest(why);
    if (mark.empty()) ADD_FAILURE() << why;
    const std::size_t equals = mark.find('=');
    if (equals != std::string::npos)
        environment.insert(QString::fromStdString(mark.substr(0, equals)),
                           QString::fromStdString(mark.substr(equals + 1)));
    environment.insert(QStringLiteral("MIRELTA_EXAM_FOLDER"), folder.path());
    environment.insert(QStringLiteral("MIRELTA_EXAM_NOTICE_LOG"), folder.filePath(QStringLiteral("notices.log")));
    environment.insert(QStringLiteral("MIRELTA_EXAM_INSTANCE"), instance);
    environment.insert(QStringLiteral("MIRELTA_EXAM_PORTS"),
                       QStringLiteral("%1,%2,%3").arg(controllerPort).arg(freePort()).arg(passThroughPort));
    return environment;
}

// The message boxes the program logged instead of showing them.
inline QStringList notices(const QTemporaryDir& folder) {
    QFile log(folder.filePath(QStringLiteral("notices.log")));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The pass-through peer's SHUTDOWN_SYSTEM; the program closes.
inline void shutDown(quint16 passThroughPort, int patience) {
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, passThroughPort);
    ASSERT_TRUE(peer.waitForConnected(patience));
    const ComPacket packet(ComCommand::SHUTDOWN_SYSTEM, nullptr, 0);
    peer.write(packet.getPacket(), qint64(packet.getPacketSize()));
    ASSERT_TRUE(peer.waitForBytesWritten(patience));
    peer.disconnectFromHost();
}

}  // namespace programrig
