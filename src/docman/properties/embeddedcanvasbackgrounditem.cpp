/*
 * Shows one layer's background picture as a row that can be saved and replaced, but not loaded,
 * clipped or adjusted. The picture is fetched from the canvas again for saving, while the row
 * holds its own copy for display, so replace() has to update both. The canvas must exist at
 * construction; later its deletion just disables the actions.
 */
#include "docman/properties/embeddedcanvasbackgrounditem.h"

#include "document/core/canvasnode.h"

namespace Velto::DocLib {

EmbeddedCanvasBackgroundItem::EmbeddedCanvasBackgroundItem(
    QTreeWidget *tree, Document::CanvasNode *canvas, int layer)
    : EmbeddedListViewItem(
        tree, tr("Image"), true, 0, tr("Background Image"), tr("Ideamap background image"), QImage())
    , m_canvas(canvas)
    , m_layer(layer)
{
    // Replaces the size 0 given to the base class with the picture's real size.
    setImage(canvas->image(layer));
}

EmbeddedCanvasBackgroundItem::~EmbeddedCanvasBackgroundItem() = default;

bool EmbeddedCanvasBackgroundItem::canSave() const
{
    return m_canvas;
}

void EmbeddedCanvasBackgroundItem::save(QWidget *parent)
{
    if (m_canvas)
        saveImage(parent, m_canvas->image(m_layer), QStringLiteral("image"));
}

bool EmbeddedCanvasBackgroundItem::canLoad() const
{
    return false;
}

bool EmbeddedCanvasBackgroundItem::load(QWidget *, bool)
{
    return true;
}

bool EmbeddedCanvasBackgroundItem::canReplace() const
{
    return m_canvas;
}

void EmbeddedCanvasBackgroundItem::replace(QWidget *parent)
{
    if (!m_canvas)
        return;
    const QImage image = chooseReplacementImage(parent);
    // The canvas is tested again because it can vanish while the file dialog runs. A null image
    // means a cancelled dialog or an unusable file, and the old background stays.
    if (image.isNull() || !m_canvas)
        return;
    m_canvas->setImage(m_layer, image);
    setImage(image);
}

bool EmbeddedCanvasBackgroundItem::canClip() const
{
    return false;
}

bool EmbeddedCanvasBackgroundItem::canAdjust() const
{
    return false;
}

void EmbeddedCanvasBackgroundItem::clipImage()
{ }

void EmbeddedCanvasBackgroundItem::adjustImage()
{ }

} // namespace Velto::DocLib
