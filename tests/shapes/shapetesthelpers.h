#pragma once

// Small helpers shared by the shape tests: rendering into images and measuring what was painted.

#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>

namespace ShapeTest {

inline QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Bounding box of the pixels whose alpha is at least minAlpha.
inline QRect paintedRect(const QImage &image, int minAlpha = 1)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) >= minAlpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Bounding box of the pixels of exactly this colour.
inline QRect colourRect(const QImage &image, const QColor &colour)
{
    const QRgb wanted = colour.rgba();
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == wanted)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace ShapeTest
