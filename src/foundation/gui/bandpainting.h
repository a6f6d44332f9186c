#pragma once

#include <QLineF>
#include <QRectF>
#include <functional>

class QPainter;

namespace Velto::UIUtil {

// Draws with `draw` over the raster image `painter` paints, in bands of rows on several threads, each
// band through a painter of its own with the same transform, hints, background, pen, brush and clip,
// clipped to the band. Every pixel lies in one band and takes the same strokes in the same order
// there, so the image comes out as the one painter draws it, but for the smoothing of wide strokes that
// cross a band's edge: the painter cuts them there, and cut they may come out a few levels lighter or
// darker.
// `draw` is given its band grown by `reach` device pixels, in the painter's coordinates: what lies
// outside draws nothing in it. It runs on several threads at once: it may only read what it shares, and
// its pens and brushes must not hold pixmaps. `work` is the number of shapes to draw.
// False, with nothing drawn, where the painter paints another device, has a clip other than a rectangle
// of whole pixels, an opacity or a composition of its own, or the work is too small to share; the
// caller then draws on this thread.
bool drawInBands(QPainter *painter, int work, double reach,
    const std::function<void(QPainter *band, const QRectF &area)> &draw);

// True when `line` meets the rows of `area`, or `area` is null.
inline bool lineReachesRows(const QLineF &line, const QRectF &area)
{
    return area.isNull()
        || (std::max(line.y1(), line.y2()) >= area.top() && std::min(line.y1(), line.y2()) <= area.bottom());
}

} // namespace Velto::UIUtil
