/*
 * Shows a table of contents from a snapshot of rows, taken from the entries that the contents idea
 * has on one layer. rebuild() takes the snapshot and connects to the listed ideas; the slots then
 * patch single rows, or rebuild when the set of entries no longer matches. Sorting moves rows but
 * leaves their sequence numbers alone, so the slots look rows up by idea id and never by number.
 * Once the contents idea is deleted, liveTocIdea() returns null and the table is emptied.
 */
#include "io/models/ideatocmodel.h"

#include "document/core/nodetypes.h"
#include "document/ideas/headingidbatch.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"

#include <QColor>
#include <QHash>

#include <algorithm>

namespace Velto::Document {

namespace {

// The values index the title and tip arrays in headerData(), so both must keep this order. The
// word count columns come last, which lets columnCount() hide them by returning a smaller number.
enum TocModelColumn
{
    TocNumberColumn = 0,
    TocIdColumn = 1,
    TocTitleColumn = 2,
    TocSectionWordsColumn = 3,
    TocShareColumn = 4,
    TocIdeaWordsColumn = 5,
    TocColumnCount = 6,
};

// The bits of the change flags of a tree value (level, priority, central) and of a changed neighbour list.
constexpr int treeValueFlag = 0x200;
constexpr int neighboursFlag = 0x8;

const TOCStyle *tocModelStyle(const IdeaNode *idea)
{
    const DocumentSettings *settings = idea ? idea->documentSettings() : nullptr;
    return settings ? settings->tocStyle() : nullptr;
}

} // namespace

IdeaTOCModel::IdeaTOCModel(IdeaNode *tocIdea, int layer, QObject *parent)
    : QAbstractTableModel(parent)
    , m_tocIdea(tocIdea)
    , m_layer(layer)
{
    // Without an idea the model stays empty and connects to nothing; the other methods get null
    // from liveTocIdea().
    if (!tocIdea)
        return;
    connect(tocIdea, &IdeaNode::tocIdeaListChanged, this, &IdeaTOCModel::onIdeaListChanged);
    // Links made or removed and new levels or priorities below the parent may change the entries
    // without any sibling coming or going (an undone deletion links its idea after registering it).
    if (Node *parent = tocIdea->parentNode()) {
        // Kept so that onTocIdeaGone() can still drop this connection when the idea itself may no
        // longer exist.
        m_treeParent = parent;
        connect(parent, &Node::nodeChanged, this, &IdeaTOCModel::onTreeChanged);
    }
    // A deleted idea waits for the event loop; its rows go at once.
    connect(tocIdea, &Node::stateChanged, this, [this](int state) {
        if (state == Node::Deleted)
            onTocIdeaGone();
    });
    // Covers an idea destroyed without passing through the deleted state. When both signals
    // arrive, the second only resets a table that is already empty.
    connect(tocIdea, &QObject::destroyed, this, &IdeaTOCModel::onTocIdeaGone);
    if (const TOCStyle *style = tocModelStyle(tocIdea)) {
        connect(style, &TOCStyle::includeIdeaTypeInTOCChanged, this, &IdeaTOCModel::onIdeaTypeInTOCChanged,
            Qt::UniqueConnection);
        connect(style, &TOCStyle::ideaTypeUsesLabelChanged, this, &IdeaTOCModel::onIdeaTypeUsesLabelChanged,
            Qt::UniqueConnection);
        connect(style, &TOCStyle::showWordCountMaxLevelChanged, this,
            &IdeaTOCModel::onShowWordCountMaxLevelChanged);
        m_showWordCountMaxLevel = style->showWordCountMaxLevel();
    }
    rebuild();
}

IdeaTOCModel::~IdeaTOCModel() = default;

// An idea in the deleted state counts as gone although its object still exists.
IdeaNode *IdeaTOCModel::liveTocIdea() const
{
    IdeaNode *idea = m_tocIdea.data();
    return idea && idea->state() != Node::Deleted ? idea : nullptr;
}

int IdeaTOCModel::rowCount(const QModelIndex &parent) const
{
    // The rows go, announced, as soon as the idea is deleted.
    return parent.isValid() ? 0 : m_rows.size();
}

int IdeaTOCModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Without word counts the first one's column number, 3, is also the number of columns left:
    // number, id and title.
    return TOCStyle::showWordCountEnabled() ? TocColumnCount : TocSectionWordsColumn;
}

bool IdeaTOCModel::showsWordCounts(const Row &row) const
{
    // With a maximum level of 2, rows of level 3 and below still show their counts, and a row of
    // level 4 leaves them blank.
    return row.level <= m_showWordCountMaxLevel + 1;
}

QVariant IdeaTOCModel::data(const QModelIndex &index, int role) const
{
    const IdeaNode *toc = liveTocIdea();
    if (!toc || !index.isValid() || index.row() < 0 || index.row() >= m_rows.size() || index.column() < 0
        || index.column() >= columnCount())
        return QVariant();
    // The background is the same for all cells, so it is answered before a row is looked at.
    if (role == Qt::BackgroundRole) {
        const DocumentSettings *settings = toc->documentSettings();
        const TextViewStyle *style = settings ? settings->textViewStyle() : nullptr;
        return style ? QVariant(style->textViewBackgroundColor()) : QVariant();
    }
    const Row &row = m_rows.at(index.row());
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        const bool left = column == TocIdColumn || column == TocTitleColumn;
        return int((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (column) {
    case TocNumberColumn:
        // Returned as text for display only; sortRows() compares the integer, so 10 comes after 9.
        return QString::number(row.sequenceNumber);
    case TocIdColumn:
        return headingStyle(toc).format(row.headingId, false, true);
    case TocTitleColumn:
        return row.title;
    default:
        break;
    }
    // The word counts are shown, not edited.
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (column) {
    case TocSectionWordsColumn:
        return showsWordCounts(row) ? QVariant(QString::number(row.sectionWordCount)) : QVariant();
    case TocShareColumn:
        // Without a positive total there is nothing to divide by, and the cell stays blank.
        if (!showsWordCounts(row) || m_totalWordCount <= 0)
            return QVariant();
        // A section of 50 words in a total of 400 gives "12.5".
        return QString::number(float(row.sectionWordCount) * 100 / float(m_totalWordCount), 'f', 1);
    case TocIdeaWordsColumn:
        return QString::number(row.ideaWordCount);
    default:
        return QVariant();
    }
}

const Util::HeadingIdStyle &IdeaTOCModel::headingStyle(const IdeaNode *toc) const
{
    // What IdeaNode::headingIdStyle() gives, read for every shown number: parsed only when its text
    // differs from the last one.
    const DocumentSettings *settings = toc->documentSettings();
    const TextViewStyle *style = settings ? settings->textViewStyle() : nullptr;
    const QString text = style ? style->textViewHeadingStyle() : QString();
    // The flag tells "nothing parsed yet" from "parsed an empty text", which the text comparison
    // alone could not do on the first call.
    if (!m_headingStyleParsed || text != m_headingStyleText) {
        m_headingStyle = style ? Util::HeadingIdStyle(text) : Util::HeadingIdStyle();
        m_headingStyleText = text;
        m_headingStyleParsed = true;
    }
    return m_headingStyle;
}

QVariant IdeaTOCModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::BackgroundRole) {
        const IdeaNode *toc = liveTocIdea();
        const DocumentSettings *settings = toc ? toc->documentSettings() : nullptr;
        const TextViewStyle *style = settings ? settings->textViewStyle() : nullptr;
        return style ? QVariant(style->textViewBackgroundColor()) : QVariant();
    }
    // Checked against the full column count and not columnCount(), so hidden word count columns
    // have header texts too, while the lookups below stay within their six entries.
    if (orientation != Qt::Horizontal || section < 0 || section >= TocColumnCount)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        static const char *const titles[] = { QT_TR_NOOP("Number"), QT_TR_NOOP("Id"), QT_TR_NOOP("Title"),
            QT_TR_NOOP("# Words / Section"), QT_TR_NOOP("% Words"), QT_TR_NOOP("# Words / Idea") };
        // The array holds the untranslated texts, marked for extraction; the translation is looked
        // up on each call.
        return tr(titles[section]);
    }
    case Qt::ToolTipRole: {
        static const char *const tips[] = { QT_TR_NOOP("Sequence number of this section"),
            QT_TR_NOOP("Chapter, section, subsection number"), QT_TR_NOOP("Section Title"),
            QT_TR_NOOP("Number of words contained in this section and contained sub-sections."),
            QT_TR_NOOP("Percent of words contained in this section of the total."),
            QT_TR_NOOP("Number of words contained in this idea only.") };
        return tr(tips[section]);
    }
    case Qt::TextAlignmentRole:
        // An empty value leaves the alignment of these two headers to the view.
        if (section == TocIdColumn || section == TocTitleColumn)
            return QVariant();
        return int(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

QUuid IdeaTOCModel::ideaIdAt(int row) const
{
    // A row out of range gives a null id.
    return row >= 0 && row < rowCount() ? m_rows.at(row).id : QUuid();
}

void IdeaTOCModel::refresh()
{
    rebuild();
}

void IdeaTOCModel::setLayer(int layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    rebuild();
}

IdeaNode *IdeaTOCModel::findIdea(const QUuid &id) const
{
    const IdeaNode *toc = liveTocIdea();
    return toc ? IdeaNode::toIdeaNode(toc->siblingById(id)) : nullptr;
}

// The result keeps the order of the contents list. rebuild() and updateSequenceNumbers() both
// number the ideas by their position in it, so both must go through this filter to agree.
QVector<IdeaNode *> IdeaTOCModel::entryIdeas() const
{
    QVector<IdeaNode *> ideas;
    const IdeaNode *toc = liveTocIdea();
    if (!toc)
        return ideas;
    const QVector<QUuid> entries = toc->tocEntries(m_layer);
    ideas.reserve(entries.size());
    for (const QUuid &id : entries) {
        // Only ideas that are there and can be entries make rows.
        IdeaNode *idea = findIdea(id);
        if (idea && idea != toc && !NodeTypes::isObjectType(idea->subtype()))
            ideas.append(idea);
    }
    return ideas;
}

// Searches by id because sorting may have put the row anywhere; -1 means the idea has no row.
int IdeaTOCModel::rowOf(const QUuid &id) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == id)
            return row;
    }
    return -1;
}

void IdeaTOCModel::disconnectIdeas()
{
    // Without this, ideas that dropped out of the list would go on calling the slots. The pointers
    // are guarded, so an idea destroyed in the meantime is skipped.
    for (const QPointer<IdeaNode> &idea : qAsConst(m_connected)) {
        if (idea)
            disconnect(idea, nullptr, this, nullptr);
    }
    m_connected.clear();
}

void IdeaTOCModel::connectIdea(IdeaNode *idea)
{
    // The last declared signal first: an idea that nothing listens to yet then makes room for its
    // listeners once instead of growing that room signal by signal.
    connect(idea, &IdeaNode::headingIdChanged, this, &IdeaTOCModel::onIdeaNodeHeadingIdChanged,
        Qt::UniqueConnection);
    connect(idea, &IdeaNode::levelChanged, this, &IdeaTOCModel::onIdeaNodeLevelChanged, Qt::UniqueConnection);
    connect(idea, &IdeaNode::priorityChanged, this, &IdeaTOCModel::onIdeaNodePriorityChanged,
        Qt::UniqueConnection);
    connect(idea, &IdeaNode::subtreeWordCountChanged, this, &IdeaTOCModel::onIdeaNodeSubtreeWordCountChanged,
        Qt::UniqueConnection);
    connect(idea, &IdeaNode::wordCountChanged, this, &IdeaTOCModel::onIdeaNodeWordCountChanged,
        Qt::UniqueConnection);
    // titleChanged is overloaded; this form carries the id that the slot needs to find the row.
    connect(idea, qOverload<const QUuid &, const QString &>(&Node::titleChanged), this,
        &IdeaTOCModel::onIdeaNodeTitleChanged, Qt::UniqueConnection);
}

void IdeaTOCModel::rebuild()
{
    IdeaNode *toc = liveTocIdea();
    // Leaves the rows untouched when the idea is gone; clearing them then is the work of
    // onTocIdeaGone().
    if (!toc)
        return;
    beginResetModel();
    disconnectIdeas();
    m_rows.clear();
    m_totalWordCount = 0;
    if (IdeaNode *root = toc->centralIdea(m_layer)) {
        // The words below the central idea are the 100 percent of the share column. Without a
        // central idea the total stays 0 and no shares are shown.
        m_totalWordCount = root->subtreeWordCount(m_layer);
        connect(root, &IdeaNode::subtreeWordCountChanged, this, &IdeaTOCModel::onTotalWordCountChanged,
            Qt::UniqueConnection);
        // If the central idea is an entry as well, it is held twice, and the second disconnect
        // finds nothing left to do.
        m_connected.append(root);
    }
    const QVector<IdeaNode *> ideas = entryIdeas();
    // A table of thousands of entries shares the climbs and counts of their numbers.
    const HeadingIdBatch numbering;
    m_rows.reserve(ideas.size());
    for (IdeaNode *idea : ideas) {
        Row row;
        row.id = idea->id();
        // Taken before the row is appended, so the first entry gets 1.
        row.sequenceNumber = m_rows.size() + 1;
        row.headingId = idea->headingId(m_layer);
        row.level = idea->level(m_layer);
        row.title = idea->title();
        // Lowered once here and not in each comparison of a sort; whoever changes the title must
        // change this key too.
        row.titleKey = row.title.toLower();
        row.ideaWordCount = idea->wordCount();
        row.sectionWordCount = idea->subtreeWordCount(m_layer);
        m_rows.append(row);
        connectIdea(idea);
        m_connected.append(idea);
    }
    // Applies the last chosen order within the same reset, so a rebuild does not throw away the
    // user's sorting.
    sortRows(m_sortColumn, m_sortOrder);
    endResetModel();
}

// Announced as a full reset, so model indexes taken before a sort are no longer valid after it.
void IdeaTOCModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    sortRows(column, order);
    endResetModel();
}

void IdeaTOCModel::sortRows(int column, Qt::SortOrder order)
{
    // Remembered before the range check: with a column such as -1 the rows stay as they are now,
    // and the next rebuild leaves them in contents order.
    m_sortColumn = column;
    m_sortOrder = order;
    // Replaces a zero total by 1 to keep the division in the share comparison defined.
    const double total = m_totalWordCount != 0 ? m_totalWordCount : 1;
    const auto less = [column, total](const Row &a, const Row &b) {
        switch (column) {
        case TocNumberColumn:
            return a.sequenceNumber < b.sequenceNumber;
        case TocIdColumn:
            return a.headingId < b.headingId;
        case TocTitleColumn:
            return a.titleKey < b.titleKey;
        case TocSectionWordsColumn:
            return a.sectionWordCount < b.sectionWordCount;
        case TocShareColumn:
            return a.sectionWordCount / total < b.sectionWordCount / total;
        default:
            return a.ideaWordCount < b.ideaWordCount;
        }
    };
    if (column < TocNumberColumn || column >= TocColumnCount)
        return;
    // Descending order swaps the arguments instead of reversing the result, so rows that compare
    // equal keep their relative order in both directions.
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
    else
        std::stable_sort(
            m_rows.begin(), m_rows.end(), [&less](const Row &a, const Row &b) { return less(b, a); });
}

void IdeaTOCModel::onIdeaListChanged(const QUuid &, int layer)
{
    if (layer == m_layer)
        rebuild();
}

void IdeaTOCModel::onIdeaNodeTitleChanged(const QUuid &id, const QString &title)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    m_rows[row].title = title;
    m_rows[row].titleKey = title.toLower();
    // Sent before the sort below, which may move the idea to another row and make this row number
    // stale.
    emit dataChanged(index(row, TocTitleColumn), index(row, TocTitleColumn));
    if (m_sortColumn == TocTitleColumn)
        sort(m_sortColumn, m_sortOrder);
}

void IdeaTOCModel::onIdeaNodeWordCountChanged(const QUuid &id, int count)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    // Stored even while the column is hidden, so the value is current when word counts are
    // switched on.
    m_rows[row].ideaWordCount = count;
    if (columnCount() > TocIdeaWordsColumn)
        emit dataChanged(index(row, TocIdeaWordsColumn), index(row, TocIdeaWordsColumn));
    if (m_sortColumn == TocIdeaWordsColumn)
        sort(m_sortColumn, m_sortOrder);
}

void IdeaTOCModel::onIdeaNodeSubtreeWordCountChanged(const QUuid &id, int layer, int count)
{
    const int row = layer == m_layer ? rowOf(id) : -1;
    if (row < 0)
        return;
    m_rows[row].sectionWordCount = count;
    if (columnCount() > TocShareColumn)
        emit dataChanged(index(row, TocSectionWordsColumn), index(row, TocShareColumn));
    if (m_sortColumn == TocSectionWordsColumn || m_sortColumn == TocShareColumn)
        sort(m_sortColumn, m_sortOrder);
}

void IdeaTOCModel::onTotalWordCountChanged(const QUuid &, int layer, int total)
{
    if (layer != m_layer || !liveTocIdea())
        return;
    m_totalWordCount = total;
    // A new total changes the share of each row, so the whole column is announced.
    if (!m_rows.isEmpty() && columnCount() > TocShareColumn)
        emit dataChanged(index(0, TocShareColumn), index(m_rows.size() - 1, TocShareColumn));
    if (m_sortColumn == TocShareColumn)
        sort(m_sortColumn, m_sortOrder);
}

void IdeaTOCModel::onIdeaNodeLevelChanged(const QUuid &id, int layer, int)
{
    // The delivered level is not used; updateHeadingId() reads the heading id and the level afresh
    // from the idea.
    updateHeadingId(id, layer);
}

void IdeaTOCModel::onIdeaNodePriorityChanged(const QUuid &id, int layer, int)
{
    updateHeadingId(id, layer);
}

void IdeaTOCModel::onIdeaNodeHeadingIdChanged(const QUuid &id, int layer, const QString &)
{
    updateHeadingId(id, layer);
}

void IdeaTOCModel::updateHeadingId(const QUuid &id, int layer)
{
    const int row = layer == m_layer ? rowOf(id) : -1;
    IdeaNode *idea = row >= 0 ? findIdea(id) : nullptr;
    if (!idea)
        return;
    m_rows[row].headingId = idea->headingId(m_layer);
    // The level decides whether the row shows its word counts.
    m_rows[row].level = idea->level(m_layer);
    // Reaches to the last column because a new level can show or blank the word counts. It must
    // come before updateSequenceNumbers(), which may sort or rebuild and so invalidate the row
    // number.
    emit dataChanged(index(row, TocIdColumn), index(row, columnCount() - 1));
    updateSequenceNumbers();
}

// Compares the present contents list with the rows. A different set of ideas leads to a rebuild,
// the same set in another order only to new numbers, and an unchanged order to nothing at all.
void IdeaTOCModel::updateSequenceNumbers()
{
    if (!liveTocIdea())
        return;
    const QVector<IdeaNode *> ideas = entryIdeas();
    if (ideas.size() != m_rows.size()) {
        rebuild();
        return;
    }
    QHash<QUuid, int> positions;
    // Positions start at 1, so the 0 that value() returns for a missing id cannot be mistaken for
    // a real position.
    for (int i = 0; i < ideas.size(); ++i)
        positions.insert(ideas.at(i)->id(), i + 1);
    bool changed = false;
    for (const Row &row : qAsConst(m_rows)) {
        const int position = positions.value(row.id);
        // Other ideas than the rows hold: the list itself changed.
        if (position == 0) {
            rebuild();
            return;
        }
        changed = changed || position != row.sequenceNumber;
    }
    // Spares the views a reset for tree changes that moved no entry.
    if (!changed)
        return;
    for (Row &row : m_rows)
        row.sequenceNumber = positions.value(row.id);
    // Puts the rows in order again and, through its reset, also announces the new numbers.
    sort(m_sortColumn, m_sortOrder);
}

void IdeaTOCModel::onIdeaTypeInTOCChanged(int, bool)
{
    // A type switched on or off can add or remove entries, so patching single rows would not do.
    rebuild();
}

void IdeaTOCModel::onIdeaTypeUsesLabelChanged(int, bool)
{
    rebuild();
}

void IdeaTOCModel::onShowWordCountMaxLevelChanged(int level)
{
    // Set before the rebuild, so that views reading the cells after the reset get the new limit.
    m_showWordCountMaxLevel = level;
    rebuild();
}

void IdeaTOCModel::onTreeChanged(int flags)
{
    // One of the two bits is enough: the mask is 0x208, so flags of 0x8 pass and flags of 0x10
    // alone are ignored.
    if (flags & (treeValueFlag | neighboursFlag))
        updateSequenceNumbers();
}

// Clears the rows itself, since rebuild() returns early once the idea is gone.
void IdeaTOCModel::onTocIdeaGone()
{
    // The parent can outlive the idea and would otherwise keep calling onTreeChanged().
    if (m_treeParent)
        disconnect(m_treeParent, nullptr, this, nullptr);
    beginResetModel();
    disconnectIdeas();
    m_rows.clear();
    m_totalWordCount = 0;
    endResetModel();
}

} // namespace Velto::Document
