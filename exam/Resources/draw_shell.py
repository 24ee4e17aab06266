"""Pictures of the exam program's main window and start-up splash.

    TestGui/deleteIcon.png                   254 x 267  clear the step: waste bin with an arrow
    Icon_RightBig.png, Icon_LeftBig.png      170 x 396  previous / next step: grey triangles
                                                        (Icon_RightBig points left, Icon_LeftBig right,
                                                        as the buttons that show them use them)
    resetIcon.png                            355 x 332  clear all: a sheet with a circular arrow
    print.png                                174 x 176  print the report: a printer
    menue/L_Settings.png                     225 x 190  settings step: gear wheels
    menue/L_Result.png                       225 x 190  results step: notepad with a pencil
    Corlane_logo.png                         560 x 140  splash logo: an eye and the maker's name
"""
import math

from draw_pictures import (Canvas, Shape, circle, ring, rect, rounded_rect, polygon, segment, nothing,
                           vertical, horizontal, mirror_x, OUTLINE, INK)

BIN_GREY = (120, 126, 136)
PAPER = (252, 252, 250)
PAPER_EDGE = (150, 154, 162)
LINE_INK = (150, 160, 176)
ARROW_GREEN = (46, 150, 70)
ARROW_RED = (204, 52, 46)


def rotated(points, cx, cy, angle):
    c, s = math.cos(angle), math.sin(angle)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def arc(cx, cy, outer, inner, start, end):
    """Part of a ring between two angles (radians, clockwise on screen from
    the positive x axis, start < end)."""
    band = ring(cx, cy, outer, inner)

    def inside(x, y):
        if not band.inside(x, y):
            return False
        a = math.atan2(y - cy, x - cx)
        while a < start:
            a += 2 * math.pi
        return a <= end
    return Shape(inside, band.box)


def arrow_head(tipx, tipy, angle, length, width):
    """A triangle whose tip is at (tipx, tipy), pointing along angle."""
    back = [(tipx - length, tipy - width / 2.0), (tipx, tipy), (tipx - length, tipy + width / 2.0)]
    return polygon(rotated(back, tipx, tipy, angle))


# ---------------------------------------------------------------- step buttons

def big_triangle(pointing_left):
    w, h = 170, 396
    outer = [(18, 12), (154, 198), (18, 384)]
    inner = [(30, 38), (138, 198), (30, 358)]
    if pointing_left:
        outer, inner = mirror_x(outer, w), mirror_x(inner, w)
    c = Canvas(w, h)
    c.fill(polygon(outer), OUTLINE)
    c.fill(polygon(inner), vertical((222, 224, 228), (148, 152, 160), 38, 358))
    return c.encode()


# ---------------------------------------------------------------- clear buttons

def delete_icon():
    c = Canvas(254, 267)
    # Bin: a tapering body, a lid with a handle; ribs on the body.
    body = polygon([(40, 92), (214, 92), (196, 258), (58, 258)])
    c.fill(body, OUTLINE)
    c.fill(polygon([(50, 100), (204, 100), (188, 250), (66, 250)]),
           horizontal((150, 156, 166), (214, 218, 224), 50, 204))
    for x0, x1 in ((88, 92), (127, 127), (166, 162)):
        c.fill(segment(x0, 116, x1, 236, 9), BIN_GREY)
    c.fill(rounded_rect(26, 70, 228, 94, 8), OUTLINE)
    c.fill(rounded_rect(31, 74, 223, 90, 6), vertical((214, 218, 224), (150, 156, 166), 74, 90))
    c.fill(rounded_rect(98, 52, 156, 72, 8) - rect(110, 62, 144, 72), OUTLINE)
    # A bent arrow dropping into the bin.
    c.fill(arc(127, 54, 44, 30, -math.pi, -0.05), ARROW_RED)
    c.fill(arrow_head(90, 74, math.pi / 2, 24, 38), ARROW_RED)
    return c.encode()


def reset_icon():
    c = Canvas(355, 332)
    # A sheet with a folded corner and lines of text.
    sheet = polygon([(60, 14), (228, 14), (286, 72), (286, 318), (60, 318)])
    c.fill(sheet, PAPER_EDGE)
    c.fill(polygon([(66, 20), (224, 20), (280, 76), (280, 312), (66, 312)]), PAPER)
    c.fill(polygon([(228, 14), (228, 72), (286, 72)]), PAPER_EDGE)
    c.fill(polygon([(232, 24), (232, 68), (276, 68)]), (226, 228, 232))
    for y in range(60, 300, 26):
        right = 200 if y < 80 else 256
        c.fill(rect(88, y, right, y + 7), LINE_INK)
    # The circular arrow, over the sheet, on a white rim.
    cx, cy, outer, inner = 200, 200, 102, 70
    start = -math.pi / 2 + 0.45
    end = start + 1.65 * math.pi
    c.fill(arc(cx, cy, outer + 6, inner - 6, start - 0.04, end + 0.04), PAPER)
    c.fill(arc(cx, cy, outer, inner, start, end), ARROW_GREEN)
    mid = (outer + inner) / 2.0
    tip = start - 0.5
    c.fill(arrow_head(cx + mid * math.cos(tip), cy + mid * math.sin(tip), tip - math.pi / 2, 58, 80), ARROW_GREEN)
    return c.encode()


# ---------------------------------------------------------------- print

def print_icon():
    c = Canvas(174, 176)
    # Paper going in at the top.
    c.fill(rect(42, 8, 132, 70), PAPER_EDGE)
    c.fill(rect(46, 12, 128, 70), PAPER)
    # The printer's body.
    c.fill(rounded_rect(10, 60, 164, 134, 14), OUTLINE)
    c.fill(rounded_rect(14, 64, 160, 130, 11), vertical((214, 218, 224), (128, 134, 146), 64, 130))
    c.fill(circle(140, 82, 6), ARROW_GREEN)
    c.fill(rect(30, 108, 144, 116), (70, 74, 82))
    # The printed page coming out at the front, with lines.
    c.fill(polygon([(34, 112), (140, 112), (150, 170), (24, 170)]), PAPER_EDGE)
    c.fill(polygon([(38, 116), (136, 116), (145, 166), (29, 166)]), PAPER)
    for y in (128, 142, 156):
        c.fill(rect(46, y, 128, y + 4), LINE_INK)
    return c.encode()


# ---------------------------------------------------------------- menu buttons

def gear(cx, cy, radius, teeth, tooth, hole):
    wheel = circle(cx, cy, radius)
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        half = math.pi / teeth * 0.55
        points = [(cx + (radius - 2) * math.cos(a - half), cy + (radius - 2) * math.sin(a - half)),
                  (cx + (radius + tooth) * math.cos(a - half * 0.7), cy + (radius + tooth) * math.sin(a - half * 0.7)),
                  (cx + (radius + tooth) * math.cos(a + half * 0.7), cy + (radius + tooth) * math.sin(a + half * 0.7)),
                  (cx + (radius - 2) * math.cos(a + half), cy + (radius - 2) * math.sin(a + half))]
        wheel = wheel | polygon(points)
    return wheel - circle(cx, cy, hole)


def settings_icon():
    c = Canvas(225, 190)
    big = gear(88, 104, 56, 10, 18, 20)
    small = gear(168, 58, 30, 8, 12, 11)
    c.fill(big, OUTLINE)
    c.fill(gear(88, 104, 51, 10, 13, 25), vertical((200, 204, 212), (110, 116, 128), 40, 170))
    c.fill(small, OUTLINE)
    c.fill(gear(168, 58, 26, 8, 8, 15), vertical((150, 186, 232), (58, 104, 176), 20, 100))
    return c.encode()


def result_icon():
    c = Canvas(225, 190)
    # The notepad: a pad with a spiral binding at the top and ruled lines.
    c.fill(rounded_rect(36, 22, 160, 182, 6), PAPER_EDGE)
    c.fill(rect(41, 27, 155, 177), PAPER)
    c.fill(rect(36, 22, 160, 42), (92, 112, 150))
    for x in range(50, 156, 18):
        c.fill(ring(x, 22, 7, 3), OUTLINE)
    for y in range(62, 170, 18):
        c.fill(rect(52, y, 144, y + 3), LINE_INK)
    c.fill(rect(62, 53, 66, 172), (220, 120, 120))
    # The pencil across it, tip down to the left.
    angle = -math.pi * 0.3
    body = rotated([(100, 120), (214, 120), (214, 142), (100, 142)], 100, 131, angle)
    c.fill(polygon(body), (238, 180, 40))
    c.fill(polygon(rotated([(100, 120), (214, 120), (214, 127), (100, 127)], 100, 131, angle)), (250, 214, 110))
    c.fill(polygon(rotated([(196, 120), (214, 120), (214, 142), (196, 142)], 100, 131, angle)), (222, 120, 140))
    c.fill(polygon(rotated([(100, 120), (100, 142), (74, 131)], 100, 131, angle)), (232, 206, 168))
    c.fill(polygon(rotated([(84, 126), (84, 136), (74, 131)], 100, 131, angle)), INK)
    return c.encode()


# ---------------------------------------------------------------- splash logo

def letter(ch, x0, y0, w, h, width):
    """Capital letters of strokes in the box (x0, y0, w, h)."""
    s = lambda ax, ay, bx, by: segment(x0 + ax * w, y0 + ay * h, x0 + bx * w, y0 + by * h, width)
    cx, cy = x0 + w / 2.0, y0 + h / 2.0
    r = min(w, h) / 2.0 - width / 2.0
    if ch == "O":
        return ring(cx, cy, r + width / 2.0, r - width / 2.0)
    if ch == "C":
        return arc(cx, cy, r + width / 2.0, r - width / 2.0, math.pi * 0.25, math.pi * 1.75)
    if ch == "R":
        bowl = arc(x0 + w * 0.45, y0 + h * 0.27, h * 0.27 + width / 2.0, h * 0.27 - width / 2.0,
                   -math.pi / 2, math.pi / 2)
        return (s(0.1, 0, 0.1, 1) | s(0.1, 0, 0.45, 0) | s(0.1, 0.54, 0.45, 0.54) | bowl
                | s(0.45, 0.54, 0.85, 1))
    if ch == "L":
        return s(0.1, 0, 0.1, 1) | s(0.1, 1, 0.85, 1)
    if ch == "A":
        return s(0, 1, 0.5, 0) | s(0.5, 0, 1, 1) | s(0.22, 0.6, 0.78, 0.6)
    if ch == "N":
        return s(0.1, 1, 0.1, 0) | s(0.1, 0, 0.9, 1) | s(0.9, 1, 0.9, 0)
    if ch == "E":
        return s(0.1, 0, 0.1, 1) | s(0.1, 0, 0.85, 0) | s(0.1, 0.5, 0.7, 0.5) | s(0.1, 1, 0.85, 1)
    return nothing()


def logo():
    c = Canvas(560, 140)
    # The eye: an almond outline with an iris and a pupil.
    upper = circle(70, 152, 112)
    lower = circle(70, -12, 112)
    eye = upper & lower
    c.fill(eye, (28, 72, 140))
    c.fill(circle(70, 152, 102) & circle(70, -12, 102), PAPER)
    c.fill(circle(70, 70, 30), vertical((70, 150, 220), (28, 88, 170), 40, 100))
    c.fill(circle(70, 70, 13), INK)
    c.fill(circle(62, 62, 5), PAPER)
    # The name.
    x = 160
    for ch in "CORLANE":
        wd = 52 if ch in "OC" else 40
        c.fill(letter(ch, x, 44, wd, 52, 10), (28, 72, 140))
        x += wd + 13
    return c.encode()


def gui_pictures():
    return [
        ("TestGui/deleteIcon.png", delete_icon),
        ("Icon_RightBig.png", lambda: big_triangle(True)),
        ("Icon_LeftBig.png", lambda: big_triangle(False)),
        ("resetIcon.png", reset_icon),
        ("print.png", print_icon),
        ("menue/L_Settings.png", settings_icon),
        ("menue/L_Result.png", result_icon),
        ("Corlane_logo.png", logo),
    ]
