#include "shapes/paintrecording.h"

#include <QPaintDevice>
#include <QHash>
#include <QPaintEngine>

#include <climits>

namespace Velto::ShapeLib {

namespace {

bool samePath(const QPainterPath &a, const QPainterPath &b)
{
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element &p = a.elementAt(i);
        const QPainterPath::Element &q = b.elementAt(i);
        if (p.x != q.x || p.y != q.y || p.type != q.type)
            return false;
    }
    return true;
}

// One shared copy of each outline recently recorded. Ideas of one shape and size draw the same path,
// and a path keeps what the raster engine made of it when drawn (a few kilobytes): shared, that is kept
// once for all of them, not once per idea. Only exact copies are shared.
QPainterPath sharedPath(const QPainterPath &path)
{
    thread_local QMultiHash<uint, QPainterPath> pool;
    uint h = qHash(int(path.fillRule()));
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element &e = path.elementAt(i);
        h = 31 * h + (qHash(e.x) ^ (qHash(e.y) * 7) ^ uint(e.type));
    }
    for (auto it = pool.constFind(h); it != pool.constEnd() && it.key() == h; ++it) {
        if (samePath(it.value(), path))
            return it.value();
    }
    // The pool only finds copies; paths in use stay with their recordings when it is emptied.
    if (pool.size() >= 256)
        pool.clear();
    pool.insert(h, path);
    return path;
}

} // namespace

// The engine behind the recording device: it keeps each painter call with the state it was made in.
class RecordingEngine : public QPaintEngine
{
public:
    explicit RecordingEngine(PaintRecording *recording)
        : QPaintEngine(AllFeatures)
        , m_recording(recording)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    bool refused() const { return m_refused; }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags dirty = state.state();
        PaintRecording::State &s = m_current;
        if (dirty & DirtyPen)
            s.pen = state.pen();
        if (dirty & DirtyBrush)
            s.brush = state.brush();
        if (dirty & DirtyBrushOrigin)
            s.brushOrigin = state.brushOrigin();
        if (dirty & DirtyBackground)
            s.background = state.backgroundBrush();
        if (dirty & DirtyBackgroundMode)
            s.backgroundMode = state.backgroundMode();
        if (dirty & DirtyTransform)
            s.transform = state.transform();
        if (dirty & DirtyHints)
            s.hints = state.renderHints();
        if (dirty & DirtyCompositionMode)
            s.composition = state.compositionMode();
        if (dirty & DirtyOpacity)
            s.opacity = state.opacity();
        // A restore may report the clip as changed while none is set; only a clip in force is refused.
        if ((dirty & DirtyClipEnabled) && state.isClipEnabled())
            m_refused = true;
        if ((dirty & DirtyClipRegion) && state.clipOperation() != Qt::NoClip)
            m_refused = true;
        if ((dirty & DirtyClipPath) && state.clipOperation() != Qt::NoClip)
            m_refused = true;
        m_stateChanged = true;
    }

    void drawPath(const QPainterPath &path) override
    {
        add(PaintRecording::Kind::Path).path = sharedPath(path);
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        PaintRecording::Op &op = add(mode == PolylineMode ? PaintRecording::Kind::Polyline
                                                           : PaintRecording::Kind::Polygon);
        op.points = QPolygonF(QVector<QPointF>(points, points + count));
        op.fillRule = mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill;
    }
    void drawRects(const QRectF *rects, int count) override
    {
        add(PaintRecording::Kind::Rects).rects = QVector<QRectF>(rects, rects + count);
    }
    void drawLines(const QLineF *lines, int count) override
    {
        add(PaintRecording::Kind::Lines).lines = QVector<QLineF>(lines, lines + count);
    }
    void drawEllipse(const QRectF &rect) override { add(PaintRecording::Kind::Ellipse).rect = rect; }
    void drawPoints(const QPointF *points, int count) override
    {
        add(PaintRecording::Kind::Points).points = QPolygonF(QVector<QPointF>(points, points + count));
    }
    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source) override
    {
        PaintRecording::Op &op = add(PaintRecording::Kind::Pixmap);
        op.rect = r;
        op.pixmap = pixmap;
        op.source = source;
    }
    void drawTiledPixmap(const QRectF &r, const QPixmap &pixmap, const QPointF &offset) override
    {
        PaintRecording::Op &op = add(PaintRecording::Kind::TiledPixmap);
        op.rect = r;
        op.pixmap = pixmap;
        op.source = QRectF(offset, QSizeF());
    }
    void drawImage(
        const QRectF &r, const QImage &image, const QRectF &source, Qt::ImageConversionFlags flags) override
    {
        PaintRecording::Op &op = add(PaintRecording::Kind::Image);
        op.rect = r;
        op.source = source;
        op.imageFlags = flags;
        // The raster engine would premultiply a plain ARGB image pixel by pixel on every draw; the
        // conversion is exact, so doing it once here draws the same pixels.
        op.image = image.format() == QImage::Format_ARGB32
            ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            : image;
    }
    void drawTextItem(const QPointF &, const QTextItem &) override { m_refused = true; }

private:
    PaintRecording::Op &add(PaintRecording::Kind kind)
    {
        if (m_stateChanged || m_recording->m_states.isEmpty()) {
            m_recording->m_states.append(m_current);
            m_stateChanged = false;
        }
        PaintRecording::Op op;
        op.kind = kind;
        op.state = int(m_recording->m_states.size() - 1);
        m_recording->m_ops.append(op);
        return m_recording->m_ops.last();
    }

    PaintRecording *m_recording;
    // A painter's state when it begins: the first call may come before any change is reported.
    PaintRecording::State m_current = [] {
        PaintRecording::State s;
        s.pen = QPen(Qt::black);
        s.background = QBrush(Qt::white);
        return s;
    }();
    bool m_stateChanged = true;
    bool m_refused = false;
};

namespace {

// A device of no pixels of its own that hands the painter a recording engine.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(RecordingEngine *engine)
        : m_engine(engine)
    {
    }
    QPaintEngine *paintEngine() const override { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1 << 24;
        case PdmWidthMM:
        case PdmHeightMM:
            return (1 << 24) / 96 * 254 / 10;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    RecordingEngine *m_engine;
};

} // namespace

bool PaintRecording::record(const std::function<void(QPainter *)> &draw, QPainter::RenderHints hints)
{
    clear();
    RecordingEngine engine(this);
    RecordingDevice device(&engine);
    {
        QPainter painter(&device);
        painter.setRenderHints(hints);
        draw(&painter);
    }
    if (engine.refused()) {
        clear();
        return false;
    }
    m_states.squeeze();
    m_ops.squeeze();
    return true;
}

void PaintRecording::clear()
{
    m_states.clear();
    m_ops.clear();
}

void PaintRecording::replay(QPainter *painter) const
{
    if (!painter || m_ops.isEmpty())
        return;
    painter->save();
    const QTransform base = painter->worldTransform();
    const double baseOpacity = painter->opacity();
    const QPainter::RenderHints kept = QPainter::Antialiasing | QPainter::TextAntialiasing
        | QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering;
    int applied = -1;
    for (const Op &op : m_ops) {
        if (op.state != applied) {
            const State &s = m_states.at(op.state);
            painter->setPen(s.pen);
            painter->setBrush(s.brush);
            painter->setBrushOrigin(s.brushOrigin);
            painter->setBackground(s.background);
            painter->setBackgroundMode(s.backgroundMode);
            painter->setWorldTransform(s.transform * base);
            painter->setRenderHints(kept & ~s.hints, false);
            painter->setRenderHints(kept & s.hints, true);
            painter->setCompositionMode(s.composition);
            // As drawing directly: an opacity the drawing set is its own, else the painter's holds.
            painter->setOpacity(s.opacity == 1.0 ? baseOpacity : s.opacity);
            applied = op.state;
        }
        switch (op.kind) {
        case Kind::Path:
            painter->drawPath(op.path);
            break;
        case Kind::Polygon:
            painter->drawPolygon(op.points, op.fillRule);
            break;
        case Kind::Polyline:
            painter->drawPolyline(op.points);
            break;
        case Kind::Rects:
            painter->drawRects(op.rects);
            break;
        case Kind::Lines:
            painter->drawLines(op.lines);
            break;
        case Kind::Ellipse:
            painter->drawEllipse(op.rect);
            break;
        case Kind::Points:
            painter->drawPoints(op.points);
            break;
        case Kind::Image:
            painter->drawImage(op.rect, op.image, op.source, op.imageFlags);
            break;
        case Kind::Pixmap:
            painter->drawPixmap(op.rect, op.pixmap, op.source);
            break;
        case Kind::TiledPixmap:
            painter->drawTiledPixmap(op.rect, op.pixmap, op.source.topLeft());
            break;
        }
    }
    painter->restore();
}

} // namespace Velto::ShapeLib
