/*
 * Writes small plate pools as XML text and parses them into an element tree that the fixture
 * keeps, so steps and panels can be built on its elements. A scripted random source is installed
 * on the platform from the start, and a test that cares about the draw replaces it before building
 * its step.
 */
#include "PlatesFixture.h"

#include <gtest/gtest.h>

namespace platetest {

QString plateXml(const QString& id, const QString& ok, const QString& nok) {
    return QStringLiteral(
               "<Bild Id=\"%1\"><Symbols><Symbol Pos=\"0|0\" Typ=\"Zahl\" Var=\"\" Vis=\"0\" Deg=\"0\" "
               "Kon=\"100\" ok=\"%2\" nok=\"%3\"/></Symbols></Bild>")
        .arg(id, ok, nok);
}

// The plates are filled in last, so a percent sign inside them is not taken for a placeholder by a
// later arg().
QString poolXml(const QStringList& ids, int count, bool sorted, int index) {
    QString plates;
    for (const QString& id : ids) plates += plateXml(id);
    return QStringLiteral(
               "<Bildgruppen Index=\"%1\"><Bildgruppe Auswahlmenge=\"%2\" Sortiert=\"%3\" Index=\"0\">%4"
               "</Bildgruppe></Bildgruppen>")
        .arg(index)
        .arg(count)
        .arg(sorted ? 1 : 0)
        .arg(plates);
}

QString colorXml(const QString& eye, const QString& pool) {
    return QStringLiteral("<ColorK Augenmodus=\"%1\" Ok=\"\">%2</ColorK>").arg(eye, pool);
}

QStringList picturesIn(const QStringList& commands) {
    QStringList pictures;
    for (const QString& command : commands)
        if (const QString picture = answertest::pictureOf(command); !picture.isEmpty()) pictures.append(picture);
    return pictures;
}

PlatesFixture::PlatesFixture() { script({0}); }

// The new source is installed before the move frees the old one, so the platform is not left with
// a freed source in between.
void PlatesFixture::script(const QList<int>& numbers) {
    auto next = std::make_unique<ScriptedRandom>(numbers);
    platform.setRandom(*next);
    random = std::move(next);
}

StructureElement* PlatesFixture::parse(const QString& xml) {
    tree = parseXml(xml);
    return tree.get();
}

}  // namespace platetest
