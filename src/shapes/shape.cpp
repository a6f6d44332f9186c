#include "shapes/shape.h"

#include "foundation/geometry/intersections.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/valuetext.h"
#include "shapes/laidouttitle.h"
#include "shapes/paintrecording.h"
#include "shapes/shapedrawdata.h"

#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Velto::ShapeLib {

using Velto::Global::Enums;

namespace {

// Aspect ratios feed divisions; a kind that answers nonsense is drawn square.
double usableRatio(double ratio)
{
    return (std::isfinite(ratio) && ratio > 0) ? ratio : 1.0;
}

int clampedInt(double value)
{
    constexpr double limit = std::numeric_limits<int>::max() / 4;
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(value, -limit, limit));
}

} // namespace

Shape::Shape(const QUuid &uuid)
    : QObject(nullptr)
    , IDItem(uuid)
{ }

Shape::~Shape() = default;

void Shape::readAttributes(const QDomNode &node)
{
    const QDomNamedNodeMap attributes = node.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        const QString attrName = attribute.nodeName();
        const QString value = attribute.nodeValue();
        if (attrName == QLatin1String("id")) {
            // A damaged id keeps the shape's own identity: a null one would be shared by every damaged
            // shape and could not be found again.
            const QUuid id = Velto::UIUtil::stringToUuid(value);
            if (!id.isNull())
                setUuid(id);
        } else if (attrName == QLatin1String("name")) {
            setName(value);
        } else if (attrName == QLatin1String("longname")) {
            m_longName = value.toLower();
        } else if (attrName == QLatin1String("dispname")) {
            m_displayName = value.toLower();
        } else if (attrName == QLatin1String("connections")) {
            Connections points;
            points.fromString(value);
            m_connections = points;
        }
    }
}

int Shape::titleLocation() const
{
    return m_titleLocation;
}

bool Shape::isEqual(const Shape *other) const
{
    if (!other)
        return false;
    return m_name == other->m_name && m_titleLocation == other->m_titleLocation
        && m_connections == other->m_connections;
}

QStringList Shape::toStringList() const
{
    return { QStringLiteral("type"), m_name, QStringLiteral("disp"), m_displayName, QStringLiteral("long"),
        m_longName, QStringLiteral("txtl"), QString::number(m_titleLocation), QStringLiteral("init"),
        m_initialised ? QStringLiteral("1") : QStringLiteral("0") };
}

void Shape::fromStringList(const QStringList &list)
{
    for (int i = 0; i + 1 < list.size(); i += 2) {
        const QString &key = list.at(i);
        const QString &value = list.at(i + 1);
        if (key == QLatin1String("type")) {
            setName(value);
        } else if (key == QLatin1String("disp")) {
            m_displayName = value.toLower();
        } else if (key == QLatin1String("long")) {
            m_longName = value.toLower();
        } else if (key == QLatin1String("txtl")) {
            setTitleLocation(value.toInt()); // 0 when it is no number
        } else if (key == QLatin1String("init")) {
            bool ok = false;
            m_initialised = value.toInt(&ok) == 1 && ok;
        }
    }
}

bool Shape::outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
    const ShapeDrawData *drawData, QPointF *crossing) const
{
    Q_UNUSED(zoom)
    return crossingInFrame(
        drawData, from, to, origin, crossing, [drawData](const QPointF &a, const QPointF &b, QPointF *q) {
            const QMatrix &m = drawData->matrix;
            const QRectF box
                = m.map(QPolygonF(centredRect(QPointF(0, 0), drawData->shapeSize))).boundingRect();
            return Velto::UIUtil::rectSegmentIntersection(box, a, b, *q);
        });
}

bool Shape::ellipseCrossing(const QPointF &from, const QPointF &to, const QPointF &origin,
    const ShapeDrawData *drawData, double heightFactor, QPointF *crossing) const
{
    return crossingInFrame(drawData, from, to, origin, crossing,
        [drawData, heightFactor](const QPointF &a, const QPointF &b, QPointF *q) {
            const QMatrix &m = drawData->matrix;
            const double width = drawData->shapeSize.width() * m.m11();
            const double height = drawData->shapeSize.height() * m.m22() * heightFactor;
            return Velto::UIUtil::ellipseSegmentIntersection(
                QPointF(0, 0), truncatedWhole(height), truncatedWhole(width), a, b, *q);
        });
}

bool Shape::keepsAspectRatio() const
{
    return false;
}

void Shape::normalize()
{ }

bool Shape::hasOutline() const
{
    return true;
}

QImage Shape::renderImage(const ShapeDrawData &drawData) const
{
    const QSize size = drawData.totalSize.toSize();
    if (size.isEmpty())
        return QImage();
    QPixmap pixmap(size);
    if (pixmap.isNull())
        return QImage();
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(drawData.outlinePen());
    painter.setBrush(drawData.brush());
    ShapeDrawData copy(drawData);
    copy.setCentre(QPointF(pixmap.width() / 2, pixmap.height() / 2));
    const double zoom = 1.0;
    paint(&painter, copy.totalSize, copy, zoom, false, true, false, false, 1.0, 0);
    painter.end();
    return pixmap.toImage();
}

namespace {

ShapeDrawData iconDrawData(int size)
{
    ShapeDrawData data;
    data.setFillColor(Qt::darkGray);
    data.setLineColor(Qt::white);
    data.setSize(QSizeF(0.8 * size, 0.8 * size));
    data.setShapeSize(QSizeF(0.8 * size, 0.8 * size));
    data.setFillStyle(0);
    return data;
}

} // namespace

QImage Shape::icon(int size) const
{
    return renderImage(iconDrawData(size));
}

QImage Shape::previewImage() const
{
    ShapeDrawData data;
    data.setSize(QSizeF(128, 128));
    return renderImage(data);
}

double Shape::radius(const ShapeDrawData *drawData) const
{
    if (!drawData)
        return 0;
    const double w = drawData->totalSize.width();
    const double h = drawData->totalSize.height();
    return std::sqrt(w * w + h * h) * 0.5;
}

QRectF Shape::boundingRect(const ShapeDrawData *drawData) const
{
    if (!drawData)
        return QRectF();
    return centredRect(drawData->centre, drawData->totalSize);
}

void Shape::adjustImage(bool, int, bool)
{ }

void Shape::maskBackground()
{ }

QSize Shape::defaultSize() const
{
    return QSize(100, clampedInt(100.0 / usableRatio(aspectRatio(nullptr))));
}

bool Shape::isListed() const
{
    return true;
}

void Shape::paintScaled(QPainter *painter, const ShapeDrawData *drawData, const double &zoom, bool selected,
    bool preview, bool antialias, bool passThrough, double flatten, int canvasFlag) const
{
    if (!drawData || !painter)
        return;
    ShapeDrawData copy(*drawData);
    QMatrix m = copy.matrix;
    m.scale(zoom / 256, zoom / 256);
    copy.setMatrix(m);
    paint(painter, QSizeF(256, 256), copy, zoom, selected, preview, antialias, passThrough, flatten,
        canvasFlag);
}

double Shape::aspectRatio(const ShapeDrawData *) const
{
    return 1.0;
}

bool Shape::reservedQuery() const
{
    return false;
}

QPainterPath Shape::titleArea(const QRectF &) const
{
    return QPainterPath();
}

QPainterPath Shape::unitOutline() const
{
    QPainterPath path;
    path.addRect(QRectF(-0.5, -0.5, 1, 1));
    return path;
}

QString Shape::name() const
{
    return m_name;
}

void Shape::setName(const QString &name)
{
    m_name = name.toLower();
}

QString Shape::displayName() const
{
    return m_displayName;
}

QString Shape::longName() const
{
    return m_longName;
}

void Shape::setTitleLocation(int titleLocation)
{
    m_titleLocation = titleLocation;
}

void Shape::copyFrom(const Shape &other)
{
    m_titleLocation = other.m_titleLocation;
    m_connections = other.m_connections;
    m_name = other.m_name;
    m_longName = other.m_longName;
    m_displayName = other.m_displayName;
    m_initialised = other.m_initialised;
}

void Shape::setConnections(const Connections &connections)
{
    m_connections = connections;
}

bool Shape::titledOutlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
    const ShapeDrawData *drawData, QPointF *crossing) const
{
    if (!drawData)
        return false;
    switch (drawData->titleLocation) {
    case Enums::TitleOnTop:
    case Enums::TitleInvisible:
        return outlineCrossing(from, to, origin, zoom, drawData, crossing);
    case Enums::TitleUnderneath:
    case Enums::TitleAbove:
        // The whole item: shape and title together.
        return crossingInFrame(
            drawData, from, to, origin, crossing, [drawData](const QPointF &a, const QPointF &b, QPointF *q) {
                const QPointF c = drawData->centre;
                const QRectF item = centredRect(QPointF(c.x(), -c.y()), drawData->totalSize);
                const QRectF box = drawData->matrix.map(QPolygonF(item)).boundingRect();
                return Velto::UIUtil::rectSegmentIntersection(box, a, b, *q);
            });
    default:
        return false;
    }
}

void Shape::paintInRect(QPainter *painter, const QPointF &centre, const QSizeF &size,
    const QColor &fillColour, const QImage &image, bool selected, bool preview, bool antialias,
    bool passThrough, double flatten) const
{
    if (!painter)
        return;
    ShapeDrawData data;
    QMatrix m;
    m.scale(size.width() / 256, size.height() / 256);
    data.setMatrix(m);
    data.setCentre(centre);
    data.setSize(size);
    data.setFillColor(fillColour);
    data.setImage(image);
    const double zoom = 1.0;
    paint(painter, QSizeF(256, 256), data, zoom, selected, preview, antialias, passThrough, flatten, 0);
}

void Shape::paintBody(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, bool antialias,
    double flatten, const QPainterPath &body, int flags, const QBrush *ownBrush) const
{
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, antialias);
    painter->translate(drawData.centre);
    painter->setWorldTransform(QTransform(drawData.matrix), true);
    if ((flags & WithShadow) && !body.isEmpty())
        paintShadow(
            painter, size, flatten, 0, ShadowColour::DarkGrey, [&body](QPainter *p) { p->drawPath(body); });
    if (flags & WithBrushMatrix)
        applyBrushMatrix(painter, drawData);
    if (ownBrush) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(*ownBrush);
    }
    if (!body.isEmpty())
        painter->drawPath(body);
    painter->restore();
}

QString shapeText(const char *text)
{
    return QCoreApplication::translate("Velto::ShapeLib::Shape", text);
}

double truncatedWhole(double value)
{
    return std::isfinite(value) ? std::trunc(value) : 0.0;
}

QRectF centredRect(const QPointF &centre, const QSizeF &size)
{
    const double hw = truncatedWhole(truncatedWhole(size.width()) / 2);
    const double hh = truncatedWhole(truncatedWhole(size.height()) / 2);
    return QRectF(QPointF(centre.x() - hw, centre.y() - hh), QPointF(centre.x() + hw, centre.y() + hh));
}

QTransform shadowTransform(const QSizeF &size, double flatten, int canvasFlag)
{
    Q_UNUSED(canvasFlag)
    QTransform transform;
    transform.translate(0, size.height() * 0.5 * (1 - flatten));
    transform.scale(1, flatten);
    return transform;
}

void paintShadow(QPainter *painter, const QSizeF &size, double flatten, int canvasFlag, ShadowColour colour,
    const std::function<void(QPainter *)> &draw)
{
    if (!painter || flatten == 1.0)
        return;
    painter->save();
    if (colour == ShadowColour::DarkGrey) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(Qt::darkGray, Qt::SolidPattern));
        painter->setOpacity(0.5);
    }
    painter->setWorldTransform(shadowTransform(size, flatten, canvasFlag), true);
    draw(painter);
    painter->restore();
}

bool crossingInFrame(const ShapeDrawData *drawData, const QPointF &from, const QPointF &to,
    const QPointF &origin, QPointF *crossing,
    const std::function<bool(const QPointF &a, const QPointF &b, QPointF *q)> &meet)
{
    if (!drawData)
        return false;
    const QMatrix &m = drawData->matrix;
    const QPointF a = m.map(from - origin - drawData->centre);
    const QPointF b = m.map(to - origin - drawData->centre);
    QPointF q;
    if (!meet(a, b, &q))
        return false;
    if (crossing)
        *crossing = drawData->inverseMatrix().map(q) + origin + drawData->centre;
    return true;
}

void applyBrushMatrix(QPainter *painter, const ShapeDrawData &drawData)
{
    if (!painter)
        return;
    QBrush brush = painter->brush();
    brush.setTransform(QTransform(drawData.matrix));
    painter->setBrush(brush);
}

QPixmap shapeIconPixmap(int size, const Shape *shape)
{
    QPixmap pixmap(std::max(size, 0), std::max(size, 0));
    pixmap.fill(QColor(255, 255, 255, 0));
    if (!shape || size <= 0)
        return pixmap;
    const QImage image = shape->renderImage(iconDrawData(size));
    QPainter painter(&pixmap);
    painter.drawImage(QPointF(0.1 * size, 0.1 * size), image);
    return pixmap;
}

double widestWordWidth(const QFontMetrics &metrics, const QString &text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    double widest = 0;
    const QStringList words = text.split(space, Qt::SkipEmptyParts);
    for (const QString &word : words)
        widest = std::max(widest, double(metrics.boundingRect(word).width()));
    return widest;
}

// --- Title layout ---

void Shape::measureTitle(double scale, const ShapeDrawData &drawData, QSizeF *totalSize, QPointF *shapeCentre,
    QSizeF *shapeSize) const
{
    const double ratio = usableRatio(aspectRatio(&drawData));
    const QRectF reference(0, 0, 1000, truncatedWhole(1000 / ratio));
    const QSizeF unit = drawData.matrix.mapRect(reference).size() * 0.001;
    const QSizeF size = unit * scale;
    *shapeSize = size;
    *totalSize = size;
    if (drawData.titleLocation == Enums::TitleUnderneath || drawData.titleLocation == Enums::TitleAbove) {
        const QRect room(0, 0, clampedInt(size.width()), clampedInt(size.height() * 100));
        const double t
            = QFontMetrics(drawData.scaledFont())
                  .boundingRect(room, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, drawData.text)
                  .height();
        *totalSize = QSizeF(size.width(), truncatedWhole(size.height() + t));
        *shapeCentre = QPointF(0, drawData.titleLocation == Enums::TitleUnderneath ? -t / 2 : t / 2);
    }
}

bool Shape::layoutTitle(double scale, const ShapeDrawData *drawData, QSizeF *totalSize, QPointF *shapeCentre,
    QSizeF *shapeSize) const
{
    if (!drawData)
        return false;
    QSizeF total, size;
    QPointF centre = shapeCentre ? *shapeCentre : QPointF();
    measureTitle(scale, *drawData, &total, &centre, &size);
    if (shapeSize)
        *shapeSize = size;
    if (totalSize)
        *totalSize = total;
    if (shapeCentre)
        *shapeCentre = centre;
    if (drawData->titleLocation == Enums::TitleOnTop)
        return layoutTextInArea(drawData->text, QRectF(0, 0, size.width(), size.height()),
            drawData->titleAlignment(), drawData->scaledFont(), nullptr);
    return widestWordWidth(QFontMetrics(drawData->scaledFont()), drawData->text) <= size.width();
}

bool Shape::titleFits(double scale, const ShapeDrawData *drawData) const
{
    QSizeF total, size;
    QPointF centre;
    return layoutTitle(scale, drawData, &total, &centre, &size);
}

bool Shape::isBelowDefaultSize(double scale, const ShapeDrawData *drawData) const
{
    if (!drawData)
        return true;
    // The measures only: whether the title fits is not asked here.
    QSizeF total, size;
    QPointF centre;
    measureTitle(scale, *drawData, &total, &centre, &size);
    const QSize smallest = defaultSize();
    return size.height() < smallest.height() || size.width() < smallest.width();
}

void Shape::applyTitleLayout(double scale, ShapeDrawData *drawData) const
{
    if (!drawData)
        return;
    // Placing needs the measures only: the fit test's text layout is the costly part and is not used.
    QSizeF total, size;
    QPointF centre(0, 0);
    measureTitle(scale, *drawData, &total, &centre, &size);
    drawData->setSize(total);
    drawData->setCentre(centre);
    drawData->setShapeSize(size);
}

namespace {

// The layout the fit tests of one fitting share. A fitting tests one size after another with the same
// text and font, and shaping the text is much of each test: the layout is kept from one test to the
// next, mid-layout, since beginning a layout anew shapes the text again. It lives only as long as the
// fitting, as text layouts hold on to the toolkit's fonts.
struct FitTestLayout
{
    std::unique_ptr<QTextLayout> layout;
    // Between beginLayout() and endLayout(): the next test only clears the lines.
    bool inLayout = false;
};

thread_local FitTestLayout *runningFitting = nullptr;

class FittingScope
{
public:
    FittingScope()
        : m_outer(runningFitting)
    {
        runningFitting = &m_layout;
    }
    ~FittingScope() { runningFitting = m_outer; }
    FittingScope(const FittingScope &) = delete;
    FittingScope &operator=(const FittingScope &) = delete;

private:
    FitTestLayout m_layout;
    FitTestLayout *m_outer;
};

// The layout of `text` for placing it: the running fitting's when `shared` is set, else a new one in
// `own`. `inLayout` tells whether it is mid-layout already.
QTextLayout *textLayoutFor(std::unique_ptr<QTextLayout> *own, const QString &text, const QFont &font,
    FitTestLayout *shared, bool keepGlyphs, bool *inLayout)
{
    *inLayout = false;
    if (shared && shared->layout && shared->layout->text() == text && shared->layout->font() == font) {
        *inLayout = shared->inLayout;
        return shared->layout.get();
    }
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
    // Lines break between words; only a word wider than its line is broken, so that all of it shows.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    // A title kept for drawing keeps its shaped glyphs, and so does a fitting's shared layout.
    layout->setCacheEnabled(keepGlyphs || shared);
    if (!shared) {
        *own = std::move(layout);
        return own->get();
    }
    shared->layout = std::move(layout);
    shared->inLayout = false;
    return shared->layout.get();
}

} // namespace

bool Shape::fitToTitle(ShapeDrawData *drawData) const
{
    if (!drawData)
        return false;
    double s = 1.0;
    if (!drawData->text.isEmpty()) {
        const FittingScope fitting;
        if (titleFits(s, drawData)) {
            // Shrink while the title still fits, never below the default size or the smallest scale.
            do {
                s /= titleScaleStep;
            } while (
                s > 1.0 / largestTitleScale && !isBelowDefaultSize(s, drawData) && titleFits(s, drawData));
            s *= titleScaleStep;
        } else {
            while (!titleFits(s, drawData)) {
                if (s * titleScaleStep >= largestTitleScale) {
                    s = largestTitleScale;
                    break;
                }
                s *= titleScaleStep;
            }
        }
    }
    QMatrix m = drawData->matrix;
    m.scale(s, s);
    drawData->setMatrix(m);
    return true;
}

bool Shape::layoutTextInArea(
    const QString &text, const QRectF &rect, int flags, const QFont &font, QPainter *painter) const
{
    std::unique_ptr<LaidOutTitle> title;
    const bool fits = placeTextInArea(
        text, rect, flags, font, painter ? painter->layoutDirection() : Qt::LeftToRight, painter ? &title : nullptr);
    if (painter && title) {
        painter->save();
        painter->setFont(font);
        painter->setRenderHint(QPainter::TextAntialiasing, true);
        title->draw(painter);
        painter->restore();
    }
    return fits;
}

std::unique_ptr<LaidOutTitle> Shape::layOutTextInArea(const QString &text, const QRectF &rect, int flags,
    const QFont &font, Qt::LayoutDirection direction) const
{
    std::unique_ptr<LaidOutTitle> title;
    placeTextInArea(text, rect, flags, font, direction, &title);
    // No room for a line draws nothing.
    return title ? std::move(title) : std::make_unique<LaidOutTitle>(nullptr, 0);
}

namespace {

// A title area flattened to the polygon the lines are fitted in, with the heights each edge spans.
struct AreaOutline
{
    QPainterPath path;
    QPolygonF polygon;
    QRectF bounds;
    // The heights each edge of the outline spans: an edge that does not reach a height cannot cross a
    // line there. The margin leaves the edges that end just beside a height to the exact test.
    QVector<QPair<double, double>> edgeHeights;
};

// The outline of `area`. The ideas of one shape and font are fitted at the same few sizes, so the
// last few areas are kept: flattening the curves is much of a fit test.
const AreaOutline &areaOutline(const QPainterPath &area)
{
    constexpr int kept = 4;
    thread_local AreaOutline outlines[kept];
    thread_local int next = 0;
    for (const AreaOutline &outline : outlines) {
        if (!outline.path.isEmpty() && samePath(outline.path, area))
            return outline;
    }
    AreaOutline &outline = outlines[next];
    next = (next + 1) % kept;
    outline.path = area;
    outline.polygon = area.toFillPolygon();
    outline.bounds = outline.polygon.boundingRect();
    outline.edgeHeights.clear();
    outline.edgeHeights.reserve(outline.polygon.size());
    for (int i = 0; i + 1 < outline.polygon.size(); ++i) {
        const double a = outline.polygon.at(i).y();
        const double b = outline.polygon.at(i + 1).y();
        const double margin = 1e-6 * (1.0 + std::abs(a) + std::abs(b));
        outline.edgeHeights.append({ std::min(a, b) - margin, std::max(a, b) + margin });
    }
    return outline;
}

} // namespace

bool Shape::placeTextInArea(const QString &text, const QRectF &rect, int flags, const QFont &font,
    Qt::LayoutDirection direction, std::unique_ptr<LaidOutTitle> *title) const
{
    const QPainterPath area = titleArea(rect);
    if (area.isEmpty()) {
        if (title)
            *title = std::make_unique<LaidOutTitle>(text, rect, flags, font, direction);
        return true;
    }

    QString layoutText = text;
    // Only a fit test inside a fitting shares its layout; a title for drawing owns its own.
    FitTestLayout *shared = title ? nullptr : runningFitting;
    std::unique_ptr<QTextLayout> layoutHolder;
    bool inLayout = false;
    QTextLayout &layout
        = *textLayoutFor(&layoutHolder, layoutText, font, shared, title != nullptr, &inLayout);
    const double lh = QFontMetricsF(font).height();
    // Held by value: a later area may take its slot.
    const AreaOutline outline = areaOutline(area);
    const QPolygonF &polygon = outline.polygon;
    const QRectF bounds = outline.bounds;

    double yStart = (bounds.top() + bounds.bottom() - lh) / 2;
    const double bottomLimit = bounds.bottom() - lh - 3;
    const double topLimit = bounds.top() + 3;
    int expected = 1;
    bool fits = true;
    bool elided = false;
    // A word was broken in the last pass: the title shows whole but does not fit.
    bool wordBroken = false;
    int count = 0;
    double y = yStart;
    double yNext = yStart;
    // Lines given a place in the last pass; only these are drawn.
    int placed = 0;

    if (!(lh > 0) || !(bottomLimit > topLimit))
        return true; // no room for a single line

    const QVector<QPair<double, double>> &edgeHeights = outline.edgeHeights;
    QVector<double> xs;

    // Whether the line ends inside a word, where the toolkit broke a word too wide for it. Most lines
    // end at a space; the others ask the text's line-break opportunities, found once per text.
    std::unique_ptr<QTextBoundaryFinder> breaks;
    const auto endsInsideWord = [&layoutText, &breaks](const QTextLine &line) {
        const int end = line.textStart() + line.textLength();
        if (end <= 0 || end >= layoutText.size() || layoutText.at(end - 1).isSpace()
            || layoutText.at(end).isSpace())
            return false;
        if (!breaks)
            breaks = std::make_unique<QTextBoundaryFinder>(QTextBoundaryFinder::Line, layoutText);
        breaks->setPosition(end);
        return !breaks->isAtBoundary();
    };

    // A laid-out line that is not finished yet takes the rest of the text, as ending the layout does.
    const auto finishLastLine = [&layout] {
        const int n = layout.lineCount();
        if (n > 0) {
            QTextLine last = layout.lineAt(n - 1);
            if (last.textLength() < 0)
                last.setNumColumns(INT_MAX);
        }
    };

    // Each restart lays the block out for one more line and each shortening makes the text shorter, so
    // the passes end; the cap only guards against a toolkit that does not shorten. A restart keeps the
    // text and so its shaping: only a shortening begins the layout anew.
    const int maxPasses = 4 * (text.size() + 16);
    bool anotherPass = true;
    for (int pass = 0; anotherPass && pass < maxPasses; ++pass) {
        anotherPass = false;
        bool restart = false;
        bool shorten = false;
        fits = true;
        wordBroken = false;
        placed = 0;
        if (inLayout) {
            layout.clearLayout();
        } else {
            layout.beginLayout();
            inLayout = true;
        }
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        ++count;
        for (;;) {
            if (restart) {
                ++expected;
                count = 0;
                yStart = std::max(yStart - lh / 2, topLimit);
                y = yNext = yStart;
                anotherPass = true;
                break;
            }
            xs.clear();
            const QLineF upper(bounds.left() - 1, y, bounds.right() + 1, y);
            const QLineF lower(bounds.left() - 1, y + lh, bounds.right() + 1, y + lh);
            for (int i = 0; i + 1 < polygon.size(); ++i) {
                const QPair<double, double> &reach = edgeHeights.at(i);
                const bool meetsUpper = y >= reach.first && y <= reach.second;
                const bool meetsLower = y + lh >= reach.first && y + lh <= reach.second;
                if (!meetsUpper && !meetsLower)
                    continue;
                const QLineF edge(polygon.at(i), polygon.at(i + 1));
                QPointF hit;
                if (meetsUpper && edge.intersects(upper, &hit) == QLineF::BoundedIntersection)
                    xs.append(hit.x());
                if (meetsLower && edge.intersects(lower, &hit) == QLineF::BoundedIntersection)
                    xs.append(hit.x());
            }
            const int n = xs.size();
            if (n > 0 && n % 2 == 0) {
                std::sort(xs.begin(), xs.end());
                const double left = xs.at(n / 2 - 1) + 3;
                const double right = xs.at(n / 2) - 3;
                line.setLineWidth(std::max(right - left, 0.0));
                line.setPosition(QPointF(left, y));
                ++placed;
                yNext += line.height();
                if (right - left >= line.naturalTextWidth()) {
                    if (endsInsideWord(line)) {
                        wordBroken = true;
                        // The fit test needs to know no more; a fitting's layout stays for its next test.
                        if (!title) {
                            if (shared)
                                shared->inLayout = true;
                            else
                                layout.endLayout();
                            return false;
                        }
                    }
                    line = layout.createLine();
                    if (line.isValid())
                        ++count;
                    y = yNext;
                    if (count > expected)
                        restart = true;
                } else {
                    // A word is wider than the span.
                    ++count;
                    fits = false;
                    restart = false;
                    line = QTextLine();
                    y = yNext;
                }
            } else {
                // No span at this height: try the same line one line lower.
                yNext = y + lh;
                y = yNext;
            }
            if (y > bottomLimit) {
                restart = false;
                shorten = line.isValid() || !fits;
                break;
            }
            if (line.isValid())
                continue;
            if (!restart) {
                shorten = !fits;
                break;
            }
        }
        if (!shorten)
            continue;
        finishLastLine();

        fits = false;
        count = std::max(count, 2);
        const int index = std::min(count - 2, layout.lineCount() - 1);
        if (index < 0)
            break;
        const QTextLine last = layout.lineAt(index);
        const int start = last.textStart();
        const int length = count > expected ? layoutText.size() - start : last.textLength();
        const QString segment = layoutText.mid(start, length);
        const QString shortened
            = QFontMetricsF(font).elidedText(segment, Qt::ElideRight, truncatedWhole(last.width()));
        if (shortened == segment)
            break;
        layoutText.replace(start, length, shortened);
        // The new text is itemised and shaped anew.
        layout.setText(layoutText);
        breaks.reset();
        inLayout = false;
        elided = true;
        count = 0;
        y = yNext = yStart;
        anotherPass = true;
    }
    if (shared)
        shared->inLayout = inLayout;
    else if (inLayout)
        layout.endLayout();

    if (title)
        *title = std::make_unique<LaidOutTitle>(std::move(layoutHolder), placed);
    return fits && !elided && !wordBroken;
}

} // namespace Velto::ShapeLib
