#include "TemplateReader.h"

#include "StructureElement.h"
#include "StructureParser.h"

#include <QDomDocument>
#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

QString TemplateReader::decode(const QByteArray &bytes)
{
    // Stateless, so that a sequence cut short at the end counts as invalid
    // instead of being held back for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

bool TemplateReader::startsWithElement(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i >= text.size() || text.at(i) != QLatin1Char('<'))
        return false;
    const QStringView rest = QStringView(text).mid(i);
    return !rest.startsWith(QLatin1String("<?")) && !rest.startsWith(QLatin1String("<!--"));
}

bool TemplateReader::nestsDeeperThan(const QString &text, int limit)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limit)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // A stream error ends the scan; the DOM reader reports it.
    return false;
}

bool TemplateReader::setContent(QDomDocument &document, const QByteArray &bytes, QString *error)
{
    return document.setContent(decode(bytes), false, error);
}

TemplateReader::Result TemplateReader::read(const QByteArray &bytes)
{
    Result result;
    const QString text = decode(bytes);
    if (nestsDeeperThan(text, StructureParser::MaxDepth)) {
        result.outcome = Outcome::NoRoot;
        return result;
    }

    QDomDocument document;
    if (!document.setContent(text, false, &result.error)) {
        result.outcome = Outcome::NotReadable;
        return result;
    }
    if (!startsWithElement(text)) {
        result.outcome = Outcome::NoRoot;
        return result;
    }

    StructureParser parser;
    result.root.reset(parser.parse(document));
    result.outcome = result.root ? Outcome::Loaded : Outcome::NoRoot;
    return result;
}

TemplateReader::Result TemplateReader::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Result result;
        result.outcome = Outcome::NotOpened;
        result.error = file.errorString();
        return result;
    }
    return read(file.readAll());
}
