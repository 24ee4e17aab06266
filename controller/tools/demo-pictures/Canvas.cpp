#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include "png/PngWriter.h"

namespace demopictures {

Canvas::Canvas(int width, int height, Colour background)
    : width_(width), height_(height), rgb_(static_cast<std::size_t>(width) * height * 3) {
    rect(0, 0, width, height, background);
}

void Canvas::set(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

void Canvas::rect(int x, int y, int w, int h, Colour c) {
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) set(xx, yy, c);
}

void Canvas::ring(double cx, double cy, double outer, double inner, Colour c, double gapAngle, double gapWidth) {
    const double pi = std::acos(-1.0);
    const double gx = std::cos(gapAngle * pi / 180), gy = -std::sin(gapAngle * pi / 180);
    for (int y = static_cast<int>(cy - outer); y <= static_cast<int>(cy + outer); ++y)
        for (int x = static_cast<int>(cx - outer); x <= static_cast<int>(cx + outer); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > outer || d < inner) continue;
            // Inside the opening: on the gap's side and within half its width of its axis.
            const bool inGap = gapWidth > 0 && dx * gx + dy * gy > 0 && std::fabs(dx * gy - dy * gx) < gapWidth / 2;
            if (!inGap) set(x, y, c);
        }
}

void Canvas::line(double x0, double y0, double x1, double y1, double thickness, Colour c) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(length * 2));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        ring(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness / 2, 0, c);
    }
}

void Canvas::gradient(Colour top, Colour bottom) {
    for (int y = 0; y < height_; ++y) {
        const double t = height_ > 1 ? static_cast<double>(y) / (height_ - 1) : 0;
        const auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
        };
        rect(0, y, width_, 1, Colour{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)});
    }
}

bool Canvas::save(const std::string& path) const {
    return plinth::writePngRgb(path, rgb_.data(), width_, height_);
}

}  // namespace demopictures
