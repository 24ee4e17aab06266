/*
 * Composes plate templates from nested XML text, parses them into trees and decodes the pictures
 * that commands ask for. The builders nest plates in a pool, the pool in an eye's element and that
 * in a step. The fixture owns the tree and the random source, so both outlive the calls that set
 * them.
 */
#include "PlatesFixture.h"

#include <StructureParser.h>

#include <QDomDocument>

#include <gtest/gtest.h>

namespace platetest {

std::unique_ptr<StructureElement> parseXml(const QString& xml) {
    QDomDocument document;
    if (!document.setContent(xml)) {
        ADD_FAILURE() << "not well-formed: " << xml.toStdString();
        return {};
    }
    StructureParser parser;
    return std::unique_ptr<StructureElement>(parser.parse(document));
}

QString plateXml(const QString& id, const QString& ok, const QString& nok) {
    // One arg() call fills all three places in a single pass, so a marker inside a value stays
    // plain text.
    return QStringLiteral("<Bild Id=\"%1\"><Symbols><Symbol Pos=\"0|0\" Typ=\"Zahl\" Var=\"\" Vis=\"0\" Deg=\"0\" "
                          "Kon=\"100\" ok=\"%2\" nok=\"%3\"/></Symbols></Bild>")
        .arg(id, ok, nok);
}

QString poolXml(const QStringList& ids, int count, bool sorted, int index) {
    QString plates;
    for (const QString& id : ids) plates += plateXml(id);
    return QStringLiteral("<Bildgruppen Index=\"%1\"><Bildgruppe Auswahlmenge=\"%2\" Sortiert=\"%3\" Index=\"0\">%4"
                          "</Bildgruppe></Bildgruppen>")
        .arg(index)
        .arg(count)
        .arg(sorted ? 1 : 0)
        .arg(plates);
}

QString colorXml(const QString& eye, const QString& pool) {
    return QStringLiteral("<ColorK Augenmodus=\"%1\" Ok=\"\">%2</ColorK>").arg(eye, pool);
}

QString stepXml(const QString& typ, const QString& body, int range) {
    return QStringLiteral("<Testschritt Typ=\"%1\" Distanz=\"6\" Bereich=\"%2\" Sehhilfe=\"0\" Mod=\"0\">%3</Testschritt>")
        .arg(typ)
        .arg(range)
        .arg(body);
}

QStringList picturesIn(const QStringList& commands) {
    QStringList pictures;
    for (const QString& command : commands)
        if (command.startsWith(QStringLiteral("DISPLAY_IMAGE ")))
            pictures.append(QString::fromLatin1(QByteArray::fromHex(command.mid(14).toLatin1())));
    return pictures;
}

PlatesFixture::PlatesFixture() { script({0}); }

// The platform is switched to the new source before the assignment destroys the old one. Moving
// the pointer leaves the object at the address just installed.
void PlatesFixture::script(const QList<int>& numbers) {
    auto next = std::make_unique<ScriptedRandom>(numbers);
    platform.setRandom(*next);
    random = std::move(next);
}

// Replaces the previous tree, so pointers from an earlier call dangle; null when the text is not
// well-formed.
StructureElement* PlatesFixture::parse(const QString& xml) {
    tree = parseXml(xml);
    return tree.get();
}

}  // namespace platetest
