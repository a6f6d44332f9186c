#!/usr/bin/env python3
# Writes canvasimage.xml: a canvas element whose "PngImageZ64" child holds debian-logo.png (Debian's
# debconf 1.5.82, /usr/share/pixmaps/debian-logo.png, copied unchanged) as the document format stores
# images: Base64 of Qt's compression framing (a 4-byte big-endian length, then a zlib stream), inside
# a CDATA section broken into lines of 76 characters.
# Run from this folder: python3 make_canvasimage.py
import base64
import struct
import zlib

with open("debian-logo.png", "rb") as f:
    data = f.read()
encoded = base64.b64encode(struct.pack(">I", len(data)) + zlib.compress(data, 9)).decode("ascii")
lines = "\n".join(encoded[i:i + 76] for i in range(0, len(encoded), 76))
with open("canvasimage.xml", "w", encoding="ascii") as f:
    f.write('<canvas rectv="0,0,800,600;0,0,800,600" colorv="#ffffff;#ffffff">\n')
    f.write('<PngImageZ64 layer="1"><![CDATA[' + lines + ']]></PngImageZ64>\n')
    f.write("</canvas>\n")
