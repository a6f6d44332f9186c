#pragma once

#include "docman/properties/embeddedlistviewitem.h"

#include <QPointer>

namespace Velto::Document {
class CanvasNode;
}

namespace Velto::DocLib {

// The background picture of the idea map on one layer.
class EmbeddedCanvasBackgroundItem : public EmbeddedListViewItem
{
    Q_OBJECT

public:
    EmbeddedCanvasBackgroundItem(QTreeWidget *tree, Document::CanvasNode *canvas, int layer);
    ~EmbeddedCanvasBackgroundItem() override;

    bool canSave() const override;
    void save(QWidget *parent) override;
    bool canLoad() const override;
    bool load(QWidget *parent, bool all) override;
    bool canReplace() const override;
    // Sets the chosen picture as the layer's background (undoable).
    void replace(QWidget *parent) override;
    bool canClip() const override;
    bool canAdjust() const override;
    void clipImage() override;
    void adjustImage() override;

private:
    QPointer<Document::CanvasNode> m_canvas;
    int m_layer;
};

} // namespace Velto::DocLib
