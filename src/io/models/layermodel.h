#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QUuid>

namespace Velto::Document {

class LayeredNode;

// The layers of a layered node as a table for the layers tool: column 0 is a radio button that marks
// the current layer, column 1 the layer's name, edited in place through the node's undoable rename.
// The node is held through a guarded pointer; once it is deleted the model has no rows.
class LayerModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit LayerModel(QObject *parent = nullptr, LayeredNode *node = nullptr);
    ~LayerModel() override;

    // Follows another node; nothing when it is the one held. The current layer stays.
    void setLayeredNode(LayeredNode *node);
    LayeredNode *layeredNode() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Column 0 takes a bool (true makes the row current, false is accepted and changes nothing);
    // column 1 a text, the layer's new name.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

public slots:
    void setCurrentLayer(int layer);
    int currentLayer() const;
    void handleCurrentLayerChanged(int layer);
    void handleLayerDeleted(int layer);
    void handleLayerInserted(int beforeLayer);
    void handleNoOfLayersChanged(int count);
    void handleLayerNameChanged(int layer, const QString &name);
    void handleLayerChildRegistered(const QUuid &id);
    void handleLayerChildDeleted(const QUuid &id);
    void refresh();

signals:
    void currentLayerChanged(int layer);
    void layerNameChanged(int layer, const QString &name);
    void layerDeleted(int layer);
    void layerInserted(int beforeLayer);
    void noOfLayersChanged(int count);

private:
    // The node while it lives and is not deleted (a deleted node waits for its destruction).
    LayeredNode *liveNode() const;
    void connectNode(LayeredNode *node);
    void handleNodeStateChanged(int state);
    void handleNodeDestroyed();

    QPointer<LayeredNode> m_layeredNode;
    int m_currentLayer = 0;
};

} // namespace Velto::Document
