/*
 * Remembers the compressed base64 text of pictures, so that a save need not encode an unchanged
 * one again. One store for the whole process, guarded by its mutex, serves both entry points: the
 * writer looks a picture up and encodes it on a miss, while encodeImagesAhead fills the store from
 * several threads. Encoding runs outside the lock. The writer's path also charges the limits of
 * the running save, on a hit as on a miss.
 */
#include "io/native/encodedimagecache.h"

#include "foundation/text/valuetext.h"
#include "io/native/nativefilelimits.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QQueue>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>

namespace Velto::Persistence {

namespace {

using EncodedImageKey = QPair<qint64, QString>;

class EncodedImageCache
{
public:
    // In characters of the remembered texts, 16 MiB; a larger picture is encoded each time.
    static constexpr int maxCharacters = 8 * 1024 * 1024;
    static constexpr int maxTextCharacters = maxCharacters / 8;

    bool contains(const EncodedImageKey &key)
    {
        const QMutexLocker locker(&m_mutex);
        return m_texts.contains(key);
    }

    bool find(const EncodedImageKey &key, QString &text)
    {
        const QMutexLocker locker(&m_mutex);
        const auto found = m_texts.constFind(key);
        if (found == m_texts.constEnd())
            return false;
        text = *found;
        return true;
    }

    void insert(const EncodedImageKey &key, const QString &text)
    {
        if (text.size() > maxTextCharacters)
            return;
        const QMutexLocker locker(&m_mutex);
        // Two threads may have encoded the same picture; a key queued twice would have its
        // characters counted twice.
        if (m_texts.contains(key))
            return;
        m_texts.insert(key, text);
        m_order.enqueue(key);
        m_characters += text.size();
        // A text is at most an eighth of the bound, so the loop stops before it reaches the one
        // just queued. Lookups do not move a key: age counts from insertion.
        while (m_characters > maxCharacters && !m_order.isEmpty())
            m_characters -= m_texts.take(m_order.dequeue()).size();
    }

private:
    QMutex m_mutex;
    QHash<EncodedImageKey, QString> m_texts;
    QQueue<EncodedImageKey> m_order;
    qint64 m_characters = 0;
};

EncodedImageCache &encodedImageCache()
{
    static EncodedImageCache cache;
    return cache;
}

} // namespace

QString cachedImageToCompressedBase64(const QImage &image, const QString &format)
{
    if (image.isNull())
        return QString();
    // A save counts what reading its pictures will take.
    NativeFileLimits::WrittenDecodeTally::checkPicture(image.size());
    const EncodedImageKey key(image.cacheKey(), format.toUpper());
    QString text;
    if (!encodedImageCache().find(key, text)) {
        text = UIUtil::imageToCompressedBase64(image, format);
        encodedImageCache().insert(key, text);
    }
    // Comes after encoding because it needs the text; checkPicture above refuses an oversized
    // picture before that work.
    NativeFileLimits::WrittenDecodeTally::chargePicture(image.size(), text);
    return text;
}

void encodeImagesAhead(const QVector<QImage> &images, const QString &format)
{
    // A few pictures are not worth the threads.
    constexpr int fewestPictures = 16;
    const QString kind = format.toUpper();
    QVector<QImage> missing;
    // Pixels stand in for the text length, which is unknown before encoding: 1024 x 1024 still
    // goes ahead, 1025 x 1024 does not.
    for (const QImage &image : images) {
        // A picture whose text would not be remembered would be encoded twice.
        if (image.isNull() || qint64(image.width()) * image.height() > EncodedImageCache::maxTextCharacters)
            continue;
        if (!encodedImageCache().contains(EncodedImageKey(image.cacheKey(), kind)))
            missing.append(image);
    }
    if (missing.size() < fewestPictures)
        return;
    std::atomic<qint64> characters { 0 };
    QtConcurrent::blockingMap(missing, [&](const QImage &image) {
        if (characters.load(std::memory_order_relaxed) > EncodedImageCache::maxCharacters / 2)
            return;
        // Calls the encoder directly, as the tally is thread-local and a worker would not see the
        // writer's. The charge falls when the writer asks for the text.
        const QString text = UIUtil::imageToCompressedBase64(image, kind);
        characters.fetch_add(text.size(), std::memory_order_relaxed);
        encodedImageCache().insert(EncodedImageKey(image.cacheKey(), kind), text);
    });
}

} // namespace Velto::Persistence
