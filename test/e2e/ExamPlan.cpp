#include "ExamPlan.h"

#include <QDomDocument>
#include <QFile>
#include <map>

namespace e2e {
namespace {

// The fixed pictures of the answer-panel tests (their template elements
// name none); the program puts "images/" in front.
const std::map<std::string, std::set<std::string>>& answerPanelPictures() {
    static const std::map<std::string, std::set<std::string>> pictures = {
        {"Dog", {"DOG_test.png"}},
        {"Duochrom", {"Duochrome_test.png"}},
        {"Fusions", {"Fusions_test.png"}},
        {"Astigmatism", {"Astigmatism_test.png"}},
        {"PeriK", {"PerimetrieTest.png"}},
        {"PeriMonoL", {"PerimetrieTest.png"}},
        {"PeriMonoR", {"PerimetrieTest.png"}},
        {"PhorieK", {"PhorieTest.png"}},
        {"PhorieHorizontal", {"Phorie_Horizontal_test.png"}},
        {"PhorieHorizontalT2", {"Phorie_Horizontal_testT2.png"}},
        {"PhorieVertikal", {"Phorie Vertikal_test.png"}},
        {"PhorieVertikalT2", {"Phorie Vertikal_testT2.png"}},
        {"Recovery", {"Recovery_6_dots_test.png", "Recovery_7_dots_test.png"}},
    };
    return pictures;
}

// "Landolt_0_1_a.png-info" names the picture "Landolt_0_1_a.png".
std::string pictureOf(const QString& id) {
    QString name = id;
    if (name.endsWith(QLatin1String("-info"))) name.chop(5);
    return name.toStdString();
}

void collectPictures(const QDomElement& element, std::set<std::string>& pictures) {
    const QDomNodeList pictureElements = element.elementsByTagName(QStringLiteral("Bild"));
    for (int i = 0; i < pictureElements.count(); ++i) {
        const QString id = pictureElements.at(i).toElement().attribute(QStringLiteral("Id"));
        if (!id.isEmpty()) pictures.insert(pictureOf(id));
    }
}

}  // namespace

bool isChartTyp(const std::string& typ) {
    static const std::set<std::string> charts = {"SehschaerfeK", "Akkommodation", "HyperopieK",
                                                 "KontrastK",    "BlendungK",     "StereoK"};
    return charts.count(typ) != 0;
}

ExamPlan planExam(const std::string& templatePath, bool (*isBuilt)(const std::string& typ)) {
    ExamPlan plan;
    QFile file(QString::fromStdString(templatePath));
    if (!file.open(QIODevice::ReadOnly)) {
        plan.error = "cannot open " + templatePath;
        return plan;
    }
    QDomDocument document;
    const auto parsed = document.setContent(&file);
    if (!parsed) {
        plan.error = "not well-formed: " + templatePath;
        return plan;
    }
    for (QDomElement step = document.documentElement().firstChildElement(QStringLiteral("Testschritt"));
         !step.isNull(); step = step.nextSiblingElement(QStringLiteral("Testschritt"))) {
        const std::string typ = step.attribute(QStringLiteral("Typ")).toStdString();
        if (typ == "ExamK") continue;  // the exam's distances, no step of its own
        if (!isBuilt(typ)) {
            plan.skipped.push_back(typ);
            continue;
        }
        PlannedStep planned;
        planned.typ = typ;
        planned.distance = step.attribute(QStringLiteral("Distanz")).toDouble();
        planned.range = step.attribute(QStringLiteral("Bereich")).toInt();
        planned.glare = typ == "BlendungK";
        const auto fixed = answerPanelPictures().find(typ);
        // An element without an eye describes the chart of the eyes after it.
        std::set<std::string> shared;
        for (QDomElement child = step.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (!child.hasAttribute(QStringLiteral("Augenmodus"))) continue;
            const QString eye = child.attribute(QStringLiteral("Augenmodus"));
            std::set<std::string> pictures;
            collectPictures(child, pictures);
            if (eye != QLatin1String("r") && eye != QLatin1String("l") && eye != QLatin1String("b")) {
                shared = pictures;
                continue;
            }
            PlannedPanel panel;
            panel.eye = eye.toLatin1().at(0);
            panel.pictures = pictures.empty() ? shared : pictures;
            if (panel.pictures.empty() && fixed != answerPanelPictures().end()) panel.pictures = fixed->second;
            planned.panels.push_back(panel);
        }
        if (planned.panels.empty()) {
            // A step whose element names no eye still has one panel.
            PlannedPanel panel;
            if (fixed != answerPanelPictures().end()) panel.pictures = fixed->second;
            planned.panels.push_back(panel);
        }
        plan.steps.push_back(planned);
    }
    return plan;
}

}  // namespace e2e
