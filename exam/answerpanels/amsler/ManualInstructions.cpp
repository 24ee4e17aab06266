/*
 * Lays out a title, a line and a text as one column and places it in the step's upper grid, which
 * must already exist.
 */
#include "answerpanels/amsler/ManualInstructions.h"

#include "framework/steps/TestStep.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace ManualInstructions {

void addTo(TestStep& step, const QString& title, const QString& text, Layout layout) {
    auto* box = new QVBoxLayout;
    // Without a parent here: the box hands both labels to the step.
    auto* titleLabel = new QLabel(title);
    auto* textLabel = new QLabel(text);
    textLabel->setWordWrap(layout.wordWrap);

    // One font object serves both labels: the text label takes its copy at 11 pt before the weight
    // changes, so only the title becomes bold.
    QFont font = textLabel->font();
    font.setPointSize(11);
    textLabel->setFont(font);
    font.setWeight(QFont::Bold);
    titleLabel->setFont(font);

    auto* line = new QFrame(&step);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedWidth(layout.lineWidth);

    box->addWidget(titleLabel);
    box->addWidget(line);
    box->addItem(new QSpacerItem(0, 5, QSizePolicy::Fixed, QSizePolicy::Fixed));
    box->addWidget(textLabel);

    // Row 0 holds just a 10 pixel gap above the column in row 1.
    step.stepGrid->addItem(new QSpacerItem(5, 10, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 0);
    step.stepGrid->addLayout(box, 1, 0);
}

}  // namespace ManualInstructions
