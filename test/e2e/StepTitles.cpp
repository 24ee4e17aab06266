/*
 * Reads the template, builds the program's own step for the planned entries and takes the first
 * line of its title. The global image cache and button pool point to local objects during the walk
 * and are put back at the end. Plan and template are walked side by side, in order.
 */
#include "StepTitles.h"

#include <memory>

#include <QString>

#include "framework/images/ImageCache.h"
#include "framework/symbols/SymbolButtonPool.h"
#include "framework/steps/TestStep.h"
#include "shell/StepTypes.h"
#include "model/SequenceElements.h"
#include "model/TemplateReader.h"

namespace e2e {
namespace {

// The step the program builds for the template's step element.
std::unique_ptr<TestStep> buildStep(const QString& typ, TestStepData* element) {
    const StepType* type = findStepType(typ);
    if (!type || !type->create) return nullptr;
    return std::unique_ptr<TestStep>(type->create(element));
}

}  // namespace

std::vector<std::string> stepTitles(const std::string& templatePath, const ExamPlan& plan) {
    std::vector<std::string> titles;
    ImageCache cache;
    ImageCache* const before = imageCache;
    imageCache = &cache;
    cache.preload();
    SymbolButtonPool buttons;
    SymbolButtonPool* const buttonsBefore = symbolButtons;
    symbolButtons = &buttons;
    TemplateReader::Result exam = TemplateReader::readFile(QString::fromStdString(templatePath));
    std::size_t next = 0;
    for (int i = 0; exam.root && i < exam.root->childCount() && next < plan.steps.size(); ++i) {
        auto* element = dynamic_cast<TestStepData*>(exam.root->child(i));
        if (!element) continue;
        const QString typ = element->attributeText(QStringLiteral("Typ"));
        // An element that is not the next planned one is passed over without moving on in the
        // plan: with elements A, B, C and the plan A, C, B is skipped and two titles result.
        if (typ.toStdString() != plan.steps[next].typ) continue;
        const std::unique_ptr<TestStep> step = buildStep(typ, element);
        // Leaves the loop, not the function, so the globals are still put back; the titles found
        // so far are returned.
        if (!step) break;
        titles.push_back(step->title().split(QLatin1Char('\n')).first().toStdString());
        ++next;
    }
    imageCache = before;
    symbolButtons = buttonsBefore;
    return titles;
}

}  // namespace e2e
