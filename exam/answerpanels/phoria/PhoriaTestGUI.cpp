/*
 * Lets the examiner choose orthophoria or a deviation in one or both directions, and grades each
 * tap at once. The choice lives in the buttons themselves: two exclusive groups, each with a
 * hidden neutral member, and the separate hidden orthoState. setOrtho and clearOrtho keep these in
 * step with the picture and the verdict. The constructor restores a saved choice through the same
 * two methods, and resultData reads the buttons back into flags.
 */
#include "answerpanels/phoria/PhoriaTestGUI.h"

#include "framework/images/ImageCache.h"
#include "framework/images/GuiImages.h"
#include "answerpanels/pattern/PanelParts.h"

#include "model/ChartElements.h"
#include "model/TestConfigElements.h"
#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>

namespace {

const char* const kOrthoIcon = MIRELTA_GUI_IMAGES "phorie_ortho.png";
const char* const kOkIcon = MIRELTA_GUI_IMAGES "phorie_ok.png";

// The indicator itself is the picture: one image for an unchecked button, another for a checked
// one, so no code has to swap icons for the deviation buttons.
const char* const kDeviationStyle =
    "QRadioButton::indicator {width: 70;height: 70;}"
    "QRadioButton::indicator:unchecked {image: url(" MIRELTA_GUI_IMAGES
    "phorie_null.png);}"
    "QRadioButton::indicator:checked {image: url(" MIRELTA_GUI_IMAGES "phorie_nok.png);}";

// Prefers the shared image cache when it exists and holds the path, and otherwise loads the icon
// from that path. QIcon shares its data, so returning a copy is cheap.
QIcon cachedIcon(const char* path) {
    const QString key = QString::fromLatin1(path);
    if (imageCache) {
        if (const QIcon* icon = imageCache->icon(key)) return *icon;
    }
    return QIcon(key);
}

// Each label shares the grid cell of its target and may lie over it (the
// "Orthophorie" label covers the left half of the picture button), so the
// labels let every tap through to the target beneath.
QLabel* phoriaLabel(const QString& text) {
    QLabel* label = pattern::fontLabel(text, 12, QFont::Normal);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

// Without a matching element or its flags, the panel keeps the neutral choice made by createGui.
// The setChecked calls send no clicked signal, so restoring buttons doesn't grade anything until
// the end.
PhoriaTestGUI::PhoriaTestGUI(StructureElement* element) {
    createGui();
    auto* config = dynamic_cast<PhoriaConfigData*>(element);
    if (!config) return;
    auto* flags = dynamic_cast<PhoriaData*>(config->findElement(PhoriaData::tag()));
    if (!flags) return;
    // In this order: a later flag of the same group wins.
    if (flags->isOrtho()) orthoState->setChecked(true);
    if (flags->isExo()) exoButton->setChecked(true);
    if (flags->isEso()) esoButton->setChecked(true);
    // Read crosswise, as resultData writes: a stored Hypo flag checks the lower button, and saving
    // that button gives Hypo again. Both places must change together.
    if (flags->isHypo()) hyperButton->setChecked(true);
    if (flags->isHyperi()) hypoButton->setChecked(true);
    // Orthophoria wins over saved deviations. With Ortho and Exo both set, setOrtho checks the
    // neutral buttons, which unchecks exoButton, so the next condition is false and the result
    // stays passed.
    if (orthoState->isChecked()) setOrtho();
    if (exoButton->isChecked() || esoButton->isChecked() || hypoButton->isChecked() || hyperButton->isChecked())
        clearOrtho();
}

// Uses clicked, which only a user's tap sends here. With toggled, the button changes made by
// setOrtho and clear would run clearOrtho as well.
QRadioButton* PhoriaTestGUI::deviationButton() {
    auto* button = new QRadioButton;
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QString::fromLatin1(kDeviationStyle));
    connect(button, &QRadioButton::clicked, this, &PhoriaTestGUI::clearOrtho);
    return button;
}

// Owned by the panel so that it goes with it, and hidden for good so that
// it never shows in the panel's corner.
QRadioButton* PhoriaTestGUI::hiddenButton(const QString& text) {
    auto* button = new QRadioButton(text, this);
    button->hide();
    return button;
}

void PhoriaTestGUI::createGui() {
    auto* grid = new QGridLayout;

    hypoButton = deviationButton();
    exoButton = deviationButton();
    esoButton = deviationButton();
    hyperButton = deviationButton();
    horizontalNeutral = hiddenButton();
    verticalNeutral = hiddenButton();
    orthoState = hiddenButton(tr("Orthophorie"));
    orthoState->setCheckable(true);
    // Radio buttons outside a group exclude each other by default under one parent, and a checked
    // one may then refuse to be unchecked. orthoState belongs to no group and must be free to go
    // off.
    orthoState->setAutoExclusive(false);
    setFocusProxy(orthoState);

    // An exclusive group doesn't allow its checked button to be unchecked directly; another member
    // has to be checked instead. That is the task of the neutral buttons.
    horizontalGroup = new QButtonGroup(this);
    horizontalGroup->setExclusive(true);
    horizontalGroup->addButton(exoButton);
    horizontalGroup->addButton(esoButton);
    horizontalGroup->addButton(horizontalNeutral);
    verticalGroup = new QButtonGroup(this);
    verticalGroup->setExclusive(true);
    verticalGroup->addButton(hypoButton);
    verticalGroup->addButton(hyperButton);
    verticalGroup->addButton(verticalNeutral);
    horizontalNeutral->setChecked(true);
    verticalNeutral->setChecked(true);

    orthoButton = new QPushButton;
    orthoButton->setIconSize(QSize(300, 153));
    orthoButton->setFixedSize(300, 153);
    orthoButton->setFlat(true);
    orthoButton->setFocusPolicy(Qt::NoFocus);
    showOrthoIcon(false);
    connect(orthoButton, &QPushButton::clicked, this, &PhoriaTestGUI::setOrtho);

    // The growing spacers in the first and last rows share the spare height, which keeps the cross
    // in the middle.
    grid->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::MinimumExpanding), 0, 1);
    grid->addWidget(hypoButton, 2, 1, Qt::AlignHCenter | Qt::AlignTop);
    // The trailing spaces move the right-aligned text away from the edge. The line breaks in the
    // labels of the side buttons lift those texts in the same way.
    grid->addWidget(phoriaLabel(tr("Hypophorie") + QStringLiteral("     ")), 2, 1, 1, 2,
                    Qt::AlignRight | Qt::AlignHCenter);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Fixed), 3, 1);
    grid->addWidget(exoButton, 4, 0, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(phoriaLabel(tr("Exophorie") + QStringLiteral("   \n")), 4, 0, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(orthoButton, 4, 1, Qt::AlignCenter);
    grid->addWidget(phoriaLabel(QString(15, QLatin1Char(' ')) + tr("Orthophorie")), 4, 1,
                    Qt::AlignLeft | Qt::AlignVCenter);
    grid->addItem(new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), 4, 2, 2, 1);
    grid->addWidget(esoButton, 4, 3, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(phoriaLabel(tr("Esophorie") + QStringLiteral("\n")), 4, 3, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Fixed), 6, 1);
    grid->addWidget(hyperButton, 8, 1, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(phoriaLabel(tr("Hyperphorie") + QStringLiteral("     ")), 8, 1, 1, 2,
                    Qt::AlignRight | Qt::AlignHCenter);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::MinimumExpanding), 9, 1);

    setTestLayout(grid);
    // The result stays one line high under the cross.
    resultLabel->setMaximumHeight(50);
}

void PhoriaTestGUI::showOrthoIcon(bool chosen) { orthoButton->setIcon(cachedIcon(chosen ? kOkIcon : kOrthoIcon)); }

// Checking the neutral buttons releases any deviation, and none of these calls sends clicked, so
// clearOrtho doesn't interfere.
void PhoriaTestGUI::setOrtho() {
    horizontalNeutral->setChecked(true);
    verticalNeutral->setChecked(true);
    orthoState->setChecked(true);
    showOrthoIcon(true);
    setResult(tr("regelrecht"), Passed);
    TestGUI::updateResult();
}

// The tapped button is already checked by its group at this point. The other direction is left
// alone, so exo and a vertical kind can stand together.
void PhoriaTestGUI::clearOrtho() {
    if (orthoState->isChecked()) {
        showOrthoIcon(false);
        orthoState->setChecked(false);
    }
    setResult(tr("nicht regelrecht"), Failed);
    TestGUI::updateResult();
}

// Goes back to no choice at all, which is a state of its own: neither orthophoria nor a deviation
// is checked, and the result is incomplete.
void PhoriaTestGUI::clear() {
    horizontalNeutral->setChecked(true);
    verticalNeutral->setChecked(true);
    orthoState->setChecked(false);
    showOrthoIcon(false);
    setResult(tr("unvollständig"), Incomplete);
    TestGUI::updateResult();
    TestGUI::clear();
}

void PhoriaTestGUI::enter() {
    // Without a device link, entering the panel sends nothing.
    if (ZentraCom) ZentraCom->displayImage(QStringLiteral("PhorieTest.png"));
}

// Tapping exo and the lower vertical button stores Exo and Hypo. The neutral buttons aren't
// stored; an unanswered panel has all flags false.
StructureElement* PhoriaTestGUI::resultData(int forEye) {
    auto* config = new PhoriaConfigData;
    config->setEyeMode(forEye);
    auto* flags = new PhoriaData;
    flags->setExo(exoButton->isChecked());
    flags->setEso(esoButton->isChecked());
    // Stored crosswise, as the templates have always held them.
    flags->setHypo(hyperButton->isChecked());
    flags->setHyperi(hypoButton->isChecked());
    flags->setOrtho(orthoState->isChecked());
    config->addChild(flags);
    return config;
}
