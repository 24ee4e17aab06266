#pragma once
// Helpers that the exam program's test programs share.
#include "model/StructureElement.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

class ZentraCom;

// Readable texts in the failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace examtest {

// Parses XML text through the DOM and the parser, without the reader's
// own checks; fails the test when it is not well-formed.
std::unique_ptr<StructureElement> parseXml(const QString& xml);

// One queued packet: its command word and its payload in hex, as
// "MOVE_DISPLAY 827b0000" ("SCREENSAVER" without payload).
QStringList queuedCommands(const ZentraCom& link);

// Collects the debug lines written while it lives; other messages go on to
// the handler before it as well.
class DebugLines {
public:
    DebugLines();
    ~DebugLines();
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;
    bool contains(const QString& part) const;
    QStringList lines;
};

}  // namespace examtest
