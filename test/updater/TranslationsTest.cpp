// The tool's translations: every text of the sources is in both files,
// translated, with its placeholders, line breaks and edge blanks; the built
// files translate in the contexts the classes use at run time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>

#include "pcupdater/window/PcUpdater.h"
#include "pcupdater/window/StickMode.h"
#include "pcupdater/window/UpdateManualGui.h"
#include "pcupdater/link/ZentraCom.h"
#include "TempFolder.h"

namespace {

// Translations are checked from two sides: the TS files as text and the built files through a
// translator. readTs flattens a TS file into messages, and keys reduces those to the context and
// source pairs that identify a text. One test inspects the messages themselves, one compares the
// key sets with those of a fresh lupdate run, and one asks the classes' own tr. The files to check
// come in as compile-time strings split at '|'.
struct Message {
    QString context, source, translation, type;
};

// A file that cannot be opened gives an empty list and no failure here; the callers' checks on the
// result have to catch it.
QList<Message> readTs(const QString& path) {
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            // The message is stored at its end tag, once its source and translation have been
            // read. readElementText consumes the end tags of the inner elements, so those do not
            // show up here.
            if (xml.isEndElement() && xml.name() == QLatin1String("message")) messages << current;
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            // The context name comes ahead of its messages and stays in force until the next one.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            current = Message{context, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            current.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute has to be read first: readElementText moves the reader on to the end
            // tag, which has no attributes.
            current.type = xml.attributes().value(QLatin1String("type")).toString();
            current.translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

// Entries marked obsolete or vanished are left out, since they stand for texts the sources no
// longer hold. Unfinished ones still count as present.
QSet<QString> keys(const QList<Message>& messages) {
    QSet<QString> result;
    for (const Message& m : messages)
        if (m.type != QLatin1String("obsolete") && m.type != QLatin1String("vanished"))
            result << m.context + QLatin1Char('|') + m.source;
    return result;
}

QStringList files(const char* list) { return QString::fromUtf8(list).split(QLatin1Char('|'), Qt::SkipEmptyParts); }

TEST(Translations, EveryTextIsTranslatedWithItsPlaceholdersAndBreaks) {
    for (const QString& ts : files(UPDATER_TS_FILES)) {
        SCOPED_TRACE(ts.toStdString());
        const QList<Message> messages = readTs(ts);
        // Keeps an unreadable or nearly empty file from passing because the loop had little to
        // check.
        ASSERT_GT(messages.size(), 50);
        for (const Message& m : messages) {
            SCOPED_TRACE((m.context + QStringLiteral(": ") + m.source).toStdString());
            // A finished entry carries no type, so unfinished, obsolete and vanished ones all fail
            // here.
            EXPECT_TRUE(m.type.isEmpty()) << m.type.toStdString();
            EXPECT_FALSE(m.translation.isEmpty());
            for (const char* mark : {"%1", "%2"})
                EXPECT_EQ(m.source.contains(QLatin1String(mark)), m.translation.contains(QLatin1String(mark)));
            EXPECT_EQ(m.source.count(QLatin1Char('\n')), m.translation.count(QLatin1Char('\n')));
            EXPECT_EQ(m.source.startsWith(QLatin1Char(' ')), m.translation.startsWith(QLatin1Char(' ')));
            EXPECT_EQ(m.source.endsWith(QLatin1Char(' ')), m.translation.endsWith(QLatin1Char(' ')));
        }
    }
}

// lupdate over today's sources finds exactly the texts the files hold. It
// reads the headers the sources include, for the classes' namespace.
TEST(Translations, TheFilesHoldEveryTextOfTheSources) {
    testsupport::TempDir temp("pcupdater-ts");
    const QString fresh = QString::fromStdString(temp.file("fresh.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral(LUPDATE_BINARY),
                  QStringList{"-silent", "-locations", "none", "-I", QStringLiteral(UPDATER_INCLUDE_ROOT)} +
                      files(UPDATER_TEXT_SOURCES) + QStringList{"-ts", fresh});
    // Also false when lupdate could not be started, so the exit code below belongs to a run that
    // ended.
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    const QSet<QString> expected = keys(readTs(fresh));
    ASSERT_FALSE(expected.isEmpty());
    for (const QString& ts : files(UPDATER_TS_FILES)) {
        SCOPED_TRACE(ts.toStdString());
        const QSet<QString> committed = keys(readTs(ts));
        // The difference is taken both ways: a text missing from the file and a leftover in it are
        // separate failures, each named.
        for (const QString& k : expected - committed) ADD_FAILURE() << "missing: " << k.toStdString();
        for (const QString& k : committed - expected) ADD_FAILURE() << "no longer in the sources: " << k.toStdString();
    }
}

struct RuntimeCase {
    const char* file;
    QString window, link, stick, manual;
};

TEST(Translations, TheBuiltFilesTranslateInTheClassesContexts) {
    const QList<RuntimeCase> cases = {
        {UPDATER_QM_ENGLISH, "Mirelta Device Update", "One moment, please.", "No update was found!", " Test images"},
        {UPDATER_QM_FRENCH, "Mise à jour de l'appareil Mirelta", "Un instant, s'il vous plaît.",
         "Aucune mise à jour trouvée !", " Images de test"},
    };
    for (const RuntimeCase& c : cases) {
        SCOPED_TRACE(c.file);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString::fromUtf8(c.file)));
        ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
        // tr returns the German source when it finds no entry, which differs from the expected
        // text, so a wrong context fails too.
        EXPECT_EQ(pcupdater::PcUpdater::tr("Mirelta Geräte Update"), c.window);
        EXPECT_EQ(pcupdater::ZentraCom::tr("Einen Moment bitte."), c.link);
        EXPECT_EQ(pcupdater::StickMode::tr("Es wurde kein Update gefunden!"), c.stick);
        EXPECT_EQ(pcupdater::UpdateManualGui::tr(" Sehtestbilder"), c.manual);
        // Taken out before the next round, so that each language is looked up alone.
        QCoreApplication::removeTranslator(&translator);
    }
}

}  // namespace
