#pragma once
// The first page of every exam: the presets of the viewing distance of
// each distance range and of the spectacle type, broadcast to every step
// that has nothing entered yet, and the height buttons of the viewing unit.
#include "framework/steps/TestStep.h"

#include <QList>
#include <QPointer>

class DistanceWidgetH;
class GlassesWidget;
class HeightWidget;
class QGridLayout;
class QLabel;
class QTextDocument;
class QTextEdit;

class SequenceSettingsWidget : public TestStep {
    Q_OBJECT

public:
    explicit SequenceSettingsWidget(QTextDocument* notes);
    // The page goes with the step unless its new parent destroyed it.
    ~SequenceSettingsWidget() override;

    const QIcon& icon(bool done) override;
    QString title() override;
    QString name() override;
    QString resultTitle() override;
    StructureElement* resultData() override;
    int testType() override;
    QWidget* widget() override;

    // The presets of an "Einstellungen" element; any other element changes
    // nothing.
    void loadSettings(StructureElement* element);
    // The exam configuration's distances in metres, -1.0 where it gives none.
    void setDistances(double nearDistance, double intermediateDistance, double farDistance);
    // Every selector back to its first preset, reported again.
    void resetDistances();
    // Reports the presets the template set (loadSettings, setDistances) as
    // they stand now (rangePresetChanged), for steps connected after they
    // were set.
    void reportTemplatePresets();

    QPointer<QWidget> container;
    QGridLayout* pageGrid;
    QTextEdit* notesEdit;
    QList<QLabel*> rangeLabels;
    QList<DistanceWidgetH*> presetWidgets;
    GlassesWidget* glassesWidget = nullptr;
    HeightWidget* heightWidget = nullptr;

signals:
    void rangePresetChanged(double distance, GlobalRanges::Range range);
    void glassesPresetChanged(GlassesWidget::Glasses glasses);
    void nextStep();
    void changed();

public slots:
    void clear();
    void enter() override;

private:
    void buildPage();
    // Sets one selector with the value shown as given.
    void setExactly(DistanceWidgetH* selector, double distance, GlobalRanges::Range range);
    // The selectors a template set, in the order it set them.
    QList<DistanceWidgetH*> templateSet;
    void markSetByTemplate(DistanceWidgetH* selector);
};
