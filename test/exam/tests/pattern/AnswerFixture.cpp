/*
 * Turns XML text into element trees for the answer tests and reads back what was sent, as a
 * picture path or the last queued packet.
 */
#include "AnswerFixture.h"

#include <StructureParser.h>
#include <ZentraCom.h>

#include <QDomDocument>

namespace answertest {

std::unique_ptr<StructureElement> parseXml(const QString& xml) {
    QDomDocument document;
    if (!document.setContent(xml)) {
        ADD_FAILURE() << "not well-formed: " << xml.toStdString();
        return {};
    }
    StructureParser parser;
    return std::unique_ptr<StructureElement>(parser.parse(document));
}

QString stepXml(const QString& typ, const QString& children, int range) {
    // The children go in last, so a place marker in their text is not filled by a later arg().
    return QStringLiteral(
               "<Testschritt Typ=\"%1\" Distanz=\"6\" Bereich=\"%2\" Sehhilfe=\"0\" Mod=\"0\">%3</Testschritt>")
        .arg(typ)
        .arg(range)
        .arg(children);
}

QString pictureOf(const QString& command) {
    const QString prefix = QStringLiteral("DISPLAY_IMAGE ");
    // The rest is hex of the path's Latin-1 bytes: "DISPLAY_IMAGE 612E62" gives "a.b".
    if (!command.startsWith(prefix)) return QString();
    return QString::fromLatin1(QByteArray::fromHex(command.mid(prefix.size()).toLatin1()));
}

void AnswerFixture::ringOn() {
    link->switchLights(true);
    sent();
}

QByteArray AnswerFixture::lastPacket() const {
    const QList<QByteArray> packets = link->queuedPackets();
    return packets.isEmpty() ? QByteArray() : packets.last();
}

}  // namespace answertest
