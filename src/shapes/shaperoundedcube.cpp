/*
 * Gives a variant of ShapeCube its own name, type, visitor call and copy. It stores nothing beyond
 * its base class, so comparing and cloning lean on ShapeCube and add just the check or creation of
 * the right type.
 */
#include "shapes/shaperoundedcube.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>
#include <QPainter>

namespace Velto::ShapeLib {

ShapeRoundedCube::ShapeRoundedCube(const QUuid &uuid)
    : ShapeCube(uuid)
{
    setName(QStringLiteral("RoundedCube"));
    // The name stays untranslated; the long name is the translated text in lower case, and the
    // display name starts out equal to it.
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "RoundedCube").toLower();
    m_displayName = m_longName;
}

QString ShapeRoundedCube::typeName() const
{
    return QStringLiteral("ShapeRoundedCube");
}

void ShapeRoundedCube::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeRoundedCube::isEqual(const Shape *other) const
{
    return ShapeCube::isEqual(other) && dynamic_cast<const ShapeRoundedCube *>(other) != nullptr;
}

Shape *ShapeRoundedCube::clone() const
{
    // Created as ShapeRoundedCube, since the base class's clone could not know this type.
    auto *copy = new ShapeRoundedCube(QUuid());
    copy->copyFrom(*this);
    return copy;
}

void ShapeRoundedCube::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    Q_UNUSED(canvasFlag)
    Q_UNUSED(size)
    Q_UNUSED(drawData)
    Q_UNUSED(antialias)
    Q_UNUSED(flatten)
    if (!painter)
        return;
    painter->save();
    painter->restore();
}

} // namespace Velto::ShapeLib
