#!/usr/bin/env python3
"""Draws the device link's status lamps: led_on.png (link ready, a lit green
lamp) and led_off.png (link busy, the same lamp unlit), 300 x 300 pixels with
transparent corners. Plain Python (zlib), so it runs anywhere:

    python3 draw_status_lamps.py [output folder]
"""
import math
import os
import struct
import sys
import zlib

SIZE = 300
SAMPLES = 3  # per axis, for smooth edges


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


def lamp_colour(x, y, lit):
    """Colour (r, g, b, a) at a point; the lamp is centred, coordinates in
    pixels, alpha 0 outside."""
    c = SIZE / 2.0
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


def draw(lit):
    rows = []
    step = 1.0 / SAMPLES
    n = SAMPLES * SAMPLES
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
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
    return png(SIZE, SIZE, rows)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, lit in (("led_on.png", True), ("led_off.png", False)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(draw(lit))


if __name__ == "__main__":
    main()
