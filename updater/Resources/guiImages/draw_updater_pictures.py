#!/usr/bin/env python3
"""Draws the PC update tool's form pictures:

    Mirelta_Logo.png      the product's word mark (language dialog, window)
    Corlane_logo.png      the maker's banner across the window's top
    USBStick_Device.png   the stick option: a USB stick beside the device
    USB_Device.png        the cable option: a cable plug beside the device

Plain Python (zlib, through common/pngwrite), in the style of the exam program's lamp generator, so
that it runs anywhere:

    python3 draw_updater_pictures.py [output folder]
    python3 draw_updater_pictures.py icon FOLDER

icon writes the tool's desktop icon alone, mirelta-pcupdater.png (128 x 128:
the device and the cable's plug on a tile), which its package installs.

Each picture is drawn at twice the size the forms show it (the labels scale
their pictures) with 3 x 3 samples per pixel and transparent background.
"""
import math
import os
import sys

# The PNG writer all the project's picture generators share.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "common", "pngwrite"))
from pngwrite import png  # noqa: E402

SAMPLES = 3


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# Shapes: each is (inside(x, y) -> bool, colour(x, y) -> (r, g, b)); later
# shapes cover earlier ones.

def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def strokes(polylines, width):
    """Lines of the given width along polylines [(x, y), ...]."""
    segments = []
    for line in polylines:
        segments += list(zip(line, line[1:]))
    half = width / 2.0
    xs = [p[0] for line in polylines for p in line]
    ys = [p[1] for line in polylines for p in line]
    box = (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half)

    def inside(x, y):
        if x < box[0] or x > box[2] or y < box[1] or y > box[3]:
            return False
        return any(segment_distance(x, y, a[0], a[1], b[0], b[1]) <= half for a, b in segments)
    return inside


def arc(cx, cy, rx, ry, start, end, steps=24):
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy - ry * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


# Capital letters as strokes in a 0..1 wide, 0..1 high box (y downwards).
LETTERS = {
    "M": [[(0, 1), (0, 0), (0.5, 0.62), (1, 0), (1, 1)]],
    "I": [[(0.5, 0), (0.5, 1)]],
    "R": [[(0, 1), (0, 0), (0.62, 0)] + arc(0.62, 0.26, 0.33, 0.26, 90, -90)[1:] + [(0, 0.52)],
          [(0.5, 0.52), (0.95, 1)]],
    "E": [[(0.9, 0), (0, 0), (0, 1), (0.9, 1)], [(0, 0.5), (0.75, 0.5)]],
    "L": [[(0, 0), (0, 1), (0.85, 1)]],
    "T": [[(0, 0), (1, 0)], [(0.5, 0), (0.5, 1)]],
    "A": [[(0, 1), (0.5, 0), (1, 1)], [(0.2, 0.62), (0.8, 0.62)]],
    "C": [arc(0.55, 0.5, 0.5, 0.5, 45, 315)],
    "O": [arc(0.5, 0.5, 0.5, 0.5, 0, 360, 40)],
    "N": [[(0, 1), (0, 0), (1, 1), (1, 0)]],
}
WIDTHS = {"I": 0.0, "M": 1.0, "O": 1.0, "C": 0.95}


def word(text, x, y, height, stroke, spacing):
    """Stroke shapes of a word; returns (shape, right edge)."""
    lines = []
    for letter in text:
        w = WIDTHS.get(letter, 0.8)
        scale_x = w * height * 0.8
        for line in LETTERS[letter]:
            lines.append([(x + stroke / 2 + px * scale_x, y + py * height) for px, py in line])
        x += scale_x + spacing + stroke
    return strokes(lines, stroke), x


def render(width, height, shapes):
    rows = []
    step = 1.0 / SAMPLES
    n = SAMPLES * SAMPLES
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) * step, py + (sy + 0.5) * step
                    colour = None
                    for inside, paint in shapes:
                        if inside(x, y):
                            colour = paint(x, y)
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        covered += 1
            if covered:
                row += [round(acc[0] / covered), round(acc[1] / covered), round(acc[2] / covered),
                        round(255 * covered / n)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return png(width, height, rows)


def solid(colour):
    return lambda x, y: colour


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, (y - y0) / max(1.0, y1 - y0))


NAVY = (20, 50, 110)
SKY = (60, 140, 210)
STEEL = (160, 166, 176)


def mirelta_logo():
    # 326 x 80: an eye-shaped mark and the word.
    w, h = 326, 80
    shapes = [
        (lambda x, y: ((x - 38) / 32.0) ** 2 + ((y - 40) / 20.0) ** 2 <= 1.0, vertical(SKY, NAVY, 20, 60)),
        (circle(38, 40, 13), solid((255, 255, 255))),
        (circle(38, 40, 8), solid(NAVY)),
        (circle(34, 36, 3), solid((255, 255, 255))),
    ]
    mark, _ = word("MIRELTA", 80, 22, 36, 7, 5)
    shapes.append((mark, vertical(NAVY, (10, 30, 70), 18, 62)))
    return render(w, h, shapes)


def corlane_logo():
    # 752 x 174: a banner with a swoosh and the maker's name.
    w, h = 752, 174
    shapes = [
        (rounded_rect(4, 10, 748, 164, 24), vertical((236, 242, 250), (200, 214, 234), 10, 164)),
        (lambda x, y: 20 <= x <= 732 and abs(y - (128 + 18 * math.sin((x - 20) / 712.0 * math.pi * 2))) <= 5,
         solid(SKY)),
        (circle(92, 86, 46), vertical(SKY, NAVY, 40, 132)),
        (circle(92, 86, 28), solid((255, 255, 255))),
        (circle(92, 86, 16), solid(NAVY)),
    ]
    name, _ = word("CORLANE", 166, 42, 74, 12, 12)
    shapes.append((name, vertical(NAVY, (8, 24, 60), 42, 116)))
    return render(w, h, shapes)


def device(shapes, x0, y0):
    """The screening device seen from the side: a housing with a viewer."""
    shapes += [
        (rounded_rect(x0, y0 + 30, x0 + 70, y0 + 100, 10), vertical((235, 238, 242), (170, 176, 186), y0 + 30, y0 + 100)),
        (rounded_rect(x0 + 14, y0 + 6, x0 + 56, y0 + 40, 8), vertical((210, 214, 222), (140, 146, 158), y0 + 6, y0 + 40)),
        (circle(x0 + 35, y0 + 22, 9), solid((30, 40, 60))),
        (rounded_rect(x0 + 10, y0 + 50, x0 + 60, y0 + 66, 3), solid((40, 110, 190))),
        (rounded_rect(x0 - 4, y0 + 98, x0 + 74, y0 + 108, 4), solid((110, 116, 126))),
    ]


def usb_stick_device():
    # 176 x 116: a stick leaning towards the device.
    w, h = 176, 116
    shapes = []
    device(shapes, 96, 4)
    shapes += [
        (rounded_rect(14, 40, 74, 72, 8), vertical((250, 200, 60), (200, 130, 20), 40, 72)),
        (rounded_rect(72, 46, 96, 66, 2), vertical((225, 228, 232), STEEL, 46, 66)),
        (rounded_rect(78, 51, 84, 55, 1), solid((90, 96, 106))),
        (rounded_rect(86, 57, 92, 61, 1), solid((90, 96, 106))),
        (circle(30, 56, 5), solid((255, 240, 200))),
    ]
    return render(w, h, shapes)


def usb_device():
    # 176 x 116: a plug on a cable that runs to the device.
    w, h = 176, 116
    shapes = []
    device(shapes, 96, 4)
    shapes += [
        (strokes([[(96, 86), (70, 90), (40, 96), (14, 104)]], 6), solid((60, 64, 72))),
        (rounded_rect(28, 40, 64, 66, 6), vertical((90, 96, 108), (40, 44, 52), 40, 66)),
        (rounded_rect(62, 44, 88, 62, 2), vertical((225, 228, 232), STEEL, 44, 62)),
        (rounded_rect(68, 49, 74, 53, 1), solid((90, 96, 106))),
        (rounded_rect(78, 55, 84, 59, 1), solid((90, 96, 106))),
        (strokes([[(46, 66), (46, 80), (70, 90)]], 6), solid((60, 64, 72))),
    ]
    return render(w, h, shapes)


def program_icon():
    size = 128
    shapes = [(rounded_rect(4, 4, 124, 124, 22), vertical((240, 244, 248), (196, 204, 216), 4, 124))]
    device(shapes, 46, 10)
    shapes += [
        (strokes([[(46, 96), (30, 104), (16, 112)]], 6), solid((60, 64, 72))),
        (rounded_rect(10, 50, 34, 70, 5), vertical((90, 96, 108), (40, 44, 52), 50, 70)),
        (rounded_rect(32, 54, 50, 66, 2), vertical((225, 228, 232), STEEL, 54, 66)),
        (strokes([[(22, 70), (22, 84), (46, 96)]], 6), solid((60, 64, 72))),
    ]
    return render(size, size, shapes)


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "icon":
        if len(sys.argv) != 3:
            sys.stderr.write("usage: draw_updater_pictures.py icon FOLDER\n")
            return 2
        os.makedirs(sys.argv[2], exist_ok=True)
        with open(os.path.join(sys.argv[2], "mirelta-pcupdater.png"), "wb") as f:
            f.write(program_icon())
        return 0
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, draw in (("Mirelta_Logo.png", mirelta_logo), ("Corlane_logo.png", corlane_logo),
                       ("USBStick_Device.png", usb_stick_device), ("USB_Device.png", usb_device)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(draw())


if __name__ == "__main__":
    sys.exit(main())
