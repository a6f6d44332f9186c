/*
 * Turns the ideas of phrase-bank documents into a tree of items and serves that tree to Qt's item
 * views. loadFile() imports a document, addIdea() walks its ideas in order, and newItemFromIdea()
 * makes an item per idea, with child items for the note lines that parsePhraseLines() reads. Model
 * indexes carry raw item pointers, so loadFile() and clear() change the tree inside a model reset.
 * Loads add to what is there and share one item budget, which clear() starts afresh.
 */
#include "tools/phrasebank/phrasebanktreemodel.h"

#include "app/env/appenv.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"
#include "foundation/kernel/exception.h"
#include "icons/markerdatabase.h"
#include "io/native/xmldocimporter.h"

#include <QFileInfo>
#include <QFont>
#include <QIcon>

#include <memory>

namespace Velto::PhraseBankMan {

using Document::IdeaNode;

// A parent item takes ownership; `owner` counts only without one, as for the root. Construction
// gives no row: the item shows up once addChild() was called on the parent.
PhraseBankTreeItem::PhraseBankTreeItem(const QString &text, PhraseBankTreeItem *parent, QObject *owner)
    : QObject(parent ? parent : owner)
    , m_parent(parent)
    , m_text(text)
{ }

PhraseBankTreeItem::~PhraseBankTreeItem() = default;

// Must run before addChild(), which files the item under the name it has at that moment. Siblings
// titled "A/B", "AB" and "AB" get "AB", "AB (0)" and "AB (1)", so the suffix depends on the order
// of loading.
void PhraseBankTreeItem::setPathName(const QString &title)
{
    QString name = title;
    name.remove(QLatin1Char('/'));
    if (m_parent) {
        const QString plain = name;
        // Each try starts from the plain title, so suffixes do not pile up.
        for (int n = 0; m_parent->m_childNames.contains(name) && m_parent->m_childNames.value(name) != this;
             ++n)
            name = QStringLiteral("%1 (%2)").arg(plain).arg(n);
    }
    m_pathName = name;
}

void PhraseBankTreeItem::addChild(PhraseBankTreeItem *item)
{
    // Stored so that row() needs no search. It stays right because children are only appended, cut
    // off at the end or deleted all at once; a change in the middle would need renumbering.
    item->m_row = m_children.size();
    m_children.append(item);
    // Note lines have no path name and stay out of this index.
    if (!item->m_pathName.isEmpty() && !m_childNames.contains(item->m_pathName))
        m_childNames.insert(item->m_pathName, item);
}

PhraseBankTreeItem *PhraseBankTreeItem::child(int row) const
{
    // The pointer can be null within range too, when the child was deleted elsewhere; childCount()
    // still counts its slot.
    return row >= 0 && row < m_children.size() ? m_children.at(row).data() : nullptr;
}

int PhraseBankTreeItem::row() const
{
    return m_parent ? m_row : 0;
}

PhraseBankTreeItem *PhraseBankTreeItem::childByName(const QString &name) const
{
    return m_childNames.value(name);
}

QString PhraseBankTreeItem::path() const
{
    QStringList names;
    // The loop ends at the item without a parent, so the root's own path is empty. A note line
    // below "Letters" gives "Letters/", which indexesForPath() resolves to the group.
    for (const PhraseBankTreeItem *item = this; item && item->m_parent; item = item->m_parent)
        names.prepend(item->m_pathName);
    return names.join(QLatin1Char('/'));
}

namespace {

// Visits every live item below `top`, with a stack of its own: a tree is as deep as its bank.
template <class Visit> void forEachDescendant(const PhraseBankTreeItem *top, Visit visit)
{
    QVector<const PhraseBankTreeItem *> pending { top };
    while (!pending.isEmpty()) {
        const PhraseBankTreeItem *item = pending.takeLast();
        for (int row = 0; row < item->childCount(); ++row) {
            if (const PhraseBankTreeItem *child = item->child(row)) {
                visit(child);
                pending.append(child);
            }
        }
    }
}

} // namespace

int PhraseBankTreeItem::countDescendants() const
{
    int count = 0;
    forEachDescendant(this, [&](const PhraseBankTreeItem *) { ++count; });
    return count;
}

int PhraseBankTreeItem::countPhrases() const
{
    int count = 0;
    // A text idea without notes or child ideas counts as a phrase itself.
    forEachDescendant(this, [&](const PhraseBankTreeItem *item) { count += item->isPhrase() ? 1 : 0; });
    return count;
}

void PhraseBankTreeItem::removeChildrenFrom(int row)
{
    // Cutting from the end leaves the stored rows of the remaining children correct.
    while (m_children.size() > row) {
        const QPointer<PhraseBankTreeItem> child = m_children.takeLast();
        // The entry goes before the child does, as the hash holds plain pointers. A namesake filed
        // earlier keeps its entry.
        if (child && m_childNames.value(child->m_pathName) == child)
            m_childNames.remove(child->m_pathName);
        delete child.data();
    }
}

void PhraseBankTreeItem::deleteChildren()
{
    // The containers are emptied first, so code that runs while a child is being destroyed finds
    // no children here.
    const QList<QPointer<PhraseBankTreeItem>> children = m_children;
    m_children.clear();
    m_childNames.clear();
    for (const QPointer<PhraseBankTreeItem> &child : children)
        delete child.data();
}

PhraseBankTreeModel::PhraseBankTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_rootItem(new PhraseBankTreeItem(tr("Phrases"), nullptr, this))
{ }

PhraseBankTreeModel::~PhraseBankTreeModel() = default;

PhraseBankTreeItem *PhraseBankTreeModel::itemOf(const QModelIndex &index)
{
    // An invalid index gives null, not the root; index() and rowCount() put in m_rootItem
    // themselves.
    return index.isValid() ? static_cast<PhraseBankTreeItem *>(index.internalPointer()) : nullptr;
}

QModelIndex PhraseBankTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    PhraseBankTreeItem *parentItem = parent.isValid() ? itemOf(parent) : m_rootItem.data();
    PhraseBankTreeItem *child = parentItem ? parentItem->child(row) : nullptr;
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex PhraseBankTreeModel::parent(const QModelIndex &index) const
{
    PhraseBankTreeItem *item = itemOf(index);
    PhraseBankTreeItem *parentItem = item ? item->parentItem() : nullptr;
    // Top-level items report no parent, which keeps the root out of the views.
    if (!parentItem || parentItem == m_rootItem)
        return {};
    return createIndex(parentItem->row(), 0, parentItem);
}

int PhraseBankTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only the first column has children; an invalid index has column -1 and
    // passes.
    if (parent.column() > 0)
        return 0;
    const PhraseBankTreeItem *item = parent.isValid() ? itemOf(parent) : m_rootItem.data();
    return item ? item->childCount() : 0;
}

int PhraseBankTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant PhraseBankTreeModel::data(const QModelIndex &index, int role) const
{
    const PhraseBankTreeItem *item = itemOf(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return wrapText(item->text(), 50);
    case Qt::DecorationRole: {
        // A valid link takes precedence over the item's own marker.
        QString marker = item->url().isValid() ? QStringLiteral("Hyperlink") : item->marker();
        if (marker.isEmpty())
            return {};
        const QPixmap picture = IconDB::MarkerDatabaseImpl::Instance()->pixmap(marker);
        return picture.isNull() ? QVariant() : QVariant(QIcon(picture));
    }
    case Qt::FontRole: {
        // Without a font from here, the view uses its own.
        if (!item->isBold() && !item->isItalic() && !item->isUnderline())
            return {};
        QFont font;
        if (VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance())
            font = env->textFieldFont();
        if (item->isBold())
            font.setWeight(75);
        font.setItalic(item->isItalic());
        font.setUnderline(item->isUnderline());
        return font;
    }
    default:
        return {};
    }
}

QVariant PhraseBankTreeModel::headerData(int, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_rootItem)
        return m_rootItem->text();
    return {};
}

Qt::ItemFlags PhraseBankTreeModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void PhraseBankTreeModel::clear()
{
    beginResetModel();
    if (m_rootItem)
        m_rootItem->deleteChildren();
    m_loadedItems = 0;
    endResetModel();
}

PhraseBankTreeModel::LoadResult PhraseBankTreeModel::loadFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !m_rootItem)
        return NotRead;
    // The document lives only for this call; the items keep their own copies of titles, links and
    // note lines.
    const auto document = std::make_unique<Document::DocumentObj>();
    try {
        Persistence::XMLDocImporter importer;
        importer.import(path, document.get(), false);
    } catch (const Util::Exception &) {
        // The tree has not been touched yet, so an unreadable file leaves it as it was.
        return NotRead;
    }
    Document::LayeredNode *top = document->documentNode();
    if (!top)
        return NotRead;
    const QVector<IdeaNode *> centrals = IdeaNode::centralIdeasOnLayer(top, 0);
    const int firstRow = m_rootItem->childCount();
    // With 99990 items loaded the budget is 10: a file of 10 items stays, one of 11 is taken out
    // again.
    const int budget = maximumItems - m_loadedItems;
    int added = 0;
    beginResetModel();
    for (IdeaNode *central : centrals) {
        added += addIdea(central, m_rootItem, budget - added);
        if (added > budget)
            break;
    }
    if (added > budget) {
        // The whole file goes, so no bank is shown in part.
        m_rootItem->removeChildrenFrom(firstRow);
        endResetModel();
        return TooLarge;
    }
    // Counted only for a file that stays, so a rejected one uses up no budget and a smaller one
    // can still load after it.
    m_loadedItems += added;
    endResetModel();
    return Loaded;
}

// Null for any kind but text and hyperlink, which tells addIdea() to skip the ideas below. The
// path name comes from the title alone, without the link added to the shown text.
PhraseBankTreeItem *PhraseBankTreeModel::newItemFromIdea(IdeaNode *idea, PhraseBankTreeItem *parent)
{
    PhraseBankTreeItem *item = nullptr;
    const QString title = idea->title();
    if (idea->subtype() == IdeaNode::TextIdea) {
        item = new PhraseBankTreeItem(title, parent);
    } else if (idea->subtype() == IdeaNode::HyperlinkIdea) {
        item = new PhraseBankTreeItem(QStringLiteral("%1 (%2)").arg(title, idea->url().toString()), parent);
        item->setUrl(idea->url());
    } else {
        return nullptr;
    }
    item->setPathName(title);
    parent->addChild(item);
    // The lines go in before addIdea() reaches the child ideas, so they take the first rows.
    for (const PhraseLine &line : parsePhraseLines(idea->plainText())) {
        auto *lineItem = new PhraseBankTreeItem(line.text, item);
        lineItem->setBold(line.bold);
        lineItem->setItalic(line.italic);
        lineItem->setUnderline(line.underline);
        lineItem->setLabel(line.label);
        lineItem->setMarker(line.marker);
        item->addChild(lineItem);
    }
    return item;
}

int PhraseBankTreeModel::addIdea(IdeaNode *idea, PhraseBankTreeItem *parent, int budget)
{
    if (!idea || !parent)
        return 0;
    // The subtree comes depth-first; a stack of (level, item) finds each idea's parent item without
    // recursion. An idea of another kind hides everything below it.
    const int startLevel = idea->level(0);
    // The first entry sits one level above the start and is not popped. For levels 1, 2, 3, 2 the
    // last idea drops the entries of levels 3 and 2 and lands under the level 1 idea.
    QVector<QPair<int, PhraseBankTreeItem *>> open { { startLevel - 1, parent } };
    int skipBelow = -1;
    int added = 0;
    Document::IdeaNodeSubtreeIterator it(idea, 0);
    // The budget is checked between ideas, so the last one goes in whole and the count can pass
    // the budget by more than one.
    for (IdeaNode *node = it.current(); node && added <= budget; node = it.next()) {
        const int level = node->level(0);
        // After a skipped idea at level 2, those at level 3 or deeper are passed over; the next at
        // level 2 or 1 ends the skipping and is handled as usual.
        if (skipBelow >= 0) {
            if (level > skipBelow)
                continue;
            skipBelow = -1;
        }
        while (open.size() > 1 && open.last().first >= level)
            open.removeLast();
        PhraseBankTreeItem *item = newItemFromIdea(node, open.last().second);
        if (!item) {
            skipBelow = level;
            continue;
        }
        // At this point the children are just the note lines, so no idea is counted twice.
        added += 1 + item->childCount();
        open.append({ level, item });
    }
    return added;
}

// "bold;italic: Key points" gives a bold italic label "Key points"; a line without a colon is a
// phrase, and one starting with "#" is dropped.
QList<PhraseLine> PhraseBankTreeModel::parsePhraseLines(const QString &text)
{
    QList<PhraseLine> lines;
    const QStringList parts = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    IconDB::MarkerDatabase *markers = nullptr;
    for (const QString &part : parts) {
        if (part.startsWith(QLatin1Char('#')))
            continue;
        PhraseLine line;
        const int colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            line.text = part.simplified();
            lines.append(line);
            continue;
        }
        line.label = true;
        // Only the first colon splits, so later ones stay in the text.
        line.text = part.mid(colon + 1).simplified();
        const QStringList words = part.left(colon).split(QLatin1Char(';'));
        // Words must match exactly, case and spaces included. Unknown ones are ignored, and the
        // last known marker wins.
        for (const QString &word : words) {
            if (word == QLatin1String("bold")) {
                line.bold = true;
            } else if (word == QLatin1String("italic")) {
                line.italic = true;
            } else if (word == QLatin1String("underline")) {
                line.underline = true;
            } else if (!word.isEmpty()) {
                // Fetched at the first word that is not a style, so plain notes do not touch the
                // database.
                if (!markers)
                    markers = IconDB::MarkerDatabaseImpl::Instance();
                if (markers && markers->contains(word))
                    line.marker = word;
            }
        }
        lines.append(line);
    }
    return lines;
}

int PhraseBankTreeModel::itemCount() const
{
    return m_rootItem ? 1 + m_rootItem->countDescendants() : 0;
}

int PhraseBankTreeModel::phraseCount() const
{
    return m_rootItem ? m_rootItem->countPhrases() : 0;
}

QModelIndexList PhraseBankTreeModel::indexesForPath(const QString &path) const
{
    QModelIndexList indexes;
    if (!m_rootItem)
        return indexes;
    indexes.append(createIndex(0, 0, m_rootItem.data()));
    const PhraseBankTreeItem *item = m_rootItem;
    // If B is gone, "A/B/C" gives the root and A. An empty path splits into one empty part, which
    // names no child, so only the root comes back.
    for (const QString &part : path.split(QLatin1Char('/'))) {
        PhraseBankTreeItem *child = item->childByName(part);
        if (!child)
            break;
        indexes.append(createIndex(child->row(), 0, child));
        item = child;
    }
    return indexes;
}

// Breaks at the first white space after more than `width` characters and replaces it, so words
// stay whole and the length is unchanged. With width 50, a space at position 50 (from 0) stays and
// one at 51 becomes a line break.
QString PhraseBankTreeModel::wrapText(const QString &text, int width)
{
    if (text.size() < width)
        return text;
    QString wrapped;
    wrapped.reserve(text.size());
    int counter = 0;
    for (const QChar c : text) {
        if (counter > width && c.isSpace()) {
            wrapped.append(QLatin1Char('\n'));
            counter = 0;
        } else {
            wrapped.append(c);
            ++counter;
        }
    }
    return wrapped;
}

} // namespace Velto::PhraseBankMan
