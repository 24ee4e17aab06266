#include "devicelink/packet/CommandTable.h"

#include <QCoreApplication>

#include <cstring>

namespace {

constexpr const char* kUnknown = QT_TRANSLATE_NOOP("ComPacket", "Befehl unbekannt");

constexpr const char* kDescriptions[ComCommand::kCount] = {
    "",
    QT_TRANSLATE_NOOP("ComPacket", "Version senden"),
    QT_TRANSLATE_NOOP("ComPacket", "Bild anzeigen"),
    QT_TRANSLATE_NOOP("ComPacket", "Displayposition einstellen"),
    QT_TRANSLATE_NOOP("ComPacket", "Höhenverstellung einstellen"),
    QT_TRANSLATE_NOOP("ComPacket", "Höhenverstellung nach oben"),
    QT_TRANSLATE_NOOP("ComPacket", "Höhenverstellung nach unten"),
    QT_TRANSLATE_NOOP("ComPacket", "Höhenverstellung stop"),
    QT_TRANSLATE_NOOP("ComPacket", "Blende einstellen"),
    QT_TRANSLATE_NOOP("ComPacket", "Sehtestgerät calibrate"),
    QT_TRANSLATE_NOOP("ComPacket", "Programm neustarten"),
    QT_TRANSLATE_NOOP("ComPacket", "System neustarten"),
    QT_TRANSLATE_NOOP("ComPacket", "System runterfahren"),
    QT_TRANSLATE_NOOP("ComPacket", "Bildschirmschoner anzeigen"),
    "",
    QT_TRANSLATE_NOOP("ComPacket", "Blendring einstellen"),
    kUnknown,
    QT_TRANSLATE_NOOP("ComPacket", "Befehl ausgeführt"),
    QT_TRANSLATE_NOOP("ComPacket", "Befehl wird ausgeführt"),
    QT_TRANSLATE_NOOP("ComPacket", "Befehl wurde nicht ausgeführt"),
    kUnknown,
    QT_TRANSLATE_NOOP("ComPacket", "Datentransfer"),
};

bool inTable(int command) { return command >= 0 && command < ComCommand::kCount; }

}  // namespace

namespace CommandTable {

const char* word(int command) { return inTable(command) ? linkwire::command::word(command) : nullptr; }

int number(const char* word, std::size_t maxLength) {
    const int found = linkwire::command::find(word, maxLength, ComCommand::kCount);
    return found < 0 ? ComCommand::PING : found;
}

const char* description(int command) { return inTable(command) ? kDescriptions[command] : kUnknown; }

QString examDescription(int command) { return QString::fromUtf8(description(command)); }

QString pcDescription(int command) {
    if (command == ComCommand::CALIBRATE) {
        return QCoreApplication::translate("ComPacket", "Sehtestgerät") + QLatin1Char(' ') +
               QCoreApplication::translate("ComPacket", "zurücksetzten");
    }
    const char* text = description(command);
    if (*text == '\0') return QString();
    return QCoreApplication::translate("ComPacket", text);
}

}  // namespace CommandTable
