/*
 * Works out from an exam template which pictures each step should show to which eye, and how far
 * off the display should stand. planExam gathers the distance presets of the whole template first,
 * then takes the steps in document order. The step's StepKind decides how its child elements
 * become panels and where their pictures come from. A step's distance can rest on the one before,
 * so the order matters. On a failure the error is set and the steps planned so far stay in the
 * plan, so error has to be looked at first.
 */
#include "ExamPlan.h"
#include "StepKinds.h"

#include <QDomDocument>
#include <QFile>
#include <algorithm>
#include <map>

namespace e2e {
namespace {

// "next" walks a step's eyes in the sample settings' eye order 0.
int walkPosition(char eye) { return eye == 'r' ? 0 : eye == 'l' ? 1 : 2; }

// "Landolt_0_1_a.png-info" names the picture "Landolt_0_1_a.png".
std::string pictureOf(const QString& id) {
    QString name = id;
    if (name.endsWith(QLatin1String("-info"))) name.chop(5);
    return name.toStdString();
}

// Searches at every depth below the element. The set keeps a picture named twice only once, and in
// sorted order, not the template's.
void collectPictures(const QDomElement& element, std::set<std::string>& pictures) {
    const QDomNodeList pictureElements = element.elementsByTagName(QStringLiteral("Bild"));
    for (int i = 0; i < pictureElements.count(); ++i) {
        const QString id = pictureElements.at(i).toElement().attribute(QStringLiteral("Id"));
        if (!id.isEmpty()) pictures.insert(pictureOf(id));
    }
}

int chartPagesOf(const QDomElement& element) { return element.elementsByTagName(QStringLiteral("Bildgruppe")).count(); }

}  // namespace

const char* const kScreensaverPicture = "screensaver.png";

namespace {

// The distance presets the template gives, by range 1 to 3 (0: none): the
// "Einstellungen" settings, then the exam configuration's, as the program
// applies them.
std::map<int, double> templatePresets(const QDomElement& root) {
    // Later entries overwrite earlier ones: with Distanz 0.4 for Bereich 1 in the settings and
    // NEAR 0.5 in the exam configuration, range 1 ends at 0.5. A missing, unreadable or
    // non-positive value leaves the earlier preset alone.
    std::map<int, double> presets;
    for (QDomElement settings = root.firstChildElement(QStringLiteral("Einstellungen")); !settings.isNull();
         settings = settings.nextSiblingElement(QStringLiteral("Einstellungen"))) {
        for (QDomElement one = settings.firstChildElement(QStringLiteral("Einstellung")); !one.isNull();
             one = one.nextSiblingElement(QStringLiteral("Einstellung"))) {
            bool ok = false;
            const double distance = one.attribute(QStringLiteral("Distanz")).toDouble(&ok);
            const int range = one.attribute(QStringLiteral("Bereich")).toInt();
            if (ok && distance > 0 && range >= 1 && range <= 3) presets[range] = distance;
        }
    }
    for (QDomElement step = root.firstChildElement(QStringLiteral("Testschritt")); !step.isNull();
         step = step.nextSiblingElement(QStringLiteral("Testschritt"))) {
        if (step.attribute(QStringLiteral("Typ")) != QLatin1String("ExamK")) continue;
        const QDomElement config = step.firstChildElement(QStringLiteral("ExamK"));
        const char* const names[] = {"NEAR", "MIDDLE", "FAR"};
        for (int range = 1; range <= 3; ++range) {
            bool ok = false;
            const double distance = config.attribute(QString::fromLatin1(names[range - 1])).toDouble(&ok);
            if (ok && distance > 0) presets[range] = distance;
        }
    }
    return presets;
}

// 0 says that no distance is known. For Akkommodation a GuiRange of 40 gives 0.4. Range 5 stays
// where the step before stood; if that was 0, it goes on to the step's own Distanz, as range 4
// does, since presets exist only for 1 to 3.
double displayDistanceOf(const QDomElement& step, const PlannedStep& planned, const std::map<int, double>& presets,
                         double before) {
    if (!planned.movesDisplay || planned.range < 1 || planned.range > 5) return 0;
    if (planned.typ == "Akkommodation") {
        const int start =
            step.firstChildElement(QStringLiteral("Akkommodation")).attribute(QStringLiteral("GuiRange")).toInt();
        if (start > 0) return start * 0.01;
    }
    if (planned.range == 5 && before > 0) return before;
    const auto preset = presets.find(planned.range);
    if (preset != presets.end()) return preset->second;
    return planned.distance > 0 ? planned.distance : 0;
}

}  // namespace

ExamPlan planExam(const std::string& templatePath, bool (*isBuilt)(const std::string& typ)) {
    ExamPlan plan;
    QFile file(QString::fromStdString(templatePath));
    if (!file.open(QIODevice::ReadOnly)) {
        plan.error = "cannot open " + templatePath;
        return plan;
    }
    QDomDocument document;
    // QDomDocument returns a bool or a result object, depending on Qt; auto takes both and ! tests
    // both.
    const auto parsed = document.setContent(&file);
    if (!parsed) {
        plan.error = "not well-formed: " + templatePath;
        return plan;
    }
    const std::map<int, double> presets = templatePresets(document.documentElement());
    for (QDomElement step = document.documentElement().firstChildElement(QStringLiteral("Testschritt")); !step.isNull();
         step = step.nextSiblingElement(QStringLiteral("Testschritt"))) {
        const std::string typ = step.attribute(QStringLiteral("Typ")).toStdString();
        if (typ == "ExamK") continue;  // the exam's distances, no step of its own
        if (!isBuilt(typ)) {
            plan.skipped.push_back(typ);  // the program builds nothing for it either
            continue;
        }
        // A step the program builds but the walk cannot tell what it shows
        // would go through untested.
        const StepKind* kind = stepKind(typ);
        if (!kind) {
            plan.error = "the end-to-end walk knows no step of Typ \"" + typ + "\" (test/e2e/StepKinds.cpp)";
            return plan;
        }
        PlannedStep planned;
        planned.typ = typ;
        // A missing or unreadable number reads as 0, which displayDistanceOf takes as not given.
        planned.distance = step.attribute(QStringLiteral("Distanz")).toDouble();
        planned.range = step.attribute(QStringLiteral("Bereich")).toInt();
        planned.glare = typ == "BlendungK";
        planned.filterFollowsEye = kind->filterFollowsEye;
        planned.movesDisplay = kind->movesDisplay;
        // Worked out before this step is added, so back() is still the step before. Steps that
        // were skipped, or are of Typ ExamK, do not count as one.
        planned.displayDistance =
            displayDistanceOf(step, planned, presets, plan.steps.empty() ? 0 : plan.steps.back().displayDistance);

        // Pictures of children whose Augenmodus is set but is none of r, l and b. A later panel
        // without pictures of its own takes them, so such a child has to stand before the panels
        // it serves.
        std::set<std::string> shared;
        int sharedPages = 0;
        for (QDomElement child = step.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString eye = child.attribute(QStringLiteral("Augenmodus"));
            const bool named = eye == QLatin1String("r") || eye == QLatin1String("l") || eye == QLatin1String("b");
            PlannedPanel panel;
            if (kind->panels == Panels::OneForBothEyes) {
                panel.eye = 'b';
            } else if (named) {
                panel.eye = eye.toLatin1().at(0);
            } else if (kind->panels == Panels::PerEyeUnsetIsBoth) {
                panel.eye = 'b';
            } else {
                // A child without the attribute is passed over here: it gives no panel and shares
                // nothing.
                if (child.hasAttribute(QStringLiteral("Augenmodus"))) {
                    collectPictures(child, shared);
                    sharedPages = chartPagesOf(child);
                }
                continue;
            }
            if (kind->shows == Shows::TemplatePictures) {
                collectPictures(child, panel.pictures);
                panel.chartPages = chartPagesOf(child);
                if (panel.pictures.empty()) {
                    panel.pictures = shared;
                    panel.chartPages = sharedPages;
                }
            } else if (kind->shows == Shows::FixedPicture) {
                panel.pictures = kind->pictures;
            } else {
                panel.pictures = {kScreensaverPicture};
            }
            // A second panel for an eye is dropped by the program.
            const bool taken = std::any_of(planned.panels.begin(), planned.panels.end(),
                                           [&](const PlannedPanel& p) { return p.eye == panel.eye; });
            if (!taken) planned.panels.push_back(panel);
            // One panel serves both eyes, so further children are not looked at.
            if (kind->panels == Panels::OneForBothEyes) break;
        }
        if (planned.panels.empty()) {
            // A step without panels is still entered: a chart step shows what
            // is not known here, an answer-panel step only what its step does.
            PlannedPanel panel;
            panel.eye = 'b';
            if (kind->shows == Shows::ScreensaverOnEntering)
                panel.pictures = {kScreensaverPicture};
            else
                panel.showsPicture = kind->shows == Shows::TemplatePictures;
            planned.panels.push_back(panel);
        }
        // Panels given as b, l, r are walked as r, l, b.
        std::stable_sort(
            planned.panels.begin(), planned.panels.end(),
            [](const PlannedPanel& a, const PlannedPanel& b) { return walkPosition(a.eye) < walkPosition(b.eye); });
        // The screensaver comes up on entering the step, so only the first panel expects a
        // picture. This has to follow the sorting, which settles what panel is first.
        if (kind->shows == Shows::ScreensaverOnEntering)
            for (std::size_t p = 1; p < planned.panels.size(); ++p) planned.panels[p].showsPicture = false;
        plan.steps.push_back(planned);
    }
    return plan;
}

}  // namespace e2e
