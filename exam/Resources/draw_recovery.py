"""Pictures of the glare recovery test: the six-dot and seven-dot pictures on
the inner display (800 x 600) and the operator's copies of them (320 x 240),
the black picture shown during the glare, and the keypad's clear button."""
import math

import draw_pictures as dp

BLACK = (0, 0, 0)
DOT = (235, 235, 235)


def dots(count, w, h):
    """`count` dots on a ring around the centre of a black picture."""
    s = w / 800.0
    c = dp.Screen(w, h, BLACK)
    for k in range(count):
        a = 2 * math.pi * k / count - math.pi / 2
        c.disc_ring(w / 2 + 170 * s * math.cos(a), h / 2 + 170 * s * math.sin(a), 26 * s, 0, DOT)
    return c.encode()


def black():
    return dp.Screen(32, 24, BLACK).encode()


def delete_all():
    """A clear button: a cross in a key-like box, 25 x 25."""
    c = dp.Canvas(25, 25)
    c.fill(dp.rounded_rect(1, 3, 24, 22, 3), dp.OUTLINE)
    c.fill(dp.rounded_rect(2.5, 4.5, 22.5, 20.5, 2), (252, 252, 252))
    dp.cross(c, 4.5, 4.5, 16, 2.4, (200, 40, 40))
    return c.encode()


def gui_pictures():
    return [
        ("black.png", black),
        ("Recovery_6_dots_test.png", lambda: dots(6, 320, 240)),
        ("Recovery_7_dots_test.png", lambda: dots(7, 320, 240)),
        ("TestGui/T-DeleteAll.png", delete_all),
    ]


def device_pictures():
    return [
        ("Recovery_6_dots_test.png", lambda: (dots(6, 800, 600), None)),
        ("Recovery_7_dots_test.png", lambda: (dots(7, 800, 600), None)),
    ]
