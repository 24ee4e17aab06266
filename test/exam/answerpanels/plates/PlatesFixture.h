#pragma once
// Shared pieces of the colour plate tests: plate pools written as XML text,
// and the answer-panel fixture with a scripted random source.
#include "AnswerFixture.h"

#include "model/StructureElement.h"
#include "doubles/PlatformDoubles.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platetest {

using answertest::parseXml;
using answertest::stepXml;

// A "Bild" named `id` with one "Symbol" holding `ok` and `nok`.
QString plateXml(const QString& id, const QString& ok = QString(), const QString& nok = QString());
// A "Bildgruppen" (Index `index`) with one "Bildgruppe" of these plates.
QString poolXml(const QStringList& ids, int count, bool sorted, int index = 0);
// A "ColorK" of the eye holding the pool.
QString colorXml(const QString& eye, const QString& pool);
// The picture paths of the DISPLAY_IMAGE commands among those given.
QStringList picturesIn(const QStringList& commands);

class PlatesFixture : public answertest::AnswerFixture {
protected:
    PlatesFixture();
    // Installs the numbers as the program's random source.
    void script(const QList<int>& numbers);

    std::unique_ptr<StructureElement> tree;
    StructureElement* parse(const QString& xml);

private:
    std::unique_ptr<ScriptedRandom> random;
};

}  // namespace platetest
