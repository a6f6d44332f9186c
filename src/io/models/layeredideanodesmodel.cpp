/*
 * Builds a table from the ideas among one node's children and turns edits of its cells into calls
 * on those ideas. setLayeredNode lists and connects the children; after that, signals of the node
 * add or remove single rows, and signals of an idea reach cellChanged, which finds the row and
 * announces one cell. The model holds the list of ideas and a row index over it, while titles,
 * states and layer names are read from the live objects on request. Deleting or destroying the
 * node empties the table.
 */
#include "io/models/layeredideanodesmodel.h"

#include "document/core/layerednode.h"
#include "document/core/nodetypes.h"
#include "document/ideas/ideanode.h"

namespace Velto::Document {

// The two flags are set before the body runs because setLayeredNode already announces the check
// box columns, which depend on them. A null node returns there at once, as none is held yet.
LayeredIdeaNodesModel::LayeredIdeaNodesModel(
    QObject *parent, LayeredNode *node, bool showLocked, bool showStatus)
    : QAbstractTableModel(parent)
    , m_showLocked(showLocked)
    , m_showStatus(showStatus)
{
    // A node given here is listed at once: a model that showed no rows for it would be of no use.
    setLayeredNode(node);
}

LayeredIdeaNodesModel::~LayeredIdeaNodesModel() = default;

LayeredNode *LayeredIdeaNodesModel::liveNode() const
{
    // Null both after the node is destroyed and while it is in the deleted state, so callers need
    // one test for either case.
    LayeredNode *node = m_layeredNode.data();
    return node && node->state() != Node::Deleted ? node : nullptr;
}

LayeredNode *LayeredIdeaNodesModel::layeredNode() const
{
    return liveNode();
}

int LayeredIdeaNodesModel::noOfLayers() const
{
    const LayeredNode *node = liveNode();
    return node ? node->noOfLayers() : 0;
}

void LayeredIdeaNodesModel::connectIdea(IdeaNode *idea)
{
    // Unique connections keep a second call for the same idea from running the slots twice per
    // signal.
    const auto unique = Qt::UniqueConnection;
    connect(idea, QOverload<const QUuid &, const QString &>::of(&Node::titleChanged), this,
        &LayeredIdeaNodesModel::handleIdeaTitleChanged, unique);
    connect(idea, &DrawableNode::visibilityChanged, this, &LayeredIdeaNodesModel::handleIdeaVisibilityChanged,
        unique);
    connect(idea, &DrawableNode::isLockedChanged, this, &LayeredIdeaNodesModel::handleIdeaIsLockedChanged,
        unique);
    connect(idea, &IdeaNode::statusChanged, this, &LayeredIdeaNodesModel::handleIdeaStatusChanged, unique);
}

void LayeredIdeaNodesModel::disconnectIdea(IdeaNode *idea)
{
    // A guarded pointer from m_ideas is null once its idea is destroyed, and Qt drops the
    // connections of a destroyed object itself.
    if (idea)
        idea->disconnect(this);
}

void LayeredIdeaNodesModel::setLayeredNode(LayeredNode *node)
{
    // forgetNode clears the held pointer when the node is deleted, so the same node can be set
    // again afterwards and is then listed anew.
    if (node == m_layeredNode.data())
        return;
    beginResetModel();
    dropNode();
    m_layeredNode = node;
    if (node) {
        const auto unique = Qt::UniqueConnection;
        connect(node, &LayeredNode::layerDeleted, this, &LayeredIdeaNodesModel::handleLayerDeleted, unique);
        connect(node, &LayeredNode::layerInserted, this, &LayeredIdeaNodesModel::handleLayerInserted, unique);
        connect(node, &LayeredNode::noOfLayersChanged, this, &LayeredIdeaNodesModel::handleNoOfLayersChanged,
            unique);
        connect(node, &LayeredNode::layerNameChanged, this, &LayeredIdeaNodesModel::handleLayerNameChanged,
            unique);
        connect(node, &Node::childRegistered, this, &LayeredIdeaNodesModel::handleChildRegistered, unique);
        connect(node, &Node::childDeleted, this, &LayeredIdeaNodesModel::handleChildDeleted, unique);
        connect(node, &Node::stateChanged, this, &LayeredIdeaNodesModel::handleNodeStateChanged, unique);
        connect(node, &QObject::destroyed, this, &LayeredIdeaNodesModel::handleNodeDestroyed, unique);
        if (node->state() != Node::Deleted) {
            const QVector<Node *> children = node->childNodes();
            m_ideas.reserve(children.size());
            for (Node *child : children) {
                if (IdeaNode *idea = IdeaNode::toIdeaNode(child)) {
                    m_ideas.append(idea);
                    connectIdea(idea);
                }
            }
        }
    }
    // The new node is held by now, so the list counts its layers. Listeners get it before the
    // views are told that the reset is over.
    emit checkBoxColumnsChanged(checkBoxColumns());
    endResetModel();
}

void LayeredIdeaNodesModel::dropNode()
{
    if (m_layeredNode)
        m_layeredNode->disconnect(this);
    for (const QPointer<IdeaNode> &idea : qAsConst(m_ideas))
        disconnectIdea(idea);
    m_ideas.clear();
    // The index and its count go with the rows. If m_indexedRows stayed at 5, rowOfListed would
    // take the first five rows of the next node as indexed and not find them.
    m_rowIndex.clear();
    m_indexedRows = 0;
    m_layeredNode = nullptr;
}

void LayeredIdeaNodesModel::forgetNode()
{
    beginResetModel();
    dropNode();
    endResetModel();
}

void LayeredIdeaNodesModel::handleNodeStateChanged(int state)
{
    if (state == Node::Deleted)
        forgetNode();
}

void LayeredIdeaNodesModel::handleNodeDestroyed()
{
    forgetNode();
}

void LayeredIdeaNodesModel::setShowLocked(bool on)
{
    // Resets even when the value is unchanged. Showing the column moves the layer columns one to
    // the right, so the check box columns are announced anew.
    beginResetModel();
    m_showLocked = on;
    emit checkBoxColumnsChanged(checkBoxColumns());
    endResetModel();
}

void LayeredIdeaNodesModel::setShowStatus(bool on)
{
    beginResetModel();
    m_showStatus = on;
    emit checkBoxColumnsChanged(checkBoxColumns());
    endResetModel();
}

QList<int> LayeredIdeaNodesModel::checkBoxColumns() const
{
    // With status, lock and two layers shown the result is 3, 4, 5: the lock column, then the
    // layers.
    QList<int> columns;
    if (m_showLocked)
        columns.append(lockedColumn());
    const int first = firstLayerColumn();
    const int layers = noOfLayers();
    for (int layer = 0; layer < layers; ++layer)
        columns.append(first + layer);
    return columns;
}

int LayeredIdeaNodesModel::firstLayerColumn() const
{
    // Title and type take columns 0 and 1. With both optional columns the layers start at 2 + 1 +
    // 1 = 4, with neither at 2.
    return 2 + (m_showStatus ? 1 : 0) + (m_showLocked ? 1 : 0);
}

int LayeredIdeaNodesModel::lockedColumn() const
{
    // No valid index has column -1, so comparisons with a hidden column fail and cellChanged drops
    // signals for it.
    if (!m_showLocked)
        return -1;
    return m_showStatus ? 3 : 2;
}

int LayeredIdeaNodesModel::statusColumn() const
{
    return m_showStatus ? 2 : -1;
}

IdeaNode *LayeredIdeaNodesModel::ideaAt(int row) const
{
    if (!liveNode() || row < 0 || row >= m_ideas.size())
        return nullptr;
    return m_ideas.at(row).data();
}

int LayeredIdeaNodesModel::rowOfIdea(const QUuid &id) const
{
    if (!liveNode())
        return -1;
    // A scan by id works from the rows alone and does not need the node to find the idea. Rows
    // whose idea was destroyed are passed over.
    for (int row = 0; row < m_ideas.size(); ++row) {
        const IdeaNode *idea = m_ideas.at(row).data();
        if (idea && idea->id() == id)
            return row;
    }
    return -1;
}

int LayeredIdeaNodesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !liveNode() ? 0 : m_ideas.size();
}

int LayeredIdeaNodesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : firstLayerColumn() + noOfLayers();
}

QVariant LayeredIdeaNodesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const IdeaNode *idea = ideaAt(index.row());
    if (!idea)
        return {};
    const int column = index.column();
    const bool display = role == Qt::DisplayRole;
    const bool edit = role == Qt::EditRole;
    if (column == 0)
        return display ? QVariant(idea->title()) : QVariant();
    if (column == 1)
        return display ? QVariant(NodeTypes::typeName(idea->subtype())) : QVariant();
    if (column == statusColumn())
        return display || edit ? QVariant(idea->status()) : QVariant();
    if (column == lockedColumn())
        return display ? QVariant(idea->isLocked()) : QVariant();
    // The columns left are the layers: with the first at 4, column 5 is layer 1.
    const int layer = column - firstLayerColumn();
    if (layer >= 0 && layer < noOfLayers() && (display || edit))
        return idea->isVisible(layer);
    return {};
}

QVariant LayeredIdeaNodesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const bool display = role == Qt::DisplayRole;
    if (!display && role != Qt::ToolTipRole)
        return {};
    if (section == 0)
        return display ? tr("Title") : tr("Idea title.");
    if (section == 1)
        return display ? tr("Type") : tr("Idea type.");
    if (section == statusColumn())
        return display ? tr("Status") : tr("Shows the idea status.");
    if (section == lockedColumn())
        return display ? tr("Locked?") : tr("Shows whether an idea is locked.");
    if (!display)
        return tr("Layer title");
    const LayeredNode *node = liveNode();
    if (!node)
        return QString();
    const int layer = section - firstLayerColumn();
    const QString name = node->layerName(layer);
    // An unnamed layer 0 reads "0:[unnamed layer]"; the number counts from zero.
    return tr("%1:%2").arg(layer).arg(name.isEmpty() ? tr("[unnamed layer]") : name);
}

Qt::ItemFlags LayeredIdeaNodesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return result;
    if (index.column() == statusColumn())
        result |= Qt::ItemIsEditable;
    else if (index.column() == lockedColumn() || index.column() >= firstLayerColumn())
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool LayeredIdeaNodesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount())
        return false;
    IdeaNode *idea = ideaAt(index.row());
    if (!idea)
        return false;
    const int column = index.column();
    // The type must match exactly: an int for the lock or a bool for the status is refused, though
    // QVariant could convert it.
    const int type = value.userType();
    if (column == statusColumn()) {
        if (type != QMetaType::Int)
            return false;
        // No dataChanged is emitted here; the cell is announced when the idea's own signal reaches
        // cellChanged.
        idea->setStatus(value.toInt());
        return true;
    }
    if (column == lockedColumn()) {
        if (type != QMetaType::Bool)
            return false;
        idea->setIsLocked(value.toBool());
        return true;
    }
    const int layer = column - firstLayerColumn();
    if (layer < 0 || layer >= noOfLayers() || type != QMetaType::Bool)
        return false;
    idea->setVisible(layer, value.toBool());
    return true;
}

void LayeredIdeaNodesModel::handleChildRegistered(const QUuid &id)
{
    LayeredNode *node = liveNode();
    if (!node)
        return;
    IdeaNode *idea = IdeaNode::toIdeaNode(node->childById(id));
    if (!idea)
        return;
    // An idea that is listed already keeps its single row, which must be settled before
    // beginInsertRows announces another.
    if (rowOfListed(idea) >= 0)
        return;
    // Adding at the end leaves the numbers of the indexed rows valid, so the index is not cut.
    const int row = m_ideas.size();
    beginInsertRows(QModelIndex(), row, row);
    m_ideas.append(idea);
    connectIdea(idea);
    endInsertRows();
}

void LayeredIdeaNodesModel::handleChildDeleted(const QUuid &id)
{
    const int row = rowOfIdea(id);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // The row still supplies the idea to disconnect and the key to drop, so both steps come before
    // its removal.
    disconnectIdea(m_ideas.at(row));
    m_rowIndex.remove(m_ideas.at(row).data());
    // The rows behind the removed one move up. With five rows indexed and row 2 removed, the count
    // falls to 2 and the next lookup numbers the new rows 2 and 3 again.
    m_indexedRows = qMin(m_indexedRows, row);
    m_ideas.remove(row);
    endRemoveRows();
}

int LayeredIdeaNodesModel::rowOfSignalling(const QUuid &id) const
{
    // The idea is found by its id in the document and then by address through an index of the rows,
    // which rows added at the end extend and a removed row cuts back to it. Asking Qt for the sender
    // would walk every idea connected to the model, for each signal.
    if (LayeredNode *node = liveNode()) {
        if (const IdeaNode *idea = IdeaNode::toIdeaNode(node->childById(id))) {
            const int row = rowOfListed(idea);
            if (row >= 0)
                return row;
        }
    }
    // An idea that the node does not find by id, or the index does not confirm, is still sought by
    // a scan.
    return rowOfIdea(id);
}

int LayeredIdeaNodesModel::rowOfListed(const IdeaNode *idea) const
{
    // Extends the index to the rows added or renumbered since the last lookup; inserting
    // overwrites the old number of an idea that moved up.
    for (; m_indexedRows < m_ideas.size(); ++m_indexedRows)
        m_rowIndex.insert(m_ideas.at(m_indexedRows).data(), m_indexedRows);
    const int row = m_rowIndex.value(idea, -1);
    // The hit is checked against the row itself, since a key can outlive its idea and the address
    // may be used again.
    return row >= 0 && row < m_ideas.size() && m_ideas.at(row).data() == idea ? row : -1;
}

void LayeredIdeaNodesModel::cellChanged(const QUuid &id, int column)
{
    if (!liveNode() || column < 0 || column >= columnCount())
        return;
    const int row = rowOfSignalling(id);
    if (row < 0)
        return;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
}

void LayeredIdeaNodesModel::handleIdeaTitleChanged(const QUuid &id, const QString &)
{
    cellChanged(id, 0);
}

void LayeredIdeaNodesModel::handleIdeaVisibilityChanged(const QUuid &id, int layer, bool)
{
    // Checked before the addition: with the layers starting at 4, layer -1 would otherwise name
    // column 3, the lock.
    if (layer >= 0 && layer < noOfLayers())
        cellChanged(id, firstLayerColumn() + layer);
}

void LayeredIdeaNodesModel::handleIdeaIsLockedChanged(const QUuid &id, bool)
{
    cellChanged(id, lockedColumn());
}

void LayeredIdeaNodesModel::handleIdeaStatusChanged(const QUuid &id, int)
{
    cellChanged(id, statusColumn());
}

void LayeredIdeaNodesModel::handleNoOfLayersChanged(int)
{
    // The list ends with the layer columns, so a new layer count changes it.
    emit checkBoxColumnsChanged(checkBoxColumns());
    refresh();
}

void LayeredIdeaNodesModel::handleCurrentLayerChanged(int)
{
    refresh();
}

void LayeredIdeaNodesModel::handleOrderLayerChanged(int)
{
    refresh();
}

void LayeredIdeaNodesModel::handleLayerDeleted(int)
{
    refresh();
}

void LayeredIdeaNodesModel::handleLayerInserted(int)
{
    refresh();
}

void LayeredIdeaNodesModel::handleLayerNameChanged(int, const QString &)
{
    refresh();
}

void LayeredIdeaNodesModel::refresh()
{
    // An empty reset is enough because layer counts, names and visibility are read on request and
    // m_ideas does not depend on them. Views lose their selection and persistent indexes.
    beginResetModel();
    endResetModel();
}

} // namespace Velto::Document
