/*
 * Presents the layers of one node as rows and keeps the number of the current layer, the one piece
 * of table content stored here; the layer count and names are read from the node on each request.
 * Edits in the name column go to the node, and a checked box in the first column goes through
 * setCurrentLayer. Signals of the node reset the model and are then passed on, so listeners can
 * follow the model instead of the node. When the node is deleted or destroyed, the pointer is
 * cleared within a reset.
 */
#include "io/models/layermodel.h"

#include "document/core/layerednode.h"

namespace Velto::Document {

LayerModel::LayerModel(QObject *parent, LayeredNode *node)
    : QAbstractTableModel(parent)
    , m_layeredNode(node)
{
    // The Part's constructor connects nothing; a node given here is followed all the same, so that its
    // deletion empties the model.
    if (node)
        connectNode(node);
}

LayerModel::~LayerModel() = default;

LayeredNode *LayerModel::liveNode() const
{
    LayeredNode *node = m_layeredNode.data();
    return node && node->state() != Node::Deleted ? node : nullptr;
}

LayeredNode *LayerModel::layeredNode() const
{
    return liveNode();
}

void LayerModel::connectNode(LayeredNode *node)
{
    // Unique connections keep the slots from running twice per signal if the same node is
    // connected again.
    const auto unique = Qt::UniqueConnection;
    connect(node, &LayeredNode::layerDeleted, this, &LayerModel::handleLayerDeleted, unique);
    connect(node, &LayeredNode::layerInserted, this, &LayerModel::handleLayerInserted, unique);
    connect(node, &LayeredNode::noOfLayersChanged, this, &LayerModel::handleNoOfLayersChanged, unique);
    connect(node, &LayeredNode::layerNameChanged, this, &LayerModel::handleLayerNameChanged, unique);
    connect(node, &Node::childRegistered, this, &LayerModel::handleLayerChildRegistered, unique);
    connect(node, &Node::childDeleted, this, &LayerModel::handleLayerChildDeleted, unique);
    connect(node, &Node::stateChanged, this, &LayerModel::handleNodeStateChanged, unique);
    connect(node, &QObject::destroyed, this, &LayerModel::handleNodeDestroyed, unique);
}

void LayerModel::setLayeredNode(LayeredNode *node)
{
    if (node == m_layeredNode.data())
        return;
    beginResetModel();
    // The old node is released before the new one is held, or its signals would go on resetting
    // this model and being passed on.
    if (m_layeredNode)
        m_layeredNode->disconnect(this);
    m_layeredNode = node;
    if (node)
        connectNode(node);
    endResetModel();
}

void LayerModel::handleNodeStateChanged(int state)
{
    if (state != Node::Deleted)
        return;
    // The node stays in memory (for undo or until it is destroyed) but is no longer shown.
    beginResetModel();
    if (m_layeredNode)
        m_layeredNode->disconnect(this);
    m_layeredNode = nullptr;
    endResetModel();
}

void LayerModel::handleNodeDestroyed()
{
    // Nothing is left to disconnect, as Qt drops the connections of a destroyed object. The reset
    // tells the views that the rows are gone.
    beginResetModel();
    m_layeredNode = nullptr;
    endResetModel();
}

int LayerModel::rowCount(const QModelIndex &parent) const
{
    const LayeredNode *node = liveNode();
    return parent.isValid() || !node ? 0 : node->noOfLayers();
}

int LayerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LayerModel::data(const QModelIndex &index, int role) const
{
    const LayeredNode *node = liveNode();
    if (!index.isValid() || !node || index.row() < 0 || index.row() >= node->noOfLayers())
        return {};
    if (index.column() == 0) {
        // The check state also answers the display role, so a delegate that draws the radio button
        // can read it from there.
        if (role == Qt::DisplayRole || role == Qt::CheckStateRole)
            return index.row() == m_currentLayer ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignHCenter);
    } else if (index.column() == 1 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        return node->layerName(index.row());
    }
    return {};
}

QVariant LayerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        if (section == 0)
            return tr("Current");
        return section == 1 ? tr("Title") : QString();
    }
    if (role == Qt::ToolTipRole) {
        if (section == 0)
            return tr("Select the current layer with the radio button here.");
        return section == 1 ? tr("Enter the layer title.") : QString();
    }
    return {};
}

Qt::ItemFlags LayerModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return result;
    if (index.column() == 0)
        result |= Qt::ItemIsUserCheckable;
    else if (index.column() == 1)
        result |= Qt::ItemIsEditable;
    return result;
}

bool LayerModel::setData(const QModelIndex &index, const QVariant &value, int)
{
    LayeredNode *node = liveNode();
    if (!index.isValid() || !node || index.row() < 0 || index.row() >= node->noOfLayers())
        return false;
    if (index.column() == 0) {
        if (value.userType() != QMetaType::Bool)
            return false;
        // False changes nothing because a radio button is cleared by choosing another row; one
        // layer thus stays current.
        if (value.toBool())
            setCurrentLayer(index.row());
        return true;
    }
    if (index.column() == 1) {
        if (value.userType() != QMetaType::QString)
            return false;
        node->setLayerName(index.row(), value.toString());
        return true;
    }
    return false;
}

void LayerModel::setCurrentLayer(int layer)
{
    // Stops a loop when a listener of currentLayerChanged sets the same layer again.
    if (layer == m_currentLayer)
        return;
    // Stored before the signal, so a listener that asks currentLayer() gets the new value. The
    // number is not checked against the layer count; one past the last row leaves no row marked.
    m_currentLayer = layer;
    emit currentLayerChanged(layer);
    refresh();
}

int LayerModel::currentLayer() const
{
    return m_currentLayer;
}

void LayerModel::handleCurrentLayerChanged(int layer)
{
    refresh();
    emit currentLayerChanged(layer);
}

void LayerModel::handleLayerDeleted(int layer)
{
    // The reset comes before the signal is passed on, so listeners find views that have already
    // let go of the old rows. The other handlers that pass on a signal keep this order.
    refresh();
    emit layerDeleted(layer);
}

void LayerModel::handleLayerInserted(int beforeLayer)
{
    refresh();
    emit layerInserted(beforeLayer);
}

void LayerModel::handleNoOfLayersChanged(int count)
{
    refresh();
    emit noOfLayersChanged(count);
}

void LayerModel::handleLayerNameChanged(int layer, const QString &name)
{
    refresh();
    emit layerNameChanged(layer, name);
}

void LayerModel::handleLayerChildRegistered(const QUuid &)
{
    refresh();
}

void LayerModel::handleLayerChildDeleted(const QUuid &)
{
    refresh();
}

void LayerModel::refresh()
{
    // Nothing is rebuilt, since the next requests read the node again. A reset makes views drop
    // their selection and any open editor.
    beginResetModel();
    endResetModel();
}

} // namespace Velto::Document
