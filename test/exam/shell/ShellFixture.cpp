/*
 * Builds the exam templates and the main windows that the shell tests run on. The template helpers
 * return XML fragments that are nested as plain strings; the fixture writes the finished template
 * into the test platform's folder and has a window open it. sent() then reads the link's queue
 * from the position `seen` to its end, so makeWindow() resets that position for each new window,
 * and a window must exist before sent() is called.
 */
#include "ShellFixture.h"

#include "devicelink/link/ZentraCom.h"

#include <QFile>

namespace shelltest {

// One panel per character of `eyes`: "rl" puts two SehschaerfeK elements, first r and then l, into
// the same Testschritt. An empty string gives a step without panels.
QString acuityStep(const QString& eyes, const QString& range, const QString& distance) {
    QString panels;
    for (const QChar eye : eyes) {
        panels += QStringLiteral(
                      "<SehschaerfeK Augenmodus=\"%1\"><Bildgruppen Index=\"0\">"
                      "<Bildgruppe Auswahlmenge=\"1\" Sortiert=\"1\" Index=\"0\"><Bild Id=\"Landolt_0_5_a.png-info\">"
                      "<Symbols><Symbol Pos=\"0|0\" Typ=\"Landoltring\" Var=\"\" Vis=\"0.5\" Deg=\"0\" Kon=\"100\"/>"
                      "</Symbols><Levels><Level Vis=\"0.5\"/></Levels></Bild></Bildgruppe>"
                      "</Bildgruppen></SehschaerfeK>")
                      .arg(eye);
    }
    // The three-argument arg() fills all places in one pass, so a percent sign inside the panels'
    // text cannot be taken for a place marker.
    return QStringLiteral(
               "<Testschritt Typ=\"SehschaerfeK\" Distanz=\"%1\" Bereich=\"%2\" Sehhilfe=\"0\" Mod=\"0\">"
               "<Quoten VLim=\"0.5\"><Quote Vis=\"0.5\" Quo=\"60\"/></Quoten>%3</Testschritt>")
        .arg(distance, range, panels);
}

QString bareStepOfTyp(const QString& typ) {
    return QStringLiteral("<Testschritt Typ=\"%1\" Distanz=\"6\" Bereich=\"3\" Sehhilfe=\"0\" Mod=\"0\"/>").arg(typ);
}

QString sequence(const QString& steps, bool withSettings) {
    const QString settings = withSettings ? QStringLiteral(
                                                "<Einstellungen Sehhilfe=\"0\">"
                                                "<Einstellung Bereich=\"3\" Distanz=\"6\"/></Einstellungen>")
                                          : QString();
    return QStringLiteral("<Sequenz>") + settings + steps + QStringLiteral("</Sequenz>");
}

std::unique_ptr<ZentraLocal> offlineWindow() {
    auto window = std::make_unique<ZentraLocal>();
    LinkSetup setup;
    setup.port = 1;
    setup.endpoints.passThroughPort = 0;
    setup.startThread = false;
    setup.connectWaitRounds = 0;
    window->setLinkSetup(setup);
    window->init();
    return window;
}

ShellFixture::ShellFixture() = default;

// The body runs before the members are destroyed, so the window goes while `platform` still
// exists.
ShellFixture::~ShellFixture() { window.reset(); }

QString ShellFixture::writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = platform.folder().filePath(name);
    QFile file(path);
    // Not fatal, because gtest's fatal checks need a function returning void; the test is marked
    // as failed and goes on.
    if (!file.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << path.toStdString();
    file.write(bytes);
    return path;
}

ZentraLocal& ShellFixture::makeWindow() {
    // The new window is complete before the assignment destroys an earlier one, so for a moment
    // both exist.
    window = offlineWindow();
    // A new link has its own queue; the old count would make sent() skip its first commands. What
    // init() queues counts as not yet seen.
    seen = 0;
    return *window;
}

ZentraLocal& ShellFixture::openTemplate(const QString& xml) {
    makeWindow();
    const QString path = writeFile(QStringLiteral("exam.vax"), xml.toUtf8());
    EXPECT_TRUE(window->openExam(path));
    return *window;
}

QStringList ShellFixture::sent() {
    // Only read: clearing would make the link forget its remembered values.
    const QStringList commands = queuedCommands(*window->link);
    // With `seen` at 3 and five commands queued, this takes the last two; with nothing new it is
    // empty.
    const QStringList fresh = commands.mid(seen);
    seen = commands.size();
    return fresh;
}

}  // namespace shelltest
