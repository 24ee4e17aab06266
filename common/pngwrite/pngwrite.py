"""The PNG writer of the project's picture generators: 8 bits a channel, one
filter-free row after another. Plain Python 3 with only the standard library,
so that every generator runs anywhere; each generator imports it from here,
so that the same rows give the same bytes in all of them."""
import struct
import zlib

_RGB = 2
_RGBA = 6


def _encode(width, height, rows, colour_type, level):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, level))
            + chunk(b"IEND", b""))


def png(width, height, rows):
    """The PNG file of rows of r, g, b, a (width * 4 bytes each): the small
    pictures with transparency, compressed as tightly as zlib goes."""
    return _encode(width, height, rows, _RGBA, 9)


def png_rgb(width, height, rows):
    """The PNG file of rows of r, g, b (width * 3 bytes each): the inner
    display's pictures, at zlib's default level."""
    return _encode(width, height, rows, _RGB, 6)
