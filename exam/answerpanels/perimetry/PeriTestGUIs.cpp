#include "PeriTestGUIs.h"

#include <TestConfigElements.h>

#include <QHideEvent>

PeriMonoLTestGUI::PeriMonoLTestGUI(PeriMonoLConfigData*)
    : chart(new PeriMonoLWidget),
      run(*this, peri::Field::LeftEye, chart, chart->buttons(),
          {tr("Start"), tr("erkannt"), tr("nicht erkannt"), tr("Test abgeschlossen."), tr("regelrecht"),
           tr("nicht regelrecht"), tr("unvollständig")}) {
    run.attach(*this);
    clear();
}

StructureElement* PeriMonoLTestGUI::resultData(int eye) { return run.stored<PeriMonoLConfigData>(eye); }

void PeriMonoLTestGUI::clear() {
    run.clear();
    TestGUI::clear();
    updateResult();
}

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
    run.showGrade();
    TestGUI::updateResult();
}

void PeriMonoLTestGUI::hideEvent(QHideEvent* event) {
    run.hidden(*event);
    TestGUI::hideEvent(event);
}

PeriMonoRTestGUI::PeriMonoRTestGUI(PeriMonoRConfigData*)
    : chart(new PeriMonoRWidget),
      run(*this, peri::Field::RightEye, chart, chart->buttons(),
          {tr("Start"), tr("erkannt"), tr("nicht erkannt"), tr("Test abgeschlossen."), tr("regelrecht"),
           tr("nicht regelrecht"), tr("unvollständig")}) {
    run.attach(*this);
    clear();
}

StructureElement* PeriMonoRTestGUI::resultData(int eye) { return run.stored<PeriMonoRConfigData>(eye); }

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
    run.showGrade();
    TestGUI::updateResult();
}

void PeriMonoRTestGUI::hideEvent(QHideEvent* event) {
    run.hidden(*event);
    TestGUI::hideEvent(event);
}

PeriTestGUI::PeriTestGUI(PeriConfigData*)
    : chart(new PeriWidget),
      run(*this, peri::Field::BothEyes, chart, chart->buttons(),
          {tr("Start"), tr("erkannt"), tr("nicht erkannt"), tr("Test abgeschlossen."), tr("regelrecht"),
           tr("nicht regelrecht"), tr("unvollständig")}) {
    run.attach(*this);
    clear();
}

StructureElement* PeriTestGUI::resultData(int eye) { return run.stored<PeriConfigData>(eye); }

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
    run.showGrade();
    TestGUI::updateResult();
}

void PeriTestGUI::hideEvent(QHideEvent* event) {
    run.hidden(*event);
    TestGUI::hideEvent(event);
}
