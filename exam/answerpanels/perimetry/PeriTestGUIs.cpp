/*
 * Joins the shared run to the panel framework: each answer slot passes its press to the run and
 * then refreshes the result. The three panel classes add only their field, chart, element class
 * and texts. Answers leave through resultData(), which fills a newly made element, while the
 * element given to a panel's constructor is ignored.
 */
#include "answerpanels/perimetry/PeriTestGUIs.h"

#include "model/TestConfigElements.h"

#include <QHideEvent>

namespace peri {

namespace {

template <class Config>
PeriLedConfigData* newElement() {
    return new Config;
}

template <class Chart>
ChartWidget* newChart(QWidget* panel) {
    return new Chart(panel);
}

}  // namespace

// `chart` is declared before `run` and so is built first, which the run needs to read its buttons.
Panel::Panel(Field field, ChartWidget* (*makeChart)(QWidget* panel), PeriLedConfigData* (*newElement)(),
             PanelTexts texts, bool gradesWhenCleared)
    : chart(makeChart(this)),
      run(*this, field, chart, chart->buttons(), std::move(texts)),
      newElement(newElement),
      gradesWhenCleared(gradesWhenCleared) {
    run.attach(*this);
    // Needed before any grading: until the first reset a single-eye model counts every LED as seen
    // and would grade as passed.
    clear();
}

// A new element on each call; the panel keeps no pointer to it.
StructureElement* Panel::resultData(int eye) {
    PeriLedConfigData* element = newElement();
    run.store(*element, eye);
    return element;
}

// The run is reset first, so the grade shown afterwards is that of the untested LEDs, incomplete.
void Panel::clear() {
    run.clear();
    TestGUI::clear();
    if (gradesWhenCleared) updateResult();
}

void Panel::slotOkButton() {
    run.firstAnswer();
    updateResult();
}

void Panel::slotFailButton() {
    run.secondAnswer();
    updateResult();
}

void Panel::enter() { run.entered(); }

// The grade is set before the base class does its own update.
void Panel::updateResult() {
    run.showGrade();
    TestGUI::updateResult();
}

void Panel::hideEvent(QHideEvent* event) {
    run.hidden(*event);
    TestGUI::hideEvent(event);
}

}  // namespace peri

PeriMonoLTestGUI::PeriMonoLTestGUI(PeriMonoLConfigData*)
    : Panel(peri::Field::LeftEye, peri::newChart<PeriMonoLWidget>, peri::newElement<PeriMonoLConfigData>,
            {tr("Start"), tr("erkannt"), tr("nicht erkannt"), tr("Test abgeschlossen."), tr("regelrecht"),
             tr("nicht regelrecht"), tr("unvollständig")},
            true) {}

PeriMonoRTestGUI::PeriMonoRTestGUI(PeriMonoRConfigData*)
    : Panel(peri::Field::RightEye, peri::newChart<PeriMonoRWidget>, peri::newElement<PeriMonoRConfigData>,
            {tr("Start"), tr("erkannt"), tr("nicht erkannt"), tr("Test abgeschlossen."), tr("regelrecht"),
             tr("nicht regelrecht"), tr("unvollständig")},
            true) {}

PeriTestGUI::PeriTestGUI(PeriConfigData*)
    : Panel(peri::Field::BothEyes, peri::newChart<PeriWidget>, peri::newElement<PeriConfigData>,
            {tr("Start"), tr("erkannt"), tr("nicht erkannt"), tr("Test abgeschlossen."), tr("regelrecht"),
             tr("nicht regelrecht"), tr("unvollständig")},
            false) {}
