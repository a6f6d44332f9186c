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
#include <QVector>

#include <functional>

namespace Velto::ShapeLib {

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
    void clear();
    bool isEmpty() const { return m_ops.isEmpty(); }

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

    QVector<State> m_states;
    QVector<Op> m_ops;
};

} // namespace Velto::ShapeLib
