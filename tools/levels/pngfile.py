"""Minimal PNG reading and writing (8-bit RGB or RGBA, not interlaced) with the standard library only."""
import struct
import zlib


def read(path):
    """Returns (width, height, rows) with rows a list of bytearrays of RGB triples."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if channels == 4:
            rows.append(bytearray(v for k, v in enumerate(line) if k % 4 != 3))
        else:
            rows.append(line)
    return width, height, rows


def write(path, width, height, rows, alpha=False):
    """Writes RGB rows (bytearrays of width * 3 bytes), or RGBA rows (width * 4) with `alpha`."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def crop_scale(rows, x0, y0, w, h, out_w, out_h):
    """Box-filtered crop of (x0, y0, w, h) scaled to out_w x out_h."""
    out = []
    for oy in range(out_h):
        ya, yb = y0 + oy * h // out_h, max(y0 + (oy + 1) * h // out_h, y0 + oy * h // out_h + 1)
        line = bytearray(out_w * 3)
        for ox in range(out_w):
            xa, xb = x0 + ox * w // out_w, max(x0 + (ox + 1) * w // out_w, x0 + ox * w // out_w + 1)
            s, n = [0, 0, 0], 0
            for y in range(ya, yb):
                r = rows[y]
                for x in range(xa, xb):
                    s[0] += r[3 * x]
                    s[1] += r[3 * x + 1]
                    s[2] += r[3 * x + 2]
                    n += 1
            line[3 * ox:3 * ox + 3] = bytes(v // n for v in s)
        out.append(line)
    return out


def badge(rows, size, ring):
    """A square RGB picture as a round badge: RGBA rows, a white ring of `ring` pixels, clear outside."""
    out, c = [], (size - 1) / 2.0
    outer = size / 2.0 - 1.0
    for y in range(size):
        line = bytearray(size * 4)
        for x in range(size):
            d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
            a = max(0.0, min(1.0, outer - d + 0.5))
            rgb = rows[y][3 * x:3 * x + 3]
            if d > outer - ring:
                t = max(0.0, min(1.0, d - (outer - ring) + 0.5))
                rgb = bytes(round(v + (255 - v) * t) for v in rgb)
            line[4 * x:4 * x + 3] = rgb
            line[4 * x + 3] = round(a * 255)
        out.append(line)
    return out
