#pragma once

#include <QByteArray>
#include <QString>

class QFont;
class QImage;
class QMovie;

// Facts about pictures, animations and fonts for the places that store or describe them. An
// animation is kept as its raw bytes with the name of its image format.
namespace Velto::UIUtil {

// "%1x%2": width and height in pixels.
QString imageSizeText(const QImage &image);

// The first name of a family text that lists several ("Segoe UI, Arial" gives "Segoe UI").
QString primaryFontFamily(const QFont &font);

// An empty format lets the reader detect it. Null when nothing can be read.
QImage firstMovieFrame(const QByteArray &bytes, const QString &format);
// 0 when the reader cannot tell.
int movieFrameCount(const QByteArray &bytes, const QString &format);
bool isAnimatedData(const QByteArray &bytes, const QString &format);
bool isAnimatedImage(const QString &path);

// Empty texts for no animation.
QString movieFormat(const QMovie *movie);
QString movieFrameSizeText(const QMovie *movie);
// "%1 frames, %2 fps", or "%1 frames" when the next frame has no delay.
QString movieInfoText(const QMovie *movie);

} // namespace Velto::UIUtil
