/*
 * Reads a thumbnail file into two parallel lists, where one index gives a picture's name and its
 * image. load() checks magic and version, then takes records until the data ends or one is
 * damaged; image() searches the names. A record holds a number, a name as byte length and UTF-16
 * bytes, and a PNG as length and bytes.
 */
#include "widgets/images/imagecache.h"

#include <QDataStream>
#include <QFile>

namespace Velto::UIUtil {

namespace {
constexpr quint32 thumbnailMagic = 0xA0B0C0D0;
constexpr qint32 thumbnailVersion = 100;
constexpr quint32 maxRecordValue = 1024;
} // namespace

bool ImageCache::load(const QString &path)
{
    m_names.clear();
    m_images.clear();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    quint32 magic = 0;
    qint32 version = 0;
    in >> magic;
    if (magic != thumbnailMagic)
        return false;
    in >> version;
    if (version != thumbnailVersion)
        return false;

    // Lengths are checked against what the file still holds before anything is reserved, so a
    // damaged length ends the reading like the end of the file does.
    auto remaining = [&file] { return file.size() - file.pos(); };
    while (!in.atEnd() && in.status() == QDataStream::Ok) {
        quint32 recordValue = 0;
        in >> recordValue;
        if (in.status() != QDataStream::Ok || recordValue > maxRecordValue)
            break;

        quint32 nameBytes = 0;
        in >> nameBytes;
        if (in.status() != QDataStream::Ok)
            break;
        QString name;
        // QDataStream uses this length for a null string: no name bytes follow and the name stays
        // null.
        if (nameBytes != 0xFFFFFFFF) {
            if (nameBytes % 2 || qint64(nameBytes) > remaining())
                break;
            const QByteArray utf16 = file.read(nameBytes);
            if (utf16.size() != int(nameBytes))
                break;
            name.resize(int(nameBytes / 2));
            // The high byte comes first: the bytes 0x00 0x41 give "A".
            for (int i = 0; i < name.size(); ++i)
                name[i] = QChar(ushort((uchar(utf16[2 * i]) << 8) | uchar(utf16[2 * i + 1])));
        }

        qint32 size = 0;
        in >> size;
        if (in.status() != QDataStream::Ok || size < 0 || size > remaining())
            break;
        const QByteArray png = file.read(size);
        if (png.size() != size)
            break;
        QImage image;
        // A picture that cannot be decoded is left out of both lists, so their indexes still
        // match, and reading goes on with the next record.
        if (image.loadFromData(png, "PNG") && !image.isNull()) {
            image.detach();
            m_names.append(name);
            m_images.append(image);
        }
    }
    // Records read before a damaged one are kept, and the result is still true.
    return true;
}

QImage ImageCache::image(const QString &name) const
{
    const int index = m_names.indexOf(name);
    return index < 0 ? QImage() : m_images.at(index);
}

} // namespace Velto::UIUtil
