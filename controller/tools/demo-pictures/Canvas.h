#pragma once
// A small RGB canvas with the few shapes the demo pictures need.
#include <cstdint>
#include <string>
#include <vector>

namespace demopictures {

struct Colour {
    std::uint8_t r, g, b;
};

class Canvas {
public:
    Canvas(int width, int height, Colour background);

    int width() const { return width_; }
    int height() const { return height_; }
    void set(int x, int y, Colour c);
    void rect(int x, int y, int w, int h, Colour c);
    // A ring between the two radii around (cx, cy); inner 0 gives a disc.
    // gapAngle (degrees, 0 = right, counter-clockwise) with gapWidth > 0
    // cuts an opening into it, as in a Landolt ring.
    void ring(double cx, double cy, double outer, double inner, Colour c, double gapAngle = 0, double gapWidth = 0);
    void line(double x0, double y0, double x1, double y1, double thickness, Colour c);
    // Vertical blend from top to bottom.
    void gradient(Colour top, Colour bottom);

    bool save(const std::string& path) const;

private:
    int width_, height_;
    std::vector<std::uint8_t> rgb_;
};

}  // namespace demopictures
