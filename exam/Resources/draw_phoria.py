"""Pictures of the phoria tests: the cross of the phoria test and the four
line charts (horizontal with notes or letters, vertical with notes or
numbers) on the inner display (800 x 600), and the operator's previews of
the line charts (the same drawings at 400 x 300)."""
import math

import draw_pictures as dp

WHITE, BLACK = (255, 255, 255), (0, 0, 0)
RED, BLUE = (200, 30, 30), (30, 60, 190)

# Letters and digits as strokes in a unit box (x right, y down).
STROKES = {
    "A": [[(0, 1), (0.5, 0), (1, 1)], [(0.22, 0.6), (0.78, 0.6)]],
    "B": [[(0, 1), (0, 0), (0.7, 0), (0.88, 0.12), (0.88, 0.38), (0.7, 0.5), (0, 0.5)],
          [(0.7, 0.5), (0.95, 0.62), (0.95, 0.88), (0.75, 1), (0, 1)]],
    "C": [[(0.5 + 0.5 * math.cos(math.radians(a)), 0.5 - 0.5 * math.sin(math.radians(a)))
           for a in range(40, 330, 15)]],
    "D": [[(0, 0), (0, 1), (0.5, 1), (0.88, 0.82), (1, 0.5), (0.88, 0.18), (0.5, 0), (0, 0)]],
    "E": [[(1, 0), (0, 0), (0, 1), (1, 1)], [(0, 0.5), (0.8, 0.5)]],
    "1": [[(0.2, 0.22), (0.58, 0), (0.58, 1)], [(0.25, 1), (0.9, 1)]],
    "2": [[(0.08, 0.22), (0.3, 0), (0.7, 0), (0.92, 0.2), (0.92, 0.4), (0.08, 1), (0.95, 1)]],
    "3": [[(0.08, 0.12), (0.3, 0), (0.7, 0), (0.92, 0.15), (0.92, 0.35), (0.6, 0.5), (0.92, 0.65),
           (0.92, 0.86), (0.7, 1), (0.3, 1), (0.06, 0.88)]],
}


def text(screen, chars, x, y, height, stroke, colour):
    """Writes `chars` with its top left corner at (x, y)."""
    width = height * 0.62
    for k, ch in enumerate(chars):
        x0 = x + k * width * 1.35
        for line in STROKES[ch]:
            for (ax, ay), (bx, by) in zip(line, line[1:]):
                screen.line(x0 + ax * width, y + ay * height, x0 + bx * width, y + by * height, stroke, colour)


def ellipse(screen, cx, cy, rx, ry, colour):
    for yy in range(int(cy - ry), int(cy + ry) + 2):
        for xx in range(int(cx - rx), int(cx + rx) + 2):
            dx, dy = (xx + 0.5 - cx) / rx, (yy + 0.5 - cy) / ry
            if dx * dx + dy * dy <= 1:
                screen.set(xx, yy, colour)


def note(screen, cx, cy, s, colour=BLACK):
    """A quarter note whose head is centred at (cx, cy)."""
    ellipse(screen, cx, cy, 13 * s, 9 * s, colour)
    screen.rect(cx + 10 * s, cy - 55 * s, max(1, 3 * s), 55 * s, colour)


def arrow_down(screen, cx, tip_y, s, colour):
    screen.rect(cx - 3 * s, tip_y - 90 * s, 6 * s, 70 * s, colour)
    for i in range(int(24 * s)):
        screen.rect(cx - (24 * s - i), tip_y - 24 * s + i, 2 * (24 * s - i), 1, colour)


def horizontal_notes(w, h):
    s = w / 800.0
    c = dp.Screen(w, h, WHITE)
    y = 360 * s
    c.rect(60 * s, y, 680 * s, max(1, 3 * s), BLACK)
    for i in range(9):
        note(c, (100 + i * 75) * s, y - 12 * s, s)
    arrow_down(c, 400 * s, 250 * s, s, RED)
    return c.encode()


def horizontal_letters(w, h):
    s = w / 800.0
    c = dp.Screen(w, h, WHITE)
    for i, letter in enumerate("ABCDE"):
        text(c, letter, (150 + i * 115) * s, 270 * s, 60 * s, max(1.5, 6 * s), BLACK)
    c.rect(398 * s, 80 * s, max(1, 4 * s), 440 * s, RED)
    return c.encode()


def vertical_notes(w, h):
    s = w / 800.0
    c = dp.Screen(w, h, WHITE)
    for i in range(5):
        c.rect(250 * s, (180 + i * 60) * s, 300 * s, max(1, 2 * s), BLACK)
    for i in range(5):
        note(c, (300 + i * 50) * s, (420 - i * 60) * s, s)
    # The dashed line seen by the other eye.
    for x in range(100, 700, 40):
        c.rect(x * s, 298 * s, 24 * s, max(1, 4 * s), BLUE)
    return c.encode()


def vertical_numbers(w, h):
    s = w / 800.0
    c = dp.Screen(w, h, WHITE)
    for i, digit in enumerate("123"):
        text(c, digit, 370 * s, (130 + i * 130) * s, 60 * s, max(1.5, 6 * s), BLACK)
    c.rect(150 * s, 298 * s, 500 * s, max(1, 4 * s), RED)
    return c.encode()


def phoria_cross():
    """The phoria test: a scale cross for one eye, a point for the other."""
    c = dp.Screen(800, 600, BLACK)
    c.rect(100, 298, 600, 4, WHITE)
    c.rect(398, 50, 4, 500, WHITE)
    for k in range(1, 7):
        for sign in (-1, 1):
            c.rect(400 + sign * k * 45 - 1, 285, 3, 30, WHITE)
            c.rect(385, 300 + sign * k * 40 - 1, 30, 3, WHITE)
    c.disc_ring(400, 300, 9, 0, (255, 40, 40))
    return c.encode()


LINE_CHARTS = [
    ("Phorie_Horizontal_test.png", horizontal_notes),
    ("Phorie_Horizontal_testT2.png", horizontal_letters),
    ("Phorie Vertikal_test.png", vertical_notes),
    ("Phorie Vertikal_testT2.png", vertical_numbers),
]


def gui_pictures():
    return [(name, lambda d=draw: d(400, 300)) for name, draw in LINE_CHARTS]


def device_pictures():
    items = [(name, lambda d=draw: (d(800, 600), None)) for name, draw in LINE_CHARTS]
    items.append(("PhorieTest.png", lambda: (phoria_cross(), None)))
    return items
