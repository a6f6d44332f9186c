/*
 * Describes images, fonts and animations as short texts and counts. Questions about raw animation
 * bytes each build a temporary ByteMovie, so nothing is kept between calls and the bytes are read
 * anew each time. Questions about an existing QMovie read its current state and leave its position
 * alone.
 */
#include "foundation/gui/imageinfo.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QMovie>

namespace Velto::UIUtil {

namespace {

// QMovie reads from a device that must outlive it; both live here for one question.
class ByteMovie
{
public:
    ByteMovie(const QByteArray &bytes, const QString &format)
        : m_bytes(bytes)
        , m_buffer(&m_bytes)
    {
        m_buffer.open(QIODevice::ReadOnly);
        m_movie.setFormat(format.toLatin1());
        m_movie.setDevice(&m_buffer);
    }
    QMovie &movie() { return m_movie; }

private:
    // The order of these members matters: they are destroyed in reverse, so the movie goes before
    // its buffer and the buffer before its bytes.
    QByteArray m_bytes;
    QBuffer m_buffer;
    QMovie m_movie;
};

} // namespace

QString imageSizeText(const QImage &image)
{
    return QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
}

QString primaryFontFamily(const QFont &font)
{
    const QString family = font.family();
    if (!family.contains(QLatin1Char(',')))
        return family;
    const QStringList names = family.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return names.size() > 1 ? names.first() : family;
}

QImage firstMovieFrame(const QByteArray &bytes, const QString &format)
{
    ByteMovie movie(bytes, format);
    // A new movie has no current image until a frame is read, hence the jump before
    // currentImage().
    if (!movie.movie().isValid() || !movie.movie().jumpToFrame(0))
        return QImage();
    return movie.movie().currentImage();
}

int movieFrameCount(const QByteArray &bytes, const QString &format)
{
    ByteMovie movie(bytes, format);
    // A negative count is raised to 0, the value for an unknown count, which isAnimatedData() then
    // takes as not animated.
    return qMax(0, movie.movie().frameCount());
}

bool isAnimatedData(const QByteArray &bytes, const QString &format)
{
    return movieFrameCount(bytes, format) > 1;
}

bool isAnimatedImage(const QString &path)
{
    QMovie movie(path);
    return movie.isValid() && movie.frameCount() > 1;
}

QString movieFormat(const QMovie *movie)
{
    return movie ? QString::fromLatin1(movie->format()) : QString();
}

QString movieFrameSizeText(const QMovie *movie)
{
    // Gives "0x0" while the movie has not read a frame.
    return movie ? imageSizeText(movie->currentImage()) : QString();
}

QString movieInfoText(const QMovie *movie)
{
    if (!movie)
        return QString();
    // The rate comes from the upcoming frame alone and is a whole number: a delay of 40 ms gives
    // 25 fps, 30 ms gives 33, and more than 1000 ms gives 0.
    const int delay = movie->nextFrameDelay();
    if (delay > 0)
        return QCoreApplication::translate("Velto::UIUtil", "%1 frames, %2 fps")
            .arg(movie->frameCount())
            .arg(1000 / delay);
    return QCoreApplication::translate("Velto::UIUtil", "%1 frames").arg(movie->frameCount());
}

} // namespace Velto::UIUtil
