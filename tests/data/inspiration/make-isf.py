#!/usr/bin/env python3
"""Writes the Inspiration 7 fixtures of this folder from the published record layout (see README.md)."""
import struct


def s32(v):
    return struct.pack('>i', v)


def u16(v):
    return struct.pack('>H', v)


def header():
    return b'application/x-inspiration'.ljust(128, b'\0')


def head_record(extra=8):
    return b'$$Head$$' + s32(12 + extra) + b'\0' * extra


def end_record():
    return b'$$recO$$' + b'\0' * 6


def data_record(name, rid, body, variant=1, length=None):
    name = name.encode('ascii').ljust(8, b' ')
    size = len(body) if length is None else length
    return b'$$Reco$$' + name + u16(variant) + s32(rid) + s32(size) + b'\0' * 34 + body


def put(buf, at, data):
    buf[at:at + len(data)] = data


def document(background):
    body = bytearray(420)
    put(body, 408, u16(background))
    return data_record('Document', 1, bytes(body))


def obj(rid, top, left, height, width, kind, title, fill=0, line=3, picture=0):
    body = bytearray(286)
    put(body, 32, s32(top) + s32(left))
    put(body, 88, s32(height) + s32(width))
    put(body, 128, u16(fill) + u16(line))
    put(body, 160, s32(kind) + u16(picture))
    put(body, 242, s32(title))
    return data_record('Object', rid, bytes(body))


def paragraph(rid, text, font=0, colour=3):
    body = bytearray(106)
    put(body, 90, u16(font))
    put(body, 96, u16(colour))
    return data_record('Paragrap', rid, bytes(body) + text)


def text_string(rid, text):
    return data_record('TextStri', rid, b'\0' * 4 + text)


def font_table(entries):
    body = s32(len(entries))
    for string_id, number in entries:
        body += s32(string_id) + s32(number) + s32(0)
    return data_record('FontTabl', 1, body)


def link(rid, first, second, a=0, b=0, kind=0, width=1, colour=3, label=0, points=()):
    body = bytearray(152)
    put(body, 16, u16(a))
    put(body, 20, s32(first))
    put(body, 28, u16(b))
    put(body, 32, s32(second))
    put(body, 48, s32(width))
    put(body, 58, u16(colour))
    put(body, 132, s32(kind))
    put(body, 144, s32(label))
    block = b'\0\0' + b''.join(u16(v) for v in points)
    put(body, 148, s32(len(block)))
    return data_record('Link', rid, bytes(body) + block)


def notes(entries):
    body = s32(len(entries))
    for object_id, paragraph_id in entries:
        body += b'\0' * 4 + s32(object_id) + b'\0' * 16 + s32(paragraph_id) + b'\0' * 20
    body += b'\0' * (8 * len(entries))
    return data_record('NoteCtrl', 1, body)


def resource(blocks, types, ids):
    """blocks: bytes each; types: (tag, count); ids: one per block that gets a type."""
    area = b''.join(s32(len(b)) + b for b in blocks)
    body = bytearray(256)
    put(body, 8, s32(len(area)))
    body = bytes(body) + area + b'\0' * 28 + u16(len(types) - 1)
    for tag, count in types:
        body += tag.ljust(4, b'\0') + u16(count - 1) + b'\0\0'
    for rid in ids:
        body += u16(rid) + b'\0' * 10
    return data_record('Resource', 1, body)


def colour_table(colours):
    block = bytearray(16 + 16 * 24)
    put(block, 0, b'\0\x18\0\0')
    for i, (r, g, b) in enumerate(colours):
        block[16 + 16 * i] = r
        block[18 + 16 * i] = g
        block[20 + 16 * i] = b
    return bytes(block)


def rect(top, left, bottom, right):
    return struct.pack('>4h', top, left, bottom, right)


def pict(frame, ops, version):
    """A picture of one symbol: a filled rectangle with an outline and an oval, in either version."""
    if version == 1:
        data = b'\x11\x01' + b''.join(bytes([code]) + payload for code, payload in ops) + b'\xff'
    else:
        data = u16(0x0011) + u16(0x02FF) + u16(0x0C00) + b'\0' * 24
        data += b''.join(u16(code) + payload for code, payload in ops) + u16(0x00FF)
    return u16(10 + len(data)) + rect(*frame) + data


SYMBOL = [(0x34, rect(10, 10, 50, 70)), (0x30, rect(10, 10, 50, 70)), (0x50, rect(20, 80, 40, 110))]


def tiny_jpeg(level):
    """An 8 x 8 grey baseline JPEG of one level: a DC coefficient only, one-code Huffman tables."""
    dqt = b'\xff\xdb' + u16(67) + b'\0' + bytes([8] * 64)
    sof = b'\xff\xc0' + u16(11) + b'\x08' + u16(8) + u16(8) + b'\x01' + b'\x01\x11\x00'
    dc = 8 * (level - 128) // 8
    category = dc.bit_length()
    dht_dc = b'\xff\xc4' + u16(3 + 16 + 1) + b'\x00' + bytes([1] + [0] * 15) + bytes([category])
    dht_ac = b'\xff\xc4' + u16(3 + 16 + 1) + b'\x10' + bytes([1] + [0] * 15) + b'\x00'
    sos = b'\xff\xda' + u16(8) + b'\x01' + b'\x01\x00' + b'\x00\x3f\x00'
    bits = '0' + format(dc, 'b') + '0'
    bits += '1' * (-len(bits) % 8)
    scan = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    return b'\xff\xd8' + dqt + sof + dht_dc + dht_ac + sos + scan + b'\xff\xd9'


def two_box():
    return (header() + head_record() + document(13)
            + font_table([(500, 3)]) + text_string(500, b'Liberation Serif')
            + obj(1, 0, 0, 100, 200, 1, 11, fill=45)
            + obj(2, 300, 400, 100, 200, 0, 12, fill=0)
            + paragraph(11, b'First', font=3, colour=3)
            + paragraph(12, b'Sec\0ond\xfc\x19 box \x80', colour=0)
            + paragraph(13, b'causes', colour=17)
            + paragraph(14, b'A note <with> signs')
            + link(1, 1, 2, a=0, b=4, width=0x83, colour=17, label=13)
            + notes([(1, 14)])
            + end_record())


def links():
    parts = [header()]
    boxes = [(0, 0), (0, 600), (400, 0), (400, 600), (800, 0), (800, 600), (1200, 0), (1200, 600)]
    for i, (top, left) in enumerate(boxes, start=1):
        parts.append(obj(i, top, left, 80, 160, i % 5, 100 + i, fill=40 + i))
        parts.append(paragraph(100 + i, ('Idea %d' % i).encode()))
    parts.append(obj(9, 2000, 2000, 80, 160, 1, 999))  # no title paragraph: no idea
    parts.append(link(1, 1, 2))
    parts.append(link(2, 2, 3, a=2))
    parts.append(link(3, 3, 4, b=4))
    parts.append(link(4, 4, 5, a=1, b=1))
    bend = [40, 160, 400, 680, 0, 0, 150, 900, 250, 950, 400, 80]
    parts.append(link(5, 5, 6, kind=15, points=bend))
    parts.append(link(6, 6, 7, kind=15, points=bend[:8]))
    parts.append(link(7, 7, 8, kind=15, points=bend[:11]))
    parts.append(link(8, 8, 9))  # to the object without an idea
    return b''.join(parts)


def pictures():
    blocks = [colour_table([(10, 20, 30)] * 24),
              pict((0, 0, 60, 120), SYMBOL, 1),
              pict((0, 0, 60, 120), SYMBOL, 2),
              tiny_jpeg(200)]
    stale = bytearray(pict((0, 0, 60, 120), SYMBOL, 1))
    stale[0:2] = u16(20)  # a size field that was never brought up to date
    blocks.append(bytes(stale))
    types = [(b'clut', 1), (b'PICT', 2), (b'JPEG', 1), (b'PICT', 1)]
    parts = [header(), resource(blocks, types, [128, 200, 201, 300, 202])]
    parts.append(obj(1, 0, 0, 60, 120, 10, 11, fill=45, line=17, picture=200))
    parts.append(obj(2, 0, 300, 60, 120, 10, 12, fill=66, line=3, picture=200))
    parts.append(obj(3, 200, 0, 60, 120, 71, 13, picture=300))
    parts.append(obj(4, 200, 300, 60, 120, 10, 14, picture=999))
    parts.append(obj(5, 400, 0, 60, 120, 10, 15, picture=202))
    for i in range(11, 16):
        parts.append(paragraph(i, ('Symbol %d' % i).encode()))
    return b''.join(parts)


if __name__ == '__main__':
    for name, data in (('two-box.isf', two_box()), ('links.isf', links()), ('pictures.isf', pictures())):
        with open(name, 'wb') as out:
            out.write(data)
