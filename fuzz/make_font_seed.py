#!/usr/bin/env python3
"""Writes the font harness's seeds into DIR: tiny.bin, a tiny TrueType font (two outlines, a composite
glyph, a format 4 cmap, a kern pair), and huge-glyph.bin, the same with 'A' spanning about 30,000 font units
(30 em: far larger than the glyph atlas at any pixel size above 68). Each starts with the harness's two
control bytes (face index, pixel size); tests/platform/render reads them past those bytes.
Usage: fuzz/make_font_seed.py DIR"""
import struct
import sys


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def simple_glyph(points, contour_ends):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    out = struct.pack(">hhhhh", len(contour_ends), min(xs), min(ys), max(xs), max(ys))
    out += b"".join(struct.pack(">H", e) for e in contour_ends)
    out += struct.pack(">H", 0)  # no instructions
    out += bytes([1] * len(points))  # on-curve, 16-bit deltas
    last = 0
    for x in xs:
        out += struct.pack(">h", x - last)
        last = x
    last = 0
    for y in ys:
        out += struct.pack(">h", y - last)
        last = y
    return out


def composite_glyph(component, dx, dy):
    # ARG_1_AND_2_ARE_WORDS | ARGS_ARE_XY_VALUES
    return struct.pack(">hhhhh", -1, 0, 0, 600, 700) + struct.pack(">HHhh", 0x0003, component, dx, dy)


def font(size_a=1):
    glyphs = [
        simple_glyph([(50, 0), (50, 700), (550, 700), (550, 0)], [3]),
        simple_glyph([(x * size_a, y * size_a) for x, y in
                      [(0, 0), (30, 70), (60, 0), (20, 10), (30, 40), (40, 10)]], [2, 5]),
        composite_glyph(1, 20, 0),
    ]
    glyf = b""
    loca = []
    for g in glyphs:
        g += b"\0" * (-len(g) % 2)
        loca.append(len(glyf))
        glyf += g
    loca.append(len(glyf))
    tables = {}
    tables[b"glyf"] = glyf
    tables[b"loca"] = b"".join(struct.pack(">H", o // 2) for o in loca)
    tables[b"head"] = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                                  0, 0, 600, 700, 0, 8, 2, 0, 0)
    tables[b"hhea"] = struct.pack(">IhhhHhhhhhhhhhhhh", 0x00010000, 880, -120, 100, 650, 0, 0, 600,
                                  1, 0, 0, 0, 0, 0, 0, 0, len(glyphs))
    tables[b"maxp"] = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(glyphs), 6, 2, 6, 2, 2, 0, 0, 0, 0,
                                  0, 0, 1, 1)
    tables[b"hmtx"] = b"".join(struct.pack(">Hh", 650, 0) for _ in glyphs)
    # cmap format 4: 'A' -> 1, 'B' -> 2, U+5173 -> 1, and the closing 0xFFFF segment.
    segs = [(0x41, 0x42, 1 - 0x41), (0x5173, 0x5173, 1 - 0x5173), (0xFFFF, 0xFFFF, 1)]
    n = len(segs)
    sub = struct.pack(">HHHHHHH", 4, 0, 0, 2 * n, 4, 1, 2 * n - 4)
    sub += b"".join(struct.pack(">H", s[1]) for s in segs) + struct.pack(">H", 0)
    sub += b"".join(struct.pack(">H", s[0]) for s in segs)
    sub += b"".join(struct.pack(">h", ((s[2] + 0x8000) & 0xFFFF) - 0x8000) for s in segs)
    sub += b"".join(struct.pack(">H", 0) for _ in segs)
    sub = sub[:2] + struct.pack(">H", len(sub)) + sub[4:]
    tables[b"cmap"] = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    tables[b"kern"] = struct.pack(">HH", 0, 1) + struct.pack(">HHH", 0, 20, 0x0001) + \
        struct.pack(">HHHH", 1, 6, 0, 0) + struct.pack(">HHh", 1, 2, -80)
    tables[b"name"] = struct.pack(">HHH", 0, 0, 6)
    tables[b"post"] = struct.pack(">IIhhIIIII", 0x00030000, 0, 0, 0, 0, 0, 0, 0, 0)
    tags = sorted(tables)
    out = struct.pack(">IHHHH", 0x00010000, len(tags), 64, 2, 32)
    offset = 12 + 16 * len(tags)
    body = b""
    for tag in tags:
        data = tables[tag]
        out += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return out + body


if __name__ == "__main__":
    for name, size_a in (("tiny.bin", 10), ("huge-glyph.bin", 450)):
        with open("%s/%s" % (sys.argv[1], name), "wb") as f:
            f.write(bytes([0, 200]) + font(size_a))
