#!/usr/bin/env python3
"""Draws every picture compiled into the exam program (exam/Mirelta_Exam.qrc).
Plain Python 3 with only the standard library (PNG through zlib), so it runs
anywhere; the pictures it writes are committed beside it:

    python3 draw_gui_images.py [resources folder]

The folder defaults to the one this script lies in (exam/Resources). It
writes guiImages/..., each picture at the size the program shows it:

    TestGui/led_on.png, TestGui/led_off.png     300 x 300  link status lamp
    smallArrow_down.PNG                          11 x 7     combo box arrow
    Icon_UpBig.png, Icon_DownBig.png             65 x 70    result table scrolling
    media-seek-backward.png, -forward.png        60 x 60    distance buttons
    Icon_Left.png, Icon_Right.png               108 x 67    double arrows
    go-up.png, go-down.png                       64 x 64    height buttons
    steps/<test>.png, steps/<test>_ok.png        48 x 48    step icons (":/guiImages/")
"""
import math
import os
import struct
import sys
import zlib


# ---------------------------------------------------------------- PNG output

def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# ---------------------------------------------------------------- status lamps

LAMP_SIZE = 300
LAMP_SAMPLES = 3  # per axis, for smooth edges


def lamp_colour(x, y, lit):
    """Colour (r, g, b, a) at a point; the lamp is centred, coordinates in
    pixels, alpha 0 outside."""
    c = LAMP_SIZE / 2.0
    dx, dy = x - c, y - c
    r = math.hypot(dx, dy)
    rim_outer, rim_inner = 146.0, 128.0
    if r > rim_outer:
        return (0.0, 0.0, 0.0, 0.0)
    if r > rim_inner:
        # Metal bezel, lighter at the top left.
        t = (dy - dx) / (2 * rim_outer) + 0.5
        return mix((225, 228, 232), (120, 124, 130), t) + (255.0,)
    if lit:
        centre, edge = (190, 255, 170), (20, 150, 30)
    else:
        centre, edge = (120, 128, 120), (45, 52, 46)
    # Lens: radial gradient from a point above the middle.
    fx, fy = c - 25, c - 35
    t = min(1.0, math.hypot(x - fx, y - fy) / (rim_inner * 1.25))
    colour = mix(centre, edge, t ** 0.9)
    # Highlight near the top left.
    hx, hy = c - 45, c - 55
    h = max(0.0, 1.0 - math.hypot((x - hx) / 42.0, (y - hy) / 28.0))
    colour = mix(colour, (255, 255, 255), (h ** 1.5) * (0.75 if lit else 0.45))
    return colour + (255.0,)


def draw_lamp(lit):
    rows = []
    step = 1.0 / LAMP_SAMPLES
    n = LAMP_SAMPLES * LAMP_SAMPLES
    for py in range(LAMP_SIZE):
        row = []
        for px in range(LAMP_SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(LAMP_SAMPLES):
                for sx in range(LAMP_SAMPLES):
                    r, g, b, a = lamp_colour(px + (sx + 0.5) * step, py + (sy + 0.5) * step, lit)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / n
            if acc[3] > 0:
                row += [round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return png(LAMP_SIZE, LAMP_SIZE, rows)


# ---------------------------------------------------------------- shapes
# A shape is a function (x, y) -> bool in pixel coordinates, with a bounding
# box (x0, y0, x1, y1) that limits where it is sampled.

class Shape:
    def __init__(self, inside, box):
        self.inside = inside
        self.box = box

    def __or__(self, other):
        return Shape(lambda x, y: self.inside(x, y) or other.inside(x, y),
                     (min(self.box[0], other.box[0]), min(self.box[1], other.box[1]),
                      max(self.box[2], other.box[2]), max(self.box[3], other.box[3])))

    def __sub__(self, other):
        return Shape(lambda x, y: self.inside(x, y) and not other.inside(x, y), self.box)

    def __and__(self, other):
        return Shape(lambda x, y: self.inside(x, y) and other.inside(x, y), self.box)


def circle(cx, cy, r):
    return Shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r))


def ring(cx, cy, outer, inner):
    return circle(cx, cy, outer) - circle(cx, cy, inner)


def rect(x0, y0, x1, y1):
    return Shape(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, (x0, y0, x1, y1))


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + radius - x, 0, x - (x1 - radius))
        dy = max(y0 + radius - y, 0, y - (y1 - radius))
        return dx * dx + dy * dy <= radius * radius
    return Shape(inside, (x0, y0, x1, y1))


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def inside(x, y):
        result = False
        n = len(points)
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return Shape(inside, (min(xs), min(ys), max(xs), max(ys)))


def segment(x0, y0, x1, y1, width):
    """A stroke of the given width with round ends."""
    half = width / 2.0
    lx, ly = x1 - x0, y1 - y0
    length2 = lx * lx + ly * ly or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * lx + (y - y0) * ly) / length2))
        px, py = x0 + t * lx - x, y0 + t * ly - y
        return px * px + py * py <= half * half
    return Shape(inside, (min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half))


def nothing():
    return Shape(lambda x, y: False, (0, 0, 0, 0))


# ---------------------------------------------------------------- canvas

class Canvas:
    SAMPLES = 4  # per axis

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, shape, paint, opacity=1.0):
        """Paints the shape; paint is an (r, g, b) colour or a function
        (x, y) -> (r, g, b) evaluated at the pixel centre."""
        x0 = max(0, int(math.floor(shape.box[0])) - 1)
        y0 = max(0, int(math.floor(shape.box[1])) - 1)
        x1 = min(self.width, int(math.ceil(shape.box[2])) + 1)
        y1 = min(self.height, int(math.ceil(shape.box[3])) + 1)
        n = self.SAMPLES
        offsets = [(i + 0.5) / n for i in range(n)]
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for oy in offsets:
                    for ox in offsets:
                        if shape.inside(px + ox, py + oy):
                            hits += 1
                if not hits:
                    continue
                coverage = hits / (n * n) * opacity
                colour = paint(px + 0.5, py + 0.5) if callable(paint) else paint
                self.blend(px, py, colour, coverage)

    def blend(self, px, py, colour, alpha):
        p = self.pixels[py * self.width + px]
        da = p[3]
        out = alpha + da * (1.0 - alpha)
        if out <= 0:
            return
        for i in range(3):
            p[i] = (colour[i] * alpha + p[i] * da * (1.0 - alpha)) / out
        p[3] = out

    def encode(self):
        rows = []
        for y in range(self.height):
            row = []
            for x in range(self.width):
                r, g, b, a = self.pixels[y * self.width + x]
                if a <= 0:
                    row += [0, 0, 0, 0]
                else:
                    row += [min(255, max(0, round(r))), min(255, max(0, round(g))), min(255, max(0, round(b))),
                            min(255, max(0, round(a * 255)))]
            rows.append(row)
        return png(self.width, self.height, rows)


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, max(0.0, min(1.0, (y - y0) / float(y1 - y0))))


def horizontal(left, right, x0, x1):
    return lambda x, y: mix(left, right, max(0.0, min(1.0, (x - x0) / float(x1 - x0))))


def mirror_x(points, width):
    return [(width - x, y) for x, y in points]


def mirror_y(points, height):
    return [(x, height - y) for x, y in points]


GREY_LIGHT = (196, 199, 205)
GREY_DARK = (96, 100, 108)
OUTLINE = (70, 72, 78)


# ---------------------------------------------------------------- widget pictures

def small_arrow_down():
    c = Canvas(11, 7)
    c.fill(polygon([(0.5, 0.5), (10.5, 0.5), (5.5, 6.5)]), (60, 60, 64))
    return c.encode()


def big_arrow(up):
    """A grey triangle filling 65 x 70, pointing up or down."""
    w, h = 65, 70
    points = [(32.5, 6), (60, 62), (5, 62)]
    if not up:
        points = mirror_y(points, h)
    c = Canvas(w, h)
    c.fill(polygon(points), OUTLINE)
    inner = [(32.5, 12), (55.5, 59), (9.5, 59)]
    if not up:
        inner = mirror_y(inner, h)
    c.fill(polygon(inner), vertical((226, 228, 232), (150, 154, 162), 8, 62))
    return c.encode()


def seek(backward):
    """Two triangles side by side, as on a media player: 60 x 60."""
    c = Canvas(60, 60)
    first = [(29, 14), (29, 46), (7, 30)]
    second = [(52, 14), (52, 46), (30, 30)]
    if not backward:
        first, second = mirror_x(first, 60), mirror_x(second, 60)
    paint = vertical((120, 150, 196), (44, 72, 128), 14, 46)
    for points in (first, second):
        c.fill(polygon(points), (30, 48, 90))
        cx = sum(p[0] for p in points) / 3.0
        cy = sum(p[1] for p in points) / 3.0
        shrunk = [(cx + (x - cx) * 0.8, cy + (y - cy) * 0.8) for x, y in points]
        c.fill(polygon(shrunk), paint)
    return c.encode()


def double_arrow(right):
    """Two chevrons pointing right (or left): 108 x 67."""
    c = Canvas(108, 67)
    paint = vertical((150, 154, 162), (80, 84, 92), 8, 59)
    for x in (22, 56):
        chevron = [(x, 8), (x + 20, 8), (x + 44, 33.5), (x + 20, 59), (x, 59), (x + 24, 33.5)]
        if not right:
            chevron = mirror_x(chevron, 108)
        c.fill(polygon(chevron), paint)
    return c.encode()


def go(up):
    """A thick arrow with a shaft: 64 x 64."""
    points = [(32, 4), (60, 32), (44, 32), (44, 60), (20, 60), (20, 32), (4, 32)]
    if not up:
        points = mirror_y(points, 64)
    c = Canvas(64, 64)
    c.fill(polygon(points), (36, 60, 110))
    cx, cy = 32, 34
    inner = [(cx + (x - cx) * 0.86, cy + (y - cy) * 0.86) for x, y in points]
    c.fill(polygon(inner), vertical((150, 186, 232), (58, 104, 176), 6, 60) if up
           else vertical((58, 104, 176), (150, 186, 232), 6, 60))
    return c.encode()


# ---------------------------------------------------------------- step icons

ICON = 48
INK = (52, 56, 64)
RED = (214, 50, 46)
GREEN = (40, 160, 64)
BLUE = (52, 112, 200)
YELLOW = (246, 196, 40)


def tile(c):
    c.fill(rounded_rect(1, 1, ICON - 1, ICON - 1, 8), (128, 134, 146))
    c.fill(rounded_rect(2, 2, ICON - 2, ICON - 2, 7), vertical((252, 253, 255), (212, 217, 226), 2, ICON - 2))


def landolt(cx, cy, outer, inner):
    gap = (inner + outer) * 0.19
    return ring(cx, cy, outer, inner) - rect(cx, cy - gap, cx + outer + 1, cy + gap)


def motif_acuity(c):
    c.fill(landolt(24, 24, 14, 8.5), INK)


def motif_akkomo(c):
    c.fill(landolt(24, 18, 10, 6), INK)
    c.fill(segment(12, 37, 36, 37, 2.6), INK)
    c.fill(polygon([(8, 37), (15, 32), (15, 42)]), INK)
    c.fill(polygon([(40, 37), (33, 32), (33, 42)]), INK)


def motif_stereopsis(c):
    c.fill(circle(19, 24, 11), RED, 0.8)
    c.fill(circle(29, 24, 11), (40, 170, 200), 0.7)


def motif_blend(c):
    for k in range(8):
        a = k * math.pi / 4
        c.fill(segment(24 + 10 * math.cos(a), 24 + 10 * math.sin(a), 24 + 17 * math.cos(a), 24 + 17 * math.sin(a),
                       3), (230, 150, 20))
    c.fill(circle(24, 24, 7.5), YELLOW)


def motif_kontrast(c):
    c.fill(circle(24, 24, 15) & rect(0, 0, 24, 48), INK)
    c.fill(circle(24, 24, 15) & rect(24, 0, 48, 48), (176, 178, 184))
    c.fill(ring(24, 24, 15.5, 14.2), INK)


def motif_hyperopia(c):
    lens = circle(4, 24, 26) & circle(44, 24, 26)
    c.fill(lens, vertical((170, 206, 240), (90, 140, 206), 6, 42))
    c.fill(segment(24, 16, 24, 32, 3.4) | segment(16, 24, 32, 24, 3.4), INK)


def motif_farbe(c):
    colours = [(226, 120, 40), (120, 170, 60), (236, 160, 60), (90, 150, 70), (210, 96, 36)]
    k = 0
    for gy in range(10, 40, 6):
        for gx in range(10, 40, 6):
            if (gx + 1.5 - 24) ** 2 + (gy + 1.5 - 24) ** 2 > 15 ** 2:
                continue
            on_figure = abs(gx + 1.5 - 24) < 4
            colour = colours[1] if on_figure else colours[(k * 7) % 5 if (k * 7) % 5 not in (1, 3) else 0]
            c.fill(circle(gx + 1.5, gy + 1.5, 2.6), colour)
            k += 1


def motif_peri(c):
    c.fill(ring(24, 24, 16, 14.6), INK)
    for k in range(8):
        a = k * math.pi / 4
        c.fill(circle(24 + 15.3 * math.cos(a), 24 + 15.3 * math.sin(a), 2.6), (240, 90, 40))
    c.fill(circle(24, 24, 2.6), INK)


def motif_phoria(c):
    c.fill(segment(24, 9, 24, 39, 2.4) | segment(9, 24, 39, 24, 2.4), INK)
    c.fill(polygon([(32, 12), (40, 12), (40, 20)]), RED)
    c.fill(segment(30, 22, 39, 13, 2.4), RED)


def scale(c, vertical_scale):
    if vertical_scale:
        c.fill(segment(18, 9, 18, 39, 2.4), INK)
        for y in range(11, 40, 7):
            c.fill(segment(18, y, 23, y, 1.8), INK)
        c.fill(segment(28, 24, 40, 24, 2.4), RED)
        c.fill(polygon([(25, 24), (31, 20), (31, 28)]), RED)
    else:
        c.fill(segment(9, 30, 39, 30, 2.4), INK)
        for x in range(11, 40, 7):
            c.fill(segment(x, 30, x, 25, 1.8), INK)
        c.fill(segment(24, 8, 24, 20, 2.4), RED)
        c.fill(polygon([(24, 23), (20, 17), (28, 17)]), RED)


def marks(c, vertical_line):
    for i in range(5):
        if vertical_line:
            c.fill(rect(8 + i * 7, 20, 12 + i * 7, 28), INK)
        else:
            c.fill(rect(20, 8 + i * 7, 28, 12 + i * 7), INK)
    if vertical_line:
        c.fill(rect(23, 8, 25, 40), RED)
    else:
        c.fill(rect(8, 23, 40, 25), RED)


def motif_phorie_horizontal(c):
    scale(c, False)


def motif_phorie_horizontal_letters(c):
    marks(c, True)


def motif_phorie_vertical(c):
    scale(c, True)


def motif_phorie_vertical_numbers(c):
    marks(c, False)


def motif_recovery(c):
    c.fill(circle(24, 24, 16), (30, 32, 36))
    for k in range(6):
        a = k * math.pi / 3
        c.fill(circle(24 + 9 * math.cos(a), 24 + 9 * math.sin(a), 2.6), (250, 250, 250))
    c.fill(circle(24, 24, 2.6), (250, 250, 250))


def motif_dog(c):
    c.fill(polygon([(14, 8), (19, 8), (22, 40), (17, 40)]), GREEN)
    c.fill(polygon([(29, 8), (34, 8), (31, 40), (26, 40)]), RED)


def motif_fusion(c):
    c.fill(circle(24, 24, 17), (30, 32, 36))
    c.fill(circle(24, 13, 4.4), RED)
    c.fill(circle(13, 24, 4.4), GREEN)
    c.fill(circle(35, 24, 4.4), GREEN)
    c.fill(circle(24, 35, 4.4), (250, 250, 250))


def motif_duochrome(c):
    c.fill(rect(8, 12, 24, 36), RED)
    c.fill(rect(24, 12, 40, 36), GREEN)
    c.fill(ring(16, 24, 5.5, 3.2), (10, 10, 10))
    c.fill(ring(32, 24, 5.5, 3.2), (10, 10, 10))


def motif_astigmatism(c):
    for k in range(7):
        a = math.pi + k * math.pi / 6
        c.fill(segment(24 + 4 * math.cos(a), 34 + 4 * math.sin(a), 24 + 22 * math.cos(a), 34 + 22 * math.sin(a),
                       2.2), INK)


def motif_amsler(c):
    lines = nothing()
    for v in range(10, 39, 7):
        lines = lines | rect(v - 0.7, 10, v + 0.7, 38) | rect(10, v - 0.7, 38, v + 0.7)
    c.fill(lines, INK)
    c.fill(circle(24, 24, 2.8), RED)


STEP_ICONS = [
    ("acuity", motif_acuity, True),
    ("akkomo", motif_akkomo, False),
    ("stereopsis", motif_stereopsis, True),
    ("blend", motif_blend, True),
    ("kontrast", motif_kontrast, True),
    ("hyperopia", motif_hyperopia, True),
    ("farbe", motif_farbe, True),
    ("periIcon", motif_peri, True),
    ("phoria", motif_phoria, True),
    ("Icon_PhorieHorizontal", motif_phorie_horizontal, True),
    ("Icon_PhorieHorizontal_Buchstaben", motif_phorie_horizontal_letters, True),
    ("Icon_PhorieVertikal", motif_phorie_vertical, True),
    ("Icon_PhorieVertikal_Zahlen", motif_phorie_vertical_numbers, True),
    ("Icon_Recoverytest", motif_recovery, True),
    ("Icon_DOG_test", motif_dog, True),
    ("Icon_Fusionstest", motif_fusion, True),
    ("duochrome", motif_duochrome, True),
    ("astigmatism", motif_astigmatism, True),
    ("amsler", motif_amsler, True),
]


def step_icon(motif, done):
    c = Canvas(ICON, ICON)
    tile(c)
    motif(c)
    if done:
        # A green badge with a tick: the step has its results.
        c.fill(circle(37, 37, 10), (255, 255, 255))
        c.fill(circle(37, 37, 8.8), vertical((96, 200, 96), (28, 132, 44), 28, 46))
        c.fill(segment(32.5, 37.5, 35.8, 41, 2.6) | segment(35.8, 41, 41.8, 33, 2.6), (255, 255, 255))
    return c.encode()


# ---------------------------------------------------------------- main

def pictures():
    """(path under guiImages/, drawing function) of every picture."""
    items = [
        ("TestGui/led_on.png", lambda: draw_lamp(True)),
        ("TestGui/led_off.png", lambda: draw_lamp(False)),
        ("smallArrow_down.PNG", small_arrow_down),
        ("Icon_UpBig.png", lambda: big_arrow(True)),
        ("Icon_DownBig.png", lambda: big_arrow(False)),
        ("media-seek-backward.png", lambda: seek(True)),
        ("media-seek-forward.png", lambda: seek(False)),
        ("Icon_Left.png", lambda: double_arrow(False)),
        ("Icon_Right.png", lambda: double_arrow(True)),
        ("go-up.png", lambda: go(True)),
        ("go-down.png", lambda: go(False)),
    ]
    for name, motif, with_done in STEP_ICONS:
        items.append(("steps/%s.png" % name, lambda m=motif: step_icon(m, False)))
        if with_done:
            items.append(("steps/%s_ok.png" % name, lambda m=motif: step_icon(m, True)))
    return items


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    only = set(sys.argv[2:])
    for path, draw in pictures():
        if only and path not in only:
            continue
        target = os.path.join(root, "guiImages", path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(draw())


if __name__ == "__main__":
    main()
