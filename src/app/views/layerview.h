#pragma once

#include <QPointer>
#include <QStringList>

class QMenu;

namespace Velto::Document {
class LayeredNode;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::LayerMan {

// What the layer manager asks of a document window. The window passes the calls to the view that
// owns the layers (a LayerViewMaster); views that only follow the master's layer are slaves.
class LayerView
{
public:
    explicit LayerView(VeltoBase::Container *container);
    virtual ~LayerView();

    virtual int layerCount() = 0;
    virtual QStringList layerNames() = 0;
    virtual bool supportsLayers() = 0;
    virtual void setLayerNames(const QStringList &names) = 0;
    virtual void renameLayer(int layer, const QString &name) = 0;
    virtual bool canAddLayer() = 0;
    // One undo step each: a new last layer with no idea shown on it, or a duplicate (of the ideas
    // alone when `ideasOnly`).
    virtual void addEmptyLayer() = 0;
    virtual void addDuplicateLayer(bool ideasOnly) = 0;
    virtual bool canDeleteLayer() = 0;
    virtual void deleteLayer(int layer) = 0;
    virtual int currentLayer() = 0;
    virtual void switchToLayer(int layer) = 0;
    // The node that holds the layers; null without one.
    virtual Document::LayeredNode *layeredNode() = 0;

    VeltoBase::Container *layerContainer() const;

private:
    QPointer<VeltoBase::Container> m_container;
};

// The view that owns the layers of its document (the idea map).
class LayerViewMaster
{
public:
    virtual ~LayerViewMaster() = default;

    static constexpr int layerManagerId = 17;

    // The layer manager's entries in the view's context menu; none when the view refuses edits or the
    // view sits in no document window.
    virtual void addLayerContextMenuEntries(QMenu *menu, bool viewRefusesEdits);

    virtual int layerCount() = 0;
    virtual QStringList layerNames() = 0;
    virtual bool supportsLayers() = 0;
    virtual void setLayerNames(const QStringList &names) = 0;
    virtual void renameLayer(int layer, const QString &name) = 0;
    virtual bool canAddLayer() = 0;
    virtual void addEmptyLayer() = 0;
    virtual void addDuplicateLayer(bool ideasOnly) = 0;
    virtual bool canDeleteLayer() = 0;
    virtual void deleteLayer(int layer) = 0;
    virtual int currentLayer() = 0;
    virtual void switchToLayer(int layer) = 0;
    virtual Document::LayeredNode *layeredNode() = 0;
};

// A view that shows the master's current layer.
class LayerViewSlave
{
public:
    virtual ~LayerViewSlave() = default;
    virtual int currentLayer() = 0;
    // The window makes the view follow a switch.
    virtual void setCurrentLayer(int layer) = 0;
};

} // namespace Velto::LayerMan
