#!/usr/bin/env python3
"""Writes the regression inputs of the native reader into fuzz/ (see README.md)."""

import base64
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "fuzz")


def z64(data):
    """The program's compressed Base64: a 4-byte big-endian length, then a zlib stream."""
    return base64.b64encode(struct.pack(">I", len(data)) + zlib.compress(data, 9)).decode()


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(width, height, pixels=True):
    """A grey PNG; without pixels its data stops after a few bytes, while its header claims the size."""
    head = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
    if not pixels:
        return head + png_chunk(b"IDAT", zlib.compress(b"\x00" * 16)) + png_chunk(b"IEND", b"")
    rows = b"".join(b"\x00" + b"\x80" * width for _ in range(height))
    return head + png_chunk(b"IDAT", zlib.compress(rows)) + png_chunk(b"IEND", b"")


def document(ideas, layernames=None):
    layers = ' layernames="%s"' % layernames if layernames is not None else ""
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n<Velto version="1.19">'
        '<Node title="root"><Node title="document"%s><Canvas title="canvas"/>%s</Node>'
        '<Node title="resources"/></Node></Velto>\n' % (layers, ideas)
    )


def image_idea(number, picture, extra=""):
    return '<Image id="6c1e2d3f-2222-4b9f-8e6d-%012d" title="p%d"%s><ImagePNGImageZ64><![CDATA[%s]]>' \
        "</ImagePNGImageZ64></Image>" % (number, number, extra, z64(picture))


FIXTURES = {
    # A frame width near the largest int: the framed size overflowed and asked for gigabytes.
    "framewidth.vtd": document(image_idea(1, png(2, 2), ' framewidth="2147483000"')),
    # More layer names than a document may have, and an idea with a per-layer list for each.
    "layers.vtd": document(
        '<Text title="t" visibleonlayerv="%s"/>' % ";".join(["1"] * 300),
        ";".join("l%d" % i for i in range(300)),
    ),
    # Five pictures whose headers claim 8192 x 8192 pixels each (in a few bytes): allowed one by one, over the
    # budget of one read together.
    "pictures.vtd": document("".join(image_idea(i, png(8192, 8192, False)) for i in range(1, 6))),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in FIXTURES.items():
        with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()
