#pragma once

#include <QByteArray>
#include <QString>

class QImage;

namespace Velto::TextEditUI {

// Reading pictures named by dropped addresses or by document HTML, which may name anything: only a
// regular file is opened (never a device, FIFO or socket, which could block or never end), only up to
// maxSize bytes, and a picture only when its header claims at most UIUtil::maxImagePixels.

// The bytes of a regular file of at most maxSize bytes; false (and nothing read) otherwise.
bool readRegularFile(const QString &path, qint64 maxSize, QByteArray *bytes);
// Null when the file is not such a file or not such a picture.
QImage readLocalImageFile(const QString &path, qint64 maxSize);
// Null when the bytes are not a picture of at most UIUtil::maxImagePixels.
QImage decodeBoundedImage(const QByteArray &bytes);

} // namespace Velto::TextEditUI
