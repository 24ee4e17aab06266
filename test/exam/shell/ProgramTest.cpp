// Mirelta_Exam run as a program: the outcomes of opening its template with
// their exit codes, the message of a template that is not well-formed, and
// a second start. Each run gets a program folder, a single-instance name and
// link ports of its own, a scripted controller to connect to, and ends
// through the pass-through port's SHUTDOWN_SYSTEM when it runs.
#include "ProgramRig.h"
#include "standins/ScriptedController.h"

#include "devicelink/packet/CommandTable.h"
#include "devicelink/packet/ComPacket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kPatience = 20000;  // ms, for everything that should happen

std::string word(const standin::Bytes& request) {
    if (request.size() < linkwire::kHeaderSize) return std::string();
    return std::string(reinterpret_cast<const char*>(request.data() + 8),
                       strnlen(reinterpret_cast<const char*>(request.data() + 8), 16));
}

class ExamProgram : public ::testing::Test {
protected:
    ExamProgram()
        : passThroughPort(programrig::freePort()), instance(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

    ~ExamProgram() override {
        for (auto& process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(kPatience);
            }
        }
    }

    QString folderPath(const QString& name) const { return folder.filePath(name); }

    QString writeTemplate(const QString& name, const QByteArray& bytes) {
        QFile file(folderPath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QProcess& start(const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment =
            programrig::programEnvironment(folder, instance, controller.port(), passThroughPort);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        // The debug output is read by the tests; standard output passes.
        process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process->setWorkingDirectory(folder.path());
        process->start(QStringLiteral(MIRELTA_EXAM_BINARY), arguments);
        EXPECT_TRUE(process->waitForStarted(kPatience));
        processes.push_back(std::move(process));
        return *processes.back();
    }

    // The pass-through peer's SHUTDOWN_SYSTEM; the program closes.
    void shutDown() { programrig::shutDown(passThroughPort, kPatience); }

    // Waits until the program has connected its link, which it does
    // before it opens the template, so a program that is to end has ended
    // soon after.
    void expectRuns(QProcess& process) {
        ASSERT_TRUE(controller.waitForConnections(1, kPatience));
        // Still there after opening: it runs its event loop.
        EXPECT_FALSE(process.waitForFinished(1500)) << "ended with " << process.exitCode();
        shutDown();
        ASSERT_TRUE(process.waitForFinished(kPatience));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }

    // A failed open ends the program: the link is asked to end first.
    void expectEndsAfterOpening(QProcess& process) {
        ASSERT_TRUE(process.waitForFinished(kPatience));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        const QString debug = QString::fromUtf8(process.readAllStandardError());
        debugOutput = debug;
        const int opened = debug.indexOf(QStringLiteral("Exam - open Def:"));
        EXPECT_GE(opened, 0) << debug.toStdString();
        EXPECT_GT(debug.indexOf(QStringLiteral("setExitCmd"), opened), opened) << debug.toStdString();
    }

    QStringList notices() const { return programrig::notices(folder); }

    // The debug output of the last program that expectEndsAfterOpening saw end.
    QString debugOutput;
    QTemporaryDir folder;
    standin::ScriptedController controller;
    quint16 passThroughPort;
    QString instance;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(ExamProgram, AFullTemplateRunsAndItsFirstCommandCalibratesTheFilter) {
    QProcess& exam = start({QStringLiteral(EXAM_TEMPLATE_DIR "/full-exam.vax")});
    ASSERT_TRUE(controller.waitForRequests(3, kPatience));
    EXPECT_EQ(word(controller.request(0)), "CALIBRATE");
    EXPECT_EQ(word(controller.request(1)), "SCREENSAVER");
    EXPECT_EQ(word(controller.request(2)), "SWITCH_LIGHTS");
    expectRuns(exam);
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(ExamProgram, AMissingTemplateRunsWithAnEmptySequence) {
    expectRuns(start({folderPath(QStringLiteral("none.vax"))}));
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(ExamProgram, WithoutArgumentTheFolderIsNoTemplateAndItRuns) { expectRuns(start({})); }

TEST_F(ExamProgram, AWriteProtectedTemplateRuns) {
    const QString path = writeTemplate(QStringLiteral("locked.vax"), "<Sequenz></Sequenz>");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    expectRuns(start({path}));
}

TEST_F(ExamProgram, BlanksWrittenAsBarsFindTheTemplate) {
    QDir(folder.path()).mkdir(QStringLiteral("Storage Card"));
    writeTemplate(QStringLiteral("Storage Card/G37.vax"), "<Testschritt Typ=\"Dog\"/>");
    // Found and opened: its wrong root ends the program.
    expectEndsAfterOpening(start({folderPath(QStringLiteral("Storage|Card/G37.vax"))}));
}

TEST_F(ExamProgram, ATemplateThatIsNotWellFormedSaysSoAndEnds) {
    expectEndsAfterOpening(
        start({writeTemplate(QStringLiteral("broken.vax"), "<Sequenz><Testschritt Typ=\"Dog\"></Sequenz>")}));
    EXPECT_EQ(notices(), QStringList{QStringLiteral("information|Formular öffnen|Formular konnte nicht gelesen "
                                                    "werden.\\n")});
}

// Refused before it is read (a sparse file of 3 GiB) or before its DOM is
// built, each as a template that is not well-formed.
TEST_F(ExamProgram, ATemplateTooLargeOrTooDeepSaysItCannotBeReadAndEnds) {
    const QString large = writeTemplate(QStringLiteral("large.vax"), "<Sequenz></Sequenz>");
    {
        QFile file(large);
        ASSERT_TRUE(file.resize(qint64(3) << 30));
    }
    const QString deep =
        writeTemplate(QStringLiteral("deep.vax"), "<Sequenz>" + QByteArray("<Bildgruppen>").repeated(100000) +
                                                      QByteArray("</Bildgruppen>").repeated(100000) + "</Sequenz>");
    for (const QString& path : {large, deep}) {
        QFile::remove(folderPath(QStringLiteral("notices.log")));
        expectEndsAfterOpening(start({path}));
        EXPECT_EQ(notices(), QStringList{QStringLiteral("information|Formular öffnen|Formular konnte nicht gelesen "
                                                        "werden.\\n")})
            << path.toStdString();
    }
}

// A template that is there but cannot be opened (a write-only file of the
// kernel, which not even root may read) ends the program with nothing on
// screen; the debug output names the file and the system's reason.
TEST_F(ExamProgram, ATemplateThatCannotBeOpenedEndsAndTheDebugOutputSaysWhy) {
    const QString target = QStringLiteral("/proc/sys/vm/drop_caches");
    QFile probe(target);
    if (!QFileInfo(target).isFile() || probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no write-only file " << target.toStdString();
    const QString reason = probe.errorString();
    const QString path = folderPath(QStringLiteral("kernel.vax"));
    ASSERT_TRUE(QFile::link(target, path));

    QProcess& exam = start({path});
    expectEndsAfterOpening(exam);
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_TRUE(debugOutput.contains(QStringLiteral("Exam - File not opened:") + path + QStringLiteral(": ") + reason))
        << debugOutput.toStdString();
}

TEST_F(ExamProgram, AWrongRootEndsWithoutAMessage) {
    expectEndsAfterOpening(
        start({writeTemplate(QStringLiteral("step.vax"), "<Testschritt Typ=\"Dog\" Distanz=\"6\"/>")}));
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(ExamProgram, ASecondStartLeavesTheFirstRunningAndEnds) {
    QProcess& first = start({folderPath(QStringLiteral("none.vax"))});
    ASSERT_TRUE(controller.waitForConnections(1, kPatience));
    QProcess& second = start({folderPath(QStringLiteral("other.vax"))});
    ASSERT_TRUE(second.waitForFinished(kPatience));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // It ends before it opens anything, and says why.
    const QString debug = QString::fromUtf8(second.readAllStandardError());
    EXPECT_FALSE(debug.contains(QStringLiteral("Exam - open Def:")));
    EXPECT_TRUE(debug.contains(QStringLiteral("Exam: another Mirelta_Exam runs (") + instance + QLatin1Char('-')))
        << debug.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(controller.connectionCount(), 1u);
    expectRuns(first);
}

// German is the program's own language: a German start has no translation
// of the program's texts to miss, while a misspelt language still says
// which file it did not find. The folder has no translations at all.
TEST_F(ExamProgram, OnlyALanguageOtherThanGermanMissesItsTranslation) {
    const struct {
        const char* settings;
        const char* missing;  // the line expected, empty for none
    } cases[] = {
        {"", ""},
        {"[General]\nlanguage=Deutsch\n", ""},
        {"[General]\nlanguage=Englsch\n", "no translation mirelta_Englsch.qm"},
    };
    for (const auto& c : cases) {
        QFile::remove(folderPath(QStringLiteral("Settings.ini")));
        if (*c.settings) writeTemplate(QStringLiteral("Settings.ini"), c.settings);
        QProcess& exam = start({folderPath(QStringLiteral("none.vax"))});
        ASSERT_TRUE(controller.waitForConnections(processes.size(), kPatience)) << c.settings;
        shutDown();
        ASSERT_TRUE(exam.waitForFinished(kPatience));
        const QString debug = QString::fromUtf8(exam.readAllStandardError());
        if (*c.missing)
            EXPECT_TRUE(debug.contains(QLatin1String(c.missing))) << c.settings << debug.toStdString();
        else
            EXPECT_FALSE(debug.contains(QStringLiteral("no translation mirelta_")))
                << c.settings << debug.toStdString();
    }
}

}  // namespace
