/*
 * Builds the three-question panel, restores stored answers into it, grades it and writes the
 * answers back out. Each question is an exclusive group of three boxes, two visible and one
 * hidden, so exactly one of them is ticked at a time. Ticks by the operator, by restore() and by
 * clear() all reach updateResult() through the toggled signals of the visible boxes. The boxes
 * hold the only copy of the answers: grading and resultData() read them afresh.
 */
#include "answerpanels/amsler/AmslerTestGUI.h"

#include "answerpanels/pattern/AnswerBoxes.h"
#include "answerpanels/pattern/PanelParts.h"

#include "model/ChartElements.h"
#include "model/TestConfigElements.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

namespace {

QCheckBox* answerBox(const QString& text) {
    auto* box = new QCheckBox(text);
    pattern::styleAnswerBox(box, 12);
    return box;
}

QLabel* questionLabel(const QString& text) { return pattern::fontLabel(text, 11, QFont::Bold); }

std::unique_ptr<QCheckBox> unansweredBox() {
    auto box = std::make_unique<QCheckBox>();
    box->hide();
    return box;
}

// The hidden box is ticked while nothing is connected yet, so building a group does not grade the
// panel. From then on the group itself unticks the previous box when another is ticked.
std::unique_ptr<QButtonGroup> group(QCheckBox* yes, QCheckBox* no, QCheckBox* none) {
    auto g = std::make_unique<QButtonGroup>();
    g->setExclusive(true);
    g->addButton(yes);
    g->addButton(no);
    g->addButton(none);
    none->setChecked(true);
    return g;
}

// The answer of a question as the template stores it: 1 "ja", 0 "nein",
// -1 unanswered.
int answerOf(const QCheckBox* yes, const QCheckBox* no) {
    if (yes->isChecked()) return 1;
    if (no->isChecked()) return 0;
    return -1;
}

}  // namespace

AmslerTestGUI::AmslerTestGUI(StructureElement* config)
    : gridLayout(new QGridLayout),
      spotNone(unansweredBox()),
      squareNone(unansweredBox()),
      parallelNone(unansweredBox()) {
    // Boxes, groups and connections must exist before the stored answers are ticked, as restore()
    // relies on the groups to untick the hidden boxes and on the connections to grade.
    createGui();
    restore(config);
}

// Defined here because the header only forward-declares QCheckBox and QButtonGroup, and the
// unique_ptr members need the complete types to delete them.
AmslerTestGUI::~AmslerTestGUI() = default;

// Collects the current pointers on each call, so it may be used only after createGui() has made
// the visible boxes.
std::array<AmslerTestGUI::Question, 3> AmslerTestGUI::questions() const {
    return {Question{spotYes, spotNo, spotNone.get()}, Question{squareYes, squareNo, squareNone.get()},
            Question{parallelYes, parallelNo, parallelNone.get()}};
}

void AmslerTestGUI::createGui() {
    spotYes = answerBox(tr("ja"));
    spotNo = answerBox(tr("nein"));
    squareYes = answerBox(tr("ja"));
    squareNo = answerBox(tr("nein"));
    parallelYes = answerBox(tr("ja"));
    parallelNo = answerBox(tr("nein"));
    spotYes->setFixedWidth(80);

    QLabel* spotLabel = questionLabel(tr("Weisser Punkt in der Mitte des Quadrats erkannt?"));
    spotLabel->setWordWrap(true);
    QLabel* squareLabel = questionLabel(tr("Gitternetzquadrat komplett sichtbar?"));
    QLabel* parallelLabel = questionLabel(tr("Alle Linien im Gitternetzquadrat parallel?"));

    QLabel* const labels[] = {spotLabel, squareLabel, parallelLabel};
    const auto rows = questions();
    for (int q = 0; q < 3; ++q) {
        // Questions take the grid rows 0, 2 and 4, with a 40 pixel spacer in rows 1 and 3. Row 5
        // takes the spare height, columns 1 and 3 keep the answers apart, and column 5 takes the
        // spare width.
        const int row = 2 * q;
        gridLayout->addWidget(labels[q], row, 0);
        gridLayout->addWidget(rows[q].yes, row, 2);
        gridLayout->addWidget(rows[q].no, row, 4);
        if (q < 2) gridLayout->addItem(new QSpacerItem(0, 40, QSizePolicy::Fixed, QSizePolicy::Fixed), row + 1, 0);
    }
    gridLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);
    gridLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), 5, 1);
    gridLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), 5, 3);
    gridLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 5, 5);

    spotGroup = group(spotYes, spotNo, spotNone.get());
    squareGroup = group(squareYes, squareNo, squareNone.get());
    parallelGroup = group(parallelYes, parallelNo, parallelNone.get());
    // The hidden boxes need no connection: a change of answer always toggles at least one visible
    // box.
    for (const Question& q : rows) {
        connect(q.yes, &QCheckBox::toggled, this, &AmslerTestGUI::updateResult);
        connect(q.no, &QCheckBox::toggled, this, &AmslerTestGUI::updateResult);
    }

    setTestLayout(gridLayout);
    gridLayout->setContentsMargins(0, 0, 20, 0);
    setFocusProxy(spotYes);
}

void AmslerTestGUI::restore(StructureElement* config) {
    if (!dynamic_cast<AmslerConfigData*>(config)) return;
    // Each tick grades through the connections; an answer set with nothing
    // to restore keeps the panel's first, empty result.
    const auto tick = [](const AnswerMarkData* mark, QCheckBox* yes, QCheckBox* no) {
        if (!mark) return;
        // A text that is no number would read as 0: no answer was given.
        bool number = false;
        // "1" ticks "ja" and "0" ticks "nein". The "-1" that resultData() stores for an open
        // question matches neither, so the hidden box stays ticked.
        const int answer = mark->attributeText(QStringLiteral("ok")).toInt(&number);
        if (!number) return;
        if (answer == 1)
            yes->setChecked(true);
        else if (answer == 0)
            no->setChecked(true);
    };
    tick(dynamic_cast<ParallelData*>(config->findElement(ParallelData::tag())), parallelYes, parallelNo);
    tick(dynamic_cast<SpotData*>(config->findElement(SpotData::tag())), spotYes, spotNo);
    tick(dynamic_cast<SquareData*>(config->findElement(SquareData::tag())), squareYes, squareNo);
}

void AmslerTestGUI::enter() {}

void AmslerTestGUI::clear() {
    // Ticking the hidden box unticks the answer through the group; the
    // untick regrades.
    for (const Question& q : questions()) q.none->setChecked(true);
    TestGUI::clear();
}

// An open question outranks a "nein": the answers "nein", open, "ja" give "unvollständig", and
// only with the open one answered does the suspicion appear. Changing "ja" to "nein" runs this
// twice, once for the untick and once for the tick; both runs see the new state, because the group
// unticks the old box after the new one is set.
void AmslerTestGUI::updateResult() {
    bool unanswered = false;
    bool allYes = true;
    for (const Question& q : questions()) {
        unanswered = unanswered || q.none->isChecked();
        allYes = allYes && q.yes->isChecked();
    }
    if (unanswered)
        setResult(tr("unvollständig"), Incomplete);
    else if (allYes)
        setResult(tr("regelrecht"), Passed);
    else
        setResult(tr("Verdacht auf Netz-\nhautschädigung"), Failed);
    TestGUI::updateResult();
}

// Builds a fresh element on each call and leaves the panel untouched. Open questions are written
// too, as -1, so the element has its three children whatever was answered.
StructureElement* AmslerTestGUI::resultData(int eye) {
    auto* data = new AmslerConfigData;
    data->setEyeMode(eye);
    auto* spot = new SpotData;
    spot->setOk(answerOf(spotYes, spotNo));
    auto* square = new SquareData;
    square->setOk(answerOf(squareYes, squareNo));
    auto* parallel = new ParallelData;
    parallel->setOk(answerOf(parallelYes, parallelNo));
    data->addChild(spot);
    data->addChild(square);
    data->addChild(parallel);
    return data;
}
