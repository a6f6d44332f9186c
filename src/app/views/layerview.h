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
    virtual bool canRenameLayers() = 0;
    virtual void setLayerNames(const QStringList &names) = 0;
    virtual void renameLayer(int layer, const QString &name) = 0;
    virtual bool canAddLayer() = 0;
    // One undo step each.
    virtual void addLayer() = 0;
    virtual void addLayer(bool option) = 0;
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

    // The layer manager's entries in the view's context menu; none when `readOnly` is non-zero or the
    // view sits in no document window.
    virtual void addLayerMenuEntries(QMenu *menu, int readOnly);

    virtual int layerCount() = 0;
    virtual QStringList layerNames() = 0;
    virtual bool canRenameLayers() = 0;
    virtual void setLayerNames(const QStringList &names) = 0;
    virtual void renameLayer(int layer, const QString &name) = 0;
    virtual bool canAddLayer() = 0;
    virtual void addLayer() = 0;
    virtual void addLayer(bool option) = 0;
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
    virtual void switchToLayer(int layer) = 0;
};

} // namespace Velto::LayerMan
