// Opening a template and loading it into the window's steps: titles, the
// splash's progress, which Typ builds what, the exam configuration and the
// first commands.
#include "ShellFixture.h"

#include <shell/StepTypes.h>

#include "shell/forms/LoadGui.h"

#include "charts/acuity/AcuityTestStep.h"
#include "framework/sequence/SequenceResultWidget.h"
#include "framework/sequence/SequenceSettingsWidget.h"
#include "framework/widgets/DistanceWidgetH.h"

#include "devicelink/link/ZentraCom.h"
#include "model/SequenceElements.h"
#include "model/StructureParser.h"

#include "StepKinds.h"

#include <QCoreApplication>
#include <QFile>
#include <QProgressBar>
#include <QTableWidget>

using namespace shelltest;

namespace {

class Loading : public ShellFixture {};

struct TitleCase {
    const char* file;
    const char* title;
};

class ExamTitle : public ShellFixture, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(ExamTitle, NamesTheTemplate) {
    makeWindow();
    const QString path = writeFile(QString::fromUtf8(GetParam().file), sequence(QString()).toUtf8());
    ASSERT_TRUE(window->openExam(path));
    EXPECT_EQ(window->ui.TopInfoMitte->text(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(window->examPath, QString::fromUtf8(GetParam().title).mid(QStringLiteral("Untersuchung: ").size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExamTitle,
                         ::testing::Values(TitleCase{"G37.vax", "Untersuchung: G37"},
                                           TitleCase{"Test.neu.vax", "Untersuchung: Test.neu"},
                                           TitleCase{"a.b.c.vax", "Untersuchung: a.b"}));

TEST_F(Loading, SplashProgressStepsWithEveryTestStepChild) {
    makeWindow();
    LoadGui splash(nullptr, Qt::WindowFlags(), QString());
    window->splash = &splash;
    QList<int> progress;
    QObject::connect(splash.ui.pbStatusbar, &QProgressBar::valueChanged,
                     [&progress](int value) { progress.append(value); });
    const QString path = writeFile(
        QStringLiteral("exam.vax"),
        sequence(acuityStep(QStringLiteral("r")) + acuityStep(QStringLiteral("l")) + acuityStep(QStringLiteral("rl")))
            .toUtf8());
    ASSERT_TRUE(window->openExam(path));
    // The "Einstellungen" child gives no progress.
    EXPECT_EQ(progress, (QList<int>{20, 50, 65, 80, 100}));
    window->splash = nullptr;
}

// The bar on screen: however seldom loading lets it draw, its last
// picture shows the end of loading, and it draws again afterwards.
TEST_F(Loading, SplashBarIsLeftDrawnAtItsEnd) {
    makeWindow();
    LoadGui splash(nullptr, Qt::WindowFlags(), QString());
    splash.show();
    // As in the program: the splash is on screen before loading begins.
    QCoreApplication::processEvents();
    window->splash = &splash;
    QProgressBar* bar = splash.ui.pbStatusbar;
    struct PaintWatch : QObject {
        QList<int> drawn;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) drawn.append(static_cast<QProgressBar*>(watched)->value());
            return false;
        }
    } watch;
    bar->installEventFilter(&watch);
    QString steps;
    for (int i = 0; i < 12; ++i) steps += acuityStep(QStringLiteral("r"));
    ASSERT_TRUE(window->openExam(writeFile(QStringLiteral("exam.vax"), sequence(steps).toUtf8())));
    ASSERT_FALSE(watch.drawn.isEmpty());
    EXPECT_EQ(watch.drawn.last(), 100);
    EXPECT_TRUE(bar->updatesEnabled());
    window->splash = nullptr;
}

TEST_F(Loading, SettingsAlonePutsTheSettingsAndResultsStepsOnly) {
    openTemplate(sequence(QString()));
    ASSERT_EQ(window->steps.size(), 2);
    EXPECT_EQ(window->steps.first(), window->settingsStep);
    EXPECT_EQ(window->steps.last(), window->resultsStep);
    EXPECT_EQ(window->currentIndex, 0);
    EXPECT_EQ(window->currentStep, window->settingsStep);
    window->setResultsStep();
    EXPECT_EQ(window->resultsStep->table->rowCount(), 0);
}

TEST_F(Loading, TypsNoRowNamesBuildNothing) {
    // Letter case counts; an unknown Typ and a child of another kind are
    // skipped without a message.
    openTemplate(sequence(bareStepOfTyp(QStringLiteral("dog")) + bareStepOfTyp(QStringLiteral("Unbekannt")) +
                          QStringLiteral("<Notizen/>") + acuityStep(QStringLiteral("r"))));
    ASSERT_EQ(window->steps.size(), 3);
    EXPECT_NE(dynamic_cast<AcuityTestStep*>(window->steps.at(1)), nullptr);
    EXPECT_TRUE(platform.notifier().notices().isEmpty());
}

// Each row of the Typ table, through loading: a template with one step of
// its Typ builds the step (but "ExamK", the exam configuration) with both
// of its icons; the model has the element of that tag; and the end-to-end
// walk knows what the step shows on the device, so that it is walked there.
TEST_F(Loading, EveryTypOfTheTableBuildsItsStepWithItsIconsModelElementAndDeviceKind) {
    const StructureParser parser;
    for (const StepType& type : stepTypes()) {
        const QString typ = QString::fromLatin1(type.typ);
        SCOPED_TRACE(type.typ);
        EXPECT_EQ(findStepType(typ), &type) << "not the first row of its Typ";
        EXPECT_EQ(findStepType(typ.toLower()), nullptr) << "letter case counts";

        const std::unique_ptr<StructureElement> element(parser.createElement(typ));
        ASSERT_NE(element, nullptr) << "no model element of the tag";
        EXPECT_EQ(element->tagName(), typ);

        const QString step = QStringLiteral(
                                 "<Testschritt Typ=\"%1\" Distanz=\"6\" Bereich=\"3\" Sehhilfe=\"0\" "
                                 "Mod=\"0\"><%1 Augenmodus=\"r\"/></Testschritt>")
                                 .arg(typ);
        openTemplate(sequence(step));
        if (!type.create) {
            EXPECT_EQ(typ, QStringLiteral("ExamK")) << "only the exam configuration builds no step";
            EXPECT_NE(dynamic_cast<ExamConfigData*>(element.get()), nullptr);
            EXPECT_EQ(window->steps.size(), 2);
            continue;
        }
        ASSERT_EQ(window->steps.size(), 3);
        TestStep* built = window->steps.at(1);
        // A QIcon of a path that names no picture is not null, only empty.
        EXPECT_FALSE(built->icon(false).availableSizes().isEmpty()) << "no icon picture";
        EXPECT_FALSE(built->icon(true).availableSizes().isEmpty()) << "no icon picture when done";
        EXPECT_NE(e2e::stepKind(type.typ), nullptr) << "the end-to-end walk does not know it";
    }
}

QString examConfigStep(const QString& content) {
    return QStringLiteral("<Testschritt Typ=\"ExamK\" Distanz=\"\" Bereich=\"0\" Sehhilfe=\"0\" Mod=\"0\">") + content +
           QStringLiteral("</Testschritt>");
}

QList<double> presets(const SequenceSettingsWidget& settings) {
    QList<double> values;
    for (const DistanceWidgetH* selector : settings.presetWidgets) values.append(selector->currentDistance());
    return values;
}

TEST_F(Loading, TheLastExamConfigurationSetsThePresets) {
    openTemplate(sequence(examConfigStep(QStringLiteral("<ExamK NEAR=\"0.33\" MIDDLE=\"1\" FAR=\"4\"/>")) +
                          examConfigStep(QStringLiteral("<ExamK NEAR=\"0.5\" MIDDLE=\"0.8\" FAR=\"5\"/>"))));
    ASSERT_EQ(window->steps.size(), 2);  // no step for "ExamK"
    EXPECT_EQ(presets(*window->settingsStep), (QList<double>{0.5, 0.8, 5.0}));
}

TEST_F(Loading, AnExamConfigurationStepWithoutChildrenAppliesNothing) {
    openTemplate(sequence(QString()));
    const QList<double> plain = presets(*window->settingsStep);
    openTemplate(sequence(examConfigStep(QString()) + examConfigStep(QStringLiteral("<Notizen/>"))));
    EXPECT_EQ(window->steps.size(), 2);
    EXPECT_EQ(presets(*window->settingsStep), plain);
}

TEST_F(Loading, TheFirstCommandsCalibrateTheFilterThenTheSettingsStepDarkensTheDevice) {
    openTemplate(sequence(acuityStep(QStringLiteral("r"))));
    const QStringList commands = sent();
    ASSERT_GE(commands.size(), 3);
    EXPECT_EQ(commands.mid(0, 3), (QStringList{QStringLiteral("CALIBRATE 04"), QStringLiteral("SCREENSAVER"),
                                               QStringLiteral("SWITCH_LIGHTS 00")}));
    EXPECT_TRUE(window->link->online);
    EXPECT_TRUE(window->link->displayMovesEnabled);
    EXPECT_TRUE(window->link->ledsEnabled);
}

TEST_F(Loading, NothingIsQueuedWhileTheStepsAreBuilt) {
    makeWindow();
    window->link->online = true;
    const QString path = writeFile(QStringLiteral("exam.vax"), sequence(acuityStep(QStringLiteral("rl"))).toUtf8());
    ASSERT_TRUE(window->openExam(path));
    EXPECT_EQ(sent().value(0), QStringLiteral("CALIBRATE 04"));
}

// The link thread may connect at any moment of the loading (it starts
// before the template is read): the connection must not open the link to
// what the steps do while they are built, so the loading's own first
// command is still the first. The visual-field steps reset while they are
// wired, which allows display moves again, and the acuity steps after them
// hear the template's presets.
TEST_F(Loading, AConnectionWhileTheStepsAreBuiltLetsNothingThroughBeforeTheFirstCommands) {
    makeWindow();
    LoadGui splash(nullptr, Qt::WindowFlags(), QString());
    window->splash = &splash;
    ZentraCom* link = window->link;
    QObject::connect(splash.ui.pbStatusbar, &QProgressBar::valueChanged, [link](int value) {
        if (value == 20) QMetaObject::invokeMethod(link, "connectionEstablished", Qt::DirectConnection);
    });
    const QString peri = QStringLiteral(
        "<Testschritt Typ=\"PeriMonoL\" Distanz=\"\" Bereich=\"0\">"
        "<PeriMonoL Augenmodus=\"l\"/></Testschritt>");
    const QString path =
        writeFile(QStringLiteral("exam.vax"),
                  sequence(peri + acuityStep(QStringLiteral("rl"), QStringLiteral("1"), QStringLiteral("0.4")) +
                           acuityStep(QStringLiteral("r"), QStringLiteral("2"), QStringLiteral("1")))
                      .toUtf8());
    ASSERT_TRUE(window->openExam(path));
    EXPECT_EQ(sent().value(0), QStringLiteral("CALIBRATE 04"));
    EXPECT_TRUE(link->online);
    window->splash = nullptr;
}

}  // namespace
