#pragma once
// The four phoria line tests by name: each variant's step, panel and
// preview over the shared bases and the variant's data.
#include "answerpanels/phoria/PhoriaLineTest.h"

// Phoria along one line, horizontal, notes.
class PhorieHorizontalWidget : public phoria::PhoriaLinePreview {
    Q_OBJECT

public:
    PhorieHorizontalWidget() : PhoriaLinePreview(phoria::lineVariant(phoria::LineVariant::HorizontalNotes)) {}
};

class PhorieHorizontalTestGUI : public phoria::PhoriaLineTestGUI {
    Q_OBJECT

public:
    // The element is not read: the panel always starts without an answer.
    explicit PhorieHorizontalTestGUI(StructureElement*)
        : PhoriaLineTestGUI(phoria::lineVariant(phoria::LineVariant::HorizontalNotes),
                            [] { return new PhorieHorizontalWidget; }) {}
};

class PhorieHorizontalTestStep : public phoria::PhoriaLineTestStep {
    Q_OBJECT

public:
    explicit PhorieHorizontalTestStep(StructureElement* element)
        : PhoriaLineTestStep(element, phoria::lineVariant(phoria::LineVariant::HorizontalNotes)) {
        addPanel<PhorieHorizontalTestGUI>();
    }
};

// Phoria along one line, horizontal, letters.
class PhorieHorizontalWidgetT2 : public phoria::PhoriaLinePreview {
    Q_OBJECT

public:
    PhorieHorizontalWidgetT2() : PhoriaLinePreview(phoria::lineVariant(phoria::LineVariant::HorizontalLetters)) {}
};

class PhorieHorizontalTestGUIT2 : public phoria::PhoriaLineTestGUI {
    Q_OBJECT

public:
    // The element is not read: the panel always starts without an answer.
    explicit PhorieHorizontalTestGUIT2(StructureElement*)
        : PhoriaLineTestGUI(phoria::lineVariant(phoria::LineVariant::HorizontalLetters),
                            [] { return new PhorieHorizontalWidgetT2; }) {}
};

class PhorieHorizontalTestStepT2 : public phoria::PhoriaLineTestStep {
    Q_OBJECT

public:
    explicit PhorieHorizontalTestStepT2(StructureElement* element)
        : PhoriaLineTestStep(element, phoria::lineVariant(phoria::LineVariant::HorizontalLetters)) {
        addPanel<PhorieHorizontalTestGUIT2>();
    }
};

// Phoria along one line, vertical, notes.
class PhorieVertikalWidget : public phoria::PhoriaLinePreview {
    Q_OBJECT

public:
    PhorieVertikalWidget() : PhoriaLinePreview(phoria::lineVariant(phoria::LineVariant::VerticalNotes)) {}
};

class PhorieVertikalTestGUI : public phoria::PhoriaLineTestGUI {
    Q_OBJECT

public:
    // The element is not read: the panel always starts without an answer.
    explicit PhorieVertikalTestGUI(StructureElement*)
        : PhoriaLineTestGUI(phoria::lineVariant(phoria::LineVariant::VerticalNotes),
                            [] { return new PhorieVertikalWidget; }) {}
};

class PhorieVertikalTestStep : public phoria::PhoriaLineTestStep {
    Q_OBJECT

public:
    explicit PhorieVertikalTestStep(StructureElement* element)
        : PhoriaLineTestStep(element, phoria::lineVariant(phoria::LineVariant::VerticalNotes)) {
        addPanel<PhorieVertikalTestGUI>();
    }
};

// Phoria along one line, vertical, numbers.
class PhorieVertikalWidgetT2 : public phoria::PhoriaLinePreview {
    Q_OBJECT

public:
    PhorieVertikalWidgetT2() : PhoriaLinePreview(phoria::lineVariant(phoria::LineVariant::VerticalNumbers)) {}
};

class PhorieVertikalTestGUIT2 : public phoria::PhoriaLineTestGUI {
    Q_OBJECT

public:
    // The element is not read: the panel always starts without an answer.
    explicit PhorieVertikalTestGUIT2(StructureElement*)
        : PhoriaLineTestGUI(phoria::lineVariant(phoria::LineVariant::VerticalNumbers),
                            [] { return new PhorieVertikalWidgetT2; }) {}
};

class PhorieVertikalTestStepT2 : public phoria::PhoriaLineTestStep {
    Q_OBJECT

public:
    explicit PhorieVertikalTestStepT2(StructureElement* element)
        : PhoriaLineTestStep(element, phoria::lineVariant(phoria::LineVariant::VerticalNumbers)) {
        addPanel<PhorieVertikalTestGUIT2>();
    }
};
