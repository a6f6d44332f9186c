#pragma once

#include <QString>

class QImage;

namespace Velto::Persistence {

// UIUtil::imageToCompressedBase64, remembered for the pictures encoded last. Encoding the pictures
// is the costliest part of saving a document, and every save and autosave writes each picture again
// although few of them changed. A picture is known by its contents key, which changes with every
// change to its pixels, so a remembered text is always the text of the picture as it is. The
// memory taken is bounded; the oldest texts go first. Safe from any thread.
QString cachedImageToCompressedBase64(const QImage &image, const QString &format);

} // namespace Velto::Persistence
