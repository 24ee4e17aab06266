// Opening the template and building the sequence of steps from it.
#include "shell/ZentraLocal.h"

#include "shell/ExamPath.h"
#include "shell/forms/LoadGui.h"
#include "shell/forms/LoadGuiSmall.h"

#include "framework/sequence/SequenceResultWidget.h"
#include "framework/sequence/SequenceSettingsWidget.h"
#include "framework/steps/TeststepControl.h"
#include "framework/widgets/DistanceUnitLabel.h"
#include "framework/widgets/DistanceWidget.h"
#include "framework/widgets/GlassesWidget.h"

#include "model/SequenceElements.h"
#include "model/StructureElement.h"
#include "model/TemplateReader.h"
#include "devicelink/link/ZentraCom.h"
#include <platform/ExamPlatform.h>

#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTableWidget>
#include <QTextDocument>
#include <QThread>

namespace {

void debugOut(const QString& line) { qDebug().noquote() << line; }

}  // namespace

bool ZentraLocal::openExam(const QString& path) {
    examPath = path;
    slotAddLogEntry(QStringLiteral("Exam - start:") + path);
    // Loading sets it again right before the first commands.
    if (link) link->ledsEnabled = false;

    const QString rebuilt = exampath::rebuild(path);
    debugOut(QStringLiteral("\nExam - open Def:") + rebuilt + QStringLiteral("\r"));
    slotAddLogEntry(QStringLiteral("Exam - open Def:") + rebuilt);

    // Only a regular file is a template: the path "." of an empty command
    // line is a folder and means no template, like a missing file.
    if (!QFileInfo(rebuilt).isFile()) {
        debugOut(QStringLiteral("Exam - File not exists:") + rebuilt + QStringLiteral("\r"));
        slotAddLogEntry(QStringLiteral("Exam - File not exists:") + rebuilt);
        // No step will ever fill the step texts: the form's sample texts
        // would read as a step that is not there.
        clearStepTexts();
        return true;
    }

    // Read-only: results live in memory, the template is never written,
    // and a write-protected template opens like any other.
    QFile file(rebuilt);
    if (!file.open(QIODevice::ReadOnly)) {
        // The operator sees nothing and the program ends: the debug output
        // is the one place that says which file and why.
        debugOut(QStringLiteral("Exam - File not opened:") + rebuilt + QStringLiteral(": ") + file.errorString() +
                 QStringLiteral("\r"));
        slotAddLogEntry(QStringLiteral("Formular konnte nicht geöffnet werden"));
        return false;
    }
    // One byte more than the bound tells a template above it without
    // reading the rest, whatever size the file claims.
    const QByteArray bytes = TemplateReader::readBounded(file);
    file.close();

    TemplateReader::Result exam = TemplateReader::read(bytes);
    // Too large or too deep is refused unread, and to the operator it is a
    // template that cannot be read like any other.
    if (exam.outcome == TemplateReader::Outcome::NotReadable || exam.outcome == TemplateReader::Outcome::TooDeep ||
        exam.outcome == TemplateReader::Outcome::TooLarge) {
        slotAddLogEntry(QStringLiteral("Formular konnte nicht gelesen werden"));
        ExamPlatform::current().notifier().information(this, tr("Formular öffnen"),
                                                       QStringLiteral("Formular konnte nicht gelesen werden.\n"));
        return false;
    }
    auto* root = dynamic_cast<SequenceData*>(exam.root.get());
    if (exam.outcome != TemplateReader::Outcome::Loaded || !root) return false;

    // The steps keep pointers into the tree for the whole run.
    examTree = std::move(exam.root);
    if (!loadStructure(root)) return false;

    currentIndex = 0;
    setCurrentTest();
    return true;
}

void ZentraLocal::clearStepTexts() {
    for (QLabel* label : {ui.lbTest_TopInfo, ui.lbTest_PicCount, ui.lbEyeMode, ui.lbTestDistanceArea})
        label->setText(QString());
}

void ZentraLocal::putSelectorsIntoInfoPanel(TestStep* step) {
    if (!step->control) return;
    if (GlassesWidget* glasses = step->control->glassesWidget) {
        ui.qhlGlasseLayout->addWidget(glasses->combo);
        glasses->combo->hide();
    }
    if (DistanceWidget* distance = step->control->distanceWidget) {
        if (QLabel* value = distance->valueLabel) {
            ui.qhlDistanceLayout->addWidget(value);
            value->hide();
        }
    }
}

void ZentraLocal::wireStep(TestStep* step, AfterWiring after, ControlGroups groups) {
    step->setPicCountInfoLabel(ui.lbTest_PicCount);
    step->setEyeInfoLabel(ui.lbEyeMode);
    step->addResultLabels(ui.qlResultInfo);
    if (after == AfterWiring::SetMainWindow) step->setMainWindow(this);
    if (after == AfterWiring::ResetStep) step->resetStep();
    putSelectorsIntoInfoPanel(step);
    steps.append(step);
    stepGroups.insert(step, groups);
    addStepGui(step);
}

void ZentraLocal::addStepGui(TestStep* step) {
    connect(settingsStep, &SequenceSettingsWidget::rangePresetChanged, step, &TestStep::rangePresetChanged);
    connect(settingsStep, &SequenceSettingsWidget::glassesPresetChanged, step, &TestStep::glassesPresetChanged);
    ui.hLTestLayout->addWidget(step);
    step->hide();
}

bool ZentraLocal::loadStructure(SequenceData* root) {
    // Nothing the constructors do reaches the controller, even when the
    // link connects meanwhile.
    if (link) {
        link->displayMovesEnabled = false;
        link->holdQuiet();
    }

    examPath = exampath::examName(examPath);
    ui.TopInfoMitte->setText(tr("Untersuchung") + QStringLiteral(": ") +
                             QCoreApplication::translate("ZentraLocal", examPath.toUtf8().constData()));
    setSplashProgress(20);

    steps.clear();
    stepGroups.clear();
    notesDocument = std::make_unique<QTextDocument>();
    settingsStep = new SequenceSettingsWidget(notesDocument.get());
    putSelectorsIntoInfoPanel(settingsStep);
    steps.append(settingsStep);
    ui.hLTestLayout->addWidget(settingsStep->widget());

    ExamConfigData* examConfig = nullptr;
    const int count = root->childCount();
    for (int i = 0; i < count; ++i) {
        StructureElement* child = root->child(i);
        if (dynamic_cast<SettingsData*>(child)) {
            settingsStep->loadSettings(child);
            continue;
        }
        auto* stepData = dynamic_cast<TestStepData*>(child);
        if (!stepData) continue;

        const StepType* type = findStepType(stepData->typ());
        if (type && !type->create) {
            // An "ExamK" step may come without children.
            if (stepData->childCount() > 0)
                if (auto* config = dynamic_cast<ExamConfigData*>(stepData->child(0))) examConfig = config;
        } else if (type) {
            wireStep(type->create(stepData), type->after, type->groups);
        }
        setSplashProgress(20 + (60 * (i + 1)) / count);
    }

    auto* unit = new QLabel(QStringLiteral("m"));
    unit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui.qhlDistanceLayout->addWidget(unit);
    distanceUnitLabel = unit;

    // The presets of the exam configuration come after every
    // "Einstellungen" child.
    if (examConfig)
        settingsStep->setDistances(examConfig->nearDistance(), examConfig->middleDistance(), examConfig->farDistance());
    // The template's presets replace the store's, but they reached the
    // settings page before the steps were connected to it (or found its
    // selectors already there and reported nothing): every step hears them
    // now, as it would hear the operator's choice on that page. The link
    // is still quiet, so nothing moves yet.
    settingsStep->reportTemplatePresets();

    delete resultsStep;
    resultsStep = new SequenceResultWidget();
    putSelectorsIntoInfoPanel(resultsStep);
    steps.append(resultsStep);
    resultsStep->widget()->show();
    resultsStep->repaint();
    resultsStep->widget()->hide();
    connect(resultsStep->setColumnWidths(), &QTableWidget::cellDoubleClicked, this, &ZentraLocal::setCurentTestTab);

    currentIndex = 0;
    currentStep = settingsStep;

    ui.hLTestLayout->addWidget(waitDialog.get());
    waitDialog->hide();
    setSplashProgress(100);

    for (int round = 0; link && round < linkSetup.connectWaitRounds && !link->connected; ++round) QThread::msleep(100);
    slotAddLogEntry(QStringLiteral("loadstruc - erste commands"));

    if (link) {
        // So that the next request to switch the glare ring off is sent.
        link->lastLights = true;
        link->lastDisplay = 0;
        link->ledsEnabled = true;
        link->displayMovesEnabled = true;
        link->releaseQuiet();
        link->calibrate(false, false, true);
    }
    return true;
}
