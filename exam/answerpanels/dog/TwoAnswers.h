#pragma once
// The answer row of the duochrome and fusion panels.
class QBoxLayout;
class QCheckBox;

namespace dog {

// An expanding 10-pixel spacer, the first box (minimum width 100), an
// expanding 50-pixel spacer, the second box (minimum width 50) and a fixed
// spacer of `trailing` pixels.
QBoxLayout* twoAnswerRow(QCheckBox* first, QCheckBox* second, int trailing);

}  // namespace dog
