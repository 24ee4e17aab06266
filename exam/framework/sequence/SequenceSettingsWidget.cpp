/*
 * Builds the page of presets for the visual aid, the height and three distances, and passes
 * changes on as signals. buildPage() starts the distance selectors from the default settings
 * store; loadSettings() and setDistances() overwrite them and record in templateSet which ones
 * received a value. reportTemplatePresets() announces those selectors afterwards, and resultData()
 * turns the widgets' current state back into elements.
 */
#include "framework/sequence/SequenceSettingsWidget.h"

#include "framework/widgets/DistanceWidgetH.h"
#include "framework/widgets/GlassesWidget.h"
#include "framework/widgets/HeightWidget.h"
#include "framework/images/GuiImages.h"

#include "model/SequenceElements.h"
#include "devicelink/link/ZentraCom.h"
#include "devicelink/link/ZentraComGlobal.h"
#include <platform/ExamPlatform.h>

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The order is a contract: buildPage() creates the selectors in it, and setDistances() pairs its
// near, intermediate and far arguments with them by index.
constexpr GlobalRanges::Range kPresetRanges[] = {GlobalRanges::Near, GlobalRanges::Intermediate, GlobalRanges::Far};

// The presets of the default settings store, as the exam program reads them.
double storedPreset(GlobalRanges::Range range) {
    const double fallback = range == GlobalRanges::Near ? 0.4 : range == GlobalRanges::Intermediate ? 0.67 : 6.0;
    // The key ends in the enumerator's numeric value, so renumbering GlobalRanges::Range would
    // read other stored presets. The fallback applies when the key is absent.
    return ExamPlatform::current()
        .defaults()
        .value(QStringLiteral("distance/") + QString::number(int(range)), fallback)
        .toDouble();
}

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    QFont font(QStringLiteral("Arial"), 11);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

QFrame* line(int width) {
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setFixedWidth(width);
    return frame;
}

}  // namespace

SequenceSettingsWidget::SequenceSettingsWidget(QTextDocument* notes)
    : TestStep(7, 0, 1, 1), container(new QWidget), pageGrid(new QGridLayout), notesEdit(new QTextEdit(this)) {
    // The editor does not take ownership of the document. Clearing the editor therefore empties
    // the caller's own text, together with its undo history.
    notesEdit->setDocument(notes);
    notesEdit->setTabChangesFocus(true);
    // The editor only empties the notes; it is never on a page.
    notesEdit->hide();
    buildPage();
}

// The container is created without a parent, so it has to be deleted here; the layouts and widgets
// of the page go with it.
SequenceSettingsWidget::~SequenceSettingsWidget() { delete container.data(); }

void SequenceSettingsWidget::buildPage() {
    // Installed first, so that widgets added to this grid, directly or through a nested box,
    // become children of the container.
    container->setLayout(pageGrid);

    auto* glassesBox = new QVBoxLayout;
    glassesBox->setContentsMargins(0, 0, 0, 0);
    glassesBox->setSpacing(0);
    glassesBox->addItem(new QSpacerItem(1, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
    glassesBox->addWidget(heading(tr("Sehhilfe")), 0, Qt::AlignLeft);
    glassesBox->addWidget(line(200));
    glassesBox->addItem(new QSpacerItem(0, 8, QSizePolicy::Fixed, QSizePolicy::Fixed));
    pageGrid->addLayout(glassesBox, 0, 0, 1, 4, Qt::AlignLeft | Qt::AlignBottom);
    pageGrid->addItem(new QSpacerItem(1, 10, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 1);
    pageGrid->addItem(new QSpacerItem(20, 2, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 1);

    auto* heightBox = new QVBoxLayout;
    heightBox->setContentsMargins(0, 5, 0, 0);
    heightBox->setSpacing(0);
    heightBox->addWidget(heading(tr("Höhe")));
    heightBox->addWidget(line(100));
    pageGrid->addLayout(heightBox, 2, 0, 1, 1, Qt::AlignLeft | Qt::AlignTop);

    auto* distanceGrid = new QGridLayout;
    distanceGrid->setSpacing(0);
    distanceGrid->setContentsMargins(0, 5, 0, 0);
    distanceGrid->addWidget(heading(tr("Voreinstellung der Entfernungen")), 0, 0, 1, 2);
    distanceGrid->addWidget(line(420), 1, 0, 1, 2);
    distanceGrid->addItem(new QSpacerItem(1, 15, QSizePolicy::Fixed, QSizePolicy::Fixed), 2, 0, 1, 2);
    pageGrid->addLayout(distanceGrid, 2, 2, 1, 2, Qt::AlignLeft);

    // Rows 0 to 2 hold the heading, the line and the spacer, so the three selectors take rows 3 to
    // 5.
    int row = 3;
    for (const GlobalRanges::Range range : kPresetRanges) {
        auto* label = new QLabel(GlobalRanges::range(range)->name);
        label->setFixedSize(123, 120);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A longer name ("Intermediate range") goes on to a second line of
        // the label's height instead of being cut at its width.
        label->setWordWrap(true);
        rangeLabels.append(label);
        distanceGrid->addWidget(label, row, 0);

        auto* selector = new DistanceWidgetH(range, true);
        presetWidgets.append(selector);
        distanceGrid->addWidget(selector, row, 1);
        selector->setDistance(storedPreset(range), range);
        selector->updateDistanceDisplay(selector->distance_slider->value());
        // Connected after the stored preset is set, so nothing emitted during the initial setup is
        // passed on as a change.
        connect(selector, &DistanceWidgetH::changed, this, &SequenceSettingsWidget::rangePresetChanged);
        ++row;
    }

    heightWidget = new HeightWidget;
    heightBox->addWidget(heightWidget);

    glassesWidget = new GlassesWidget(true);
    QComboBox* combo = glassesWidget->combo;
    combo->setFont(QFont(QStringLiteral("Arial"), 19));
    combo->setFocusPolicy(Qt::NoFocus);
    const QString language =
        ExamPlatform::current().folder().setting(QStringLiteral("language"), QStringLiteral("Deutsch")).toString();
    // The width is chosen once, while the page is built: 350 pixels for "Francais", 280 for any
    // other language, including the default when none is set.
    combo->setFixedSize(language == QLatin1String("Francais") ? 350 : 280, 40);
    combo->setFrame(true);
    combo->setStyleSheet(GlassesWidget::comboSheet(GlassesWidget::LeftEdge::Bordered));
    glassesBox->addWidget(glassesWidget);
    // Directly connected receivers run in connection order, so glassesPresetChanged comes before
    // changed() for the same edit.
    connect(glassesWidget, &GlassesWidget::changed, this, &SequenceSettingsWidget::glassesPresetChanged);
    connect(glassesWidget, &GlassesWidget::changed, this, [this] { emit changed(); });
}

const QIcon& SequenceSettingsWidget::icon(bool) {
    // Static because a reference is returned; both states share the one empty icon.
    static const QIcon none;
    return none;
}

QString SequenceSettingsWidget::title() { return QString(); }
QString SequenceSettingsWidget::name() { return tr("Voreinstellungen"); }
QString SequenceSettingsWidget::resultTitle() { return QString(); }
int SequenceSettingsWidget::testType() { return 0; }
QWidget* SequenceSettingsWidget::widget() { return container; }

StructureElement* SequenceSettingsWidget::resultData() {
    auto* data = new SettingsData;
    data->setVisualAid(glassesWidget->combo->currentIndex());
    for (const DistanceWidgetH* selector : std::as_const(presetWidgets)) {
        auto* setting = new SettingData;
        // The range comes from the selector, not from kPresetRanges, because loadSettings() can
        // switch the far selector to Infinity. The height is not part of the result.
        setting->setValues(selector->range, selector->currentDistance());
        data->addChild(setting);
    }
    return data;
}

void SequenceSettingsWidget::enter() {
    // Without a link the page can still be entered; only the display and light commands are left
    // out.
    if (ZentraCom) {
        ZentraCom->showScreensaver();
        ZentraCom->switchLights(false);
    }
    TestStep::enter();
}

// Holds exactValue on for this one call only. It ends up false whatever it was before, so later
// changes to the selector run without it.
void SequenceSettingsWidget::setExactly(DistanceWidgetH* selector, double distance, GlobalRanges::Range range) {
    selector->exactValue = true;
    selector->setDistance(distance, range);
    selector->exactValue = false;
}

void SequenceSettingsWidget::loadSettings(StructureElement* element) {
    const auto* settings = dynamic_cast<const SettingsData*>(element);
    // A null element or one of another type leaves the page as it is.
    if (!settings) return;
    glassesWidget->combo->setCurrentIndex(GlassesWidget::glassesFrom(settings->visualAid()));

    for (int i = 0; i < settings->childCount(); ++i) {
        const auto* setting = dynamic_cast<const SettingData*>(settings->child(i));
        if (!setting) continue;
        const auto range = static_cast<GlobalRanges::Range>(GlobalRanges::validRange(setting->range()));
        const double distance = setting->distance();
        for (DistanceWidgetH* selector : std::as_const(presetWidgets)) {
            if (selector->range == range) {
                setExactly(selector, distance, range);
                markSetByTemplate(selector);
                break;
            }
            // Reached only when the ranges differ. The distance stored in the element is ignored
            // for this case, and -1.0 is set in its place.
            if (selector->range == GlobalRanges::Far && range == GlobalRanges::Infinity) {
                // The far selector stands for infinity from here on.
                selector->setRange(GlobalRanges::Infinity);
                setExactly(selector, -1.0, GlobalRanges::Infinity);
                markSetByTemplate(selector);
                break;
            }
        }
    }
}

void SequenceSettingsWidget::setDistances(double nearDistance, double intermediateDistance, double farDistance) {
    const double given[] = {nearDistance, intermediateDistance, farDistance};
    for (int i = 0; i < presetWidgets.size() && i < 3; ++i) {
        DistanceWidgetH* selector = presetWidgets.at(i);
        const GlobalRanges::Range range = kPresetRanges[i];
        selector->exactValue = true;
        // -1.0 means that no distance was given; any other value is applied and marked. With (0.4,
        // -1.0, 6.0), near and far are marked and later reported, while intermediate takes the
        // last branch and gets no mark. A missing far distance becomes 20.0, also unmarked.
        if (given[i] != -1.0) {
            selector->setDistance(given[i], range);
            markSetByTemplate(selector);
        } else if (range == GlobalRanges::Far) {
            selector->setDistance(20.0, range);
        } else {
            // The selector is on Infinity only while -1.0 is set. Its own range is then restored,
            // because loadSettings() finds selectors by range.
            selector->setRange(GlobalRanges::Infinity);
            selector->setDistance(-1.0, GlobalRanges::Infinity);
            selector->setRange(range);
        }
        selector->exactValue = false;
    }
}

void SequenceSettingsWidget::resetDistances() {
    for (DistanceWidgetH* selector : std::as_const(presetWidgets)) {
        // Each selector keeps its present range, and templateSet is left alone, so marked
        // selectors remain marked after a reset.
        selector->setDistance(selector->initialDistance, selector->range);
        selector->emitChanged();
    }
}

void SequenceSettingsWidget::markSetByTemplate(DistanceWidgetH* selector) {
    // A selector set by several template values is listed once, and so reported once.
    if (!templateSet.contains(selector)) templateSet.append(selector);
}

void SequenceSettingsWidget::reportTemplatePresets() {
    // Sends the distance each selector has now, in the order of marking; a change made since the
    // template was loaded is therefore included.
    for (const DistanceWidgetH* selector : std::as_const(templateSet))
        emit rangePresetChanged(selector->currentDistance(), selector->range);
}

// Empties the caller's notes document, selects the first visual aid and resets the distances. The
// height widget is not touched.
void SequenceSettingsWidget::clear() {
    notesEdit->clear();
    glassesWidget->combo->setCurrentIndex(0);
    resetDistances();
}
