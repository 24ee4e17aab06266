// demo-pictures: draws the controller's own pictures (start, screensaver)
// and a few test pictures into a folder, so that the demo needs no picture
// files from anywhere else.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

using demopictures::Canvas;
using demopictures::Colour;

namespace {

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};

Canvas startPicture() {
    Canvas c(800, 600, kBlack);
    c.gradient(Colour{20, 60, 110}, Colour{5, 15, 35});
    c.ring(400, 300, 150, 138, kWhite);
    c.ring(400, 300, 90, 82, Colour{120, 190, 255});
    c.line(400, 200, 400, 400, 6, kWhite);
    c.line(300, 300, 500, 300, 6, kWhite);
    c.ring(400, 300, 10, 0, Colour{255, 200, 40});
    return c;
}

Canvas screensaverPicture() {
    Canvas c(800, 600, Colour{4, 6, 12});
    for (int i = 0; i < 6; ++i) c.ring(400, 300, 40.0 + i * 45, 38.0 + i * 45, Colour{18, 26, 44});
    return c;
}

// Rows of Landolt rings getting smaller, openings in turn right, up, left, down.
Canvas landoltPicture() {
    Canvas c(800, 600, kWhite);
    const double sizes[] = {100, 70, 50, 35, 25};
    double y = 70;
    int turn = 0;
    for (double size : sizes) {
        const int count = static_cast<int>(700 / (size * 1.6));
        for (int i = 0; i < count; ++i) {
            const double x = 400 + (i - (count - 1) / 2.0) * size * 1.6;
            c.ring(x, y, size / 2, size * 0.3, kBlack, 90.0 * (turn++ % 4), size / 5);
        }
        y += size * 1.25 + 25;
    }
    return c;
}

Canvas duochromePicture() {
    Canvas c(800, 600, Colour{200, 0, 0});
    c.rect(400, 0, 400, 600, Colour{0, 160, 0});
    for (int side = 0; side < 2; ++side)
        for (int row = 0; row < 3; ++row) c.ring(200 + side * 400, 130 + row * 170, 55, 38, kBlack);
    return c;
}

Canvas astigmatismPicture() {
    Canvas c(800, 600, kWhite);
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 12; ++i) {
        const double a = pi * i / 12;
        c.line(400 + 260 * std::cos(a), 300 - 260 * std::sin(a), 400 - 260 * std::cos(a),
               300 + 260 * std::sin(a), 3, kBlack);
    }
    c.ring(400, 300, 30, 0, kWhite);
    return c;
}

Canvas checkerPicture() {
    Canvas c(400, 300, kWhite);
    for (int y = 0; y < 300; y += 50)
        for (int x = 0; x < 400; x += 50)
            if (((x + y) / 50) % 2) c.rect(x, y, 50, 50, kBlack);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo-pictures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::pair<const char*, std::function<Canvas()>>> pictures = {
        {"start.png", startPicture},
        {"screensaver.png", screensaverPicture},
        {"Landolt_test.png", landoltPicture},
        {"Duochrome_test.png", duochromePicture},
        {"Astigmatism_test.png", astigmatismPicture},
        {"checker.png", checkerPicture},
    };
    int failures = 0;
    for (const auto& [name, draw] : pictures) {
        const std::string path = folder + "/" + name;
        if (!draw().save(path)) {
            std::fprintf(stderr, "demo-pictures: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
