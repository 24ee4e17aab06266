#include "model/TemplateText.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace TemplateText {

QString decode(const QByteArray& bytes) {
    // Stateless, so that a sequence cut short at the end counts as invalid
    // instead of being held back for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes);
}

bool startsWithElement(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    if (i >= text.size() || text.at(i) != QLatin1Char('<')) return false;
    const QStringView rest = QStringView(text).mid(i);
    return !rest.startsWith(QLatin1String("<?")) && !rest.startsWith(QLatin1String("<!--"));
}

bool nestsDeeperThan(const QString& text, int limit) {
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limit) return true;
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    // A stream error ends the scan; the DOM reader reports it.
    return false;
}

}  // namespace TemplateText
