#include "CommandTable.h"

#include <QCoreApplication>

#include <cstring>

namespace {

struct Entry {
    const char* word;
    const char* description;
};

constexpr const char* kUnknown = QT_TRANSLATE_NOOP("ComPacket", "Befehl unbekannt");

constexpr Entry kTable[ComCommand::kCount] = {
    {"PING", ""},
    {"IDENTIFY", QT_TRANSLATE_NOOP("ComPacket", "Version senden")},
    {"DISPLAY_IMAGE", QT_TRANSLATE_NOOP("ComPacket", "Bild anzeigen")},
    {"MOVE_DISPLAY", QT_TRANSLATE_NOOP("ComPacket", "Displayposition einstellen")},
    {"ADJUST_HEIGHT", QT_TRANSLATE_NOOP("ComPacket", "Höhenverstellung einstellen")},
    {"HEIGHT_UP", QT_TRANSLATE_NOOP("ComPacket", "Höhenverstellung nach oben")},
    {"HEIGHT_DOWN", QT_TRANSLATE_NOOP("ComPacket", "Höhenverstellung nach unten")},
    {"HEIGHT_STOP", QT_TRANSLATE_NOOP("ComPacket", "Höhenverstellung stop")},
    {"SET_FILTER", QT_TRANSLATE_NOOP("ComPacket", "Blende einstellen")},
    {"CALIBRATE", QT_TRANSLATE_NOOP("ComPacket", "Sehtestgerät calibrate")},
    {"RESTART_PROGRAM", QT_TRANSLATE_NOOP("ComPacket", "Programm neustarten")},
    {"REBOOT_SYSTEM", QT_TRANSLATE_NOOP("ComPacket", "System neustarten")},
    {"SHUTDOWN_SYSTEM", QT_TRANSLATE_NOOP("ComPacket", "System runterfahren")},
    {"SCREENSAVER", QT_TRANSLATE_NOOP("ComPacket", "Bildschirmschoner anzeigen")},
    {"BLANK", ""},
    {"SWITCH_LIGHTS", QT_TRANSLATE_NOOP("ComPacket", "Blendring einstellen")},
    {"SWITCH_LEDS", kUnknown},
    {"RE_SUCCESS", QT_TRANSLATE_NOOP("ComPacket", "Befehl ausgeführt")},
    {"RE_RECEIVED", QT_TRANSLATE_NOOP("ComPacket", "Befehl wird ausgeführt")},
    {"RE_FAIL", QT_TRANSLATE_NOOP("ComPacket", "Befehl wurde nicht ausgeführt")},
    {"RE_SYNTAX_ERROR", kUnknown},
    {"DATA_TRANSFER", QT_TRANSLATE_NOOP("ComPacket", "Datentransfer")},
};

bool inTable(int command) { return command >= 0 && command < ComCommand::kCount; }

}  // namespace

namespace CommandTable {

const char* word(int command) { return inTable(command) ? kTable[command].word : nullptr; }

int number(const char* word, std::size_t maxLength) {
    std::size_t length = 0;
    while (length < maxLength && word[length] != '\0') ++length;
    for (int i = 0; i < ComCommand::kCount; ++i) {
        const char* candidate = kTable[i].word;
        if (std::strlen(candidate) == length && std::memcmp(candidate, word, length) == 0) return i;
    }
    return ComCommand::PING;
}

const char* description(int command) { return inTable(command) ? kTable[command].description : kUnknown; }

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
