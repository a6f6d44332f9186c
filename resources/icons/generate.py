#!/usr/bin/env python3
"""Makes the icon pictures and icons.qrc from the icon tables.

Run from anywhere, with the Oxygen icon theme installed (Debian package oxygen-icon-theme):

    python3 resources/icons/generate.py [--theme /usr/share/icons/oxygen/base]

It reads the rows of the three icon tables (through the C preprocessor, so the tables stay the only
source of their rows), picks each icon's picture from iconmap.txt, copies it from the theme at every
size the tables ask for (resampled where the theme lacks that size), draws a plain picture for the
names the map leaves without one, and writes icons.qrc, which maps every path of the tables onto one
of these pictures. Its output is committed; the build never reads the theme.
"""

import argparse
import colorsys
import os
import re
import struct
import subprocess
import sys
import zlib
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TABLES = [
    ("src/icons/defaulticontable.cpp", "defaultIconTable"),
    ("src/icons/icontable2015.cpp", "iconTable2015"),
    ("src/icons/icontable2018.cpp", "iconTable2018"),
]
THEME_SIZES = [16, 22, 32, 48, 64, 128, 256]


# --- table rows ---------------------------------------------------------------------------------

def table_rows(source, variable):
    text = subprocess.run(["g++", "-E", "-P", "-I" + os.path.join(ROOT, "src"), os.path.join(ROOT, source)],
                          capture_output=True, text=True, check=True).stdout
    body = text[text.index(variable + "[] = {"):]
    rows = []
    row = re.compile(r'\{\s*"([^"]*)"\s*,\s*((?:"[^"]*"\s*)+),\s*(\d+)\s*,\s*(\d+)\s*\}')
    for m in row.finditer(body):
        path = "".join(re.findall(r'"([^"]*)"', m.group(2)))
        rows.append((m.group(1), path, int(m.group(3)), int(m.group(4))))
    return rows


# --- PNG in and out (non-interlaced, which is all the theme uses) ---------------------------

def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, palette, trns = 8, b"", None, None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            if interlace or (depth not in (8, 16) and ctype != 3) or (ctype == 3 and depth > 8):
                raise ValueError(path + ": unsupported PNG layout")
        elif kind == b"PLTE":
            palette = [tuple(chunk[i:i + 3]) for i in range(0, len(chunk), 3)]
        elif kind == b"tRNS":
            trns = chunk
        elif kind == b"IDAT":
            idat += chunk
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    step = max(1, depth // 8)  # 16-bit samples keep their high byte
    raw = zlib.decompress(idat)
    bpp = channels * step
    stride = (width * channels * depth + 7) // 8
    prev = bytearray(stride)
    pixels = []
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        row = []
        for x in range(width):
            if depth < 8:  # packed palette indices, first pixel in the high bits
                bit = x * depth
                px = [(line[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)]
            else:
                px = line[x * bpp:(x + 1) * bpp:step]
            if ctype == 6:
                row.append(tuple(px))
            elif ctype == 2:
                row.append((px[0], px[1], px[2], 255))
            elif ctype == 0:
                row.append((px[0], px[0], px[0], 255))
            elif ctype == 4:
                row.append((px[0], px[0], px[0], px[1]))
            else:
                alpha = trns[px[0]] if trns and px[0] < len(trns) else 255
                row.append(palette[px[0]] + (alpha,))
        pixels.append(row)
    return pixels


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    prev = bytes(width * 4)
    for row in pixels:
        line = bytes(v for px in row for v in px)
        # Pick the filter that leaves the smallest sum of residues, as most encoders do.
        best = None
        for ftype in range(5):
            out = bytearray(len(line))
            for i, v in enumerate(line):
                a = line[i - 4] if i >= 4 else 0
                b = prev[i]
                c = prev[i - 4] if i >= 4 else 0
                if ftype == 0:
                    pred = 0
                elif ftype == 1:
                    pred = a
                elif ftype == 2:
                    pred = b
                elif ftype == 3:
                    pred = (a + b) // 2
                else:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                out[i] = (v - pred) & 255
            score = sum(x if x < 128 else 256 - x for x in out)
            if best is None or score < best[0]:
                best = (score, ftype, out)
        raw += bytes([best[1]]) + best[2]
        prev = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def resample(pixels, size):
    """Square picture of the given edge: a box filter going down, bilinear going up, on premultiplied
    colours so that transparent pixels do not darken the edges."""
    src = len(pixels)
    pre = [[(r * a, g * a, b * a, a) for (r, g, b, a) in row] for row in pixels]
    out = []
    scale = src / size
    for y in range(size):
        row = []
        for x in range(size):
            if scale >= 1:
                x0, x1 = int(x * scale), max(int(x * scale) + 1, int((x + 1) * scale))
                y0, y1 = int(y * scale), max(int(y * scale) + 1, int((y + 1) * scale))
                acc = [0, 0, 0, 0]
                for sy in range(y0, y1):
                    for sx in range(x0, x1):
                        for i in range(4):
                            acc[i] += pre[sy][sx][i]
                n = (x1 - x0) * (y1 - y0)
                acc = [v / n for v in acc]
            else:
                fx = min(max((x + 0.5) * scale - 0.5, 0), src - 1)
                fy = min(max((y + 0.5) * scale - 0.5, 0), src - 1)
                ix, iy = min(int(fx), src - 2), min(int(fy), src - 2)
                tx, ty = fx - ix, fy - iy
                acc = []
                for i in range(4):
                    top = pre[iy][ix][i] * (1 - tx) + pre[iy][ix + 1][i] * tx
                    bottom = pre[iy + 1][ix][i] * (1 - tx) + pre[iy + 1][ix + 1][i] * tx
                    acc.append(top * (1 - ty) + bottom * ty)
            a = acc[3]
            if a < 0.5:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(min(255, round(v / a)) for v in acc[:3]) + (min(255, round(a)),))
        out.append(row)
    return out


def pad(pixels, size):
    """The picture centred on a transparent square, the way 22-pixel icons fill 24-pixel buttons."""
    border = (size - len(pixels)) // 2
    empty = (0, 0, 0, 0)
    out = [[empty] * size for _ in range(size)]
    for y, row in enumerate(pixels):
        for x, px in enumerate(row):
            out[y + border][x + border] = px
    return out


def theme_picture(theme, name, size):
    def path(s):
        return os.path.join(theme, "%dx%d" % (s, s), name + ".png")

    if os.path.exists(path(size)):
        return read_png(path(size))
    if size == 24 and os.path.exists(path(22)):
        return pad(read_png(path(22)), 24)
    larger = [s for s in THEME_SIZES if s > size and os.path.exists(path(s))]
    smaller = [s for s in THEME_SIZES if s < size and os.path.exists(path(s))]
    source = larger[0] if larger else smaller[-1]
    return resample(read_png(path(source)), size)


# --- drawn pictures -------------------------------------------------------------------------------

def draw(inside, colour, size, samples=4):
    """Anti-aliased picture of a shape given as a test on points of the unit square."""
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            hits = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    u, v = (x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size
                    c = inside(u, v)
                    if c:
                        c = colour if c is True else c
                        for i in range(4):
                            hits[i] += c[i] * (c[3] / 255.0 if i < 3 else 1)
            n = samples * samples
            a = hits[3] / n
            row.append((0, 0, 0, 0) if a < 1 else
                       (round(hits[0] / hits[3] * 255), round(hits[1] / hits[3] * 255),
                        round(hits[2] / hits[3] * 255), round(a)))
        out.append(row)
    return out


def plain_tile(name):
    """A rounded tile in a colour of the name's own, with a lighter inner tile."""
    hue = (zlib.crc32(name.encode()) % 360) / 360.0
    outer = tuple(round(c * 255) for c in colorsys.hsv_to_rgb(hue, 0.55, 0.75)) + (255,)
    inner = tuple(round(c * 255) for c in colorsys.hsv_to_rgb(hue, 0.25, 0.97)) + (255,)

    def rounded(u, v, margin, radius):
        du = max(margin + radius - u, u - (1 - margin - radius), 0)
        dv = max(margin + radius - v, v - (1 - margin - radius), 0)
        return du * du + dv * dv <= radius * radius

    def inside(u, v):
        if rounded(u, v, 0.28, 0.06):
            return inner
        return outer if rounded(u, v, 0.08, 0.14) else None

    return inside


def triangle(points):
    (ax, ay), (bx, by), (cx, cy) = points

    def side(px, py, x1, y1, x2, y2):
        return (px - x2) * (y1 - y2) - (x1 - x2) * (py - y2)

    def inside(u, v):
        d1, d2, d3 = side(u, v, ax, ay, bx, by), side(u, v, bx, by, cx, cy), side(u, v, cx, cy, ax, ay)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))

    return inside


def near_segment(u, v, x1, y1, x2, y2, width):
    dx, dy = x2 - x1, y2 - y1
    t = max(0, min(1, ((u - x1) * dx + (v - y1) * dy) / (dx * dx + dy * dy)))
    return (u - x1 - t * dx) ** 2 + (v - y1 - t * dy) ** 2 <= width * width


DARK = (40, 40, 40, 255)
SHADE = (120, 120, 120, 255)
INDICATORS = {
    "indicator_arrowdown": (triangle([(0.2, 0.35), (0.8, 0.35), (0.5, 0.7)]), DARK),
    "indicator_arrowup": (triangle([(0.2, 0.65), (0.8, 0.65), (0.5, 0.3)]), DARK),
    "indicator_shadedarrowdown": (triangle([(0.2, 0.35), (0.8, 0.35), (0.5, 0.7)]), SHADE),
    "indicator_shadedarrowup": (triangle([(0.2, 0.65), (0.8, 0.65), (0.5, 0.3)]), SHADE),
    "indicator_menucheckmark": (lambda u, v: near_segment(u, v, 0.2, 0.5, 0.42, 0.75, 0.08)
                                or near_segment(u, v, 0.42, 0.75, 0.82, 0.25, 0.08), DARK),
    "group_option": (lambda u, v: near_segment(u, v, 0.25, 0.25, 0.75, 0.75, 0.07)
                     or triangle([(0.8, 0.8), (0.45, 0.8), (0.8, 0.45)])(u, v), DARK),
    "qaccess_button": (lambda u, v: near_segment(u, v, 0.22, 0.3, 0.78, 0.3, 0.06)
                       or triangle([(0.22, 0.45), (0.78, 0.45), (0.5, 0.75)])(u, v), DARK),
}


# --- main ---------------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--theme", default="/usr/share/icons/oxygen/base", help="the Oxygen theme's base folder")
    args = parser.parse_args()
    if not os.path.isdir(args.theme):
        sys.exit("%s: no Oxygen icon theme there (apt-get install oxygen-icon-theme)" % args.theme)

    icon_map = {}
    for line in open(os.path.join(HERE, "iconmap.txt")):
        if line.strip() and not line.startswith("#"):
            name, picture = line.split()
            icon_map[name] = picture

    # Every path is served by the picture of the first icon that names it.
    path_picture = {}
    for source, variable in TABLES:
        for name, path, _mode, size in table_rows(source, variable):
            if not path or path in path_picture:
                continue
            key = name.lower()
            if key not in icon_map:
                sys.exit("iconmap.txt has no line for " + key)
            indicator = re.match(r"(.*)-\d+x\d+\.png$", path)
            if indicator:
                picture = ("drawn", indicator.group(1), size)
            elif icon_map[key] == "-":
                picture = ("drawn", key, size)
            else:
                picture = ("oxygen", icon_map[key], size)
            path_picture[path] = picture

    # Start from empty picture folders, so that pictures the tables no longer name do not linger.
    for kind in ("oxygen", "drawn"):
        folder = os.path.join(HERE, kind)
        for old in os.listdir(folder) if os.path.isdir(folder) else []:
            if old.endswith(".png"):
                os.remove(os.path.join(folder, old))

    files = {}
    for kind, name, size in sorted(set(path_picture.values())):
        file = "%s/%s-%d.png" % (kind, os.path.basename(name), size)
        files[(kind, name, size)] = file
        if kind == "oxygen":
            pixels = theme_picture(args.theme, name, size)
        elif name in INDICATORS:
            pixels = draw(INDICATORS[name][0], INDICATORS[name][1], size)
        else:
            pixels = draw(plain_tile(name), None, size)
        write_png(os.path.join(HERE, file), pixels)

    with open(os.path.join(HERE, "icons.qrc"), "w") as qrc:
        qrc.write("<!DOCTYPE RCC>\n<!-- Made by generate.py: the icon tables' paths and their pictures. -->\n")
        qrc.write('<RCC version="1.0">\n<qresource prefix="/">\n')
        for path in sorted(path_picture):
            qrc.write("  <file alias=%s>%s</file>\n" % (quoteattr(path), files[path_picture[path]]))
        qrc.write("</qresource>\n</RCC>\n")
    print("%d paths, %d pictures" % (len(path_picture), len(files)))


if __name__ == "__main__":
    main()
