#pragma once

#include <QByteArray>
#include <QRect>

class QIODevice;
class QPaintDevice;
class QPainter;
class QRectF;

namespace Velto::Platform {

// A Windows metafile (WMF), placeable or not, read from memory and played through QPainter.
// The data is treated as hostile: damaged records end the picture early, records that do not fit
// are skipped, and nothing is allocated beyond what the data and the target size bound.
class WmfPicture
{
public:
    // Larger inputs are refused; real metafiles are far smaller.
    static constexpr qint64 maxDataSize = 64 * 1024 * 1024;

    WmfPicture();
    ~WmfPicture();

    // Reads a whole metafile. False (and a null picture) when the data is not a metafile or its
    // bounding rectangle is empty.
    bool load(const QByteArray &data);
    // Reads the device from its current position to the end.
    bool load(QIODevice *device);

    bool isNull() const { return m_data.isEmpty(); }
    // In metafile units: the placeable header's box, otherwise the window's origin and extent.
    QRect boundingRect() const { return m_bounds; }
    // Metafile units per inch from the placeable header; 0 for a metafile without one.
    int unitsPerInch() const { return m_unitsPerInch; }

    // Plays the picture so that its bounding rectangle fills target (in the painter's coordinates).
    void paint(QPainter *painter, const QRectF &target) const;
    // Plays the picture over the whole device.
    void paint(QPaintDevice *device) const;

private:
    void clear();

    QByteArray m_data;
    int m_firstRecord = 0; // offset of the first record
    int m_recordsEnd = 0; // end of the last whole record
    int m_objectCount = 0; // size of the object table from the header
    int m_unitsPerInch = 0;
    QRect m_bounds;
};

} // namespace Velto::Platform
