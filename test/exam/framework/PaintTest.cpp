// The widgets paint into their backing store, as grab() shows: a widget
// painting directly on the screen would come out blank.
#include "FrameworkFixture.h"

#include "framework/sequence/SequenceResultWidget.h"
#include "framework/sequence/SequenceSettingsWidget.h"
#include "framework/widgets/DistanceWidget.h"
#include "framework/widgets/DistanceWidgetH.h"
#include "framework/widgets/GlassesWidget.h"
#include "framework/widgets/HeightWidget.h"

#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTextDocument>

using namespace frameworktest;

namespace {

// Counts the distinct pixel values, alpha included. An image filled with one colour gives 1, so a
// minimum of 10 or more tells a painted widget from a blank one.
int colourCount(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return colours.size();
}

// Whether the picture of a button shows in the grab: some pixel of the
// icon's area has the icon's strongest colour channel far from grey.
bool showsColouredIcon(const QImage& image, const QRect& area) {
    // The area is taken in pixels of the image. A child's geometry() fits as it stands when the
    // grabbed widget is its direct parent and the device pixel ratio is 1.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Grey has equal channels and gives 0, while a pixel of red 60 and blue 200 gives 140
            // and ends the search. The difference counts in both directions, so reddish and bluish
            // pictures both pass, and the margin of 40 leaves out faint tints.
            if (qAbs(c.blue() - c.red()) > 40) return true;
        }
    return false;
}

struct PaintCase {
    const char* name;
    // Builds the objects of the case, leaves their ownership in the vector it is given, and
    // returns the widget to grab. That widget need not be the last object stored, nor one the
    // vector holds directly.
    std::function<QWidget*(std::vector<std::unique_ptr<QObject>>&)> make;
    QSize size;
    // A lower bound, not an exact count, so that differences in font rendering and antialiasing do
    // not matter.
    int minColours;
};

void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

class PaintTest : public FrameworkFixture, public ::testing::WithParamInterface<PaintCase> {};

// Each case is built, resized to its own size, shown and then grabbed. The attribute is checked on
// the widget and on its children at every depth, since a single child painting on the screen would
// leave a hole that the colour count of the whole might not reveal.
TEST_P(PaintTest, TheGrabShowsTheWidget) {
    // Keeps the objects alive to the end of the test; the widget pointer below is only borrowed
    // from it.
    std::vector<std::unique_ptr<QObject>> owned;
    QWidget* widget = GetParam().make(owned);
    widget->resize(GetParam().size);
    widget->show();
    // Handles the events that showing has queued, so that pending layout work is done before the
    // grab.
    QCoreApplication::processEvents();
    EXPECT_FALSE(widget->testAttribute(Qt::WA_PaintOnScreen));
    for (QWidget* child : widget->findChildren<QWidget*>())
        EXPECT_FALSE(child->testAttribute(Qt::WA_PaintOnScreen)) << child->metaObject()->className();
    const QImage image = widget->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(colourCount(image), GetParam().minColours);
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, PaintTest,
    ::testing::Values(PaintCase{"Distance",
                                [](auto& owned) {
                                    owned.push_back(std::make_unique<DistanceWidget>(GlobalRanges::Far, true));
                                    // The vector holds plain QObject pointers, so the cast back to
                                    // QWidget is unchecked and relies on the object pushed just
                                    // before.
                                    return static_cast<QWidget*>(owned.back().get());
                                },
                                {154, 62},
                                20},
                      PaintCase{"DistanceH",
                                [](auto& owned) {
                                    owned.push_back(std::make_unique<DistanceWidgetH>(GlobalRanges::Far, true));
                                    return static_cast<QWidget*>(owned.back().get());
                                },
                                {220, 70},
                                20},
                      PaintCase{"Glasses",
                                [](auto& owned) {
                                    owned.push_back(std::make_unique<GlassesWidget>(true));
                                    return static_cast<QWidget*>(owned.back().get());
                                },
                                {200, 30},
                                10},
                      PaintCase{"Height",
                                [](auto& owned) {
                                    owned.push_back(std::make_unique<HeightWidget>());
                                    return static_cast<QWidget*>(owned.back().get());
                                },
                                {110, 240},
                                20},
                      PaintCase{"SettingsPage",
                                [](auto& owned) {
                                    owned.push_back(std::make_unique<QTextDocument>());
                                    // The document is at index 0 because every test starts with an
                                    // empty vector. It is stored first since the settings step
                                    // takes a pointer to it.
                                    owned.push_back(std::make_unique<SequenceSettingsWidget>(
                                        static_cast<QTextDocument*>(owned[0].get())));
                                    // Here the page to grab comes from the step's widget(), so the
                                    // cast goes to the step's own type and not to QWidget. The
                                    // vector keeps the step, and the page is reached through it.
                                    return static_cast<SequenceSettingsWidget*>(owned.back().get())->widget();
                                },
                                {554, 420},
                                40},
                      PaintCase{"ResultsPage",
                                [](auto& owned) {
                                    owned.push_back(std::make_unique<SequenceResultWidget>());
                                    return static_cast<QWidget*>(owned.back().get());
                                },
                                {554, 349},
                                10}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

// Uses the same fixture without a parameter, so GetParam() must not be called here. It adds what a
// colour count cannot tell: that each of the four pictures shows up in its own place.
TEST_F(PaintTest, TheButtonPicturesArePainted) {
    DistanceWidget distance(GlobalRanges::Far, true);
    distance.resize(154, 62);
    distance.show();
    HeightWidget height;
    height.show();
    QCoreApplication::processEvents();
    const QImage distanceImage = distance.grab().toImage();
    EXPECT_TRUE(showsColouredIcon(distanceImage, distance.symbol_near->geometry()));
    EXPECT_TRUE(showsColouredIcon(distanceImage, distance.symbol_far->geometry()));
    const QImage heightImage = height.grab().toImage();
    EXPECT_TRUE(showsColouredIcon(heightImage, height.upButton->geometry()));
    EXPECT_TRUE(showsColouredIcon(heightImage, height.downButton->geometry()));
}

}  // namespace
