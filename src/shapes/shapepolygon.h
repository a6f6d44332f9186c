#pragma once

#include "foundation/geometry/vec2dlist.h"
#include "shapes/shape.h"

namespace Velto::ShapeLib {

// One closed polygon given by its corners in unit coordinates, filled odd-even. The diamond, the star
// and the user's ".shape" files are polygons.
class ShapePolygon : public Shape
{
public:
    explicit ShapePolygon(const QUuid &uuid = QUuid());

    // Shape files and documents are outside input: point texts with more points than this are refused.
    static constexpr int maxPoints = 20000;

    const Velto::UIUtil::Vec2DList &points() const { return m_points; }
    void setPoints(const Velto::UIUtil::Vec2DList &points);

    QString typeName() const override;
    void accept(ShapeActor *actor) override;
    void readAttributes(const QDomNode &node) override;
    bool isEqual(const Shape *other) const override;
    Shape *clone() const override;
    QStringList toStringList() const override;
    void fromStringList(const QStringList &list) override;
    bool outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
        const ShapeDrawData *drawData, QPointF *crossing) const override;
    QPainterPath titleArea(const QRectF &rect) const override;
    void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &zoom,
        bool selected, bool preview, bool antialias, bool passThrough, double flatten,
        int canvasFlag) const override;

private:
    Velto::UIUtil::Vec2DList m_points;
};

// The points scaled to the size, still centred on the origin.
QPolygonF scaledPolygon(const Velto::UIUtil::Vec2DList &points, const QSizeF &size);
// Reads a point list's text form into points. A text of more than ShapePolygon::maxPoints pieces is
// refused with a warning and gives an empty list, so a hostile file cannot make every paint crawl.
bool readBoundedPoints(const QString &text, Velto::UIUtil::Vec2DList *points);
// Where the segment leaves the polygon of the unit points scaled to the draw data's total size, in the
// frame that outlineCrossing uses.
bool polygonCrossing(const Velto::UIUtil::Vec2DList &points, const QPointF &from, const QPointF &to,
    const QPointF &origin, const ShapeDrawData *drawData, QPointF *crossing);

} // namespace Velto::ShapeLib
