#!/usr/bin/env python3
"""The project's one picture generator. Plain Python 3 with only the standard
library (PNG through zlib, common/pngwrite), so it runs anywhere.

    python3 draw_pictures.py gui [resources folder [picture...]]
    python3 draw_pictures.py device FOLDER [picture...]

Pictures named after the folder (paths as in the lists below, e.g.
steps/<test>.png; a device picture by its file name) are the only ones
drawn; without any, every picture of the list is. A new step type's icons
are drawn so, alone, and committed:

    python3 exam/Resources/draw_pictures.py gui exam/Resources steps/<icon>.png steps/<icon>_ok.png

gui writes the pictures compiled into the exam program (exam/Mirelta_Exam.qrc)
under guiImages/ of the folder (default: the one this script lies in); they
are committed beside it. Each at the size the program shows it:

    TestGui/led_on.png, TestGui/led_off.png     300 x 300  link status lamp
    smallArrow_down.PNG                          11 x 7     combo box arrow
    Icon_UpBig.png, Icon_DownBig.png             65 x 70    result table scrolling
    media-seek-backward.png, -forward.png        60 x 60    distance buttons
    Icon_Left.png, Icon_Right.png               108 x 67    double arrows
    go-up.png, go-down.png                       64 x 64    height buttons
    steps/<test>.png, steps/<test>_ok.png        48 x 48    step icons (":/guiImages/")
    landolt<angle>.png, e-haken<angle>.png       60 x 60    symbol buttons (80 x 80)
    landolt<angle>small.png                      48 x 48    small symbol buttons (66 x 66)
    ok.png, oksmall.png                          24 / 18    check mark of a recognised symbol
    phorie_null.png, phorie_nok.png              70 x 70    phoria answer marks
    phorie_ok.png, phorie_ortho.png              300 x 153  orthophoria button
    TestGui/Test_VOK.png, Test_VNOK.png          45 x 45    answer check boxes
    TestGui/Test_OK.png ... Test_uNOK.png        40 x 40    result marks
    TestGui/Icon_VPlus.png ... Icon_KMinus.png  178 x 176   visus and contrast buttons

device writes into FOLDER what the controller shows on the inner display:
every chart picture the sample templates name (800 x 600 PNG) with its
".png-info" symbol file (for a stereo picture: its figures, "PosRC=Ring o"
and the disparity in seconds followed by M, or Neutral), and the
controller's own and demo pictures
(start.png, screensaver.png, Landolt_test.png, checker.png).
The modules of PICTURE_MODULES add their families' pictures to both lists.

    python3 draw_pictures.py icon FOLDER

icon writes the exam program's desktop icon, mirelta-exam.png (128 x 128:
a Landolt ring on a blue tile), which its package installs.
"""
import math
import os
import sys

# The PNG writer all the project's picture generators share.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "pngwrite"))
from pngwrite import png, png_rgb  # noqa: E402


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


# ---------------------------------------------------------------- symbol buttons
# Angles count counter-clockwise from the right (90 = up), as in the symbol
# files; pixel y grows downwards.

def direction(angle):
    a = math.radians(angle)
    return math.cos(a), -math.sin(a)


def landolt_shape(cx, cy, outer, angle):
    """A Landolt ring as ISO 8596 draws it: outer diameter five stroke
    widths, inner diameter three, a gap one stroke wide at `angle`."""
    stroke = outer * 2 / 5.0
    dx, dy = direction(angle)

    def in_gap(x, y):
        px, py = x - cx, y - cy
        along = px * dx + py * dy
        across = -px * dy + py * dx
        return along > 0 and abs(across) <= stroke / 2

    body = ring(cx, cy, outer, outer - stroke)
    return Shape(lambda x, y: body.inside(x, y) and not in_gap(x, y), body.box)


def ehook_inside(px, py, stroke, angle):
    """Point (px, py) relative to the centre of an E-hook of a 5 x 5 grid of
    strokes whose open side faces `angle`."""
    dx, dy = direction(angle)
    u = px * dx + py * dy + 2.5 * stroke       # from the back bar towards the open side
    v = -px * dy + py * dx + 2.5 * stroke      # across the three bars
    if not (0 <= u <= 5 * stroke and 0 <= v <= 5 * stroke):
        return False
    return u <= stroke or v <= stroke or 2 * stroke <= v <= 3 * stroke or v >= 4 * stroke


def ehook_shape(cx, cy, size, angle):
    stroke = size / 5.0
    h = size / 2.0
    return Shape(lambda x, y: ehook_inside(x - cx, y - cy, stroke, angle), (cx - h, cy - h, cx + h, cy + h))


def symbol_landolt(angle, size):
    c = Canvas(size, size)
    c.fill(landolt_shape(size / 2.0, size / 2.0, size * 25.0 / 60, angle), (0, 0, 0))
    return c.encode()


def symbol_ehook(angle):
    c = Canvas(60, 60)
    c.fill(ehook_shape(30, 30, 50, angle), (0, 0, 0))
    return c.encode()


def tick(c, x0, y0, size, width, colour):
    k = size / 24.0
    c.fill(segment(x0 + 4 * k, y0 + 13 * k, x0 + 10 * k, y0 + 19 * k, width)
           | segment(x0 + 10 * k, y0 + 19 * k, x0 + 21 * k, y0 + 5 * k, width), colour)


def cross(c, x0, y0, size, width, colour):
    k = size / 24.0
    c.fill(segment(x0 + 5 * k, y0 + 5 * k, x0 + 19 * k, y0 + 19 * k, width)
           | segment(x0 + 19 * k, y0 + 5 * k, x0 + 5 * k, y0 + 19 * k, width), colour)


def check_mark(size):
    c = Canvas(size, size)
    tick(c, 0, 0, size, size * 0.2, (30, 150, 50))
    return c.encode()


def phoria_mark(on):
    c = Canvas(70, 70)
    c.fill(ring(35, 35, 31, 27), OUTLINE)
    c.fill(circle(35, 35, 27), (250, 250, 252))
    if on:
        c.fill(circle(35, 35, 17), (200, 40, 40))
    return c.encode()


def phoria_button(chosen):
    # As large as the button (300 x 153), the target in its right part: the
    # panel's label "Orthophorie" lies over the button's left half, beside
    # the target instead of across it.
    c = Canvas(300, 153)
    x, y = 222 - 32, 76 - 32
    c.fill(rounded_rect(x + 2, y + 2, x + 62, y + 62, 9), vertical((252, 253, 255), (210, 215, 224), y + 2, y + 62))
    c.fill(ring(x + 32, y + 32, 20, 17.5), INK)
    c.fill(segment(x + 32, y + 8, x + 32, y + 56, 2.4) | segment(x + 8, y + 32, x + 56, y + 32, 2.4), INK)
    if chosen:
        c.fill(circle(x + 48, y + 48, 12), (255, 255, 255))
        c.fill(circle(x + 48, y + 48, 10.5), (40, 160, 64))
        tick(c, x + 38, y + 38, 20, 3, (255, 255, 255))
    return c.encode()


def answer_box(ticked):
    c = Canvas(45, 45)
    c.fill(rounded_rect(2, 2, 43, 43, 6), OUTLINE)
    c.fill(rounded_rect(4, 4, 41, 41, 5), vertical((255, 255, 255), (222, 226, 232), 4, 41))
    if ticked:
        tick(c, 6, 6, 33, 5, (30, 150, 50))
    return c.encode()


def result_mark(good, sure):
    c = Canvas(40, 40)
    colour = ((30, 150, 50) if good else (200, 40, 40)) if sure else ((140, 190, 150) if good else (220, 150, 150))
    if good:
        tick(c, 2, 2, 36, 6, colour)
    else:
        cross(c, 2, 2, 36, 6, colour)
    return c.encode()


def glyph(letter, x0, y0, w, h, width):
    """A letter of strokes in the box (x0, y0, w, h): V, K, C, + or -."""
    if letter == "V":
        return segment(x0, y0, x0 + w / 2, y0 + h, width) | segment(x0 + w / 2, y0 + h, x0 + w, y0, width)
    if letter == "K":
        return (segment(x0 + w * 0.1, y0, x0 + w * 0.1, y0 + h, width)
                | segment(x0 + w, y0, x0 + w * 0.15, y0 + h * 0.55, width)
                | segment(x0 + w * 0.4, y0 + h * 0.38, x0 + w, y0 + h, width))
    if letter == "C":
        cx, cy, r = x0 + w / 2, y0 + h / 2, min(w, h) / 2
        arc = ring(cx, cy, r + width / 2, r - width / 2)
        return Shape(lambda x, y: arc.inside(x, y) and not (x > cx and abs(y - cy) < (x - cx) * 0.8), arc.box)
    if letter == "+":
        return (segment(x0, y0 + h / 2, x0 + w, y0 + h / 2, width)
                | segment(x0 + w / 2, y0 + h * 0.5 - w / 2, x0 + w / 2, y0 + h * 0.5 + w / 2, width))
    return segment(x0, y0 + h / 2, x0 + w, y0 + h / 2, width)


def level_button(letter, plus):
    c = Canvas(178, 176)
    c.fill(rounded_rect(4, 4, 174, 172, 22), (110, 116, 128))
    c.fill(rounded_rect(8, 8, 170, 168, 19), vertical((250, 251, 253), (204, 210, 220), 8, 168))
    c.fill(glyph(letter, 26, 44, 64, 88, 14), INK)
    c.fill(glyph("+" if plus else "-", 104, 62, 50, 52, 14), (40, 150, 60) if plus else (200, 50, 46))
    return c.encode()


def symbol_pictures():
    items = []
    angles = range(0, 360, 45)
    for a in angles:
        items.append(("landolt%d.png" % a, lambda a=a: symbol_landolt(a, 60)))
    items.append(("ok.png", lambda: check_mark(24)))
    for a in angles:
        items.append(("landolt%dsmall.png" % a, lambda a=a: symbol_landolt(a, 48)))
    items.append(("oksmall.png", lambda: check_mark(18)))
    items.append(("phorie_null.png", lambda: phoria_mark(False)))
    items.append(("phorie_nok.png", lambda: phoria_mark(True)))
    for a in (0, 90, 180, 270):
        items.append(("e-haken%d.png" % a, lambda a=a: symbol_ehook(a)))
    items += [
        ("TestGui/Test_OK.png", lambda: result_mark(True, True)),
        ("TestGui/Test_NOK.png", lambda: result_mark(False, True)),
        ("TestGui/Test_uNOK.png", lambda: result_mark(False, False)),
        ("TestGui/Test_uOK.png", lambda: result_mark(True, False)),
        ("TestGui/Test_VOK.png", lambda: answer_box(True)),
        ("TestGui/Test_VNOK.png", lambda: answer_box(False)),
        ("TestGui/Icon_VPlus.png", lambda: level_button("V", True)),
        ("TestGui/Icon_VMinus.png", lambda: level_button("V", False)),
        ("TestGui/Icon_VPlusEngl.png", lambda: level_button("C", True)),
        ("TestGui/Icon_VMinusEngl.png", lambda: level_button("C", False)),
        ("TestGui/Icon_KPlus.png", lambda: level_button("K", True)),
        ("TestGui/Icon_KMinus.png", lambda: level_button("K", False)),
        ("phorie_ok.png", lambda: phoria_button(True)),
        ("phorie_ortho.png", lambda: phoria_button(False)),
    ]
    return items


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
    items += symbol_pictures()
    for module in picture_modules():
        items += getattr(module, "gui_pictures", list)()
    return items


# Further families of pictures live in modules of their own beside this one
# (draw_<family>.py), which may use this module's drawing helpers. Each offers
# gui_pictures() (as pictures() above) and/or device_pictures() (as
# device_pictures() below).
PICTURE_MODULES = [
    "draw_shell",
    "draw_dog",
    "draw_astigmatism",
    "draw_perimetry",
    "draw_phoria",
    "draw_recovery",
    "draw_plates",
]


def picture_modules():
    import importlib
    here = os.path.dirname(os.path.abspath(__file__))
    if here not in sys.path:
        sys.path.insert(0, here)
    return [importlib.import_module(name) for name in PICTURE_MODULES]


# ---------------------------------------------------------------- inner display
# The controller's pictures are 800 x 600 RGB. Chart symbols are drawn with
# one-pixel edge smoothing from their distance functions, blended in linear
# light, so that a contrast chart's symbols have the stated contrast.

SCREEN_W, SCREEN_H = 800, 600
# Stroke width in pixels of a visus 1.0 symbol; a symbol of visus v is
# 1 / v times as large.
STROKE_AT_VISUS_1 = 2.4


def to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(l):
    l = max(0.0, min(1.0, l))
    c = l * 12.92 if l <= 0.0031308 else 1.055 * l ** (1 / 2.4) - 0.055
    return int(round(c * 255))


class Screen:
    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.rgb = bytearray(bytes(colour) * (width * height))

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 3
            self.rgb[i:i + 3] = bytes(colour)

    def rect(self, x0, y0, w, h, colour):
        x0c, x1c = max(0, int(x0)), min(self.width, int(x0 + w))
        if x1c <= x0c:
            return
        line = bytes(colour) * (x1c - x0c)
        for y in range(max(0, int(y0)), min(self.height, int(y0 + h))):
            i = (y * self.width + x0c) * 3
            self.rgb[i:i + len(line)] = line

    def gradient(self, top, bottom):
        for y in range(self.height):
            t = y / float(self.height - 1) if self.height > 1 else 0
            self.rect(0, y, self.width, 1, tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom)))

    def disc_ring(self, cx, cy, outer, inner, colour, gap_angle=0, gap_width=0):
        """A hard-edged ring (inner 0: a disc), with an opening as a Landolt
        ring has when gap_width > 0."""
        gx, gy = direction(gap_angle)
        for y in range(int(cy - outer), int(cy + outer) + 1):
            for x in range(int(cx - outer), int(cx + outer) + 1):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                d = math.hypot(dx, dy)
                if d > outer or d < inner:
                    continue
                if gap_width > 0 and dx * gx + dy * gy > 0 and abs(dx * gy - dy * gx) < gap_width / 2:
                    continue
                self.set(x, y, colour)

    def line(self, x0, y0, x1, y1, thickness, colour):
        steps = max(1, int(math.hypot(x1 - x0, y1 - y0) * 2))
        for i in range(steps + 1):
            t = i / float(steps)
            self.disc_ring(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness / 2.0, 0, colour)

    def covered(self, box, distance):
        """Yields (index of the pixel's first byte in rgb, cover) for each
        pixel of box (plus one pixel of edge) where the signed distance
        (pixels, negative inside) is below 0.5; cover (0 to 1) smooths one
        pixel of edge."""
        x0, y0 = max(0, int(box[0]) - 1), max(0, int(box[1]) - 1)
        x1, y1 = min(self.width, int(box[2]) + 2), min(self.height, int(box[3]) + 2)
        for y in range(y0, y1):
            for x in range(x0, x1):
                cover = 0.5 - distance(x + 0.5, y + 0.5)
                if cover <= 0:
                    continue
                yield (y * self.width + x) * 3, min(1.0, cover)

    def coverage_fill(self, box, distance, ink_linear):
        """Paints ink (linear grey) where the signed distance is below 0.5,
        mixing in linear light."""
        for i, cover in self.covered(box, distance):
            for k in range(3):
                back = to_linear(self.rgb[i + k])
                self.rgb[i + k] = to_srgb(back * (1 - cover) + ink_linear * cover)

    def encode(self):
        row = self.width * 3
        return png_rgb(self.width, self.height, [self.rgb[y * row:(y + 1) * row] for y in range(self.height)])


def landolt_distance(cx, cy, stroke, angle):
    outer, inner = 2.5 * stroke, 1.5 * stroke
    gx, gy = direction(angle)

    def distance(x, y):
        px, py = x - cx, y - cy
        r = math.hypot(px, py)
        d_ring = max(r - outer, inner - r)
        along = px * gx + py * gy
        across = abs(-px * gy + py * gx)
        # The gap: a bar one stroke wide from the centre outwards.
        d_gap = max(across - stroke / 2.0, -along)
        return max(d_ring, -d_gap)
    return distance


def ehook_distance(cx, cy, stroke, angle):
    gx, gy = direction(angle)
    s = stroke

    def box(u, v, u0, u1, v0, v1):
        return max(u0 - u, u - u1, v0 - v, v - v1)

    def distance(x, y):
        px, py = x - cx, y - cy
        u = px * gx + py * gy + 2.5 * s
        v = -px * gy + py * gx + 2.5 * s
        return min(box(u, v, 0, s, 0, 5 * s), box(u, v, 0, 5 * s, 0, s), box(u, v, 0, 5 * s, 2 * s, 3 * s),
                   box(u, v, 0, 5 * s, 4 * s, 5 * s))
    return distance


# Digits of a seven-segment figure: which of the segments a..g are lit.
SEVEN = {"0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg",
         "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def figure_distance(text, cx, cy, height):
    """Distance to a number in seven-segment strokes, centred."""
    w, t = height * 0.5, height * 0.12
    pitch = w + height * 0.25
    segments = []
    left = cx - (len(text) * pitch - height * 0.25) / 2.0
    for n, ch in enumerate(text):
        x0 = left + n * pitch
        y0 = cy - height / 2.0
        ends = {"a": ((0, 0), (w, 0)), "b": ((w, 0), (w, height / 2)), "c": ((w, height / 2), (w, height)),
                "d": ((0, height), (w, height)), "e": ((0, height / 2), (0, height)), "f": ((0, 0), (0, height / 2)),
                "g": ((0, height / 2), (w, height / 2))}
        for seg in SEVEN.get(ch, ""):
            (ax, ay), (bx, by) = ends[seg]
            segments.append((x0 + ax, y0 + ay, x0 + bx, y0 + by))

    def distance(x, y):
        best = 1e9
        for ax, ay, bx, by in segments:
            lx, ly = bx - ax, by - ay
            tt = max(0.0, min(1.0, ((x - ax) * lx + (y - ay) * ly) / (lx * lx + ly * ly)))
            best = min(best, math.hypot(ax + tt * lx - x, ay + tt * ly - y) - t / 2)
        return best
    return distance


# Charts: name -> rows of symbols (kind, variant, visus, contrast, angle).
def landolt_row(visus, angles, contrast=100):
    return [[("Landoltring", "", visus, contrast, a) for a in angles]]


def ehook_row(visus):
    return [[("E-Haken", "", visus, 100, a) for a in (0, 90, 180, 270)]]


CHARTS = [
    ("Landolt_0_1_a", landolt_row(0.1, [0, 90, 180, 270, 45])),
    ("Landolt_0_1_b", landolt_row(0.1, [45, 270, 180, 90, 0])),
    ("Landolt_0_5_a", landolt_row(0.5, [135, 225, 315, 0, 90])),
    ("Landolt_0_5_b", landolt_row(0.5, [90, 0, 315, 225, 135])),
    ("Landolt_0_63_a", landolt_row(0.63, [270, 180, 45, 90, 0])),
    ("Landolt_0_63_b", landolt_row(0.63, [0, 90, 45, 180, 270])),
    ("Landolt_0_8_1", landolt_row(0.8, [0, 90, 180, 270, 45])),
    ("Landolt_0_8_2", landolt_row(0.8, [315, 225, 135, 45, 0])),
    ("Landolt_0_8_3", landolt_row(0.8, [90, 270, 0, 180, 135])),
    ("Landolt_1_0", landolt_row(1.0, [45, 135, 225, 315, 90])),
    ("EHaken_klein_0_5", ehook_row(0.5)),
    ("EHaken_klein_0_8", ehook_row(0.8)),
    ("EHaken_klein_1_0", ehook_row(1.0)),
    ("Kontrast_50", landolt_row(0.5, [0, 90, 180, 270, 45], 50)),
    ("Kontrast_25", landolt_row(0.5, [0, 90, 180, 270, 45], 25)),
    ("Kontrast_12_5", landolt_row(0.5, [0, 90, 180, 270, 45], 12.5)),
    ("Kontrast_5", landolt_row(0.5, [0, 90, 180, 270, 45], 5)),
]

PLATES = [("Farbtafel_%d" % (i + 1), figure) for i, figure in enumerate(["5", "8", "11", "14", "17"])]
STEREO = [("Stereo_%d" % seconds, seconds) for seconds in (50, 100, 200, 400)]


def number_text(value):
    """A decimal as the symbol files write it: 0.8, 1, 12.5."""
    return ("%.6g" % value)


def symbol_line(row, column, kind, variant, visus, contrast, angle):
    name = kind + ("_" + variant if variant else "")
    return "POS%d%d=%s,%s,%s,%d" % (row + 1, column + 1, name, number_text(visus), number_text(contrast), angle)


def chart(rows):
    """The picture and the lines of its symbol file. Each symbol line is
    followed by a line (no symbol line: it has no "=") that tells where the
    symbol is drawn, for whoever checks the picture."""
    screen = Screen(SCREEN_W, SCREEN_H, (255, 255, 255))
    lines = ["; chart picture %d x %d, symbols in rows; a stroke of a visus 1.0 symbol is %s pixels"
             % (SCREEN_W, SCREEN_H, number_text(STROKE_AT_VISUS_1))]
    heights = [max(5 * STROKE_AT_VISUS_1 / s[2] for s in row) for row in rows]
    pitch_y = [h * 1.6 for h in heights]
    y = (SCREEN_H - sum(pitch_y)) / 2.0
    for r, row in enumerate(rows):
        cy = y + pitch_y[r] / 2.0
        y += pitch_y[r]
        size = heights[r]
        pitch_x = min(size * 2.0, (SCREEN_W - 40) / float(len(row)))
        left = SCREEN_W / 2.0 - pitch_x * (len(row) - 1) / 2.0
        for c, (kind, variant, visus, contrast, angle) in enumerate(row):
            cx = left + c * pitch_x
            stroke = STROKE_AT_VISUS_1 / visus
            ink = 1.0 - contrast / 100.0
            half = 2.5 * stroke
            box = (cx - half, cy - half, cx + half, cy + half)
            if kind == "Landoltring":
                screen.coverage_fill(box, landolt_distance(cx, cy, stroke, angle), ink)
            elif kind == "E-Haken":
                screen.coverage_fill(box, ehook_distance(cx, cy, stroke, angle), ink)
            lines.append(symbol_line(r, c, kind, variant, visus, contrast, angle))
            lines.append("; POS%d%d drawn at x %.2f y %.2f, stroke %.3f" % (r + 1, c + 1, cx, cy, stroke))
    return screen.encode(), lines


# The dot hues of a red-green plate: the figure in orange, the ground green.
RED_GREEN_DOTS = ([(226, 120, 40), (236, 150, 60), (214, 100, 36)],
                  [(120, 170, 60), (96, 150, 70), (150, 180, 80)])


def colour_plate(figure, seed):
    """A pseudo-isochromatic plate: dots of two hues, the figure in orange
    on green."""
    return dot_plate(figure, seed, *RED_GREEN_DOTS)


def dot_plate(figure, seed, figure_colours, ground_colours):
    """Dots of about the same lightness, those inside the figure in
    figure_colours, the others in ground_colours. Dots are placed by a
    fixed sequence from seed, so a plate repeats."""
    screen = Screen(SCREEN_W, SCREEN_H, (250, 248, 240))
    inside = figure_distance(figure, 400, 300, 260)
    state = seed
    for gy in range(60, 541, 16):
        for gx in range(160, 641, 16):
            state = (state * 214013 + 2531011) & 0xFFFFFFFF
            jitter = ((state >> 16) & 0x7FFF) / 32767.0
            x, y = gx + (jitter - 0.5) * 6, gy + (0.5 - jitter) * 6
            if math.hypot(x - 400, y - 300) > 240:
                continue
            radius = 4.5 + jitter * 2.5
            palette = figure_colours if inside(x, y) < 0 else ground_colours
            screen.disc_ring(x, y, radius, 0, palette[(state >> 8) % 3])
    return screen.encode(), ["; colour plate, the figure is one symbol",
                             symbol_line(0, 0, "Zahl", figure, 0, 100, 0),
                             "; POS11 drawn at x 400.00 y 300.00, figure height 260"]


def stereo_figures(seconds):
    """The disparity of each figure, rows upper and lower, five columns; 0 is
    a flat figure. One figure of each row stands out: the upper by the
    picture's disparity, the lower by twice it."""
    k = [50, 100, 200, 400].index(seconds) if seconds in (50, 100, 200, 400) else 0
    upper = [seconds if c == k else 0 for c in range(5)]
    lower = [2 * seconds if c == 4 - k else 0 for c in range(5)]
    return [upper, lower]


def stereo_line(row_key, column, disparity):
    """A figure line of a stereo symbol file: the field after the second
    lower-case o is the disparity in seconds of arc followed by M, or
    Neutral for a flat figure."""
    field = "Neutral" if disparity == 0 else "%dM" % disparity
    return "Pos%d%d=Ring o%s" % (row_key, column + 1, field)


def stereo_picture(seconds):
    """Two rows of five rings; a figure that stands out is drawn twice, the
    second ring shifted by its disparity, as the two eyes see it apart."""
    screen = Screen(SCREEN_W, SCREEN_H, (255, 255, 255))
    figures = stereo_figures(seconds)
    for row in range(2):
        for c in range(5):
            x, y = 120 + c * 140, 200 + row * 200
            screen.disc_ring(x, y, 45, 36, (0, 0, 0))
            if figures[row][c]:
                screen.disc_ring(x + 2 + figures[row][c] // 50, y, 45, 36, (0, 0, 0))
    lines = ["; stereo picture, disparity %d seconds of arc" % seconds]
    for row, key in ((0, 1), (1, 3)):
        lines += [stereo_line(key, c, figures[row][c]) for c in range(5)]
    return screen.encode(), lines


def hidden_picture():
    screen = Screen(SCREEN_W, SCREEN_H, (255, 255, 255))
    return screen.encode(), ["; an empty picture"]


# -------------------------------- the controller's own and demo pictures

WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def start_picture():
    c = Screen(800, 600, BLACK)
    c.gradient((20, 60, 110), (5, 15, 35))
    c.disc_ring(400, 300, 150, 138, WHITE)
    c.disc_ring(400, 300, 90, 82, (120, 190, 255))
    c.line(400, 200, 400, 400, 6, WHITE)
    c.line(300, 300, 500, 300, 6, WHITE)
    c.disc_ring(400, 300, 10, 0, (255, 200, 40))
    return c.encode()


def screensaver_picture():
    c = Screen(800, 600, (4, 6, 12))
    for i in range(6):
        c.disc_ring(400, 300, 40.0 + i * 45, 38.0 + i * 45, (18, 26, 44))
    return c.encode()


def landolt_test_picture():
    """Rows of Landolt rings getting smaller, openings in turn right, up,
    left, down."""
    c = Screen(800, 600, WHITE)
    y, turn = 70.0, 0
    for size in (100, 70, 50, 35, 25):
        count = int(700 / (size * 1.6))
        for i in range(count):
            x = 400 + (i - (count - 1) / 2.0) * size * 1.6
            c.disc_ring(x, y, size / 2.0, size * 0.3, BLACK, 90.0 * (turn % 4), size / 5.0)
            turn += 1
        y += size * 1.25 + 25
    return c.encode()


def checker_picture():
    c = Screen(400, 300, WHITE)
    for y in range(0, 300, 50):
        for x in range(0, 400, 50):
            if ((x + y) // 50) % 2:
                c.rect(x, y, 50, 50, BLACK)
    return c.encode()


def device_pictures():
    """(file name, drawing function returning (png, symbol lines or None))."""
    items = [(name + ".png", lambda rows=rows: chart(rows)) for name, rows in CHARTS]
    items += [(name + ".png", lambda f=figure, k=k: colour_plate(f, k + 1)) for k, (name, figure) in enumerate(PLATES)]
    items += [(name + ".png", lambda sec=sec: stereo_picture(sec)) for name, sec in STEREO]
    items.append(("versteckt.png", hidden_picture))
    for name, draw in [("start.png", start_picture), ("screensaver.png", screensaver_picture),
                       ("Landolt_test.png", landolt_test_picture), ("checker.png", checker_picture)]:
        items.append((name, lambda d=draw: (d(), None)))
    for module in picture_modules():
        items += getattr(module, "device_pictures", list)()
    return items


def write_atomically(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def draw_device(folder, only):
    os.makedirs(folder, exist_ok=True)
    for name, draw in device_pictures():
        if only and name not in only:
            continue
        picture, lines = draw()
        write_atomically(os.path.join(folder, name), picture)
        if lines is not None:
            info = name[:-len(".png")] + ".png-info"
            write_atomically(os.path.join(folder, info), ("\r\n".join(lines) + "\r\n").encode("latin-1"))


def draw_gui(root, only):
    for path, draw in pictures():
        if only and path not in only:
            continue
        target = os.path.join(root, "guiImages", path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(draw())


# ---------------------------------------------------------------- desktop icon

def program_icon():
    size = 128
    c = Canvas(size, size)
    c.fill(rounded_rect(4, 4, 124, 124, 22), vertical((70, 140, 220), (24, 76, 150), 4, 124))
    c.fill(circle(64, 64, 48), (255, 255, 255))
    c.fill(landolt(64, 64, 34, 20), INK)
    return c.encode()


def main():
    args = sys.argv[1:]
    if not args or args[0] not in ("gui", "device", "icon"):
        sys.stderr.write("usage: draw_pictures.py gui [resources folder [picture...]]\n"
                         "       draw_pictures.py device FOLDER [picture...]\n"
                         "       draw_pictures.py icon FOLDER\n")
        return 2
    if args[0] == "icon":
        if len(args) != 2:
            sys.stderr.write("draw_pictures.py icon: one folder, nothing else\n")
            return 2
        os.makedirs(args[1], exist_ok=True)
        with open(os.path.join(args[1], "mirelta-exam.png"), "wb") as f:
            f.write(program_icon())
        return 0
    if args[0] == "gui":
        root = args[1] if len(args) > 1 else os.path.dirname(os.path.abspath(__file__))
        draw_gui(root, set(args[2:]))
        return 0
    if len(args) < 2:
        sys.stderr.write("draw_pictures.py device: no folder given\n")
        return 2
    draw_device(args[1], set(args[2:]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
