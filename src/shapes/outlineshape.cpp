/*
 * Draws and measures the elliptic and rectangular shapes without a branch on the concrete class: a
 * method asks outlineFacts() for the kind's row and acts on its values. Body and title area are
 * built by the same path builder from different columns of the row. Painting works around the
 * origin, so the body path and its gradients share one centre, and paintBody of the base receives
 * the finished path. Link crossings are worked out separately from the painted path, so a changed
 * body needs its crossing columns changed with it.
 */
#include "shapes/outlineshape.h"

#include "foundation/geometry/intersections.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace Velto::ShapeLib {

namespace {

// The radii matter to the rounded form alone and are absolute lengths, not percentages. NoForm
// yields an empty path.
QPainterPath formPath(OutlineFacts::Form form, const QRectF &rect, double radiusX, double radiusY)
{
    QPainterPath path;
    switch (form) {
    case OutlineFacts::EllipseForm:
        path.addEllipse(rect);
        break;
    case OutlineFacts::RectangleForm:
        path.addRect(rect);
        break;
    case OutlineFacts::RoundedForm:
        path.addRoundedRect(rect, radiusX, radiusY, Qt::AbsoluteSize);
        break;
    case OutlineFacts::NoForm:
        break;
    }
    return path;
}

// The kind's own brush for a body of w by h in a box of height fullHeight, or none for the painter's.
QBrush gradientBrush(const OutlineFacts &facts, const QColor &fill, double w, double h, double fullHeight)
{
    switch (facts.fill) {
    // With w 200, fullHeight 100 and bodyHeight 0.5, h is 50: the centre lies at (-50, -12.5) and
    // the radius is 0.5 * sqrt(42500), about 103.
    case OutlineFacts::RadialGradient: {
        // The radius shrinks with the body's share of the height, as the light falls on a flatter body.
        QRadialGradient gradient(QPointF(-w * 0.25, -h * 0.25), facts.bodyHeight * std::sqrt(w * w + h * h));
        gradient.setColorAt(0, fill.lighter(200));
        gradient.setColorAt(1, fill.darker(200));
        return QBrush(gradient);
    }
    case OutlineFacts::LinearGradient: {
        QLinearGradient gradient(-w * 0.25, -fullHeight * 0.25, w * 0.25, fullHeight * 0.25);
        gradient.setColorAt(0, fill.lighter(120));
        // A factor below 100 makes lighter() darken, so the gradient runs from a lighter tone to a
        // darker one.
        gradient.setColorAt(1, fill.lighter(80));
        return QBrush(gradient);
    }
    case OutlineFacts::PainterBrush:
        break;
    }
    return QBrush();
}

} // namespace

OutlineShape::OutlineShape(const QUuid &uuid)
    : Shape(uuid)
{ }

// The name stays untranslated, while the other two follow the translation in force when this runs.
void OutlineShape::setOutlineNames(const OutlineFacts &facts)
{
    setName(QString::fromLatin1(facts.sourceText));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", facts.sourceText).toLower();
    m_displayName = m_longName;
}

QString OutlineShape::typeName() const
{
    return QString::fromLatin1(outlineFacts().typeName);
}

bool OutlineShape::keepsAspectRatio() const
{
    return outlineFacts().keepsAspectRatio;
}

double OutlineShape::aspectRatio(const ShapeDrawData *) const
{
    return outlineFacts().aspectRatio;
}

// The quarter is fixed here; the row's cornerRadius shapes the painted body only.
QPainterPath OutlineShape::titleArea(const QRectF &rect) const
{
    return formPath(outlineFacts().titleArea, rect, rect.width() * 0.25, rect.height() * 0.25);
}

bool OutlineShape::outlineCrossing(const QPointF &from, const QPointF &to, const QPointF &origin, double zoom,
    const ShapeDrawData *drawData, QPointF *crossing) const
{
    const OutlineFacts &facts = outlineFacts();
    switch (facts.crossing) {
    case OutlineFacts::EllipseCrossing:
        return ellipseCrossing(from, to, origin, drawData, facts.crossingHeight, crossing);
    // The row's crossingHeight is not read in this case; the diameter comes from the height scaled
    // by m11.
    case OutlineFacts::CircleCrossing:
        return crossingInFrame(
            drawData, from, to, origin, crossing, [drawData](const QPointF &a, const QPointF &b, QPointF *q) {
                const double diameter = drawData->shapeSize.height() * drawData->matrix.m11();
                return Velto::UIUtil::circleSegmentIntersection(QPointF(0, 0), truncatedWhole(diameter), a, b, *q);
            });
    case OutlineFacts::BoxCrossing:
        break;
    }
    return Shape::outlineCrossing(from, to, origin, zoom, drawData, crossing);
}

// Zoom, selection, preview, pass-through and the canvas flag do not change an outline.
void OutlineShape::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData, const double &,
    bool, bool, bool antialias, bool, double flatten, int) const
{
    const OutlineFacts &facts = outlineFacts();
    const double w = size.width();
    // Only the body is flattened: the corner radii below still use the full height. A rounded body
    // with shares 0.5 and 0.125 in a 200 by 100 box is 200 by 50 with radii 25 and 12.5.
    const double h = size.height() * facts.bodyHeight;
    const QPainterPath body = formPath(facts.body, centredRect(QPointF(0, 0), QSizeF(w, h)),
        w * facts.cornerRadius, size.height() * facts.cornerRadius);
    const int flags = (facts.shadow ? WithShadow : 0) | (facts.brushMatrix ? WithBrushMatrix : 0);
    if (facts.fill == OutlineFacts::PainterBrush) {
        paintBody(painter, size, drawData, antialias, flatten, body, flags);
    } else {
        const QBrush brush = gradientBrush(facts, drawData.fillColor(), w, h, size.height());
        paintBody(painter, size, drawData, antialias, flatten, body, flags, &brush);
    }
}

} // namespace Velto::ShapeLib
