#include "model/Eyes.h"

#include <QMap>

const int eyeOrderTable[Eyes::OrderCount][Eyes::EyeCount] = {
    {0, 1, 2},  // right, left, both
    {2, 0, 1},  // left, both, right
    {1, 2, 0},  // both, right, left
    {2, 1, 0},  // both, left, right
    {1, 0, 2},  // left, right, both
    {0, 2, 1},  // right, both, left
};

namespace {
// The order is read from the settings file unchecked; a value that names no
// row must not index past the table.
int validOrder(int order) { return order >= 0 && order < Eyes::OrderCount ? order : 0; }

QMap<int, QString> translatedNames() {
    QMap<int, QString> names;
    names.insert(Eyes::Right, Eyes::tr("Rechts"));
    names.insert(Eyes::Left, Eyes::tr("Links"));
    names.insert(Eyes::Both, Eyes::tr("Binokular"));
    names.insert(Eyes::NoEye, Eyes::tr("Kein"));
    return names;
}
}  // namespace

int Eyes::modeFromText(const QString& text) {
    if (text == QLatin1String("r")) return Right;
    if (text == QLatin1String("l")) return Left;
    if (text == QLatin1String("b")) return Both;
    return NoEye;
}

QString Eyes::modeText(int eye) {
    switch (eye) {
    case Right: return QStringLiteral("r");
    case Left: return QStringLiteral("l");
    case Both: return QStringLiteral("b");
    default: return QStringLiteral("none");
    }
}

int Eyes::positionOfEye(int order, int eye) {
    if (eye < 0 || eye >= EyeCount) return NoEye;
    return eyeOrderTable[validOrder(order)][eye];
}

int Eyes::eyeAtPosition(int order, int position) {
    const int* row = eyeOrderTable[validOrder(order)];
    for (int eye = 0; eye < EyeCount; ++eye) {
        if (row[eye] == position) return eye;
    }
    return NoEye;
}

const QString& Eyes::eyeName(int eye) {
    static const QMap<int, QString> names = translatedNames();
    const auto it = names.constFind(eye);
    return it != names.cend() ? it.value() : names.constFind(NoEye).value();
}
