#!/usr/bin/env python3
"""Writes the hand-made vector pictures of this folder (see README.md)."""
import struct


def rect(top, left, bottom, right):
    return struct.pack('>4h', top, left, bottom, right)


def picture(frame, body, version=2, header=None):
    top, left, bottom, right = frame
    if version == 2:
        src = header or frame
        data = struct.pack('>H', 0x0011) + struct.pack('>H', 0x02FF)
        data += struct.pack('>H', 0x0C00) + struct.pack('>hhII', -2, 0, 0x00480000, 0x00480000)
        data += rect(*src) + b'\0\0\0\0'
        data += body + struct.pack('>H', 0x00FF)
    else:
        data = b'\x11\x01' + body + b'\xff'
    size = 2 + 8 + len(data)
    return b'\0' * 512 + struct.pack('>H', size) + rect(top, left, bottom, right) + data


def op2(code, payload=b''):
    return struct.pack('>H', code) + payload


def colour(r, g, b):
    return struct.pack('>3H', r * 257, g * 257, b * 257)


def poly(points):
    data = struct.pack('>H', 10 + 4 * len(points)) + rect(0, 0, 0, 0)
    for v, h in points:
        data += struct.pack('>hh', v, h)
    return data


shapes_v2 = (
    op2(0x1A, colour(200, 0, 0)) + op2(0x31, rect(10, 10, 50, 70))
    + op2(0x1A, colour(0, 0, 200)) + op2(0x51, rect(20, 90, 70, 150))
    + op2(0x1A, colour(0, 150, 0)) + op2(0x71, poly([(60, 20), (95, 40), (95, 5)]))
    + op2(0x1A, colour(0, 0, 0)) + op2(0x07, struct.pack('>hh', 3, 3))
    + op2(0x22, struct.pack('>hhbb', 80, 60, 90, 10))
)
open('vector-v2.pict', 'wb').write(picture((0, 0, 100, 160), shapes_v2))

shapes_v1 = (
    b'\x1a' + colour(0, 0, 0) + b'\x30' + rect(5, 5, 35, 55)
    + b'\x0b' + struct.pack('>hh', 20, 20) + b'\x40' + rect(40, 5, 75, 55)
    + b'\x50' + rect(10, 70, 70, 110)
)
open('vector-v1.pict', 'wb').write(picture((0, 0, 80, 120), shapes_v1, version=1))
