// The English and French translation sources as a whole: every message is
// translated, and each translation keeps what the program relies on of its
// source -- the "%1" arguments it fills in, the line breaks, the blanks it
// pads buttons and joins texts with, and the closing "...", ":" or "?".
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// One "message" element together with the context it stood in; the line number serves only the
// failure texts.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type;  // "unfinished", "vanished", "obsolete" or empty when done
    qint64 line = 0;
};

// A non-empty error means the file could not be opened or is not well-formed; messages read before
// an XML error stay in the list, so check error first.
struct TsFile {
    std::vector<Message> messages;
    QString error;
};

// Reads the file as a stream, keeping the latest context name and one message under construction.
// A message is stored when its "translation" element arrives, so the context name and the source
// have to come before it.
TsFile readTs(const QString& path) {
    TsFile ts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ts.error = QStringLiteral("cannot open ") + path;
        return ts;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starting from a fresh Message keeps texts of the previous one from leaking in, and
            // the line is taken here, while the reader still stands at the start tag.
            message = Message{context, {}, {}, {}, xml.lineNumber()};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // The attribute must be fetched before readElementText, which moves the reader on to
            // the end tag, where there are no attributes.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            // By default readElementText raises an error on child elements, so a translation with
            // nested forms ends up in ts.error rather than as a partial text.
            message.translation = xml.readElementText();
            ts.messages.push_back(message);
        }
    }
    // atEnd() is also true after a parse error, so the loop alone cannot tell a complete file from
    // a broken one.
    if (xml.hasError()) ts.error = path + QStringLiteral(": ") + xml.errorString();
    return ts;
}

QString leadingBlanks(const QString& text) {
    // Text made up only of blanks is returned whole and empty text gives an empty result; the size
    // check ends the count in both cases.
    qsizetype n = 0;
    while (n < text.size() && text.at(n).isSpace()) ++n;
    return text.left(n);
}

QString trailingBlanks(const QString& text) {
    qsizetype n = 0;
    while (n < text.size() && text.at(text.size() - 1 - n).isSpace()) ++n;
    return text.right(n);
}

// The placeholders are sorted because a translation may reorder them: "%2 of %1" matches "%1: %2".
// Repeats are kept, so "%1 %1" does not match "%1".
QStringList arguments(const QString& text) {
    // Takes one or two digits and the localised form, as in "%1", "%12" and "%L1".
    static const QRegularExpression argument(QStringLiteral("%L?[0-9]{1,2}"));
    QStringList found;
    for (auto it = argument.globalMatch(text); it.hasNext();) found << it.next().captured();
    found.sort();
    return found;
}

// The closing mark the reader relies on: "..." of a button that opens
// something, ":" of a label, "?" of a question. A plain "." is not
// compared, so abbreviations can move.
QString closingMark(const QString& text) {
    const QString trimmed = text.trimmed();
    // Trimming comes first so that padding does not hide the mark. Only the last characters count,
    // so "Name:" and the French spelling "Nom :" both give ":".
    if (trimmed.endsWith(QLatin1String("..."))) return QStringLiteral("...");
    for (const char mark : {':', '?', '!'})
        if (trimmed.endsWith(QLatin1Char(mark))) return QString(QLatin1Char(mark));
    // No mark is a result too, so a translation that adds a ":" its source lacks fails the
    // comparison.
    return {};
}

std::string where(const Message& m) {
    return (m.context + QStringLiteral(" \"") + m.source + QStringLiteral("\" -> \"") + m.translation +
            QStringLiteral("\" (line ") + QString::number(m.line) + QStringLiteral(")"))
        .toStdString();
}

// The parameter is the language part of the file name; the file is read again for each test.
class TranslationSourceTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ts = readTs(QStringLiteral(EXAM_TS_DIR "/mirelta_") + QLatin1String(GetParam()) + QStringLiteral(".ts"));
        // A fatal failure in SetUp keeps the test body from running, so the tests never loop over
        // a half-read file.
        ASSERT_TRUE(ts.error.isEmpty()) << ts.error.toStdString();
        // With no messages the loops below would pass without checking anything.
        ASSERT_FALSE(ts.messages.empty());
    }
    TsFile ts;
};

TEST_P(TranslationSourceTest, EveryMessageIsTranslated) {
    for (const Message& m : ts.messages) {
        // A finished message has no type attribute, so whatever value is present counts as a
        // failure.
        EXPECT_TRUE(m.type.isEmpty()) << m.type.toStdString() << ": " << where(m);
        // An empty source has nothing to translate and is excused from the text check, though not
        // from the type check.
        if (!m.source.isEmpty()) {
            EXPECT_FALSE(m.translation.isEmpty()) << where(m);
        }
    }
}

TEST_P(TranslationSourceTest, TranslationKeepsArgumentsBreaksBlanksAndClosingMark) {
    for (const Message& m : ts.messages) {
        if (m.translation.isEmpty()) continue;  // reported by EveryMessageIsTranslated
        EXPECT_EQ(arguments(m.translation), arguments(m.source)) << where(m);
        EXPECT_EQ(m.translation.count(QLatin1Char('\n')), m.source.count(QLatin1Char('\n'))) << where(m);
        EXPECT_EQ(leadingBlanks(m.translation), leadingBlanks(m.source)) << where(m);
        EXPECT_EQ(trailingBlanks(m.translation), trailingBlanks(m.source)) << where(m);
        EXPECT_EQ(closingMark(m.translation), closingMark(m.source)) << where(m);
    }
}

TEST_P(TranslationSourceTest, NoMessageIsListedTwice) {
    QMap<QPair<QString, QString>, qint64> seen;
    for (const Message& m : ts.messages) {
        // Context and source together form the key, so the same German word may appear once in
        // each of several contexts.
        const auto key = qMakePair(m.context, m.source);
        // The streamed text is evaluated only on failure, when the key is present and its value is
        // the line of the earlier entry.
        EXPECT_FALSE(seen.contains(key)) << where(m) << " also at line " << seen.value(key);
        seen.insert(key, m.line);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationSourceTest, ::testing::Values("Englisch", "Francais"));

TEST(TranslationSources, BothLanguagesCarryTheSameMessages) {
    auto keys = [](const char* language) {
        const TsFile ts =
            readTs(QStringLiteral(EXAM_TS_DIR "/mirelta_") + QLatin1String(language) + QStringLiteral(".ts"));
        std::vector<std::string> found;
        for (const Message& m : ts.messages) found.push_back((m.context + QLatin1Char('|') + m.source).toStdString());
        // Sorted because the two files may list their messages in different order. A vector keeps
        // repeats, so a message doubled in one language shows up as well.
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(keys("Englisch"), keys("Francais"));
}

}  // namespace
