#include "StepTitles.h"

#include <memory>

#include <QString>

#include "charts/acuity/AcuityTestStep.h"
#include "charts/akkomo/AkkomoTestStep.h"
#include "charts/contrast/ContrastTestStep.h"
#include "charts/hyperopia/HyperopiaTestStep.h"
#include "charts/stereo/StereopsisTestStep.h"
#include "framework/images/ImageCache.h"
#include "answerpanels/AnswerPanelSteps.h"
#include <SequenceElements.h>
#include <TemplateReader.h>

namespace e2e {
namespace {

// The step the program builds for the template's step element.
std::unique_ptr<TestStep> buildStep(const QString& typ, TestStepData* element) {
    if (typ == QLatin1String("SehschaerfeK")) return std::make_unique<AcuityTestStep>(element);
    if (typ == QLatin1String("Akkommodation")) return std::make_unique<AkkomoTestStep>(element);
    if (typ == QLatin1String("HyperopieK")) return std::make_unique<HyperopiaTestStep>(element);
    if (typ == QLatin1String("KontrastK")) return std::make_unique<ContrastTestStep>(element);
    if (typ == QLatin1String("BlendungK")) return std::make_unique<GlareTestStep>(element);
    if (typ == QLatin1String("StereoK")) return std::make_unique<StereopsisTestStep>(element);
    if (const AnswerPanelType* type = findAnswerPanelType(typ)) return std::unique_ptr<TestStep>(type->create(element));
    return nullptr;
}

}  // namespace

std::vector<std::string> stepTitles(const std::string& templatePath, const ExamPlan& plan) {
    std::vector<std::string> titles;
    ImageCache cache;
    ImageCache* const before = imageCache;
    imageCache = &cache;
    cache.preload();
    TemplateReader::Result exam = TemplateReader::readFile(QString::fromStdString(templatePath));
    std::size_t next = 0;
    for (int i = 0; exam.root && i < exam.root->childCount() && next < plan.steps.size(); ++i) {
        auto* element = dynamic_cast<TestStepData*>(exam.root->child(i));
        if (!element) continue;
        const QString typ = element->attributeText(QStringLiteral("Typ"));
        if (typ.toStdString() != plan.steps[next].typ) continue;
        const std::unique_ptr<TestStep> step = buildStep(typ, element);
        if (!step) break;
        titles.push_back(step->title().split(QLatin1Char('\n')).first().toStdString());
        ++next;
    }
    imageCache = before;
    return titles;
}

}  // namespace e2e
