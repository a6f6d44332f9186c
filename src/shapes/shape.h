#pragma once

#include "foundation/kernel/iditem.h"
#include "shapes/connections.h"

#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <functional>
#include <memory>

class QDomNode;
class QFont;
class QFontMetrics;
class QPainter;
class QPixmap;

namespace Velto::ShapeLib {

class LaidOutTitle;
class ShapeActor;
class ShapeDrawData;

// The outline every idea is drawn in. A shape knows its form in unit coordinates only; where, how large
// and in which colours it is drawn comes with each call in a ShapeDrawData, so one shape object serves
// every idea that uses it and no drawing or measuring call changes it.
class Shape : public QObject, public Velto::Util::IDItem
{
    Q_OBJECT

public:
    // A null uuid is replaced by a new one.
    explicit Shape(const QUuid &uuid = QUuid());
    ~Shape() override;

    virtual QString typeName() const = 0;
    virtual void accept(ShapeActor *actor) = 0;
    virtual void readAttributes(const QDomNode &node);
    virtual int titleLocation() const;
    // Same name, title location and connection points; kinds add a type check and their own data.
    virtual bool isEqual(const Shape *other) const;
    // A new object of the same kind with a fresh uuid; the caller owns it.
    virtual Shape *clone() const = 0;
    virtual QStringList toStringList() const;
    virtual void fromStringList(const QStringList &list);
    // Where the segment from -> to leaves the outline; crossing is written only when the result is true.
    virtual bool outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
        const ShapeDrawData *drawData, QPointF *crossing) const;
    virtual bool keepsAspectRatio() const;

    // Title layout: measuring the shape around its title at a scale, and fitting it.
    virtual bool titleFits(double scale, const ShapeDrawData *drawData) const;
    virtual bool isBelowDefaultSize(double scale, const ShapeDrawData *drawData) const;
    virtual bool layoutTitle(double scale, const ShapeDrawData *drawData, QSizeF *totalSize,
        QPointF *shapeCentre, QSizeF *shapeSize) const;
    virtual void applyTitleLayout(double scale, ShapeDrawData *drawData) const;
    virtual void normalize();
    virtual bool hasOutline() const;
    virtual bool fitToTitle(ShapeDrawData *drawData) const;

    virtual QImage renderImage(const ShapeDrawData &drawData) const;
    virtual QImage icon(int size) const;
    virtual QImage previewImage() const;
    virtual double radius(const ShapeDrawData *drawData) const;
    virtual QRectF boundingRect(const ShapeDrawData *drawData) const;
    virtual void adjustImage(bool limitSize, int largestSide, bool maskBackground);
    virtual void maskBackground();
    virtual QSize defaultSize() const;
    virtual bool isListed() const;
    virtual void paintScaled(QPainter *painter, const ShapeDrawData *drawData, const double &zoom,
        bool selected, bool preview, bool antialias, bool passThrough, double flatten, int canvasFlag) const;
    // Width to height of the outline; drawData may be null.
    virtual double aspectRatio(const ShapeDrawData *drawData) const;
    virtual bool reservedQuery() const;
    // The path inside which the title is laid out; empty means the plain rectangle.
    virtual QPainterPath titleArea(const QRectF &rect) const;
    // The caller has set the pen and brush. size is the outline's size, drawn centred on (0, 0) after
    // the draw data's centre and matrix are applied.
    virtual void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
        const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
        int canvasFlag) const = 0;
    virtual QPainterPath unitOutline() const;
    virtual QString name() const;
    virtual void setName(const QString &name);
    virtual QString displayName() const;
    virtual QString longName() const;
    virtual void setTitleLocation(int titleLocation);

    // Copies everything but the uuid.
    void copyFrom(const Shape &other);
    const Connections &connections() const { return m_connections; }
    void setConnections(const Connections &connections);
    bool isInitialised() const { return m_initialised; }
    // Where a link meets the idea: the outline when the title is inside, the whole item with its title
    // when it is above or underneath, never when it is beside.
    bool titledOutlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
        const ShapeDrawData *drawData, QPointF *crossing) const;
    void paintInRect(QPainter *painter, const QPointF &centre, const QSizeF &size, const QColor &fillColour,
        const QImage &image, bool selected, bool preview, bool antialias, bool passThrough,
        double flatten) const;
    // Lays text out inside titleArea(rect) and draws it when a painter is given. True when the whole
    // text fits without being shortened.
    bool layoutTextInArea(
        const QString &text, const QRectF &rect, int flags, const QFont &font, QPainter *painter) const;
    // The text as layoutTextInArea draws it, laid out once to be drawn as often as needed; the direction
    // is the painter's.
    std::unique_ptr<LaidOutTitle> layOutTextInArea(const QString &text, const QRectF &rect, int flags,
        const QFont &font, Qt::LayoutDirection direction) const;

    // Growing a shape around its title stops at this factor of its matrix, shrinking at the inverse;
    // an outline that never makes room for a word would otherwise grow without end.
    static constexpr double largestTitleScale = 100.0;
    static constexpr double titleScaleStep = 1.1;

signals:
    void changed();

protected:
    // Lays the text out in the title area and, when title is given, keeps what is to be drawn there.
    bool placeTextInArea(const QString &text, const QRectF &rect, int flags, const QFont &font,
        Qt::LayoutDirection direction, std::unique_ptr<LaidOutTitle> *title) const;
    // The measures of layoutTitle without its fit test: the shape size, the total size with the title
    // and, above or underneath, the shape's centre (left as it is otherwise).
    void measureTitle(double scale, const ShapeDrawData &drawData, QSizeF *totalSize, QPointF *shapeCentre,
        QSizeF *shapeSize) const;

    enum BodyFlag
    {
        WithShadow = 1,
        WithBrushMatrix = 2
    };
    // The common frame of the outline kinds: antialiasing, centre and matrix, the shadow when flatten is
    // not 1, the brush matrix, then the body in the painter's pen and brush (or in ownBrush without
    // pen). An empty body draws nothing.
    void paintBody(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, bool antialias,
        double flatten, const QPainterPath &body, int flags, const QBrush *ownBrush = nullptr) const;
    // The ellipse filling the shape's width and heightFactor of its height, centred on the origin, in
    // the frame of outlineCrossing.
    bool ellipseCrossing(const QPointF &from, const QPointF &to, const QPointF &origin,
        const ShapeDrawData *drawData, double heightFactor, QPointF *crossing) const;

    qint32 m_titleLocation = 0;
    Connections m_connections;
    QString m_name;
    QString m_longName;
    QString m_displayName;
    bool m_initialised = true;
};

// Texts of the shape library, translated in one context.
QString shapeText(const char *text);
// Whole-number truncation that stays defined for values outside the int range (not finite gives 0).
double truncatedWhole(double value);
// The rectangle around centre whose half extents are the whole-number halves of the truncated size, so
// that drawn outlines have even whole sides.
QRectF centredRect(const QPointF &centre, const QSizeF &size);
// Flattens a drawing vertically while its bottom edge (y = height / 2) stays in place.
QTransform shadowTransform(const QSizeF &size, double flatten, int canvasFlag = 0);
// The shadow of a drawing when flatten is not 1: what draw paints, flattened towards the bottom edge of
// the size, in half-transparent dark grey or in its own colours.
enum class ShadowColour
{
    DarkGrey,
    OwnColours
};
void paintShadow(QPainter *painter, const QSizeF &size, double flatten, int canvasFlag, ShadowColour colour,
    const std::function<void(QPainter *)> &draw);
// The frame of outlineCrossing: the end points lose the origin and the draw data's centre and are mapped
// by its matrix, meet looks for the crossing q with the outline there, and q is mapped back. False
// without draw data; crossing is written only when the result is true.
bool crossingInFrame(const ShapeDrawData *drawData, const QPointF &from, const QPointF &to,
    const QPointF &origin, QPointF *crossing,
    const std::function<bool(const QPointF &a, const QPointF &b, QPointF *q)> &meet);
// Lets patterns and gradients of the painter's brush follow the shape's transformation.
void applyBrushMatrix(QPainter *painter, const ShapeDrawData &drawData);
// A size by size icon of the shape with a margin of a tenth on each side, on a transparent background.
QPixmap shapeIconPixmap(int size, const Shape *shape);
// Width of the widest word (split at white space) in the metrics; 0 for a text without words.
double widestWordWidth(const QFontMetrics &metrics, const QString &text);

} // namespace Velto::ShapeLib
