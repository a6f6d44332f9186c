#!/usr/bin/env python3
"""Writes the thumbnail-cache fixtures of this folder (see README.md)."""
import struct
import zlib


def png(rgb, size=2):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    rows = b''.join(b'\0' + bytes(rgb) * size for _ in range(size))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def name(text):
    data = text.encode('utf-16-be')
    return struct.pack('>I', len(data)) + data


def record(text, picture, value=0):
    return struct.pack('>I', value) + name(text) + struct.pack('>i', len(picture)) + picture


HEADER = struct.pack('>Ii', 0xA0B0C0D0, 100)
RED, BLUE, GREEN, GREY = png((255, 0, 0)), png((0, 0, 255)), png((0, 255, 0)), png((128, 128, 128))

files = {
    'header-only.sdb': HEADER,
    'version-101.sdb': struct.pack('>Ii', 0xA0B0C0D0, 101) + record('a.png', RED),
    'records.sdb': HEADER + record('a.png', RED, 64) + record('a.png', BLUE) + record('B.png', GREEN, 1024)
    + record('broken.png', b'not a picture') + record('c.png', GREY)
    + record('stop.png', RED, 1025) + record('after.png', RED),
    'top-bit.sdb': HEADER + record('a.png', RED) + record('b.png', RED, 0x80000000) + record('c.png', RED),
    'long-name.sdb': HEADER + record('a.png', RED) + struct.pack('>II', 0, 0x7FFFFFF0) + b'xx',
    'long-picture.sdb': HEADER + record('a.png', RED) + struct.pack('>I', 0) + name('b.png')
    + struct.pack('>i', 0x7FFFFFF0) + RED,
    'cut-record.sdb': HEADER + record('a.png', RED) + record('b.png', BLUE)[:-10],
}
for file_name, data in files.items():
    with open(file_name, 'wb') as out:
        out.write(data)
