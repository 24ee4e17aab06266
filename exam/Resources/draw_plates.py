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
import draw_pictures as base

SERIES = {
    "Rotgruen": base.RED_GREEN_DOTS,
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


def device_pictures():
    items = []
    for k, (series, number, figure) in enumerate(PLATES):
        figure_colours, ground_colours = SERIES[series]
        items.append((plate_name(series, number, figure),
                      lambda f=figure, s=k + 11, fc=figure_colours, gc=ground_colours: base.dot_plate(f, s, fc, gc)))
    return items
