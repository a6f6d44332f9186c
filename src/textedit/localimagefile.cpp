/*
 * Loads a picture from a local path under two limits, one on the bytes read and one on the pixels
 * decoded. The bytes come first, through a descriptor that is checked once it is open. They are
 * then decoded from memory if the size in the picture's header is acceptable. A failure at either
 * stage gives a null image.
 */
#include "textedit/localimagefile.h"

#include "foundation/text/valuetext.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velto::TextEditUI {

bool readRegularFile(const QString &path, qint64 maxSize, QByteArray *bytes)
{
    if (path.isEmpty())
        return false;
    // Non-blocking, so that opening a FIFO returns at once; the kind is then checked on the open file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxSize) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    // The file may have grown since it was measured.
    const QByteArray read = file.read(maxSize + 1);
    // The read asked for one byte beyond the limit: with maxSize 100, getting 101 bytes means the
    // file is too big, and *bytes stays untouched.
    if (read.size() > maxSize)
        return false;
    *bytes = read;
    return true;
}

QImage decodeBoundedImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The product is taken in 64 bits, as 100000 by 100000 would overflow an int.
    if (!size.isValid() || qint64(size.width()) * size.height() > UIUtil::maxImagePixels)
        return QImage();
    return reader.read();
}

QImage readLocalImageFile(const QString &path, qint64 maxSize)
{
    QByteArray bytes;
    if (!readRegularFile(path, maxSize, &bytes))
        return QImage();
    return decodeBoundedImage(bytes);
}

} // namespace Velto::TextEditUI
