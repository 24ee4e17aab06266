#include "model/TemplateReader.h"

#include "model/StructureElement.h"
#include "model/StructureParser.h"
#include "model/TemplateText.h"

#include <QDomDocument>
#include <QFile>

TemplateReader::Result TemplateReader::read(const QByteArray& bytes) {
    Result result;
    if (bytes.size() > MaxBytes) {
        result.outcome = Outcome::TooLarge;
        return result;
    }
    const QString text = TemplateText::decode(bytes);
    // Before the DOM: a hostile depth would keep the DOM reader busy for
    // minutes before the parser's own limit could refuse it.
    if (TemplateText::nestsDeeperThan(text, StructureParser::MaxDepth)) {
        result.outcome = Outcome::TooDeep;
        return result;
    }

    QDomDocument document;
    if (!document.setContent(text, false, &result.error)) {
        result.outcome = Outcome::NotReadable;
        return result;
    }
    if (!TemplateText::startsWithElement(text)) {
        result.outcome = Outcome::NoRoot;
        return result;
    }

    StructureParser parser;
    result.root.reset(parser.parse(document));
    result.outcome = result.root ? Outcome::Loaded : Outcome::NoRoot;
    return result;
}

TemplateReader::Result TemplateReader::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Result result;
        result.outcome = Outcome::NotOpened;
        result.error = file.errorString();
        return result;
    }
    // One byte more than the bound tells a file above it, whatever its size
    // claims (it may grow while it is read).
    const QByteArray bytes = file.read(MaxBytes + 1);
    if (bytes.size() > MaxBytes) {
        Result result;
        result.outcome = Outcome::TooLarge;
        return result;
    }
    return read(bytes);
}
