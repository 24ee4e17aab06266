#include "ExamTestSupport.h"

#include "devicelink/packet/CommandTable.h"
#include "devicelink/packet/ComPacket.h"
#include "model/StructureParser.h"
#include "devicelink/link/ZentraCom.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace examtest {

std::unique_ptr<StructureElement> parseXml(const QString& xml) {
    QDomDocument document;
    if (!document.setContent(xml)) {
        ADD_FAILURE() << "not well-formed: " << xml.toStdString();
        return {};
    }
    StructureParser parser;
    return std::unique_ptr<StructureElement>(parser.parse(document));
}

QStringList queuedCommands(const ZentraCom& link) {
    QStringList commands;
    for (const QByteArray& bytes : link.queuedPackets()) {
        const ComPacket header(bytes.constData());
        QString text = QString::fromLatin1(CommandTable::word(header.getCommand()));
        const QByteArray payload = bytes.mid(linkwire::kHeaderSize);
        if (!payload.isEmpty()) text += QLatin1Char(' ') + QString::fromLatin1(payload.toHex());
        commands.append(text);
    }
    return commands;
}

}  // namespace examtest
