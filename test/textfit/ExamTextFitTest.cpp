// Every screen of the exam program in German, English and French: the
// settings page, every step of the full sample exam with each eye's panel,
// its pictures and its answers, the results page, the splash, the wait
// dialog and the program's own message dialogs. Each label, button, check
// box, radio button and list entry must fit the room its widget gives it
// in the program's default font.
#include "TextFit.h"

#include <shell/ZentraLocal.h>
#include <shell/forms/InfoWindow.h>
#include <shell/forms/LoadGui.h>
#include <shell/forms/LoadGuiSmall.h>

#include <framework/sequence/SequenceResultWidget.h>
#include <framework/steps/TestGUI.h>
#include <framework/steps/TestStep.h>
#include "doubles/TestPlatform.h"
#include "ShellFixture.h"

#include "appfont/AppFont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QTableWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Language {
    const char* setting;  // "language" in Settings.ini
    const char* qtFile;   // Qt's own texts, or nullptr
};

void PrintTo(const Language& language, std::ostream* os) { *os << language.setting; }

// The program's translations and Qt's own, installed for the object's life
// as main installs them.
class Translations {
public:
    explicit Translations(const Language& language) {
        if (program.load(QStringLiteral("mirelta_%1.qm").arg(QLatin1String(language.setting)),
                         QStringLiteral(EXAM_LANGUAGES_DIR)))
            QApplication::installTranslator(&program);
        if (language.qtFile && qt.load(QLatin1String(language.qtFile), QStringLiteral(EXAM_LANGUAGES_DIR)))
            QApplication::installTranslator(&qt);
    }
    ~Translations() {
        QApplication::removeTranslator(&program);
        QApplication::removeTranslator(&qt);
    }
    bool programLoaded() const { return !program.isEmpty(); }

private:
    QTranslator program;
    QTranslator qt;
};

class ExamTextFit : public ::testing::TestWithParam<Language> {
protected:
    // The program's default font, as main installs it.
    void SetUp() override { appfont::install(); }

    QString screen(const QString& what) const {
        return QLatin1String(GetParam().setting) + QStringLiteral(": ") + what;
    }

    void settle() {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // The screen as it is now, and once more after each answer a panel
    // offers: each of its buttons pressed (answers, keypads, "Start"), each
    // list entry chosen (the result texts and the running states change
    // with them); then the step is cleared again.
    void checkPanel(ZentraLocal& window, TestGUI* panel, const QString& name) {
        settle();
        found.check(&window, screen(name));
        // TEXTFIT_SHOTS=FOLDER keeps a picture of each screen, to look at.
        if (const QString shots = qEnvironmentVariable("TEXTFIT_SHOTS"); !shots.isEmpty()) {
            const QString file =
                screen(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
            window.grab().save(shots + QLatin1Char('/') + file + QStringLiteral(".png"));
        }
        if (!panel) return;
        for (QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(&window) || !button->isEnabled()) continue;

            button->click();
            settle();
            found.check(&window, screen(name + QStringLiteral(" / ") + button->text()));
        }
        for (QComboBox* list : panel->findChildren<QComboBox*>()) {
            if (!list->isVisibleTo(&window)) continue;
            for (int i = 0; i < list->count(); ++i) {
                list->setCurrentIndex(i);
                settle();
                found.check(&window, screen(name + QStringLiteral(" / entry ") + QString::number(i)));
            }
        }
        window.slotClearCurrentStep();
        settle();
        found.check(&window, screen(name + QStringLiteral(" cleared")));
    }

    // A dialog the window opens modally: checked, then closed.
    void checkNextModal(const QString& name) {
        QTimer::singleShot(0, [this, name] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                ADD_FAILURE() << "no dialog for " << name.toStdString();
                return;
            }
            settle();
            found.check(modal, screen(name));
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
    }

    textfit::Collector found;
};

// One language per process, as the program runs (ctest starts each case on
// its own): the distance ranges translate their names once.
TEST_P(ExamTextFit, EveryTextFitsItsWidget) {
    TestPlatform platform;
    platform.setSetting(QStringLiteral("language"), QLatin1String(GetParam().setting));
    Translations translations(GetParam());
    if (QLatin1String(GetParam().setting) != QLatin1String("Deutsch")) {
        ASSERT_TRUE(translations.programLoaded());
    }

    {
        LoadGui splash(nullptr, Qt::WindowFlags(), QString());
        splash.setGeometry(0, 0, 800, 480);
        splash.show();
        settle();
        found.check(&splash, screen(QStringLiteral("splash")));
    }

    const auto window = shelltest::offlineWindow();
    ASSERT_TRUE(window->openExam(QStringLiteral(EXAM_TEMPLATE_DIR "/full-exam.vax")));
    window->setGeometry(0, 0, 800, 480);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // From the settings page through every step to the results page.
    const int last = int(window->steps.size()) - 1;
    for (int index = 0; index <= last; ++index) {
        if (index == 0)
            window->setSettingStep();
        else if (index == last)
            window->setResultsStep();
        else
            emit window->resultsStep->table->cellDoubleClicked(index - 1, 0);
        settle();
        TestStep* step = window->currentStep;
        ASSERT_NE(step, nullptr);
        const QString name = QStringLiteral("step %1 %2").arg(index).arg(step->name());
        if (step->panels.isEmpty()) {
            checkPanel(*window, nullptr, name);
            continue;
        }
        // Each eye's panel, through the eye buttons the window shows (in
        // the default eye order: right, left, both eyes from the left).
        const struct {
            int eye;
            void (ZentraLocal::*press)();
        } eyes[] = {{0, &ZentraLocal::setEyeModeLeftBt},
                    {1, &ZentraLocal::setEyeModeMiddleBt},
                    {2, &ZentraLocal::setEyeModeRightBt}};
        for (const auto& eye : eyes) {
            if (!step->panels.contains(eye.eye)) continue;
            (window.get()->*eye.press)();
            settle();
            TestGUI* panel = step->currentPanel;
            const QString panelName = name + QStringLiteral(" eye ") + QString::number(eye.eye);
            // Every picture of the panel.
            const int pictures = panel ? qMax(1, panel->pictureCount) : 1;
            for (int picture = 0; picture < pictures; ++picture) {
                if (picture > 0) window->setNextTestPic();
                checkPanel(*window, panel, panelName + QStringLiteral(" picture ") + QString::number(picture + 1));
            }
        }
    }

    // The program's own dialogs: the clear-all question and the printer
    // message (no printer set).
    checkNextModal(QStringLiteral("clear-all question"));
    window->slotClearAllSteps();
    checkNextModal(QStringLiteral("no-printer message"));
    window->printExamResult();

    {
        LoadGuiSmall wait(nullptr, Qt::WindowFlags(), QString());
        wait.show();
        settle();
        found.check(&wait, screen(QStringLiteral("wait dialog")));
    }

    EXPECT_GT(found.screensChecked(), 30);
    EXPECT_TRUE(found.report().isEmpty()) << found.report().join(QLatin1Char('\n')).toStdString();
    window->stopLink();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Languages, ExamTextFit,
                         ::testing::Values(Language{"Deutsch", "Deutsch.qm"},
                                           Language{"Englisch", nullptr},
                                           Language{"Francais", "Francais.qm"}),
                         [](const auto& info) { return std::string(info.param.setting); });
// clang-format on

}  // namespace
