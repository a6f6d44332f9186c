#pragma once

#include "foundation/geometry/vec2dlist.h"
#include "shapes/shape.h"

#include <QVector>

namespace Velto::ShapeLib {

// Several polygons ("surfaces"), each filled with its own shade of the fill colour, over one silhouette
// that decides where links end: a flat drawing with a faceted look.
class ShapePolySurface : public Shape
{
public:
    explicit ShapePolySurface(const QUuid &uuid = QUuid());

    // Outside input: more surfaces than this are not read.
    static constexpr int maxSurfaces = 1000;

    const QVector<Velto::UIUtil::Vec2DList> &surfaces() const { return m_surfaces; }
    const QVector<qint32> &darkness() const { return m_darkness; }
    const Velto::UIUtil::Vec2DList &silhouette() const { return m_silhouette; }
    void setSurfaces(const QVector<Velto::UIUtil::Vec2DList> &surfaces, const QVector<qint32> &darkness);
    void setSilhouette(const Velto::UIUtil::Vec2DList &silhouette);

    // The silhouette from "polygon", the surfaces from the "Surface" child elements.
    void readAttributes(const QDomNode &node) override;
    QString typeName() const override;
    void accept(ShapeActor *actor) override;
    bool isEqual(const Shape *other) const override;
    Shape *clone() const override;
    QStringList toStringList() const override;
    void fromStringList(const QStringList &list) override;
    bool outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
        const ShapeDrawData *drawData, QPointF *crossing) const override;
    // Fits the silhouette, and the surfaces with it, into the unit square.
    void normalize() override;
    void paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &zoom,
        bool selected, bool preview, bool antialias, bool passThrough, double flatten,
        int canvasFlag) const override;

private:
    QVector<Velto::UIUtil::Vec2DList> m_surfaces;
    QVector<qint32> m_darkness;
    Velto::UIUtil::Vec2DList m_silhouette;
};

} // namespace Velto::ShapeLib
