/*
 * Presents a tree of ZoteroTreeItem objects to Qt views and fills it from JSON documents. Model
 * indexes carry the item pointer itself, so a change of the tree's shape has to sit between
 * beginResetModel and endResetModel, after which views fetch new indexes. Such resets come from
 * two sides: the build methods make their own, and connected items ask for them through their tree
 * change signals. For copying and dragging, reference items are turned into temporary idea nodes,
 * which are written to clipboard data and then dropped.
 */
#include "references/service/zoterotreemodel.h"

#include "document/ideas/ideanode.h"
#include "foundation/kernel/exception.h"
#include "icons/icondatabase.h"
#include "io/native/nodeclipboard.h"
#include "references/model/bibrefstruct.h"
#include "references/service/zoterotreeitem.h"

#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QSet>
#include <memory>
#include <vector>

namespace Velto::ZoteroMan {

namespace {

// A null result means no icon, and data() then answers the decoration role with an empty variant.
// The root kind falls into the default case too.
const char *iconOfItem(const ZoteroTreeItem *item)
{
    switch (item->type()) {
    case ZoteroTreeItem::GroupKind:
        return "usergroup";
    case ZoteroTreeItem::ConnectionKind:
        return "user";
    case ZoteroTreeItem::CollectionKind:
        return "folder";
    case ZoteroTreeItem::ReferenceKind:
        return "bibliographicreference";
    case ZoteroTreeItem::ImageReferenceKind:
        return item->imageState() == ZoteroTreeItem::ImageFailed ? "usergroup" : "imagereference";
    default:
        return nullptr;
    }
}

// Keeps the whole data object on the item and sets its url separately; a missing url gives an
// empty QUrl. The title is left to the caller.
void fillReference(ZoteroTreeItem *item, const QJsonObject &data)
{
    const QVariantMap map = data.toVariantMap();
    item->setDataMap(map);
    item->setUrl(QUrl(data.value(QLatin1String("url")).toString()));
}

} // namespace

ZoteroTreeModel::ZoteroTreeModel(QWidget *parent)
    : QAbstractItemModel(parent)
    , m_root(
          new ZoteroTreeItem(ZoteroTreeItem::RootKind, QStringLiteral("root"), static_cast<QObject *>(this)))
{
    // Set before the root is connected, so this change raises no model signal. headerData() later
    // shows the title as the column header.
    m_root->setTitle(tr("Zotero Items"));
    connectItem(m_root);
}

ZoteroTreeModel::~ZoteroTreeModel()
{
    // Deleting items announces nothing, so the tree goes quietly with the model.
    delete m_root.data();
}

void ZoteroTreeModel::connectItem(ZoteroTreeItem *item)
{
    if (!item)
        return;
    beginResetModel();
    // With unique connections a second call for the same item adds nothing. Doubled connections
    // would run beginResetModel and endResetModel twice for one tree change.
    connect(item, &ZoteroTreeItem::beginItemChange, this, &ZoteroTreeModel::handleBeginItemChange,
        Qt::UniqueConnection);
    connect(item, &ZoteroTreeItem::endItemChange, this, &ZoteroTreeModel::handleEndItemChange,
        Qt::UniqueConnection);
    connect(item, &ZoteroTreeItem::beginTreeChange, this, &ZoteroTreeModel::handleBeginTreeChange,
        Qt::UniqueConnection);
    connect(item, &ZoteroTreeItem::endTreeChange, this, &ZoteroTreeModel::handleEndTreeChange,
        Qt::UniqueConnection);
    endResetModel();
}

void ZoteroTreeModel::handleBeginItemChange(ZoteroTreeItem *)
{ }

void ZoteroTreeModel::handleEndItemChange(ZoteroTreeItem *item)
{
    const QModelIndex at = item ? createIndex(item->row(), 0, item) : QModelIndex();
    // The root has no parent item and is never given to views as an index, so a change of it is
    // not announced.
    if (!item || !item->parentItem())
        return;
    // Without a list of roles, views take every role as changed, so both title and icon are read
    // again.
    emit dataChanged(at, at);
}

// Opens a reset that handleEndTreeChange() has to close, so the two must come in pairs. The
// argument is unused, and callers may pass null.
void ZoteroTreeModel::handleBeginTreeChange(ZoteroTreeItem *)
{
    beginResetModel();
}

void ZoteroTreeModel::handleEndTreeChange(ZoteroTreeItem *)
{
    endResetModel();
}

void ZoteroTreeModel::buildLibrary(
    ZoteroTreeItem *library, const QJsonDocument &collections, const QJsonDocument &items)
{
    if (!m_root || !library)
        return;
    beginResetModel();
    // Keys are tracked for one build only, so the same key may be placed again under another
    // library.
    m_placedKeys.clear();
    const QJsonArray itemArray = items.array();
    // Each collection's items, found once for all collections.
    QHash<QString, QVector<int>> filed;
    QVector<int> unfiled;
    // Sorts item positions by collection key. With item 0 in A, item 1 in A and B, and item 2 in
    // none, filed becomes A: 0, 1 and B: 1, and unfiled becomes 2. Positions refer to itemArray,
    // which must stay unchanged until the build ends.
    for (int i = 0; i < itemArray.size(); ++i) {
        const QJsonObject element = itemArray.at(i).toObject();
        const QJsonValue data = element.value(QLatin1String("data"));
        if (element.value(QLatin1String("key")).toString().isEmpty() || !data.isObject())
            continue;
        const QJsonValue inCollections = data.toObject().value(QLatin1String("collections"));
        if (!inCollections.isArray())
            continue;
        const QJsonArray keys = inCollections.toArray();
        if (keys.isEmpty()) {
            if (data.toObject().value(QLatin1String("itemType")).toString() != QLatin1String("attachment"))
                unfiled.append(i);
            continue;
        }
        // An item that names one collection twice is filed there once. One that names two
        // collections gets a tree item under each of them.
        QSet<QString> seen;
        for (const QJsonValue &key : keys) {
            if (key.isString() && !seen.contains(key.toString())) {
                seen.insert(key.toString());
                filed[key.toString()].append(i);
            }
        }
    }
    const auto addReference = [this, &itemArray](int i, ZoteroTreeItem *parent) {
        const QJsonObject element = itemArray.at(i).toObject();
        const QJsonObject data = element.value(QLatin1String("data")).toObject();
        const QString key = element.value(QLatin1String("key")).toString();
        const int kind = data.value(QLatin1String("itemType")).toString() == QLatin1String("artwork")
            ? ZoteroTreeItem::ImageReferenceKind
            : ZoteroTreeItem::ReferenceKind;
        auto *item = new ZoteroTreeItem(kind, key, parent);
        fillReference(item, data);
        item->setTitle(data.value(QLatin1String("title")).toString());
        // Remembered for the unfiled pass at the end, which skips keys already placed.
        m_placedKeys.insert(key);
    };
    const QJsonArray collectionArray = collections.array();
    if (!collectionArray.isEmpty()) {
        for (const QJsonValue &value : collectionArray) {
            const QJsonObject element = value.toObject();
            const QString key = element.value(QLatin1String("key")).toString();
            if (!value.isObject() || key.isEmpty())
                continue;
            auto *collection = new ZoteroTreeItem(ZoteroTreeItem::CollectionKind, key, library);
            collection->setTitle(
                element.value(QLatin1String("data")).toObject().value(QLatin1String("name")).toString());
            // value() gives an empty vector for a collection without items, so such a collection
            // still appears, with no children.
            for (int i : filed.value(key))
                addReference(i, collection);
        }
    }
    // Runs after the collections, so the loose items follow them in the library. An element whose
    // key was placed earlier in this build, such as a repeated one, is not added again.
    for (int i : qAsConst(unfiled)) {
        const QString key = itemArray.at(i).toObject().value(QLatin1String("key")).toString();
        if (!m_placedKeys.contains(key))
            addReference(i, library);
    }
    endResetModel();
}

QList<QPointer<ZoteroTreeItem>> ZoteroTreeModel::buildGroups(
    ZoteroTreeItem *connection, const QJsonDocument &groups)
{
    QList<QPointer<ZoteroTreeItem>> made;
    if (!m_root || !connection || groups.array().isEmpty())
        return made;
    beginResetModel();
    for (const QJsonValue &value : groups.array()) {
        if (!value.isObject())
            continue;
        const QJsonObject element = value.toObject();
        // JSON numbers may be held as doubles, and formatting one directly could give an exponent
        // form: 1234567 would become 1.23457e+06. Going through a 64-bit integer gives "1234567".
        // An element without an id ends up with "0".
        const QString id = QString::number(element.value(QLatin1String("id")).toVariant().toLongLong());
        auto *group = new ZoteroTreeItem(ZoteroTreeItem::GroupKind, id, connection);
        group->setId(id);
        group->setTitle(
            element.value(QLatin1String("data")).toObject().value(QLatin1String("name")).toString());
        // Kept as a QPointer, so the caller can tell when a group item has been deleted in the
        // meantime.
        made.append(group);
    }
    endResetModel();
    return made;
}

ZoteroTreeItem *ZoteroTreeModel::itemFromIndex(const QModelIndex &index) const
{
    // The pointer is the one that createIndex() stored. It stays usable only while the item lives,
    // so an index must not be kept across a reset.
    return index.isValid() ? static_cast<ZoteroTreeItem *>(index.internalPointer()) : nullptr;
}

QModelIndex ZoteroTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex() checks row and column against rowCount() and columnCount(), so child() is asked
    // only for rows that exist.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    ZoteroTreeItem *parentItem = parent.isValid() ? itemFromIndex(parent) : m_root.data();
    ZoteroTreeItem *child = parentItem ? parentItem->child(row) : nullptr;
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex ZoteroTreeModel::parent(const QModelIndex &index) const
{
    ZoteroTreeItem *item = itemFromIndex(index);
    ZoteroTreeItem *parentItem = item ? item->parentItem() : nullptr;
    // Top-level items have the root as parent item, but the root stays invisible, so views get an
    // invalid parent for them.
    if (!parentItem || parentItem == m_root)
        return QModelIndex();
    return createIndex(parentItem->row(), 0, parentItem);
}

int ZoteroTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    ZoteroTreeItem *item = parent.isValid() ? itemFromIndex(parent) : m_root.data();
    return item ? item->childCount() : 0;
}

int ZoteroTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ZoteroTreeModel::data(const QModelIndex &index, int role) const
{
    ZoteroTreeItem *item = itemFromIndex(index);
    if (!item)
        return QVariant();
    if (role == Qt::DisplayRole)
        return item->title();
    if (role == Qt::DecorationRole) {
        const char *name = iconOfItem(item);
        IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
        if (name && icons)
            return icons->icon(QLatin1String(name));
    }
    return QVariant();
}

QVariant ZoteroTreeModel::headerData(int, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_root)
        return m_root->title();
    return QVariant();
}

Qt::ItemFlags ZoteroTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every item can be dragged, whatever its kind. mimeData() does the filtering and returns null
    // where no reference is among the indexes, and Qt then starts no drag.
    return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
}

QStringList ZoteroTreeModel::mimeTypes() const
{
    return { Document::NodeClipboard::mimeType() };
}

// Builds one idea per reference or image reference and skips other kinds. Null means there was
// nothing to copy or that writing failed; otherwise the caller owns the result.
QMimeData *ZoteroTreeModel::mimeData(const QModelIndexList &indexes) const
{
    using Document::IdeaNode;
    std::vector<std::unique_ptr<IdeaNode>> ideas;
    for (const QModelIndex &index : indexes) {
        ZoteroTreeItem *item = itemFromIndex(index);
        if (!item)
            continue;
        const int kind = item->type();
        if (kind != ZoteroTreeItem::ReferenceKind && kind != ZoteroTreeItem::ImageReferenceKind)
            continue;
        auto idea = std::make_unique<IdeaNode>(
            kind == ZoteroTreeItem::ReferenceKind ? IdeaNode::ReferenceIdea : IdeaNode::ImageIdea);
        idea->setTitle_p(item->title());
        // An image reference whose image is still null gives an image idea without a picture, but
        // with its title and reference fields.
        if (kind == ZoteroTreeItem::ImageReferenceKind && !item->image().isNull())
            idea->setImage_p(item->image());
        const BibRefLib::BibRefStruct record = item->bibRef();
        idea->setRefType_p(record.refType());
        for (int field : record.fieldKeys())
            idea->setRefFieldValue_p(field, record.fieldValue(field));
        ideas.push_back(std::move(idea));
    }
    if (ideas.empty())
        return nullptr;
    // These are borrowed pointers. The ideas stay owned by the vector above and are destroyed when
    // this method returns.
    QVector<Document::Node *> nodes;
    for (const auto &idea : ideas)
        nodes.append(idea.get());
    auto data = std::make_unique<QMimeData>();
    // Only the writing is guarded. An exception raised while the ideas are built goes on to the
    // caller.
    try {
        if (!Document::NodeClipboard::writeNodes(data.get(), nodes))
            return nullptr;
    } catch (const Util::Exception &) {
        return nullptr;
    }
    return data.release();
}

QMimeData *ZoteroTreeModel::mimeData(const QModelIndex &index) const
{
    return mimeData(QModelIndexList { index });
}

} // namespace Velto::ZoteroMan
