/*
 * Records whether the upper and the lower row of one picture were recognised and turns this into a
 * page state, a best disparity and a result element. Each row is an exclusive button group of
 * "ja", "nein" and a hidden third box that stands for no answer. A toggle of a visible box runs
 * changed, which updates pageState before it emits valueEntered, so listeners read the new state.
 * The disparities come from the preview, which reads them from the picture's file.
 */
#include "charts/stereo/StereoWidget.h"

#include "charts/stereo/StereopsisTestWidget.h"

#include "framework/images/GuiImages.h"

#include "model/ChartElements.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QCheckBox* answerBox(const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    // A click on an answer leaves the keyboard focus where it was.
    box->setFocusPolicy(Qt::NoFocus);
    QFont font = box->font();
    font.setPointSize(12);
    font.setWeight(QFont::Bold);
    box->setFont(font);
    box->setFixedSize(90, 43);
    box->setStyleSheet(QStringLiteral("QCheckBox::indicator:unchecked {\nimage: url(" MIRELTA_GUI_IMAGES
                                      "TestGui/Test_VNOK.png);\n}\n\n"
                                      " QCheckBox::indicator:checked {\n     image: url(" MIRELTA_GUI_IMAGES
                                      "TestGui/Test_VOK.png);\n "
                                      "}"));
    return box;
}

QLabel* question(const QString& text, int width, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(11);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setWordWrap(true);
    label->setFixedHeight(30);
    label->setFixedWidth(width);
    return label;
}

QVBoxLayout* column() {
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

// A missing mark, or a value other than 1 and 0, leaves the row's hidden box checked, which means
// unanswered.
void restore(StructureElement* picture, const QString& tag, QCheckBox* yes, QCheckBox* no) {
    const auto* mark = picture ? dynamic_cast<const AnswerMarkData*>(picture->findElement(tag)) : nullptr;
    if (!mark) return;
    if (mark->ok() == 1) yes->setChecked(true);
    if (mark->ok() == 0) no->setChecked(true);
}

}  // namespace

StereoWidget::StereoWidget(StructureElement* picture)
    : upperYes(answerBox(tr("ja") + QStringLiteral("  "), this)),
      upperNo(answerBox(tr("nein") + QStringLiteral("  "), this)),
      upperNone(new QCheckBox(this)),
      lowerYes(answerBox(tr("ja") + QStringLiteral("  "), this)),
      lowerNo(answerBox(tr("nein") + QStringLiteral("  "), this)),
      lowerNone(new QCheckBox(this)),
      upperGroup(new QButtonGroup(this)),
      lowerGroup(new QButtonGroup(this)),
      preview(new StereopsisTestWidget(picture)) {
    setStyleSheet(QStringLiteral("QWidget{border: 0px solid white;}"));
    for (QCheckBox* box : {upperYes, upperNo, upperNone}) upperGroup->addButton(box);
    for (QCheckBox* box : {lowerYes, lowerNo, lowerNone}) lowerGroup->addButton(box);
    upperGroup->setExclusive(true);
    lowerGroup->setExclusive(true);
    // An exclusive group cannot return to having nothing checked, so each row gets a hidden box
    // for "no answer". Checking it unchecks "ja" and "nein".
    upperNone->hide();
    lowerNone->hide();
    // Done before any toggled signal is connected, so a page without stored answers starts with
    // pageState -1.
    upperNone->setChecked(true);
    lowerNone->setChecked(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The preview is created without a parent; adding it to this widget's layout makes the page
    // its parent and owner.
    grid->addWidget(preview, 0, 0);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 1);
    auto* answers = new QGridLayout;
    answers->setContentsMargins(0, 0, 0, 0);
    answers->setSpacing(0);
    QVBoxLayout* upper = column();
    upper->addWidget(question(tr("Obere Zeile erkannt? "), 155, this));
    upper->addItem(new QSpacerItem(15, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
    upper->addWidget(upperYes);
    upper->addItem(new QSpacerItem(5, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
    upper->addWidget(upperNo);
    answers->addLayout(upper, 1, 0);
    answers->addItem(new QSpacerItem(0, 40, QSizePolicy::Fixed, QSizePolicy::Fixed), 2, 0);
    QVBoxLayout* lower = column();
    lower->addWidget(question(tr("Untere Zeile erkannt? "), 160, this));
    lower->addItem(new QSpacerItem(15, 15, QSizePolicy::Fixed, QSizePolicy::Fixed));
    QVBoxLayout* lowerBoxes = column();
    lowerBoxes->addWidget(lowerYes);
    lowerBoxes->addItem(new QSpacerItem(5, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
    lowerBoxes->addWidget(lowerNo);
    lower->addLayout(lowerBoxes);
    answers->addLayout(lower, 3, 0);
    answers->addItem(new QSpacerItem(0, 40, QSizePolicy::Fixed, QSizePolicy::Expanding), 4, 0);
    grid->addLayout(answers, 0, 2);

    // The connections must precede restore: toggled also fires on setChecked, and that is how
    // stored answers reach pageState. Switching from "ja" to "nein" toggles two boxes and so runs
    // changed twice.
    for (QCheckBox* box : {upperYes, upperNo, lowerYes, lowerNo})
        connect(box, &QCheckBox::toggled, this, &StereoWidget::changed);
    restore(picture, StereoUpperData::tag(), upperYes, upperNo);
    restore(picture, StereoLowerData::tag(), lowerYes, lowerNo);
}

// Upper "ja" with lower "nein" gives 0, as does "nein" twice; upper "nein" with the lower row
// still open gives 1. The value -1 is not produced here, so only clearContents brings a page back
// to untouched.
void StereoWidget::changed() {
    const bool upperAnswered = upperYes->isChecked() || upperNo->isChecked();
    const bool lowerAnswered = lowerYes->isChecked() || lowerNo->isChecked();
    if (!upperAnswered || !lowerAnswered || (upperYes->isChecked() && lowerYes->isChecked()))
        pageState = 1;
    else
        pageState = 0;
    emit valueEntered();
}

// With disparities of 400 above and 100 below, "ja" twice gives 100 and "ja" for the upper row
// alone gives 400. The answer "nein" counts like no answer here; pageState tells the two apart.
int StereoWidget::bestValue() const {
    int best = kNothing;
    if (upperYes->isChecked()) best = std::min(best, preview->upperDisparity);
    if (lowerYes->isChecked()) best = std::min(best, preview->lowerDisparity);
    return best;
}

QString StereoWidget::pictureName() const { return preview->pictureName; }

StructureElement* StereoWidget::resultData() const {
    auto* picture = new PictureData;
    // The constructor loads its preview from this id, so a page built from the result refers to
    // the same picture.
    picture->setId(pictureName());
    auto* upper = new StereoUpperData;
    // An open row is written as -1, which restore ignores, so it comes back as unanswered.
    upper->setOk(upperYes->isChecked() ? 1 : (upperNo->isChecked() ? 0 : -1));
    auto* lower = new StereoLowerData;
    lower->setOk(lowerYes->isChecked() ? 1 : (lowerNo->isChecked() ? 0 : -1));
    picture->addChild(upper);
    picture->addChild(lower);
    return picture;
}

void StereoWidget::clearContents() {
    // Silently: a cleared page is untouched, not a page with unanswered rows.
    for (QCheckBox* box : {upperYes, upperNo, upperNone, lowerYes, lowerNo, lowerNone}) box->blockSignals(true);
    // The groups still uncheck "ja" and "nein" while signals are blocked, but changed does not run
    // and cannot set pageState to 1.
    upperNone->setChecked(true);
    lowerNone->setChecked(true);
    for (QCheckBox* box : {upperYes, upperNo, upperNone, lowerYes, lowerNo, lowerNone}) box->blockSignals(false);
    // No valueEntered is sent, so the caller has to refresh its own summary, as
    // StereoTabWidget::clearContents does.
    pageState = -1;
}
