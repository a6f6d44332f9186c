/*
 * Links a list entry to a shape picture and passes save, replace, clip and adjust on to that
 * shape. The shape is held by a QPointer: once it is gone the can methods answer false and the
 * operations do nothing. A change goes to the shape first and is read back from it, so the entry
 * shows what the shape holds.
 */
#include "docman/properties/embeddedshapeimageitem.h"

#include "shapes/shapeimage.h"

namespace Velto::DocLib {

EmbeddedShapeImageItem::EmbeddedShapeImageItem(
    QTreeWidget *tree, ShapeLib::ShapeImage *shape, int maxIconSize)
    : EmbeddedListViewItem(tree, shape->displayName(), true, 0, tr("Idea Icon"), shape->longName(), QImage())
    , m_shape(shape)
    , m_maxIconSize(maxIconSize)
{
    setImage(shape->image());
}

EmbeddedShapeImageItem::~EmbeddedShapeImageItem() = default;

bool EmbeddedShapeImageItem::canSave() const
{
    return m_shape;
}

void EmbeddedShapeImageItem::save(QWidget *parent)
{
    if (m_shape)
        saveImage(parent, m_shape->image(), m_shape->longName());
}

bool EmbeddedShapeImageItem::canLoad() const
{
    return false;
}

bool EmbeddedShapeImageItem::load(QWidget *, bool)
{
    // True lets a Load All carry on past this entry.
    return true;
}

bool EmbeddedShapeImageItem::canReplace() const
{
    return m_shape;
}

void EmbeddedShapeImageItem::replace(QWidget *parent)
{
    if (!m_shape)
        return;
    const QImage image = chooseReplacementImage(parent);
    // The shape may go away while the chooser is open, hence the second test.
    if (image.isNull() || !m_shape)
        return;
    m_shape->setImage(image);
    setImage(m_shape->image());
}

bool EmbeddedShapeImageItem::canClip() const
{
    return m_shape;
}

bool EmbeddedShapeImageItem::canAdjust() const
{
    return m_shape;
}

void EmbeddedShapeImageItem::clipImage()
{
    if (!m_shape)
        return;
    m_shape->maskBackground();
    setImage(m_shape->image());
}

void EmbeddedShapeImageItem::adjustImage()
{
    if (!m_shape)
        return;
    m_shape->adjustImage(true, m_maxIconSize, false);
    setImage(m_shape->image());
}

} // namespace Velto::DocLib
