/*
 * Builds the answer panel, picture preview and step shared by the phoria tests along one line, all
 * driven by a LineVariantData reference. The step checks that its first child element fits the
 * variant, and a panel is added only then. In the panel, a change of the combo box runs
 * updateResult, which grades the index through gradeAnswer and shows the translated verdict.
 * resultData later turns that verdict and the index into a new configuration element. The objects
 * keep references to the variant data, so it must outlive them, as the static table behind
 * lineVariant does.
 */
#include "answerpanels/phoria/PhoriaLineTest.h"

#include "answerpanels/pattern/PanelParts.h"
#include "answerpanels/pattern/StepIcons.h"

#include "framework/images/GuiImages.h"

#include "model/Eyes.h"
#include "model/TestConfigElements.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace phoria {

// The label has no parent when it is created; adding it to the layout makes it a child of this
// widget. Scaled contents stretch the picture to whatever size the label gets, without keeping its
// proportions, and the maximum size limits how far that goes.
PhoriaLinePreview::PhoriaLinePreview(const LineVariantData& data) : QWidget(nullptr), pictureLabel(new QLabel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pictureLabel->setPixmap(QPixmap(GuiImages::path(QString::fromLatin1(data.picture))));
    pictureLabel->setScaledContents(true);
    pictureLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(pictureLabel);
    setMaximumSize(624, 372);
}

// createGui has to come first because it creates the combo box. Filling an empty combo box selects
// entry 0, which would read as a given answer, so the index is then put back to -1. The result is
// also set explicitly, so the start state doesn't depend on the change signal.
PhoriaLineTestGUI::PhoriaLineTestGUI(const LineVariantData& data, const std::function<QWidget*()>& makePreview)
    : data(data) {
    createGui(makePreview);
    // Whatever the template holds, the panel starts without an answer.
    answerBox->setCurrentIndex(-1);
    answer = -1;
    setResult(translatePanel(data, "unvollständig"), Incomplete);
    // The qualified call runs only the base class part, since the verdict has just been set and
    // needs no second grading.
    TestGUI::updateResult();
}

// Stacks question, preview and answer box from top to bottom. makePreview is called once here, so
// the caller decides which preview widget the panel shows.
void PhoriaLineTestGUI::createGui(const std::function<QWidget*()>& makePreview) {
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    questionLabel = new QLabel(translatePanel(data, data.question));
    questionLabel->setWordWrap(true);
    QFont questionFont = questionLabel->font();
    questionFont.setBold(true);
    questionLabel->setFont(questionFont);
    // Only the layout of the question differs: in a row, spacers at both sides hold it off the
    // edges; otherwise it takes the full width of the column.
    if (data.questionInRow) {
        questionLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addItem(new QSpacerItem(5, 10, QSizePolicy::Preferred, QSizePolicy::Fixed));
        row->addWidget(questionLabel);
        row->addItem(new QSpacerItem(5, 10, QSizePolicy::Preferred, QSizePolicy::Fixed));
        column->addLayout(row);
    } else {
        column->addWidget(questionLabel);
    }
    column->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));

    preview = makePreview();
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addItem(new QSpacerItem(data.pictureSpacerWidth, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));
    pictureRow->addWidget(preview);
    pictureRow->addItem(new QSpacerItem(data.pictureSpacerWidth, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));
    column->addLayout(pictureRow);
    column->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));

    answerBox = new QComboBox;
    // The entries keep the table's order, so the combo box index is the answer number that
    // gradeAnswer expects.
    answerBox->addItems(translatedEntries(data));
    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPointSize(data.smallerForFrench && pattern::frenchLayout() ? 17 : 19);
    answerBox->setFont(boxFont);
    answerBox->setFocusPolicy(Qt::NoFocus);
    // Wide enough for the longest entry at 19 points ("rechts von Buchstabe
    // E"), which 250 pixels cut.
    answerBox->setFixedSize(300, 40);
    answerBox->setFrame(true);
    auto* answerRow = new QHBoxLayout;
    answerRow->setContentsMargins(0, 0, 0, 0);
    answerRow->setSpacing(0);
    answerRow->addItem(new QSpacerItem(data.answerSpacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Fixed));
    answerRow->addWidget(answerBox);
    answerRow->addItem(new QSpacerItem(data.answerSpacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Fixed));
    column->addLayout(answerRow);

    setTestLayout(column);
    // Connected after the entries are filled in, so the automatic selection of entry 0 isn't
    // graded.
    connect(answerBox, &QComboBox::currentIndexChanged, this, &PhoriaLineTestGUI::updateResult);
}

// Runs on each index change, whether from a tap or from setCurrentIndex. The case labels rely on
// gradeAnswer returning the same numbers as the panel's result states.
void PhoriaLineTestGUI::updateResult() {
    answer = answerBox->currentIndex();
    switch (gradeAnswer(data, answer)) {
    case Passed: setResult(translatePanel(data, "regelrecht"), Passed); break;
    case Incomplete: setResult(translatePanel(data, "unvollständig"), Incomplete); break;
    default: setResult(translatePanel(data, "nicht regelrecht"), Failed); break;
    }
    TestGUI::updateResult();
}

// Returns a newly allocated element that holds the verdict as 1, 0 or -1 and the chosen index as
// text. With the horizontal notes, index 3 is stored as 1 and "3", index 0 as 0 and "0", and an
// untouched panel as -1 and "-1".
StructureElement* PhoriaLineTestGUI::resultData(int forEye) {
    PhoriaChartConfigData* element = newVariantConfig(data);
    element->setEyeMode(forEye);
    const int stored = state == Passed ? 1 : state == Failed ? 0 : -1;
    element->setTestOK(stored);
    element->setTestNote(QString::number(answerBox->currentIndex()));
    return element;
}

void PhoriaLineTestGUI::clear() {
    // If an answer was chosen, this change triggers updateResult and so sets the incomplete
    // verdict; if the index is already -1, no signal is sent.
    answerBox->setCurrentIndex(-1);
    TestGUI::clear();
}

void PhoriaLineTestGUI::enter() { pattern::sendPanelPicture(*this, QString::fromLatin1(data.picture)); }

PhoriaLineTestStep::PhoriaLineTestStep(StructureElement* element, const LineVariantData& data)
    : AnswerStep(element, pattern::StepShape{data.typ, 9, pattern::EnterBody::A, false, true}), data(data) {
    StructureElement* first = element ? element->child(0) : nullptr;
    // A missing element or a child of another class leaves config null. The cast below relies on
    // this check.
    if (!isVariantConfig(data, first)) return;
    auto* variantConfig = static_cast<ConfigData*>(first);
    // An element without an eye is changed in place to both eyes, matching the panel, which
    // addPanel registers for both.
    if (variantConfig->eyeMode() == Eyes::NoEye) variantConfig->setEyeMode(Eyes::Both);
    config = first;
}

// The icon pairs are created at the first call. Their order must follow the LineVariant
// enumerators, because the variant's number is the index.
const QIcon& PhoriaLineTestStep::icon(bool done) {
    // One pair per variant class, kept for the program's life.
    static pattern::StepIcons icons[] = {
        {QString::fromLatin1(lineVariant(LineVariant::HorizontalNotes).icon),
         QString::fromLatin1(lineVariant(LineVariant::HorizontalNotes).doneIcon)},
        {QString::fromLatin1(lineVariant(LineVariant::HorizontalLetters).icon),
         QString::fromLatin1(lineVariant(LineVariant::HorizontalLetters).doneIcon)},
        {QString::fromLatin1(lineVariant(LineVariant::VerticalNotes).icon),
         QString::fromLatin1(lineVariant(LineVariant::VerticalNotes).doneIcon)},
        {QString::fromLatin1(lineVariant(LineVariant::VerticalNumbers).icon),
         QString::fromLatin1(lineVariant(LineVariant::VerticalNumbers).doneIcon)},
    };
    return icons[static_cast<int>(data.variant)].icon(done);
}

// The name is looked up in the step's own context, not the panel's, because that is where the
// table marks it for translation.
QString PhoriaLineTestStep::name() { return QCoreApplication::translate(data.stepContext, data.name); }

}  // namespace phoria
