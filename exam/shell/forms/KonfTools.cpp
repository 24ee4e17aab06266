#include "shell/forms/KonfTools.h"

KonfTools::KonfTools(QObject* parent) : QThread(parent) {
    // Looked up and dropped: lupdate finds the names here, and the templates
    // that carry them are translated through this context.
    tr("G37 Landoltringe");
    tr("G37 Buchstaben");
    tr("G37 Zahlen");
    tr("G25 Landoltringe");
    tr("G25 Buchstaben");
    tr("G25 Zahlen");
    tr("FeV Gruppe 1");
    tr("FeV Gruppe 2");
    tr("Kontrast- und Blendung");
    tr("EM 1");
    tr("EN 473");
    tr("Piloten Klasse 2");
}
