// The generator's pictures of the inner display: each chart's symbol file,
// read by the program's own reader, agrees with what its picture shows,
// and the sample templates name only pictures that exist with the symbols
// they were drawn with.
#include "framework/images/PngInfoSymbol.h"

#include "model/ChartElements.h"
#include "model/TemplateReader.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kFolder = QStringLiteral(EXAM_DEVICE_PICTURES);
constexpr double kStrokeAtVisus1 = 2.4;

struct Placement {
    double x;
    double y;
    double stroke;
};

// The "drawn at" lines that follow the symbol lines.
QMap<QString, Placement> placements(const QString& path) {
    QMap<QString, Placement> map;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return map;
    static const QRegularExpression line(
        QStringLiteral("^; (POS\\d\\d) drawn at x ([0-9.]+) y ([0-9.]+), stroke ([0-9.]+)$"));
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QRegularExpressionMatch m = line.match(stream.readLine());
        if (m.hasMatch())
            map.insert(m.captured(1), {m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return map;
}

double linear(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double lightAt(const QImage& image, double x, double y) {
    return linear(qGray(image.pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)))));
}

QStringList charts() {
    QStringList names;
    for (const QString& info : QDir(kFolder).entryList({QStringLiteral("*.png-info")}, QDir::Files, QDir::Name)) {
        // The stereo pictures' files list figures and their disparities, not
        // chart symbols (the stereo tests read them).
        if (info.startsWith(QLatin1String("Stereo_"))) continue;
        if (!readPngInfoFile(kFolder + QLatin1Char('/') + info).isEmpty()) names.append(info);
    }
    return names;
}

TEST(ChartPictures, EveryChartIsAn800By600PictureBesideItsSymbolFile) {
    const QStringList names = charts();
    ASSERT_GE(names.size(), 17) << "no charts in " << kFolder.toStdString();
    for (const QString& info : names) {
        SCOPED_TRACE(info.toStdString());
        const QImage image(kFolder + QLatin1Char('/') + info.chopped(5));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(800, 600));
    }
}

// For each ring: ink all round the stroke's middle except at the gap, which
// sits at the line's angle; for each E-hook: the open side at the angle;
// stroke width in proportion to 1/visus; ink of the stated contrast.
TEST(ChartPictures, EachSymbolIsDrawnAsItsLineSays) {
    for (const QString& info : charts()) {
        SCOPED_TRACE(info.toStdString());
        const QString path = kFolder + QLatin1Char('/') + info;
        const QImage image = QImage(path.chopped(5)).convertToFormat(QImage::Format_RGB32);
        const QMap<QString, Placement> where = placements(path);
        for (const PngInfoSymbol& symbol : readPngInfoFile(path)) {
            const QString key = QStringLiteral("POS%1%2").arg(symbol.row + 1).arg(symbol.column + 1);
            SCOPED_TRACE(key.toStdString());
            if (symbol.name == QLatin1String("Zahl")) continue;  // colour plates: the figure is checked below
            ASSERT_TRUE(where.contains(key));
            const Placement p = where.value(key);
            EXPECT_NEAR(p.stroke * symbol.visus, kStrokeAtVisus1, 0.01);
            const double ink = 1.0 - symbol.contrast / 100.0;
            const double s = p.stroke;
            if (symbol.name == QLatin1String("Landoltring")) {
                int lightest = -1;
                double lightestValue = -1;
                for (int a = 0; a < 360; a += 45) {
                    const double r = 2.0 * s;  // the middle of the stroke
                    const double x = p.x + r * std::cos(a * M_PI / 180), y = p.y - r * std::sin(a * M_PI / 180);
                    const double value = lightAt(image, x, y);
                    if (value > lightestValue) {
                        lightestValue = value;
                        lightest = a;
                    }
                    if (a != static_cast<int>(symbol.angle) && s >= 4) {
                        EXPECT_NEAR(value, ink, 0.02) << "at " << a;
                    }
                }
                EXPECT_EQ(lightest, static_cast<int>(symbol.angle));
                EXPECT_GT(lightestValue, 0.9);
                // Outer diameter five strokes: white just outside, ink just inside.
                EXPECT_GT(lightAt(image, p.x - 2.5 * s - 1.5, p.y), 0.9);
                EXPECT_GT(lightAt(image, p.x, p.y), 0.9);
            } else if (symbol.name == QLatin1String("E-Haken")) {
                int open = -1;
                for (int a = 0; a < 360; a += 90) {
                    // Two strokes out from the centre towards side a, one
                    // stroke beside the middle bar: a gap only on the open side.
                    const double dx = std::cos(a * M_PI / 180), dy = -std::sin(a * M_PI / 180);
                    const double x = p.x + 2.0 * s * dx - 1.0 * s * dy, y = p.y + 2.0 * s * dy + 1.0 * s * dx;
                    if (lightAt(image, x, y) > 0.9) {
                        EXPECT_EQ(open, -1) << "more than one open side";
                        open = a;
                    }
                }
                EXPECT_EQ(open, static_cast<int>(symbol.angle));
            } else {
                ADD_FAILURE() << "unknown kind " << symbol.name.toStdString();
            }
        }
    }
}

TEST(ChartPictures, ContrastChartsHaveTheContrastTheirFileStates) {
    for (const char* name : {"Kontrast_50", "Kontrast_25", "Kontrast_12_5", "Kontrast_5"}) {
        SCOPED_TRACE(name);
        const QString path = kFolder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png-info");
        const QList<PngInfoSymbol> symbols = readPngInfoFile(path);
        ASSERT_FALSE(symbols.isEmpty());
        const QImage image = QImage(path.chopped(5)).convertToFormat(QImage::Format_RGB32);
        double darkest = 1.0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, linear(qGray(image.pixel(x, y))));
        EXPECT_NEAR((1.0 - darkest) * 100.0, symbols.first().contrast, 1.0);
    }
}

TEST(ChartPictures, ColourPlatesShowTheirFigure) {
    for (int plate = 1; plate <= 5; ++plate) {
        const QString path = kFolder + QStringLiteral("/Farbtafel_%1.png-info").arg(plate);
        const QList<PngInfoSymbol> symbols = readPngInfoFile(path);
        ASSERT_EQ(symbols.size(), 1) << plate;
        EXPECT_EQ(symbols.first().name, QStringLiteral("Zahl"));
        const QImage image = QImage(path.chopped(5)).convertToFormat(QImage::Format_RGB32);
        int figure = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const QColor c = image.pixelColor(x, y);
                figure += c.red() > 200 && c.green() < 170 && c.blue() < 80 ? 1 : 0;  // the orange dots
            }
        EXPECT_GT(figure, 200) << plate;
    }
}

// Every "Bild" of the sample templates names a picture the generator drew
// (also where the parser skips it); in the full sample its symbols are the
// ones the picture's file states.
TEST(ChartPictures, TheSampleTemplatesNameTheDrawnPictures) {
    static const QRegularExpression bild(QStringLiteral("<Bild Id=\"([^\"]+)\""));
    int named = 0;
    for (const QString& sample : QDir(QStringLiteral(EXAM_TEMPLATE_DIR)).entryList({QStringLiteral("*.vax")})) {
        QFile file(QStringLiteral(EXAM_TEMPLATE_DIR "/") + sample);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        for (auto it = bild.globalMatch(text); it.hasNext();) {
            const QString id = it.next().captured(1);
            SCOPED_TRACE((sample + QLatin1Char(' ') + id).toStdString());
            ++named;
            EXPECT_TRUE(QFile::exists(kFolder + QLatin1Char('/') + id));
            EXPECT_TRUE(QFile::exists(kFolder + QLatin1Char('/') + id.chopped(5)));
        }
    }
    EXPECT_GT(named, 50);

    TemplateReader::Result loaded = TemplateReader::readFile(QStringLiteral(EXAM_TEMPLATE_DIR "/full-exam.vax"));
    ASSERT_EQ(loaded.outcome, TemplateReader::Outcome::Loaded);
    QList<StructureElement*> stack{loaded.root.get()};
    int compared = 0;
    while (!stack.isEmpty()) {
        StructureElement* element = stack.takeLast();
        for (int i = 0; i < element->childCount(); ++i) stack.append(element->child(i));
        auto* picture = dynamic_cast<PictureData*>(element);
        StructureElement* list = picture ? picture->findElement(SymbolsData::tag()) : nullptr;
        if (!list) continue;
        SCOPED_TRACE(picture->id().toStdString());
        const QList<PngInfoSymbol> drawn = readPngInfoFile(kFolder + QLatin1Char('/') + picture->id());
        ASSERT_EQ(list->childCount(), drawn.size());
        for (int k = 0; k < list->childCount(); ++k) {
            const PngInfoSymbol named(list->child(k));
            EXPECT_EQ(named.row, drawn[k].row);
            EXPECT_EQ(named.column, drawn[k].column);
            EXPECT_EQ(named.name, drawn[k].name);
            EXPECT_EQ(named.variant, drawn[k].variant);
            EXPECT_DOUBLE_EQ(named.visus, drawn[k].visus);
            EXPECT_DOUBLE_EQ(named.contrast, drawn[k].contrast);
            EXPECT_EQ(named.angle, drawn[k].angle);
        }
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

}  // namespace
