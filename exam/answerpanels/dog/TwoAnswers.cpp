#include "answerpanels/dog/TwoAnswers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSpacerItem>

namespace dog {

QBoxLayout* twoAnswerRow(QCheckBox* first, QCheckBox* second, int trailing) {
    auto* row = new QHBoxLayout;
    first->setMinimumWidth(100);
    second->setMinimumWidth(50);
    row->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(first);
    row->addItem(new QSpacerItem(50, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(second);
    row->addItem(new QSpacerItem(trailing, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    return row;
}

}  // namespace dog
