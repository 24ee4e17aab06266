"""Pictures of the DOG, duochrome and fusion tests.

Inner display (800 x 600): DOG_test.png, Duochrome_test.png, Fusions_test.png.
Panel copies (400 x 300, under guiImages/): DOG_test.png, Duochrome_test.png,
Fusions_test.png, and the DOG answer hints DOGtest_Zusammenlaufen.png
(85 x 30) and DOGtest_Auseinanderlaufen.png (130 x 30).

The DOG picture shows the letters D, O and G: D in red and G in green, each
seen through one filter, O in black for both eyes; with a phoria the outer
letters drift towards the O or away from it. The duochrome picture is a red
and a green field, each with rings of falling size. The fusion picture gives
each eye one stroke (red above, green below) in a frame seen by both.
"""
import math

from draw_pictures import Canvas, Screen, circle, ring, rect, segment, polygon, Shape

WHITE, BLACK = (255, 255, 255), (0, 0, 0)
RED, GREEN = (210, 20, 20), (0, 150, 40)


# ---------------------------------------------------------------- smooth strokes on a Screen

def paint(screen, box, distance, colour):
    """Paints colour where the signed distance (pixels, negative inside) is
    below 0.5, mixing in the picture's own values, not in linear light."""
    for i, cover in screen.covered(box, distance):
        for k in range(3):
            screen.rgb[i + k] = int(round(screen.rgb[i + k] * (1 - cover) + colour[k] * cover))


def stroke_distance(x, y, ax, ay, bx, by):
    lx, ly = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * lx + (y - ay) * ly) / (lx * lx + ly * ly or 1e-9)))
    return math.hypot(ax + t * lx - x, ay + t * ly - y)


def arc_distance(x, y, cx, cy, r, start, end):
    """Distance to the arc of radius r from angle start to end (degrees,
    counter-clockwise, y pointing down on screen)."""
    a = math.degrees(math.atan2(cy - y, x - cx)) % 360
    span = (end - start) % 360
    if (a - start) % 360 <= span:
        return abs(math.hypot(x - cx, y - cy) - r)
    ends = [(cx + r * math.cos(math.radians(v)), cy - r * math.sin(math.radians(v))) for v in (start, end)]
    return min(math.hypot(x - ex, y - ey) for ex, ey in ends)


def letter(ch, cx, cy, h, width):
    """(box, distance) of a stroke letter D, O or G of height h centred at
    (cx, cy)."""
    r = h / 2.0
    half = width / 2.0
    if ch == "O":
        def d(x, y):
            return abs(math.hypot((x - cx) * 1.15, y - cy) - r * 0.9) - half
    elif ch == "D":
        left = cx - r * 0.7

        def d(x, y):
            bow = arc_distance((x - left) * 0.75 + left, y, left, cy, r, 270, 90)
            return min(stroke_distance(x, y, left, cy - r, left, cy + r), bow) - half
    else:
        def d(x, y):
            bow = arc_distance(x, y, cx, cy, r * 0.9, 35, 0)
            bar = min(stroke_distance(x, y, cx + r * 0.1, cy, cx + r * 0.9, cy),
                      stroke_distance(x, y, cx + r * 0.9, cy, cx + r * 0.9, cy + r * 0.55))
            return min(bow, bar) - half
    box = (cx - r - width, cy - r - width, cx + r + width, cy + r + width)
    return box, d


# ---------------------------------------------------------------- the device and panel pictures

def dog_screen(w, h):
    s = Screen(w, h, WHITE)
    k = w / 800.0
    size, stroke = 190 * k, 26 * k
    for ch, x, colour in (("D", 210, RED), ("O", 400, BLACK), ("G", 590, GREEN)):
        box, d = letter(ch, x * k, 300 * k, size, stroke)
        paint(s, box, d, colour)
    # The fixation mark above the O, seen by both eyes.
    s.disc_ring(400 * k, 120 * k, 9 * k, 0, BLACK)
    return s.encode()


def duochrome_screen(w, h):
    s = Screen(w, h, BLACK)
    k = w / 800.0
    s.rect(40 * k, 60 * k, 350 * k, 480 * k, RED)
    s.rect(410 * k, 60 * k, 350 * k, 480 * k, GREEN)
    # Rings of falling size, one column per field: the person says on which
    # field the small ones look sharper.
    for side in (215, 585):
        y = 130.0
        for outer in (48, 34, 24, 17, 12):
            s.disc_ring(side * k, y * k, outer * k, outer * 0.72 * k, BLACK)
            y += outer * 2 + 22
    return s.encode()


def fusion_screen(w, h):
    s = Screen(w, h, WHITE)
    k = w / 800.0
    # The frame and the centre mark are seen by both eyes.
    for x0, y0, ww, hh in ((200, 100, 400, 8), (200, 492, 400, 8), (200, 100, 8, 400), (592, 100, 8, 400)):
        s.rect(x0 * k, y0 * k, ww * k, hh * k, BLACK)
    s.disc_ring(400 * k, 300 * k, 10 * k, 0, BLACK)
    # One stroke for each eye; fused they stand one above the other.
    s.rect(392 * k, 150 * k, 16 * k, 120 * k, RED)
    s.rect(392 * k, 330 * k, 16 * k, 120 * k, GREEN)
    return s.encode()


# ---------------------------------------------------------------- answer hints

def arrow(x0, x1, y, width):
    """A horizontal arrow from x0 to x1 (head at x1)."""
    head = 6 if x1 > x0 else -6
    return (segment(x0, y, x1 - head * 0.5, y, width)
            | polygon([(x1, y), (x1 - head * 1.4, y - 5), (x1 - head * 1.4, y + 5)]))


def small_letter(ch, cx, cy, colour_canvas, colour):
    box, d = letter(ch, cx, cy, 20, 3.2)
    colour_canvas.fill(Shape(lambda x, y: d(x, y) <= 0, box), colour)


def hint(width, converging):
    c = Canvas(width, 30)
    if converging:
        # D and G move towards the O.
        small_letter("D", 10, 15, c, RED)
        small_letter("G", width - 11, 15, c, GREEN)
        c.fill(arrow(18, 31, 15, 2.2) | arrow(width - 19, width - 32, 15, 2.2), BLACK)
    else:
        small_letter("D", 42, 15, c, RED)
        small_letter("G", width - 43, 15, c, GREEN)
        c.fill(arrow(28, 4, 15, 2.6) | arrow(width - 29, width - 5, 15, 2.6), BLACK)
    small_letter("O", width / 2.0, 15, c, BLACK)
    return c.encode()


def device_pictures():
    return [
        ("DOG_test.png", lambda: (dog_screen(800, 600), None)),
        ("Duochrome_test.png", lambda: (duochrome_screen(800, 600), None)),
        ("Fusions_test.png", lambda: (fusion_screen(800, 600), None)),
    ]


def gui_pictures():
    return [
        ("DOG_test.png", lambda: dog_screen(400, 300)),
        ("Duochrome_test.png", lambda: duochrome_screen(400, 300)),
        ("Fusions_test.png", lambda: fusion_screen(400, 300)),
        ("DOGtest_Zusammenlaufen.png", lambda: hint(85, True)),
        ("DOGtest_Auseinanderlaufen.png", lambda: hint(130, False)),
    ]
