#pragma once
// The shared step, panel and preview of the four phoria tests along one
// line. Each variant is a class of its own (its name is the translation
// context and shows in the debug line) over these bases and its data.
#include "answerpanels/phoria/PhoriaLineVariants.h"

#include "framework/steps/TestGUI.h"
#include "answerpanels/pattern/AnswerStep.h"

#include "model/Eyes.h"

#include <functional>

class QComboBox;
class QLabel;
class PhoriaChartConfigData;

namespace phoria {

// A label with the variant's picture from the program's resources, scaled
// to the label.
class PhoriaLinePreview : public QWidget {
    Q_OBJECT

public:
    explicit PhoriaLinePreview(const LineVariantData& data);
    QLabel* pictureLabel;
};

class PhoriaLineTestGUI : public TestGUI {
    Q_OBJECT

public:
    PhoriaLineTestGUI(const LineVariantData& data, const std::function<QWidget*()>& makePreview);

    StructureElement* resultData(int eye) override;
    const LineVariantData& variantData() const { return data; }

    QComboBox* answerBox;
    QLabel* questionLabel;
    QWidget* preview;
    // The combo box's index at the last grading; -1 before any answer.
    int answer = -1;

public slots:
    void clear() override;
    void enter() override;

protected slots:
    void updateResult() override;

private:
    void createGui(const std::function<QWidget*()>& makePreview);
    const LineVariantData& data;
};

class PhoriaLineTestStep : public pattern::AnswerStep {
    Q_OBJECT

public:
    PhoriaLineTestStep(StructureElement* element, const LineVariantData& data);

    const QIcon& icon(bool done) override;
    QString name() override;

protected:
    // The variant's element found by the constructor (child 0 of the step
    // element, of the variant's class), or null: then no panel is built.
    StructureElement* config = nullptr;
    template <class Panel>
    void addPanel() {
        if (config) addGUI(new Panel(config), Eyes::Both);
    }

private:
    const LineVariantData& data;
};

}  // namespace phoria
