/*
 * Builds byte strings piece by piece, with integers in big-endian order, so that a test can join a
 * file header, a head record and data records. The record builders fill a zeroed body at fixed
 * offsets through put and hand it to dataRecord, which adds the name, id and length in front.
 * fixture instead loads a stored file.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <climits>

// Builders of Inspiration file pieces for the tests that need a record the fixtures do not hold; the
// same layout as tests/data/inspiration/make-isf.py.
namespace InspirationFixture {

inline QByteArray be16(int value)
{
    QByteArray out(2, '\0');
    qToBigEndian<quint16>(quint16(value), out.data());
    return out;
}

inline QByteArray be32(qint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian<qint32>(value, out.data());
    return out;
}

inline QByteArray header()
{
    return QByteArray("application/x-inspiration").leftJustified(128, '\0');
}

inline QByteArray headRecord()
{
    // The 20 equals the size of this record: 8 marker bytes, 4 for the number itself and 8 zeros.
    return "$$Head$$" + be32(20) + QByteArray(8, '\0');
}

inline QByteArray dataRecord(
    const QByteArray &name, int id, const QByteArray &body, int variant = 1, int length = INT_MIN)
{
    // INT_MIN stands for the true body size, so a test can still write 0 or a negative length on
    // purpose. Short names are padded to 8 bytes, but longer ones are not cut and would shift what
    // follows.
    return "$$Reco$$" + name.leftJustified(8, ' ') + be16(variant) + be32(id)
        + be32(length == INT_MIN ? body.size() : length) + QByteArray(34, '\0') + body;
}

inline void put(QByteArray &buffer, int at, const QByteArray &data)
{
    // The buffer keeps its size only while at + data.size() lies within it.
    buffer.replace(at, data.size(), data);
}

inline QByteArray paragraph(int id, const QByteArray &text, int colour = 3)
{
    QByteArray body(106, '\0');
    put(body, 96, be16(colour));
    return dataRecord("Paragrap", id, body + text);
}

inline QByteArray object(int id, int top, int left, int height, int width, int type, int title, int fill = 0)
{
    QByteArray body(286, '\0');
    put(body, 32, be32(top) + be32(left));
    put(body, 88, be32(height) + be32(width));
    put(body, 128, be16(fill) + be16(3));
    put(body, 160, be32(type));
    put(body, 242, be32(title));
    return dataRecord("Object", id, body);
}

// A link body whose point block length field says blockLength and that holds `values` after it.
inline QByteArray link(
    int id, int first, int second, int blockLength, const QByteArray &values = QByteArray())
{
    QByteArray body(152, '\0');
    put(body, 20, be32(first));
    put(body, 32, be32(second));
    put(body, 148, be32(blockLength));
    return dataRecord("Link", id, body + values);
}

inline QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/inspiration/") + name);
    // A file that cannot be opened gives an empty array and no failure, so the caller has to
    // check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace InspirationFixture
