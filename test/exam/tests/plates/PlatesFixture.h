#pragma once
// Shared pieces of the colour plate tests: templates written as XML text,
// plate pools, and the framework fixture with a scripted random source.
#include "FrameworkFixture.h"

#include <StructureElement.h>
#include <platform/RandomSource.h>

#include <QString>
#include <QStringList>

#include <memory>

namespace platetest {

// Parses XML text into an element tree; fails the test when it is not
// well-formed.
std::unique_ptr<StructureElement> parseXml(const QString& xml);

// A "Bild" named `id` with one "Symbol" holding `ok` and `nok`.
QString plateXml(const QString& id, const QString& ok = QString(), const QString& nok = QString());
// A "Bildgruppen" (Index `index`) with one "Bildgruppe" of these plates.
QString poolXml(const QStringList& ids, int count, bool sorted, int index = 0);
// A "ColorK" of the eye holding the pool.
QString colorXml(const QString& eye, const QString& pool);
// A "Testschritt" of the Typ.
QString stepXml(const QString& typ, const QString& body, int range = 3);

// The picture paths of the DISPLAY_IMAGE commands among those given.
QStringList picturesIn(const QStringList& commands);

class PlatesFixture : public frameworktest::FrameworkFixture {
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
