/*
 * Builds step templates as XML text, turns the hex payload of a picture command back into its
 * path, and puts the link into a known ring state before a test reads its queue.
 */
#include "AnswerFixture.h"

#include "devicelink/link/ZentraCom.h"

namespace answertest {

QString stepXml(const QString& typ, const QString& children, int range) {
    // The children go in last, so a percent sign followed by a digit inside them is not taken for
    // a placeholder.
    return QStringLiteral(
               "<Testschritt Typ=\"%1\" Distanz=\"6\" Bereich=\"%2\" Sehhilfe=\"0\" Mod=\"0\">%3</Testschritt>")
        .arg(typ)
        .arg(range)
        .arg(children);
}

QString pictureOf(const QString& command) {
    const QString prefix = QStringLiteral("DISPLAY_IMAGE ");
    if (!command.startsWith(prefix)) return QString();
    return QString::fromLatin1(QByteArray::fromHex(command.mid(prefix.size()).toLatin1()));
}

void AnswerFixture::ringOn() {
    link->switchLights(true);
    // Drops the command just queued, so the caller's next sent() holds what the step itself did.
    sent();
}

QByteArray AnswerFixture::lastPacket() const {
    const QList<QByteArray> packets = link->queuedPackets();
    return packets.isEmpty() ? QByteArray() : packets.last();
}

}  // namespace answertest
