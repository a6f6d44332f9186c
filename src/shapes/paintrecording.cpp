#include "shapes/paintrecording.h"

#include <QCache>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Velto::ShapeLib {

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

namespace {

uint pathHash(const QPainterPath &path)
{
    uint h = qHash(int(path.fillRule()));
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element &e = path.elementAt(i);
        h = 31 * h + (qHash(e.x) ^ (qHash(e.y) * 7) ^ uint(e.type));
    }
    return h;
}

// One shared copy of each outline recently recorded. Ideas of one shape and size draw the same path,
// and a path keeps what the raster engine made of it when drawn (a few kilobytes): shared, that is kept
// once for all of them, not once per idea. Only exact copies are shared.
QPainterPath sharedPath(const QPainterPath &path)
{
    thread_local QMultiHash<uint, QPainterPath> pool;
    const uint h = pathHash(path);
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

double rectArea(const QRectF &r)
{
    return r.isValid() ? r.width() * r.height() : 0.0;
}

// The area of the union of rectangles that overlap only two at a time.
double coveredArea(const PaintRecording::OpaqueRects &rects)
{
    double covered = 0;
    for (int i = 0; i < rects.size(); ++i) {
        covered += rectArea(rects[i]);
        for (int j = 0; j < i; ++j)
            covered -= rectArea(rects[i] & rects[j]);
    }
    return covered;
}

// Rectangles centred in `bounds` that a shape covers, judged by `inside`: the largest single one of a
// few sizes (the whole bounds for a rectangle, the inscribed one of an ellipse, smaller ones), or a wide
// and a tall one with their corners at 30 and 60 degrees on an ellipse when together they cover more
// (0.62 of an ellipse's bounds against its inscribed square's 0.5); none when none lies inside.
template <typename Inside>
PaintRecording::OpaqueRects centredInsideRects(const QRectF &bounds, const Inside &inside)
{
    const auto centred = [&bounds](double width, double height) {
        QRectF rect(QPointF(0, 0), QSizeF(bounds.width() * width, bounds.height() * height));
        rect.moveCenter(bounds.center());
        return rect;
    };
    PaintRecording::OpaqueRects best;
    for (const double share : { 1.0, 0.9, 0.8, M_SQRT1_2, 0.6, 0.5 }) {
        const QRectF candidate = centred(share, share);
        if (inside(candidate)) {
            best = { candidate };
            break;
        }
    }
    if (!best.isEmpty() && best[0] == bounds)
        return best;
    const double c = std::sqrt(3.0) / 2;
    const PaintRecording::OpaqueRects cross { centred(c, 0.5), centred(0.5, c) };
    if (coveredArea(cross) > coveredArea(best) && inside(cross[0]) && inside(cross[1]))
        return cross;
    return best;
}

// The rectangles that the filled path covers, in its coordinates. Ideas of one shape draw the same path
// at any size, so the answer is kept for each path recently asked about.
PaintRecording::OpaqueRects pathInscribedRects(const QPainterPath &path)
{
    struct Known
    {
        QPainterPath path;
        PaintRecording::OpaqueRects inside;
    };
    thread_local QMultiHash<uint, Known> known;
    const uint h = pathHash(path);
    for (auto it = known.constFind(h); it != known.constEnd() && it.key() == h; ++it) {
        if (samePath(it.value().path, path))
            return it.value().inside;
    }
    PaintRecording::OpaqueRects inside;
    const QRectF bounds = path.boundingRect();
    if (bounds.isValid() && path.elementCount() <= 256)
        inside = centredInsideRects(bounds, [&path](const QRectF &rect) { return path.contains(rect); });
    if (known.size() >= 256)
        known.clear();
    known.insert(h, Known { path, inside });
    return inside;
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
    measure();
    // Ideas that look alike share one copy of what they draw, and a stamp knows them at a glance.
    thread_local QMultiHash<uint, PaintRecording> pool;
    for (auto it = pool.constFind(m_lookHash); it != pool.constEnd() && it.key() == m_lookHash; ++it) {
        if (it->sameDrawing(*this)) {
            m_states = it->m_states;
            m_ops = it->m_ops;
            return true;
        }
    }
    if (pool.size() >= 256)
        pool.clear();
    pool.insert(m_lookHash, *this);
    return true;
}

void PaintRecording::clear()
{
    m_states.clear();
    m_ops.clear();
    m_bounds = QRectF();
    m_deviceMargin = 0.0;
    m_lookHash = 0;
    m_stampable = false;
}

namespace {

uint mixHash(uint h, uint value)
{
    return 31 * h + value;
}

uint rectHash(const QRectF &r)
{
    return qHash(r.x()) ^ (qHash(r.y()) * 3) ^ (qHash(r.width()) * 5) ^ (qHash(r.height()) * 7);
}

uint pointsHash(const QPolygonF &points)
{
    uint h = uint(points.size());
    for (const QPointF &p : points)
        h = mixHash(h, qHash(p.x()) ^ (qHash(p.y()) * 7));
    return h;
}

// Brushes whose pixels follow the device rather than the drawing: a picture of them moved elsewhere
// would show them shifted or stretched.
bool gridBound(const QBrush &brush)
{
    const Qt::BrushStyle style = brush.style();
    const QGradient *gradient = brush.gradient();
    return (style >= Qt::Dense1Pattern && style <= Qt::DiagCrossPattern) || style == Qt::TexturePattern
        || (gradient && gradient->coordinateMode() == QGradient::StretchToDeviceMode);
}

// What marks a stamp apart besides its look: the painter's scale, the quarter pixel it was drawn at
// and the painter's own hints.
struct StampKey
{
    uint look;
    double scaleX;
    double scaleY;
    int phase;
    int hints;
    bool operator==(const StampKey &o) const
    {
        return look == o.look && scaleX == o.scaleX && scaleY == o.scaleY && phase == o.phase
            && hints == o.hints;
    }
    friend uint qHash(const StampKey &key)
    {
        return key.look ^ (::qHash(key.scaleX) * 3) ^ (::qHash(key.scaleY) * 5) ^ uint(key.phase * 131)
            ^ (uint(key.hints) << 20);
    }
};

} // namespace

struct PaintRecordingStamp
{
    PaintRecording drawing;
    QImage image;
};

void PaintRecording::measure()
{
    m_bounds = QRectF();
    m_deviceMargin = 0.0;
    m_stampable = true;
    uint h = uint(m_ops.size());
    for (const State &s : qAsConst(m_states)) {
        if (gridBound(s.brush) || gridBound(s.pen.brush())
            || (s.backgroundMode == Qt::OpaqueMode && gridBound(s.background))
            || s.composition != QPainter::CompositionMode_SourceOver)
            m_stampable = false;
        h = mixHash(
            h, qHash(s.pen.widthF()) ^ uint(s.pen.style()) ^ (qHash(quint64(s.pen.color().rgba64())) * 3));
        h = mixHash(h, uint(s.brush.style()) ^ (qHash(quint64(s.brush.color().rgba64())) * 3));
        h = mixHash(h,
            qHash(s.transform.m11()) ^ qHash(s.transform.m22()) ^ qHash(s.transform.dx())
                ^ qHash(s.transform.dy()) ^ qHash(s.transform.m12()));
        h = mixHash(h, uint(s.hints) ^ qHash(s.opacity));
    }
    for (const Op &op : qAsConst(m_ops)) {
        QRectF r;
        bool stroked = m_states.at(op.state).pen.style() != Qt::NoPen;
        uint oh = uint(op.kind) ^ (uint(op.state) << 4) ^ (uint(op.fillRule) << 12);
        switch (op.kind) {
        case Kind::Path:
            r = op.path.controlPointRect();
            oh ^= pathHash(op.path);
            break;
        case Kind::Polygon:
        case Kind::Polyline:
        case Kind::Points:
            r = op.points.boundingRect();
            oh ^= pointsHash(op.points);
            break;
        case Kind::Rects:
            for (const QRectF &rect : op.rects) {
                r |= rect.normalized();
                oh = mixHash(oh, rectHash(rect));
            }
            break;
        case Kind::Lines:
            for (const QLineF &line : op.lines) {
                const QRectF span(line.p1(), line.p2());
                r |= span.normalized();
                oh = mixHash(oh, rectHash(span));
            }
            break;
        case Kind::Ellipse:
            r = op.rect.normalized();
            oh ^= rectHash(op.rect);
            break;
        case Kind::Image:
        case Kind::Pixmap:
        case Kind::TiledPixmap:
            r = op.rect.normalized();
            stroked = false;
            oh ^= rectHash(op.rect) ^ qHash(op.image.cacheKey()) ^ qHash(op.pixmap.cacheKey());
            break;
        }
        const State &s = m_states.at(op.state);
        if (stroked) {
            if (s.pen.isCosmetic()) {
                m_deviceMargin = std::max(m_deviceMargin, std::max(1.0, s.pen.widthF()));
            } else {
                // Half the width, as far again for square caps and mitred corners.
                const bool mitred
                    = s.pen.joinStyle() == Qt::MiterJoin || s.pen.joinStyle() == Qt::SvgMiterJoin;
                const double reach = s.pen.widthF() * (mitred ? std::max(1.0, s.pen.miterLimit()) : 1.0);
                r.adjust(-reach, -reach, reach, reach);
            }
        }
        m_bounds |= s.transform.mapRect(r);
        h = mixHash(h, oh);
    }
    m_lookHash = h;
}

bool PaintRecording::sameDrawing(const PaintRecording &other) const
{
    if (m_ops.constData() == other.m_ops.constData() && m_states.constData() == other.m_states.constData())
        return true;
    if (m_lookHash != other.m_lookHash || m_states.size() != other.m_states.size()
        || m_ops.size() != other.m_ops.size() || m_bounds != other.m_bounds)
        return false;
    for (int i = 0; i < m_states.size(); ++i) {
        const State &a = m_states.at(i);
        const State &b = other.m_states.at(i);
        if (a.pen != b.pen || a.brush != b.brush || a.brushOrigin != b.brushOrigin
            || a.transform != b.transform || a.hints != b.hints || a.opacity != b.opacity
            || a.composition != b.composition || a.background != b.background
            || a.backgroundMode != b.backgroundMode)
            return false;
    }
    for (int i = 0; i < m_ops.size(); ++i) {
        const Op &a = m_ops.at(i);
        const Op &b = other.m_ops.at(i);
        if (a.kind != b.kind || a.state != b.state || a.fillRule != b.fillRule || a.rect != b.rect
            || a.source != b.source || !samePath(a.path, b.path) || a.points != b.points || a.rects != b.rects
            || a.lines != b.lines || a.image.cacheKey() != b.image.cacheKey()
            || a.pixmap.cacheKey() != b.pixmap.cacheKey() || a.imageFlags != b.imageFlags)
            return false;
    }
    return true;
}

bool PaintRecording::replayStamped(QPainter *painter, int maxPixels) const
{
    if (!painter || !painter->isActive() || !m_stampable || m_ops.isEmpty())
        return false;
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // Turned, sheared, tilted or mirrored views, a window mapping and high-density screens draw
    // directly. A widget painted into its window's buffer is moved there by whole pixels.
    const QTransform world = painter->worldTransform();
    const QTransform device = painter->deviceTransform();
    const QPointF shift(device.dx() - world.dx(), device.dy() - world.dy());
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0
        || device.m11() != world.m11() || device.m22() != world.m22() || shift.x() != std::round(shift.x())
        || shift.y() != std::round(shift.y()))
        return false;
    const double margin = m_deviceMargin + 1.0;
    const double width = device.m11() * m_bounds.width() + 2 * margin;
    const double height = device.m22() * m_bounds.height() + 2 * margin;
    if (!(width <= maxPixels && height <= maxPixels))
        return false;
    // The stamp is drawn at the quarter pixel nearest to where the recording would be.
    const QPointF corner = device.map(m_bounds.topLeft()) - QPointF(margin, margin);
    const double qx = std::round(corner.x() * 4) / 4;
    const double qy = std::round(corner.y() * 4) / 4;
    if (std::abs(qx) > 1e9 || std::abs(qy) > 1e9)
        return false;
    const int ix = int(std::floor(qx));
    const int iy = int(std::floor(qy));
    const int phaseX = int(std::lround((qx - ix) * 4)) & 3;
    const int phaseY = int(std::lround((qy - iy) * 4)) & 3;
    const StampKey key { m_lookHash, world.m11(), world.m22(), phaseX | (phaseY << 2),
        int(painter->renderHints()) };

    // A few megabytes of the most recently used stamps; a zoom makes new ones and the old ones age out.
    thread_local QCache<StampKey, PaintRecordingStamp> stamps(4 << 20);
    PaintRecordingStamp *stamp = stamps.object(key);
    // A look that only hashes alike gets the place: the one in use now is the likelier to come again.
    if (!stamp || !stamp->drawing.sameDrawing(*this)) {
        QImage image(
            int(std::ceil(width)) + 1, int(std::ceil(height)) + 1, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return false;
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHints(painter->renderHints());
            p.setWorldTransform(QTransform::fromTranslate(-m_bounds.left(), -m_bounds.top())
                * QTransform::fromScale(world.m11(), world.m22())
                * QTransform::fromTranslate(margin + phaseX / 4.0, margin + phaseY / 4.0));
            replay(&p);
        }
        const int cost = int(std::min<qsizetype>(image.sizeInBytes(), INT_MAX));
        stamp = new PaintRecordingStamp { *this, image };
        if (!stamps.insert(key, stamp, cost))
            return false;
    }
    painter->setWorldTransform(QTransform());
    painter->drawImage(QPointF(ix - shift.x(), iy - shift.y()), stamp->image);
    painter->setWorldTransform(world);
    return true;
}

PaintRecording::OpaqueRects PaintRecording::opaqueRects() const
{
    // Another composition may clear what was drawn before it.
    for (const State &s : m_states) {
        if (s.composition != QPainter::CompositionMode_SourceOver)
            return {};
    }
    OpaqueRects best;
    double bestArea = 0;
    for (const Op &op : m_ops) {
        const State &s = m_states.at(op.state);
        if (s.opacity != 1.0 || !s.brush.isOpaque() || s.transform.type() > QTransform::TxScale)
            continue;
        OpaqueRects rects;
        switch (op.kind) {
        case Kind::Ellipse: {
            const QRectF e = op.rect.normalized();
            // Every rectangle centred in an ellipse's bounds whose corners lie within it.
            rects = centredInsideRects(e, [&e](const QRectF &rect) {
                const double x = rect.width() / e.width();
                const double y = rect.height() / e.height();
                return x * x + y * y <= 1.0 + 1e-9;
            });
            break;
        }
        case Kind::Rects: {
            QRectF r;
            for (const QRectF &rect : op.rects) {
                if (rectArea(rect.normalized()) > rectArea(r))
                    r = rect.normalized();
            }
            if (rectArea(r) > 0)
                rects = { r };
            break;
        }
        case Kind::Path:
            rects = pathInscribedRects(op.path);
            break;
        case Kind::Polygon: {
            QPainterPath path;
            path.addPolygon(op.points);
            path.closeSubpath();
            path.setFillRule(op.fillRule);
            rects = pathInscribedRects(path);
            break;
        }
        default:
            break;
        }
        for (QRectF &rect : rects)
            rect = s.transform.mapRect(rect);
        const double covered = coveredArea(rects);
        if (covered > bestArea) {
            best = rects;
            bestArea = covered;
        }
    }
    return best;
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
