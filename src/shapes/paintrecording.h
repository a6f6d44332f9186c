#pragma once

#include <QBrush>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <QVarLengthArray>
#include <QVector>

#include <functional>

namespace Velto::ShapeLib {

// Whether the two paths hold the very same elements (QPainterPath's own comparison allows a margin).
bool samePath(const QPainterPath &a, const QPainterPath &b);

// What a drawing painted, kept as the painter calls themselves with their pens, brushes and
// transformations, to be painted again by another painter. Unlike a QPicture nothing is serialised:
// a replay decodes no stream and no image, and images are kept in the format the raster engine blends
// fastest. Text and clipping are not kept (a title is drawn from its own laid-out lines); a drawing
// that uses them is refused and has to be drawn directly.
class PaintRecording
{
public:
    // Records what draw paints on a painter that starts with the hints, default pen and brush and no
    // transformation. False, with nothing kept, when the drawing used text or clipping.
    bool record(const std::function<void(QPainter *)> &draw, QPainter::RenderHints hints);
    // Paints the recording on the painter as the drawing would have painted there: in the painter's
    // transformation, and in its opacity unless the drawing set its own. The painter's state is left as
    // it was.
    void replay(QPainter *painter) const;
    // Paints the recording as replay would, but from a picture of it kept for all recordings that draw
    // the same: made once per look, device scale and quarter-pixel position, blitted after that. Used
    // only where the result cannot be told apart from a replay: a raster painter at full opacity that
    // only scales and moves, and a recording at most maxPixels across there. False, with nothing
    // painted, when the painter or the recording do not allow it.
    bool replayStamped(QPainter *painter, int maxPixels) const;
    void clear();
    bool isEmpty() const { return m_ops.isEmpty(); }
    // Rectangles, in the recording's coordinates, that a replay at full opacity covers with opaque
    // colour throughout, up to the smoothing of its edges; none when none is known. Found among the
    // fills of single ellipses, rectangles, polygons and paths with opaque brushes; the drawing's other
    // ops only add to them, for it composes nothing but over what is there. An ellipse gives two that
    // cross, which leave less of it out than the one square inside it.
    using OpaqueRects = QVarLengthArray<QRectF, 2>;
    OpaqueRects opaqueRects() const;

private:
    friend class RecordingEngine;

    struct State
    {
        QPen pen;
        QBrush brush;
        QPointF brushOrigin;
        QTransform transform;
        QPainter::RenderHints hints;
        double opacity = 1.0;
        QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
        QBrush background;
        Qt::BGMode backgroundMode = Qt::TransparentMode;
    };
    enum class Kind
    {
        Path,
        Polygon,
        Polyline,
        Rects,
        Lines,
        Ellipse,
        Points,
        Image,
        Pixmap,
        TiledPixmap
    };
    struct Op
    {
        Kind kind = Kind::Path;
        int state = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        QRectF rect;
        QRectF source;
        QPainterPath path;
        QPolygonF points;
        QVector<QRectF> rects;
        QVector<QLineF> lines;
        QImage image;
        QPixmap pixmap;
        Qt::ImageConversionFlags imageFlags = Qt::AutoColor;
    };

    // Whether two recordings draw exactly the same.
    bool sameDrawing(const PaintRecording &other) const;
    // Works out what replayStamped needs once, after recording.
    void measure();

    QVector<State> m_states;
    QVector<Op> m_ops;
    // What the ops cover in the recording's coordinates with their pens, and the widest cosmetic pen in
    // device pixels on top of that.
    QRectF m_bounds;
    double m_deviceMargin = 0.0;
    // Equal for recordings that draw the same (sameDrawing decides).
    uint m_lookHash = 0;
    // No stamp stands for it: a brush pattern or texture is laid out on the device's own grid.
    bool m_stampable = false;
};

} // namespace Velto::ShapeLib
