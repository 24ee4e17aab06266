#pragma once
// Shared pieces of the answer-panel tests: the framework fixture (test
// platform, a link whose thread is not started, so its queue shows what a
// step sent), templates written as XML text, and readers of what was sent.
#include "FrameworkFixture.h"

#include "model/StructureElement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace answertest {

using examtest::parseXml;

// A "Testschritt" of the given Typ and range holding `children`.
QString stepXml(const QString& typ, const QString& children, int range = 0);

// The payload of a queued DISPLAY_IMAGE as text ("images/DOG_test.png"),
// empty for any other command.
QString pictureOf(const QString& command);

class AnswerFixture : public frameworktest::FrameworkFixture {
protected:
    // The glare ring as the link last switched it: on. What that queued is
    // taken off sent().
    void ringOn();
    // The last queued packet, header and payload.
    QByteArray lastPacket() const;
};

}  // namespace answertest
