"""Pictures of the astigmatism test.

Inner display (800 x 600): Astigmatism_test.png, a half fan of seven line
groups 30 degrees apart, numbered 1 (to the right) to 7 (to the left).
Panel (under guiImages/): AstigmatismInfo.png (426 x 254), the same fan as
the operator's form lays its line boxes around it (the form draws the
numbers); TestGui/Test_HOK.png and TestGui/Test_HNOK.png (26 x 26), the
ticked and unticked line box.
"""
import math

from draw_pictures import (Canvas, Screen, SCREEN_W, SCREEN_H, figure_distance, rounded_rect, tick, vertical,
                           OUTLINE)

WHITE, BLACK = (255, 255, 255), (0, 0, 0)
LINES = 7


def fan(screen, cx, cy, inner, outer, thickness, spacing):
    """Seven groups of three parallel lines from `inner` to `outer` around
    (cx, cy); group n (1 to 7) points at (n - 1) * 30 degrees, counted
    counter-clockwise from the right."""
    for n in range(LINES):
        a = math.radians(30 * n)
        dx, dy = math.cos(a), -math.sin(a)
        nx, ny = -dy, dx
        for offset in (-spacing, 0, spacing):
            ox, oy = nx * offset, ny * offset
            screen.line(cx + dx * inner + ox, cy + dy * inner + oy, cx + dx * outer + ox, cy + dy * outer + oy,
                        thickness, BLACK)


def device_fan():
    s = Screen(SCREEN_W, SCREEN_H, WHITE)
    cx, cy = 400, 500
    fan(s, cx, cy, 40, 300, 4, 9)
    for n in range(LINES):
        a = math.radians(30 * n)
        x, y = cx + 345 * math.cos(a), cy - 345 * math.sin(a)
        # Numbers at the far ends, kept on the screen.
        x = min(max(x, 40), SCREEN_W - 40)
        height = 44
        s.coverage_fill((x - 30, y - 30, x + 30, y + 30), figure_distance(str(n + 1), x, y, height), 0.0)
    s.disc_ring(cx, cy, 8, 0, BLACK)
    return s.encode(), None


def panel_fan():
    # The form's line boxes sit around the centre (211, 226) of this
    # picture; the lines stop short of them.
    s = Screen(426, 254, WHITE)
    fan(s, 211, 226, 14, 150, 2, 5)
    s.disc_ring(211, 226, 4, 0, BLACK)
    return s.encode()


def line_box(ticked):
    c = Canvas(26, 26)
    c.fill(rounded_rect(1, 1, 25, 25, 4), OUTLINE)
    c.fill(rounded_rect(2.5, 2.5, 23.5, 23.5, 3), vertical((255, 255, 255), (222, 226, 232), 2, 24))
    if ticked:
        tick(c, 3, 3, 20, 3.4, (30, 150, 50))
    return c.encode()


def device_pictures():
    return [("Astigmatism_test.png", device_fan)]


def gui_pictures():
    return [
        ("AstigmatismInfo.png", panel_fan),
        ("TestGui/Test_HOK.png", lambda: line_box(True)),
        ("TestGui/Test_HNOK.png", lambda: line_box(False)),
    ]
