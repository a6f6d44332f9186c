#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QVector>

namespace Velto::Document {

class IdeaNode;
class LayeredNode;

// The ideas among a layered node's children as a table for the layers tool: title, kind, optionally
// the status and a lock check box, then one check box per layer that shows the idea on that layer.
// Changes of single ideas update their cells; ideas that come or go are announced as rows.
class LayeredIdeaNodesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    LayeredIdeaNodesModel(QObject *parent = nullptr, LayeredNode *node = nullptr, bool showLocked = false,
        bool showStatus = false);
    ~LayeredIdeaNodesModel() override;

    // Lists the ideas of another node; nothing when it is the one held.
    void setLayeredNode(LayeredNode *node);
    LayeredNode *layeredNode() const;
    void setShowLocked(bool on);
    void setShowStatus(bool on);
    bool showLocked() const { return m_showLocked; }
    bool showStatus() const { return m_showStatus; }

    // The locked column (when shown) and every layer column, in order.
    QList<int> checkBoxColumns() const;
    int firstLayerColumn() const;
    int lockedColumn() const;
    int statusColumn() const;
    IdeaNode *ideaAt(int row) const;
    int rowOfIdea(const QUuid &id) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // In the edit role: an int on the status column, a bool on the locked and the layer columns.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

public slots:
    void handleCurrentLayerChanged(int layer);
    void handleOrderLayerChanged(int layer);
    void handleLayerDeleted(int layer);
    void handleLayerInserted(int beforeLayer);
    void handleNoOfLayersChanged(int count);
    void handleLayerNameChanged(int layer, const QString &name);
    void refresh();
    void handleChildRegistered(const QUuid &id);
    void handleChildDeleted(const QUuid &id);
    void handleIdeaTitleChanged(const QUuid &id, const QString &title);
    void handleIdeaVisibilityChanged(const QUuid &id, int layer, bool visible);
    void handleIdeaIsLockedChanged(const QUuid &id, bool locked);
    void handleIdeaStatusChanged(const QUuid &id, int status);

signals:
    void checkBoxColumnsChanged(const QList<int> &columns);

private:
    LayeredNode *liveNode() const;
    int noOfLayers() const;
    void connectIdea(IdeaNode *idea);
    void disconnectIdea(IdeaNode *idea);
    // Disconnects the node and the ideas and lets them go; inside a reset.
    void dropNode();
    void forgetNode();
    void handleNodeStateChanged(int state);
    void handleNodeDestroyed();
    // Tells views that one cell of the idea's row changed.
    void cellChanged(const QUuid &id, int column);
    int rowOfSignalling(const QUuid &id) const;
    int rowOfListed(const IdeaNode *idea) const;

    QPointer<LayeredNode> m_layeredNode;
    // The rows: every listed idea that has not been deleted, in the order they were added.
    QVector<QPointer<IdeaNode>> m_ideas;
    // The row of each idea of the first m_indexedRows rows (entries beyond them may be stale).
    mutable QHash<const IdeaNode *, int> m_rowIndex;
    mutable int m_indexedRows = 0;
    bool m_showLocked = false;
    bool m_showStatus = false;
};

} // namespace Velto::Document
