"""Pictures of the visual-field tests.

    TestGui/PeriBackground.png   992 x 672   the operator's chart: the front of
                                            the viewing unit with a mark for
                                            each of the 28 LEDs
    PerimetrieTest.png           800 x 600   the inner display during the
                                            test: a fixation mark

The chart picture is stretched over the chart's background frame (border
image, 4 pixel slices), and the LED buttons are laid out over it by the
chart's form; the marks sit where that layout puts the buttons at the size
the program shows the chart, so that each button covers its mark.
"""
import math

import draw_pictures as dp

BG_W, BG_H = 992, 672
# The background frame as the program lays it out (the panel in the main
# window's 554 x 349 test frame, above the answer buttons).
FRAME_W, FRAME_H = 554, 304
BORDER = 4

# Centre of each chart button's indicator, rbLed_1 first, in pixels of the
# background frame at that size (a point between pixels).
BUTTON_CENTRES = [
    (62, 74), (76, 94), (89, 113), (103, 133), (51, 56), (152, 57), (188, 57),
    (242, 43), (288, 43), (345, 57), (378, 57), (495, 56), (489, 74), (475, 94),
    (462, 113), (448, 133), (150, 119), (133, 149), (150, 180), (400, 120), (420, 148),
    (400, 180), (124, 224), (191, 230), (221, 230), (329, 230), (361, 230), (423, 224),
]

# Picture pixels per frame pixel inside the border slices.
SCALE_X = (BG_W - 2 * BORDER) / float(FRAME_W - 2 * BORDER)
SCALE_Y = (BG_H - 2 * BORDER) / float(FRAME_H - 2 * BORDER)

MARK_CENTRE = (238, 176, 64)
MARK_RING = (24, 24, 26)


def to_picture(x, y):
    """A frame point in picture coordinates."""
    return (BORDER + (x - BORDER) * SCALE_X, BORDER + (y - BORDER) * SCALE_Y)


def mark_centres():
    return [to_picture(x, y) for x, y in BUTTON_CENTRES]


def rounded_box_distance(x, y, cx, cy, hw, hh, r):
    qx, qy = abs(x - cx) - (hw - r), abs(y - cy) - (hh - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def shield_distance(x, y):
    """Signed distance (picture pixels, negative inside) of the shield: a
    box with rounded top corners whose bottom edge arcs down to the middle,
    with the nose's notch cut out at the bottom centre."""
    box = rounded_box_distance(x, y, BG_W / 2.0, 336, 472, 312, 70)
    arc = math.hypot(x - BG_W / 2.0, y + 700) - 1340
    notch = 80 - math.hypot(x - BG_W / 2.0, y - 660)
    return max(box, arc, notch)


def cover(d):
    """Coverage of a pixel by the inside of a signed distance."""
    return max(0.0, min(1.0, 0.5 - d))


def over(dst, colour, alpha):
    if alpha <= 0:
        return dst
    r, g, b, a = dst
    out = alpha + a * (1 - alpha)
    return tuple((c * alpha + d * a * (1 - alpha)) / out for c, d in zip(colour, (r, g, b))) + (out,)


def background():
    marks = mark_centres()
    rows = []
    wx, wy, whw, whh = BG_W / 2.0, 300.0, 190.0, 150.0
    for py in range(BG_H):
        row = []
        y = py + 0.5
        for px in range(BG_W):
            x = px + 0.5
            pixel = (0.0, 0.0, 0.0, 0.0)
            d = shield_distance(x, y)
            if d < 1.0:
                # Silver rim, lighter at the top, around the dark grey field.
                rim = dp.mix((236, 238, 242), (150, 154, 160), y / BG_H)
                pixel = over(pixel, rim, cover(d))
                pixel = over(pixel, dp.mix((84, 86, 92), (58, 60, 64), y / BG_H), cover(d + 12))
                frame = rounded_box_distance(x, y, wx, wy, whw + 16, whh + 16, 40)
                if frame < 1.0:
                    pixel = over(pixel, (196, 198, 202), cover(frame))
                    pixel = over(pixel, (8, 8, 10), cover(rounded_box_distance(x, y, wx, wy, whw, whh, 28)))
                for mx, my in marks:
                    if abs(x - mx) > 24 or abs(y - my) > 28:
                        continue
                    # Round on the screen, where the picture is stretched.
                    dist = math.hypot((x - mx) / SCALE_X, (y - my) / SCALE_Y)
                    pixel = over(pixel, MARK_RING, cover((dist - 9.5) * SCALE_X))
                    pixel = over(pixel, MARK_CENTRE, cover((dist - 6.5) * SCALE_X))
            r, g, b, a = pixel
            row += [int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))]
        rows.append(row)
    return dp.png(BG_W, BG_H, rows)


def fixation_picture():
    """What the person under test looks at while the LEDs light up around
    the viewing window: a dark field with a fixation cross in the middle."""
    s = dp.Screen(dp.SCREEN_W, dp.SCREEN_H, (24, 24, 28))
    cx, cy = dp.SCREEN_W // 2, dp.SCREEN_H // 2
    s.disc_ring(cx, cy, 46, 40, (200, 200, 204))
    s.rect(cx - 30, cy - 3, 60, 6, (236, 236, 240))
    s.rect(cx - 3, cy - 30, 6, 60, (236, 236, 240))
    s.disc_ring(cx, cy, 5, 0, (230, 60, 40))
    return s.encode()


def gui_pictures():
    return [("TestGui/PeriBackground.png", background)]


def device_pictures():
    return [("PerimetrieTest.png", lambda: (fixation_picture(), None))]
