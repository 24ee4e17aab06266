/*
 * Three visual-field panels, for the left eye, the right eye and both eyes, each joining its own
 * chart to a peri::PanelRun that holds the LED states and the progress of the run. A click goes
 * through the panel's slot to the run, and updateResult then turns the run's grade into a result
 * text and state. enter and hideEvent tell the run when the panel comes on screen and leaves it,
 * so that the device's LED follows.
 */
#include "PeriTestGUIs.h"

#include <TestConfigElements.h>

#include <QHideEvent>
#include <QPushButton>

// The config element is not read, so a new panel starts untested. The run is built from the chart
// and its buttons, which means chart has to be initialised before run.
PeriMonoLTestGUI::PeriMonoLTestGUI(PeriMonoLConfigData*)
    : chart(new PeriMonoLWidget),
      run(*this, peri::Field::LeftEye, chart, chart->buttons(),
          {tr("Start"), tr("erkannt"), tr("nicht erkannt"), tr("Test abgeschlossen.")}) {
    connect(run.firstButton(), &QPushButton::clicked, this, &PeriMonoLTestGUI::slotOkButton);
    connect(run.secondButton(), &QPushButton::clicked, this, &PeriMonoLTestGUI::slotFailButton);
    setTestLayout(run.layout());
    // Called inside the constructor, this resolves to this class's own clear, even if a subclass
    // overrides it.
    clear();
}

StructureElement* PeriMonoLTestGUI::resultData(int eye) {
    auto* element = new PeriMonoLConfigData;
    run.store(*element, eye);
    return element;
}

void PeriMonoLTestGUI::clear() {
    run.clear();
    TestGUI::clear();
    // Comes after run.clear(), so the LEDs are graded as untested and the result reads
    // "unvollständig".
    updateResult();
}

// One button has two roles: the first click starts the run, later ones record the lit LED as seen.
// Regrading after each click is harmless, as the grade stays incomplete until the run is decided.
void PeriMonoLTestGUI::slotOkButton() {
    run.firstAnswer();
    updateResult();
}

void PeriMonoLTestGUI::slotFailButton() {
    run.secondAnswer();
    updateResult();
}

void PeriMonoLTestGUI::enter() { run.entered(); }

void PeriMonoLTestGUI::updateResult() {
    // grade() answers with plain numbers, so Passed and Failed must keep matching its 0 and 1.
    switch (run.grade()) {
    case Passed:
        setResult(tr("regelrecht"), Passed);
        break;
    case Failed:
        setResult(tr("nicht regelrecht"), Failed);
        break;
    default:
        setResult(tr("unvollständig"), Incomplete);
        break;
    }
    TestGUI::updateResult();
}

void PeriMonoLTestGUI::hideEvent(QHideEvent* event) {
    // A spontaneous hide comes from the window system, for example when the window is minimised;
    // the LED is then left as it is.
    if (!event->spontaneous()) run.left();
    TestGUI::hideEvent(event);
}

PeriMonoRTestGUI::PeriMonoRTestGUI(PeriMonoRConfigData*)
    : chart(new PeriMonoRWidget),
      run(*this, peri::Field::RightEye, chart, chart->buttons(),
          {tr("Start"), tr("erkannt"), tr("nicht erkannt"), tr("Test abgeschlossen.")}) {
    connect(run.firstButton(), &QPushButton::clicked, this, &PeriMonoRTestGUI::slotOkButton);
    connect(run.secondButton(), &QPushButton::clicked, this, &PeriMonoRTestGUI::slotFailButton);
    setTestLayout(run.layout());
    clear();
}

StructureElement* PeriMonoRTestGUI::resultData(int eye) {
    auto* element = new PeriMonoRConfigData;
    run.store(*element, eye);
    return element;
}

void PeriMonoRTestGUI::clear() {
    run.clear();
    TestGUI::clear();
    updateResult();
}

void PeriMonoRTestGUI::slotOkButton() {
    run.firstAnswer();
    updateResult();
}

void PeriMonoRTestGUI::slotFailButton() {
    run.secondAnswer();
    updateResult();
}

void PeriMonoRTestGUI::enter() { run.entered(); }

void PeriMonoRTestGUI::updateResult() {
    // With 27 LEDs seen and one missed, the finished run grades 1, "nicht regelrecht"; the same
    // miss while the run is still going grades 2, "unvollständig".
    switch (run.grade()) {
    case Passed:
        setResult(tr("regelrecht"), Passed);
        break;
    case Failed:
        setResult(tr("nicht regelrecht"), Failed);
        break;
    default:
        setResult(tr("unvollständig"), Incomplete);
        break;
    }
    TestGUI::updateResult();
}

void PeriMonoRTestGUI::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) run.left();
    TestGUI::hideEvent(event);
}

PeriTestGUI::PeriTestGUI(PeriConfigData*)
    : chart(new PeriWidget),
      run(*this, peri::Field::BothEyes, chart, chart->buttons(),
          {tr("Start"), tr("erkannt"), tr("nicht erkannt"), tr("Test abgeschlossen.")}) {
    connect(run.firstButton(), &QPushButton::clicked, this, &PeriTestGUI::slotOkButton);
    connect(run.secondButton(), &QPushButton::clicked, this, &PeriTestGUI::slotFailButton);
    setTestLayout(run.layout());
    clear();
}

// Each call makes a new element, and the panel keeps no pointer to it.
StructureElement* PeriTestGUI::resultData(int eye) {
    auto* element = new PeriConfigData;
    run.store(*element, eye);
    return element;
}

void PeriTestGUI::clear() {
    run.clear();
    TestGUI::clear();
}

void PeriTestGUI::slotOkButton() {
    run.firstAnswer();
    updateResult();
}

void PeriTestGUI::slotFailButton() {
    run.secondAnswer();
    updateResult();
}

void PeriTestGUI::enter() { run.entered(); }

void PeriTestGUI::updateResult() {
    switch (run.grade()) {
    case Passed:
        setResult(tr("regelrecht"), Passed);
        break;
    case Failed:
        setResult(tr("nicht regelrecht"), Failed);
        break;
    default:
        setResult(tr("unvollständig"), Incomplete);
        break;
    }
    TestGUI::updateResult();
}

void PeriTestGUI::hideEvent(QHideEvent* event) {
    // Only the device's LED goes off; the run keeps its place, and enter can light the same LED
    // again.
    if (!event->spontaneous()) run.left();
    TestGUI::hideEvent(event);
}
