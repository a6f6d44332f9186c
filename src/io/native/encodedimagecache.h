#pragma once

#include <QString>
#include <QVector>

class QImage;

namespace Velto::Persistence {

// UIUtil::imageToCompressedBase64, remembered for the pictures encoded last. Encoding the pictures
// is the costliest part of saving a document, and every save and autosave writes each picture again
// although few of them changed. A picture is known by its contents key, which changes with every
// change to its pixels, so a remembered text is always the text of the picture as it is. The
// memory taken is bounded; the oldest texts go first. Safe from any thread.
QString cachedImageToCompressedBase64(const QImage &image, const QString &format);

// Encodes into the remembered texts, on every core, the pictures not remembered yet, so that the
// writer that asks for them in order afterwards finds each encoded. What is encoded ahead stays
// within half of the memory bound, so none of it goes before it is asked for.
void encodeImagesAhead(const QVector<QImage> &images, const QString &format);

} // namespace Velto::Persistence
