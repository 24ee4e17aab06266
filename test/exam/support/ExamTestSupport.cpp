/*
 * Turns XML text into a model, queued packets into readable lines and Qt's messages into a
 * searchable list. Qt takes a plain function as its message handler, so collect finds the living
 * DebugLines object through a pointer shared across the file. That object's constructor and
 * destructor switch the collecting on and off.
 */
#include "ExamTestSupport.h"

#include "devicelink/packet/CommandTable.h"
#include "devicelink/packet/ComPacket.h"
#include "model/StructureParser.h"
#include "devicelink/link/ZentraCom.h"

#include <QDomDocument>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace examtest {

std::unique_ptr<StructureElement> parseXml(const QString& xml) {
    QDomDocument document;
    if (!document.setContent(xml)) {
        ADD_FAILURE() << "not well-formed: " << xml.toStdString();
        return {};
    }
    StructureParser parser;
    // The parser hands back a raw pointer, which the caller owns from here on.
    return std::unique_ptr<StructureElement>(parser.parse(document));
}

QStringList queuedCommands(const ZentraCom& link) {
    QStringList commands;
    for (const QByteArray& bytes : link.queuedPackets()) {
        const ComPacket header(bytes.constData());
        QString text = QString::fromLatin1(CommandTable::word(header.getCommand()));
        // What follows the header is the payload; a packet of just the header leaves it empty, and
        // the word then stands alone without a space.
        const QByteArray payload = bytes.mid(linkwire::kHeaderSize);
        if (!payload.isEmpty()) text += QLatin1Char(' ') + QString::fromLatin1(payload.toHex());
        commands.append(text);
    }
    return commands;
}

}  // namespace examtest

namespace examtest {
namespace {

// Room for one collector, so two DebugLines objects must not live at the same time.
DebugLines* currentDebugLines = nullptr;
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Messages of every type are kept; the type matters only for passing them on.
    if (currentDebugLines) currentDebugLines->lines.append(text);
    if (previousHandler && type != QtDebugMsg) previousHandler(type, context, text);
}

}  // namespace

DebugLines::DebugLines() {
    // Set before the handler is installed, so no message arrives without a collector. The
    // destructor undoes both in reverse order.
    currentDebugLines = this;
    previousHandler = qInstallMessageHandler(collect);
}

DebugLines::~DebugLines() {
    qInstallMessageHandler(previousHandler);
    currentDebugLines = nullptr;
}

bool DebugLines::contains(const QString& part) const {
    for (const QString& line : lines)
        if (line.contains(part)) return true;
    return false;
}

}  // namespace examtest
