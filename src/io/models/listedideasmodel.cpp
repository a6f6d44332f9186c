/*
 * Keeps a table of ideas that a list idea refers to and updates it with as little disturbance to
 * the views as it can. rebuild turns the listed entries into fresh rows, and adoptRows compares
 * them by id with the shown ones and announces a move, a removal, an insertion or changed values;
 * changed columns cause a full reset. Listed ideas are connected while they have a row, and their
 * signals change single cells. Sorting reorders the rows in place, and a change in the sorted
 * column queues one sort for later. Steps that move rows must mark the id index invalid.
 */
#include "io/models/listedideasmodel.h"

#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"

#include <algorithm>

namespace Velto::Document {

ListedIdeasModel::ListedIdeasModel(IdeaNode *listIdea, int layer, QObject *parent)
    : QAbstractTableModel(parent)
    , m_listIdea(listIdea)
    , m_layer(layer)
{
    // No rows are made here; they come with the first refresh() or change of layer.
    if (!listIdea)
        return;
    connect(listIdea, &Node::stateChanged, this, &ListedIdeasModel::handleListIdeaStateChanged);
    connect(listIdea, &QObject::destroyed, this, &ListedIdeasModel::forgetListIdea);
}

ListedIdeasModel::~ListedIdeasModel() = default;

IdeaNode *ListedIdeasModel::listIdea() const
{
    IdeaNode *idea = m_listIdea.data();
    return idea && idea->state() != Node::Deleted ? idea : nullptr;
}

void ListedIdeasModel::handleListIdeaStateChanged(int state)
{
    if (state == Node::Deleted)
        forgetListIdea();
}

void ListedIdeasModel::forgetListIdea()
{
    beginResetModel();
    // Runs first because it finds the ideas through m_listIdea and the ids in m_rows, which are
    // both cleared below.
    disconnectListed();
    if (m_listIdea)
        m_listIdea->disconnect(this);
    m_listIdea = nullptr;
    m_rows.clear();
    m_rowIndexValid = false;
    endResetModel();
}

void ListedIdeasModel::disconnectListed()
{
    // Uses the held pointer and not listIdea(), which is already null in the deleted state
    // although the siblings must still be reached.
    IdeaNode *list = m_listIdea.data();
    if (!list)
        return;
    for (const Row &row : qAsConst(m_rows)) {
        if (Node *idea = list->siblingById(row.id))
            idea->disconnect(this);
    }
}

int ListedIdeasModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !listIdea() ? 0 : m_rows.size();
}

QVariant ListedIdeasModel::data(const QModelIndex &index, int role) const
{
    const IdeaNode *list = listIdea();
    if (!list || !index.isValid() || index.row() >= m_rows.size() || index.column() >= columnCount())
        return {};
    if (role == Qt::BackgroundRole) {
        const DocumentSettings *settings = list->documentSettings();
        const TextViewStyle *style = settings ? settings->textViewStyle() : nullptr;
        return style ? QVariant(style->textViewBackgroundColor()) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole)
        return {};
    return cellData(m_rows.at(index.row()), index.column(), role);
}

QUuid ListedIdeasModel::ideaIdAt(int row) const
{
    return listIdea() && row >= 0 && row < m_rows.size() ? m_rows.at(row).id : QUuid();
}

QUuid ListedIdeasModel::referringIdAt(int row, int k) const
{
    if (!listIdea() || row < 0 || row >= m_rows.size())
        return {};
    const QList<QUuid> &ids = m_rows.at(row).referringIds;
    return k >= 0 && k < ids.size() ? ids.at(k) : QUuid();
}

int ListedIdeasModel::rowOf(const QUuid &id) const
{
    // A renumbering sends one signal per listed idea: the rows are looked up through an index that
    // is made again only after the rows moved.
    if (!m_rowIndexValid) {
        m_rowIndex.clear();
        m_rowIndex.reserve(m_rows.size());
        // Goes from the last row up so that the first row wins for a repeated id: with the same id
        // in rows 1 and 3, row 1 is inserted last and replaces 3.
        for (int row = m_rows.size() - 1; row >= 0; --row)
            m_rowIndex.insert(m_rows.at(row).id, row);
        m_rowIndexValid = true;
    }
    return m_rowIndex.value(id, -1);
}

void ListedIdeasModel::refresh()
{
    rebuild();
}

void ListedIdeasModel::setLayerAndRebuild(int layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    rebuild();
}

void ListedIdeasModel::rebuild()
{
    IdeaNode *list = listIdea();
    if (!list)
        return;
    const QList<ReferencedIdeaEntry> entries = listedEntries(*list);
    QVector<Row> newRows;
    newRows.reserve(entries.size());
    for (const ReferencedIdeaEntry &entry : entries) {
        // Only ideas that exist and are of the model's kind make rows.
        IdeaNode *idea = IdeaNode::toIdeaNode(list->siblingById(entry.id));
        Row row;
        // The size of newRows is the position this row will get, so skipped entries leave no gaps.
        if (!idea || !makeRow(*idea, entry, newRows.size(), row))
            continue;
        row.id = entry.id;
        row.referringIds = entry.referringIds;
        row.title = idea->title();
        newRows.append(row);
    }
    adoptRows(std::move(newRows));
}

void ListedIdeasModel::connectRows(int first, int last)
{
    IdeaNode *list = m_listIdea.data();
    for (int row = first; list && row <= last; ++row) {
        IdeaNode *idea = IdeaNode::toIdeaNode(list->siblingById(m_rows.at(row).id));
        if (!idea)
            continue;
        // Unique, because an idea may be connected already, for instance when its id is in two
        // rows.
        connect(idea, QOverload<const QUuid &, const QString &>::of(&Node::titleChanged), this,
            &ListedIdeasModel::onIdeaNodeTitleChanged, Qt::UniqueConnection);
        connectListed(*idea);
    }
}

bool ListedIdeasModel::columnsChangeWith(const QVector<Row> &) const
{
    // False lets adoptRows update row by row; true would make it reset the model and call
    // adoptColumns.
    return false;
}

void ListedIdeasModel::adoptColumns()
{ }

void ListedIdeasModel::adoptRows(QVector<Row> &&newRows)
{
    const int oldCount = m_rows.size();
    const int newCount = newRows.size();
    int prefix = 0;
    // Finds the rows that stay at both ends. From A B C D to A X C D the prefix is 1 and the
    // suffix 2, so one row is removed and one added. The suffix stops at the prefix: from A A to A
    // it is 0, and one row is removed.
    while (prefix < oldCount && prefix < newCount && m_rows.at(prefix).id == newRows.at(prefix).id)
        ++prefix;
    int suffix = 0;
    while (suffix < oldCount - prefix && suffix < newCount - prefix
        && m_rows.at(oldCount - 1 - suffix).id == newRows.at(newCount - 1 - suffix).id)
        ++suffix;
    int removed = oldCount - prefix - suffix;
    int added = newCount - prefix - suffix;

    // Asked while m_rows still holds the old rows.
    const bool newColumns = columnsChangeWith(newRows);
    // A single row that moved (a new idea taking its place in the list after it came) moves.
    if (!newColumns && removed == added && removed >= 2 && moveOneRow(newRows, prefix, removed))
        removed = added = 0;
    // New columns reset; otherwise the block between the rows that stayed at both ends is replaced,
    // and the rows of ideas that stay keep their connections.
    if (newColumns) {
        beginResetModel();
        disconnectListed();
        m_rows = std::move(newRows);
        m_rowIndexValid = false;
        adoptColumns();
        connectRows(0, m_rows.size() - 1);
        endResetModel();
        return;
    }
    if (removed > 0) {
        IdeaNode *list = m_listIdea.data();
        beginRemoveRows(QModelIndex(), prefix, prefix + removed - 1);
        // The ids are read from the old rows, so the ideas are disconnected before the rows go.
        for (int row = prefix; row < prefix + removed; ++row) {
            if (Node *idea = list ? list->siblingById(m_rows.at(row).id) : nullptr)
                idea->disconnect(this);
        }
        m_rows.remove(prefix, removed);
        m_rowIndexValid = false;
        endRemoveRows();
    }
    if (added > 0) {
        beginInsertRows(QModelIndex(), prefix, prefix + added - 1);
        // Opens empty places first. The prefix is equally long in both lists, so the same row
        // number serves for both.
        m_rows.insert(prefix, added, Row());
        m_rowIndexValid = false;
        for (int row = prefix; row < prefix + added; ++row)
            m_rows[row] = newRows.at(row);
        connectRows(prefix, prefix + added - 1);
        endInsertRows();
    }
    // The rows now hold the same ideas in the same order; report the values that changed.
    int first = -1;
    int last = -1;
    // newRows is still read here, which is why it is moved from in the reset branch alone. One
    // range covers the changes: if rows 2 and 5 differ, rows 2 to 5 are reported.
    for (int row = 0; row < m_rows.size(); ++row) {
        Row &shown = m_rows[row];
        const Row &fresh = newRows.at(row);
        if (shown.title == fresh.title && shown.number == fresh.number && shown.refType == fresh.refType
            && shown.referringIds == fresh.referringIds && shown.reference == fresh.reference)
            continue;
        shown = fresh;
        if (first < 0)
            first = row;
        last = row;
    }
    if (first >= 0)
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

bool ListedIdeasModel::moveOneRow(const QVector<Row> &newRows, int first, int count)
{
    const int last = first + count - 1;
    const auto sameIds = [&](int oldFirst, int newFirst, int length) {
        for (int i = 0; i < length; ++i) {
            if (m_rows.at(oldFirst + i).id != newRows.at(newFirst + i).id)
                return false;
        }
        return true;
    };
    int from = -1;
    int to = -1;
    // The block matches when one end row went to the other end and the rest slid by one. From A B
    // C to B C A, the first row goes to the last place; from A B C to C A B, the last goes to the
    // first.
    if (m_rows.at(first).id == newRows.at(last).id && sameIds(first + 1, first, count - 1)) {
        from = first;
        to = last;
    } else if (m_rows.at(last).id == newRows.at(first).id && sameIds(first, first + 1, count - 1)) {
        from = last;
        to = first;
    } else {
        return false;
    }
    // Qt wants the row before which the moved one lands, in the old numbering: moving row 1 down
    // to 3 needs 4, moving 3 up to 1 needs 1. QVector::move takes the final position.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    m_rows.move(from, to);
    m_rowIndexValid = false;
    endMoveRows();
    return true;
}

void ListedIdeasModel::cellChanged(int row, int column)
{
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
    // Another column cannot change the order, and a queued sort will see this change too.
    if (column != m_sortColumn || m_sortPending)
        return;
    // One sort after a burst of changes (a renumbering changes every row) rather than one each.
    m_sortPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so later changes can queue a new sort. The list idea may have been
            // deleted since the call was queued.
            m_sortPending = false;
            if (listIdea())
                sort(m_sortColumn, m_sortOrder);
        },
        Qt::QueuedConnection);
}

void ListedIdeasModel::onIdeaNodeTitleChanged(const QUuid &id, const QString &title)
{
    const int row = listIdea() ? rowOf(id) : -1;
    if (row < 0)
        return;
    m_rows[row].title = title;
    cellChanged(row, 1);
}

bool ListedIdeasModel::titleLess(const Row &a, const Row &b)
{
    // Lower case on both sides puts "alpha" before "Beta", which a plain comparison would reverse.
    return a.title.toLower() < b.title.toLower();
}

void ListedIdeasModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    // Descending order swaps the arguments instead of reversing the result, so rows with equal
    // keys keep their order both ways. A column that sortsBy refuses leaves the rows as they are.
    if (m_rows.size() >= 2 && sortsBy(column)) {
        if (order == Qt::AscendingOrder)
            std::stable_sort(m_rows.begin(), m_rows.end(),
                [&](const Row &a, const Row &b) { return lessThan(a, b, column); });
        else
            std::stable_sort(m_rows.begin(), m_rows.end(),
                [&](const Row &a, const Row &b) { return lessThan(b, a, column); });
    }
    m_rowIndexValid = false;
    endResetModel();
    // Kept for the queued sort in cellChanged, even when this call moved nothing.
    m_sortColumn = column;
    m_sortOrder = order;
}

} // namespace Velto::Document
