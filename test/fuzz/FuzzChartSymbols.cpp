// The chart pictures' symbol files from any bytes, as they arrive with the
// PC tool's picture updates: the ".png-info" reader of the symbol charts and
// the stereo preview's symbol-file reader, whose figures are then drawn.
// Every symbol the ".png-info" reader keeps has the row and column a digit
// gives and an angle below 360; the stereo preview keeps the largest
// disparity it read and draws any of them (UBSan catches an overflow in the
// drawing's arithmetic).
#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QTextStream>

#include <cstdlib>

#include "FuzzCheck.h"
#include "FuzzTempDir.h"
#include "charts/stereo/StereopsisTestWidget.h"
#include "framework/images/PngInfoSymbol.h"

namespace {

void draw(StereopsisTestWidget& preview) {
    QImage canvas(preview.size(), QImage::Format_RGB32);
    preview.render(&canvas);
}

// Never destroyed: Qt's font and platform caches stay reachable to the end.
// The preview is drawn once with every glyph its labels use, so that the
// font library's one-time lookups are made before the first input (the
// leak check looks at what each input leaves).
QApplication& application() {
    static int argc = 1;
    static char name[] = "fuzz_chart_symbols";
    static char* argv[] = {name, nullptr};
    static QApplication* const app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* created = new QApplication(argc, argv);
        StereopsisTestWidget preview(nullptr);
        const int values[2][5] = {{1234567890, -1, 23, 456, 7890}, {0, -98765, 5, 60, 700}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 5; ++c) preview.disparities[r][c] = values[r][c];
        preview.maxDisparity = 1234567890;
        draw(preview);
        return created;
    }();
    return *app;
}

void checkPngInfo(const std::string& path) {
    const QList<PngInfoSymbol> symbols = readPngInfoFile(QString::fromStdString(path));
    for (const PngInfoSymbol& s : symbols) {
        FUZZ_CHECK(s.row >= 0 && s.row <= 8 && s.column >= 0 && s.column <= 8, "symbol at row %d column %d", s.row,
                   s.column);
        FUZZ_CHECK(s.angle < 360, "angle %u", s.angle);
    }
}

void checkStereo(const QByteArray& bytes) {
    StereopsisTestWidget preview(nullptr);
    QTextStream in(bytes);
    preview.readSymbols(in);
    for (const auto& row : preview.disparities)
        for (int v : row)
            FUZZ_CHECK(v <= preview.maxDisparity, "disparity %d above the largest %d", v, preview.maxDisparity);
    draw(preview);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::TempDir dir;
    (void)application();
    checkPngInfo(dir.write("symbols.png-info", data, size));
    checkStereo(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
