/*
 * Draws the picture found in the draw data, using the same painting function as ShapeImage.
 * Because the shape holds no picture, one object can paint many ideas, and its proportions are
 * only known once draw data is passed in.
 */
#include "shapes/shapeimagedummy.h"

#include "foundation/kernel/enums.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapeimage.h"

#include <QCoreApplication>

namespace Velto::ShapeLib {

ShapeImageDummy::ShapeImageDummy(const QUuid &uuid)
    : Shape(uuid)
{
    setName(QStringLiteral("ImageDummy"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "ImageDummy").toLower();
    m_displayName = m_longName;
    m_initialised = false;
    m_titleLocation = Velto::Global::Enums::TitleUnderneath;
}

QString ShapeImageDummy::typeName() const
{
    return QStringLiteral("ShapeImageDummy");
}

void ShapeImageDummy::accept(ShapeActor *actor)
{
    // The cast selects the visit overload for a plain Shape, so an actor does not meet this type
    // as a kind of its own.
    if (actor)
        actor->visit(static_cast<Shape *>(this));
}

bool ShapeImageDummy::isEqual(const Shape *other) const
{
    // Pictures play no part in the comparison, since they belong to the draw data.
    return Shape::isEqual(other) && dynamic_cast<const ShapeImageDummy *>(other) != nullptr;
}

Shape *ShapeImageDummy::clone() const
{
    auto *copy = new ShapeImageDummy(QUuid());
    copy->copyFrom(*this);
    return copy;
}

bool ShapeImageDummy::keepsAspectRatio() const
{
    return true;
}

bool ShapeImageDummy::isListed() const
{
    return false;
}

double ShapeImageDummy::aspectRatio(const ShapeDrawData *drawData) const
{
    // Missing draw data and an empty picture both end in the square ratio 1.0; a picture of 800 by
    // 600 gives about 1.33.
    const QSize size = drawData ? drawData->imageSize() : QSize();
    if (size.isEmpty())
        return 1.0;
    return double(size.width()) / size.height();
}

void ShapeImageDummy::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    paintImageShape(
        painter, size, drawData, drawData.image(),
        [&drawData]() -> const QImage & { return drawData.greyImage(); }, aspectRatio(&drawData), antialias,
        flatten, canvasFlag);
}

} // namespace Velto::ShapeLib
