#pragma once

#include <QByteArray>
#include <QRandomGenerator>

// A damaged copy of a file's bytes for the fuzz loops of the readers: cut short, with a few bits
// flipped, or with a piece cut out at one `open` byte (an element at "<" by default) and put in at
// another.
inline QByteArray mutatedBytes(QByteArray bytes, QRandomGenerator &random, char open = '<', char close = '>')
{
    const int kind = int(random.bounded(3));
    if (kind == 0) {
        bytes.truncate(int(random.bounded(bytes.size())));
    } else if (kind == 1) {
        for (int flips = 1 + int(random.bounded(8)); flips > 0; --flips) {
            const int at = int(random.bounded(bytes.size()));
            bytes[at] = char(bytes.at(at) ^ (1 << random.bounded(8)));
        }
    } else {
        const int from = bytes.indexOf(open, int(random.bounded(bytes.size())));
        const int to = from < 0 ? -1 : bytes.indexOf(close, from);
        const int into = bytes.indexOf(open, int(random.bounded(bytes.size())));
        if (from >= 0 && to >= 0 && into >= 0) {
            const QByteArray piece = bytes.mid(from, qMin(to - from + 1 + int(random.bounded(2000)), 20000));
            bytes.insert(into, piece);
        }
    }
    return bytes;
}
