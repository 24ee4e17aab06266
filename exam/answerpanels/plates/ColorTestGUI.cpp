/*
 * Runs a series of colour plates, one visible at a time, with two answer boxes that belong to
 * whichever plate is current. A click stores the answer in that plate, moves on if the next plate
 * is still open, and then works out the overall result from all plates. The plates hold the
 * answers; the boxes only mirror the current one and are set again after each change of plate.
 * currentPlate is the shared index behind display, sending and saving, and acceptTicks blocks
 * answers while the panel sets the boxes itself.
 */
#include "answerpanels/plates/ColorTestGUI.h"

#include "answerpanels/plates/ColorWidget.h"
#include "answerpanels/plates/PlateDraw.h"
#include "answerpanels/pattern/AnswerBoxes.h"
#include "answerpanels/pattern/PanelParts.h"

#include "model/ChartElements.h"
#include "devicelink/packet/CommandTable.h"
#include "model/TestConfigElements.h"
#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"
#include <platform/ExamPlatform.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

namespace {

QCheckBox* answerBox(const QString& text) {
    auto* box = new QCheckBox(text);
    pattern::styleAnswerBox(box, 0);
    box->setFont(QFont(QStringLiteral("Arial"), 16));
    box->setCheckable(true);
    return box;
}

// Sets a flag for as long as it lives and then gives it back the value it
// had, so that a nested use cannot leave it changed for its caller.
class FlagScope {
public:
    FlagScope(bool& flag, bool value) : flag(flag), before(flag) { flag = value; }
    // For example, updatePicStatus sets acceptTicks to false and calls showPlateState, whose own
    // scope saves false and restores false. Only the outer scope brings back true.
    ~FlagScope() { flag = before; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag;
    bool before;
};

}  // namespace

ColorTestGUI::ColorTestGUI(StructureElement* config)
    : checkOK(answerBox(QStringLiteral(" ") + tr("erkannt"))),
      checkNOK(answerBox(QStringLiteral(" ") + tr("nicht erkannt"))),
      checkNone(std::make_unique<QCheckBox>()),
      answerGroup(std::make_unique<QButtonGroup>()),
      gridLayout(new QGridLayout) {
    createGui();
    // An element that is null or has no eye mode makes the draw use 3 instead.
    const auto* eyeElement = dynamic_cast<const ConfigData*>(config);
    loadPlates(config ? config->findElement(PictureGroupsData::tag()) : nullptr,
               eyeElement ? eyeElement->eyeMode() : 3);
    updateResult();
}

// Defined here, where the classes held by the unique pointers are complete, which their deletion
// requires.
ColorTestGUI::~ColorTestGUI() = default;

void ColorTestGUI::createGui() {
    currentPlate = 0;
    acceptTicks = true;
    checkNone->hide();
    // In an exclusive group one box stays checked, so the hidden checkNone stands for "no answer"
    // and lets both visible boxes be empty.
    answerGroup->setExclusive(true);
    answerGroup->addButton(checkOK, Recognised);
    answerGroup->addButton(checkNOK, NotRecognised);
    answerGroup->addButton(checkNone.get(), Unanswered);
    checkNone->setChecked(true);
    // Puts the tick box to the right of its text.
    checkOK->setLayoutDirection(Qt::RightToLeft);
    // At least 182 pixels, and as wide as its text needs (" not
    // recognised" in English is wider than that).
    checkNOK->setFixedWidth(qMax(182, checkNOK->sizeHint().width()));
    // Clicks only: the boxes the panel sets itself, and the box that loses
    // its tick when an answer is changed, are no answers.
    connect(answerGroup.get(), &QButtonGroup::idClicked, this, &ColorTestGUI::updatePicStatus);

    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    auto* okBox = new QHBoxLayout;
    okBox->setContentsMargins(0, 0, 0, 0);
    okBox->setSpacing(0);
    okBox->addItem(new QSpacerItem(50, 5, QSizePolicy::Fixed, QSizePolicy::Fixed));
    okBox->addWidget(checkOK);
    auto* nokBox = new QHBoxLayout;
    nokBox->setContentsMargins(0, 0, 0, 0);
    nokBox->setSpacing(0);
    // 130 (not 150) so that the wider box of a longer text stays inside the
    // panel.
    nokBox->addItem(new QSpacerItem(130, 5, QSizePolicy::Fixed, QSizePolicy::Fixed));
    nokBox->addWidget(checkNOK);
    gridLayout->addLayout(okBox, 1, 0, Qt::AlignRight | Qt::AlignBottom);
    gridLayout->addLayout(nokBox, 1, 1, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    gridLayout->addItem(new QSpacerItem(1, 10, QSizePolicy::Fixed, QSizePolicy::Fixed), 2, 1);
    setTestLayout(gridLayout);
}

// Only the first group is used, and an empty list leaves the panel without plates. All plates
// share one grid cell and start hidden; then the one at the saved index, limited to the plates
// drawn, is shown.
void ColorTestGUI::loadPlates(StructureElement* groups, int firstPick) {
    auto* list = dynamic_cast<PictureGroupsData*>(groups);
    if (!list || list->childCount() == 0) return;
    for (PictureData* picture : PlateDraw::draw(list->child(0), firstPick, ExamPlatform::current().random())) {
        auto* plate = new ColorWidget(picture);
        plates.append(plate);
        gridLayout->addWidget(plate, 0, 1, 1, 1, Qt::AlignHCenter | Qt::AlignBottom);
        plate->hide();
    }
    currentPlate = PlateDraw::clampIndex(list->index(), plates.size());
    if (ColorWidget* plate = currentWidget()) plate->show();
}

// Gives null for an empty list or an index outside it, so callers test the pointer instead of the
// index.
ColorWidget* ColorTestGUI::currentWidget() const {
    return currentPlate >= 0 && currentPlate < plates.size() ? plates.at(currentPlate) : nullptr;
}

void ColorTestGUI::enter() {
    ColorWidget* plate = currentWidget();
    if (!plate) return;
    // The counters are set before the picture is sent. currentPicture counts from 1, so plate
    // index 0 is picture 1.
    pictureCount = plates.size();
    currentPicture = currentPlate + 1;
    pattern::sendPanelPicture(*this, plate->pictureName);
}

// The old plate must be hidden before the index changes, because currentWidget depends on it.
void ColorTestGUI::showPlate(int index) {
    if (ColorWidget* plate = currentWidget()) plate->hide();
    currentPlate = PlateDraw::clampIndex(index, plates.size());
    if (ColorWidget* plate = currentWidget()) plate->show();
}

void ColorTestGUI::nextSubPic() {
    if (currentPlate >= plates.size() - 1) return;
    // The picture still waiting to go out is superseded; a move or filter
    // setting queued with it is still needed.
    if (currentPlate < plates.size() - 2 && ZentraCom) ZentraCom->dropQueued(ComCommand::DISPLAY_IMAGE);
    // The index has to move first: showPlateState and enter both work on the current plate.
    showPlate(currentPlate + 1);
    showPlateState();
    enter();
}

void ColorTestGUI::prevSubPic() {
    if (currentPlate <= 0 || plates.isEmpty()) return;
    // The step onto the first plate drops nothing: going from index 2 to 1 removes a queued
    // picture, going from 1 to 0 leaves the queue as it is.
    if (currentPlate > 1 && ZentraCom) ZentraCom->dropQueued(ComCommand::DISPLAY_IMAGE);
    showPlate(currentPlate - 1);
    showPlateState();
    enter();
}

// Copies the current plate's answer into the boxes; with no plate or no answer, the hidden box
// takes the tick.
void ColorTestGUI::showPlateState() {
    const FlagScope busy(acceptTicks, false);
    const ColorWidget* plate = currentWidget();
    if (plate && plate->isOK())
        checkOK->setChecked(true);
    else if (plate && plate->isNOK())
        checkNOK->setChecked(true);
    else
        checkNone->setChecked(true);
}

// With three open plates, a click on the first stores its answer, shows the second and empties the
// boxes. If the second already has an answer, the panel stays on the first, so a corrected answer
// doesn't page away.
void ColorTestGUI::updatePicStatus(int answer) {
    if (!acceptTicks) return;
    // The plate that was current at the click takes the answer, whatever
    // paging follows.
    ColorWidget* plate = currentWidget();
    if (!plate || (answer != Recognised && answer != NotRecognised)) return;
    const FlagScope busy(acceptTicks, false);
    if (answer == Recognised) {
        qDebug().noquote() << "updatePicStatus  -  if(checkOK->isChecked()) \r";
        plate->setOK();
    } else {
        qDebug().noquote() << "updatePicStatus  -  checkNOK->setChecked(true); \r";
        plate->setNOK();
    }
    // The bounds test must come first, since at() may not be called past the last plate.
    if (currentPlate < plates.size() - 1 && !plates.at(currentPlate + 1)->isAnswered()) nextSubPic();
    showPlateState();
    updateResult();
}

bool ColorTestGUI::allRecognised() const {
    // Without this line an empty list would fall through the loop and count as passed.
    if (plates.isEmpty()) return false;
    for (const ColorWidget* plate : plates)
        if (!plate->isOK()) return false;
    return true;
}

bool ColorTestGUI::anyNotRecognised() const {
    for (const ColorWidget* plate : plates)
        if (plate->isNOK()) return true;
    return false;
}

// One plate not recognised is enough to fail, even while others are open. Of five plates, four
// recognised and one open is still incomplete. With more than one picture the label is refreshed
// too, for example "Bild 2 / 5" at index 1.
void ColorTestGUI::updateResult() {
    if (allRecognised())
        setResult(tr("regelrecht"), Passed);
    else if (anyNotRecognised())
        setResult(tr("nicht regelrecht"), Failed);
    else
        setResult(tr("unvollständig"), Incomplete);
    if (picCountLabel && pictureCount > 1) {
        currentPicture = currentPlate + 1;
        picCountLabel->setText(tr("Bild") + QLatin1Char(' ') + QString::number(currentPicture) + QStringLiteral(" / ") +
                               QString::number(pictureCount));
    }
    TestGUI::updateResult();
}

// Empties all plates and returns to the first one, without sending its picture.
void ColorTestGUI::resetPlates() {
    if (plates.isEmpty()) return;
    for (ColorWidget* plate : std::as_const(plates)) plate->clearContents();
    showPlate(0);
    pictureCount = plates.size();
    currentPicture = 1;
    showPlateState();
}

void ColorTestGUI::clear() {
    resetPlates();
    TestGUI::clear();
    const FlagScope busy(acceptTicks, false);
    // Still needed when there are no plates, because resetPlates then returns before it touches
    // the boxes.
    checkNone->setChecked(true);
}

// Writes the shape that loadPlates reads: one group as child 0, with the current index on the list
// so that the same plate can be shown again. The plates are added in panel order, answered or not.
StructureElement* ColorTestGUI::resultData(int eye) {
    auto* data = new ColorConfigData;
    data->setEyeMode(eye);
    auto* groups = new PictureGroupsData;
    groups->setIndex(currentPlate);
    auto* group = new PictureGroupData;
    group->setIndex(currentPlate);
    group->setSorted(true);
    for (const ColorWidget* plate : std::as_const(plates)) group->addChild(plate->resultData());
    groups->addChild(group);
    data->addChild(groups);
    return data;
}
