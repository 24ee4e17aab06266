"""The colour plates of the device test ("ColorK"): pseudo-isochromatic dot
plates of the project's own design, 800 x 600, each with its ".png-info".

A plate is named Farbtafel-<series>-Nr-<plate>-<figure>.png: the exam
program reads its caption ("<series> Tafel <plate>") and the figure the
person under test should read out of the name. Two series:

    Rotgruen   the figure in orange on green: lost to red-green deficiencies
    Blaugelb   the figure in violet on yellow-green: lost to blue-yellow ones

Every dot of a plate has about the same lightness, so the figure stands out
by hue alone. The dots are placed by the same fixed sequence as the
generator's Farbtafel_<n> plates, so a plate repeats exactly.
"""
import math

import draw_pictures as base

SERIES = {
    "Rotgruen": ([(226, 120, 40), (236, 150, 60), (214, 100, 36)],
                 [(120, 170, 60), (96, 150, 70), (150, 180, 80)]),
    "Blaugelb": ([(150, 110, 200), (130, 96, 186), (166, 128, 210)],
                 [(170, 186, 80), (190, 196, 96), (150, 170, 70)]),
}

# (series, plate number, figure)
PLATES = [
    ("Rotgruen", 1, "3"),
    ("Rotgruen", 2, "6"),
    ("Rotgruen", 3, "15"),
    ("Rotgruen", 4, "42"),
    ("Blaugelb", 1, "7"),
]


def plate_name(series, number, figure):
    return "Farbtafel-%s-Nr-%d-%s.png" % (series, number, figure)


def dot_plate(figure, seed, figure_colours, ground_colours):
    screen = base.Screen(base.SCREEN_W, base.SCREEN_H, (250, 248, 240))
    inside = base.figure_distance(figure, 400, 300, 260)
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
    lines = ["; colour plate, the figure is one symbol",
             base.symbol_line(0, 0, "Zahl", figure, 0, 100, 0),
             "; POS11 drawn at x 400.00 y 300.00, figure height 260"]
    return screen.encode(), lines


def device_pictures():
    items = []
    for k, (series, number, figure) in enumerate(PLATES):
        figure_colours, ground_colours = SERIES[series]
        items.append((plate_name(series, number, figure),
                      lambda f=figure, s=k + 11, fc=figure_colours, gc=ground_colours: dot_plate(f, s, fc, gc)))
    return items
