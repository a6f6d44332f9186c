// Lists of images and of tables: the image or table ideas of one set in the list's tree, cached per
// layer with the ideas referring to each, and the body with one entry per listed idea. The two kinds
// are twins; what differs between them is gathered in one description per kind.

#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/ideas/ideatreereader.h"
#include "document/ideas/treerepairqueue.h"
#include "document/styles/bibrefstructtemp.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "document/styles/imagestyle.h"
#include "document/styles/tablestyle.h"
#include "document/undo/operationhandle.h"
#include "foundation/text/valuetext.h"
#include "references/model/bibcitation.h"

#include <QMap>

#include <optional>

namespace Velto::Document {

namespace {

// What sets a list of images and a list of tables apart.
struct ListsKind
{
    int listSubtype;
    int listedSubtype;
    // The type code of the listed kind, for the ideas referring to them.
    int listedTypeCode;
    const char *setMacro;
    int (IdeaNode::*set)() const;
    int (IdeaNode::*number)(int) const;
    ReferencedIdeaTable ListedIdeaTables::*cache;
    void (IdeaNode::*cacheSignal)(const QUuid &, int);
    // The listed idea's number and set signals, and the list's slot rebuilding every layer.
    const char *numberSignal;
    const char *setSignal;
    const char *refreshSlot;
};

// Made on first use: the signal and slot texts are not for static initialisation.
const ListsKind &listsKindOf(bool images)
{
    static const ListsKind ofImages { IdeaNode::ListOfImagesIdea, IdeaNode::ImageIdea, 262921, "imageset",
        &IdeaNode::imageSet, &IdeaNode::imageNo, &ListedIdeaTables::listOfImagesTable,
        &IdeaNode::loiIdeaListChanged, SIGNAL(imageNoChanged(QUuid, int, int)),
        SIGNAL(imageSetChanged(QUuid, int)), SLOT(updateCachedListOfImagesTables()) };
    static const ListsKind ofTables { IdeaNode::ListOfTablesIdea, IdeaNode::TableIdea, 66313, "tableset",
        &IdeaNode::tableSet, &IdeaNode::tableNo, &ListedIdeaTables::listOfTablesTable,
        &IdeaNode::lotIdeaListChanged, SIGNAL(tableNoChanged(QUuid, int, int)),
        SIGNAL(tableSetChanged(QUuid, int)), SLOT(updateCachedListOfTablesTables()) };
    return images ? ofImages : ofTables;
}

// The ideas of the list's set among the given ones, in their order.
QVector<const IdeaNode *> listsListedAmong(
    const QVector<const IdeaNode *> &ideas, const IdeaNode *list, const ListsKind &kind)
{
    QVector<const IdeaNode *> listed;
    const int set = (list->*kind.set)();
    for (const IdeaNode *idea : ideas) {
        if (idea->subtype() == kind.listedSubtype && (idea->*kind.set)() == set)
            listed.append(idea);
    }
    return listed;
}

// The ideas of the list's set in the subtree of the list's central idea, in subtree order.
QVector<const IdeaNode *> listsListedIdeas(const IdeaNode *list, const ListsKind &kind, int layer)
{
    const IdeaNode *central = list->centralIdea(layer);
    if (!central)
        return {};
    return listsListedAmong(IdeaTreeReader(central, layer).ideas(), list, kind);
}

// The rows of the cache in ascending id order; null without a central idea.
std::optional<ReferencedIdeaTable> listsBuildTable(const IdeaNode *list, const ListsKind &kind, int layer)
{
    const IdeaNode *central = list->centralIdea(layer);
    if (!central)
        return std::nullopt;
    QMap<QUuid, QList<QUuid>> rows;
    IdeaTreeReader walk(central, layer);
    const QVector<const IdeaNode *> listed = listsListedAmong(walk.ideas(), list, kind);
    for (const IdeaNode *idea : listed)
        rows.insert(idea->id(), {});
    if (!rows.isEmpty()) {
        for (const IdeaNode *idea : walk.ideas()) {
            const QList<Node *> targets = idea->referencedNodes(layer, kind.listedTypeCode);
            for (const Node *target : targets) {
                auto row = rows.find(target->id());
                if (row != rows.end())
                    row->append(idea->id());
            }
        }
    }
    ReferencedIdeaTable table;
    for (auto row = rows.cbegin(); row != rows.cend(); ++row)
        table.append(ReferencedIdeaEntry { row.key(), row.value() });
    return table;
}

// One paragraph per listed idea from the style's list template.
QString listsBodyHtml(const IdeaNode *list, const ListsKind &kind, const NumberingStyle *style,
    const NumberingSet &set, int layer, bool withAnchors)
{
    DocumentSettings *settings = list->documentSettings();
    const BibStyle *bibStyle = settings ? settings->bibStyle() : nullptr;
    if (!style || !bibStyle || !list->centralIdea(layer))
        return QString();
    using BibRefLib::BibUtils::substituteMacro;
    // Names, captions and set texts are plain text; only the template and the reference are markup.
    const QString setText = UIUtil::escapeHtmlText(set.string(NumberingSet::InList));
    const QString macro = style->string(NumberingStyle::InListMacro);
    QString html;
    const QVector<const IdeaNode *> listed = listsListedIdeas(list, kind, layer);
    for (const IdeaNode *idea : listed) {
        QString entry = substituteMacro(macro, QLatin1String(kind.setMacro), setText);
        entry = substituteMacro(entry, QStringLiteral("index"), QString::number((idea->*kind.number)(layer)));
        entry = substituteMacro(entry, QStringLiteral("caption"), UIUtil::escapeHtmlText(idea->caption()));
        entry = substituteMacro(entry, QStringLiteral("pageno"), QString::number(idea->pageNumber()));
        const QString ref = idea->bibRef().fieldKeys().isEmpty()
            ? QString()
            : BibRefStructTemp(idea->id(), idea->bibRef(), bibStyle).listEntryText();
        entry = substituteMacro(entry, QStringLiteral("ref"), ref);
        html += QStringLiteral("<p>");
        if (withAnchors)
            html += QStringLiteral("<a href=\"#%1\">").arg(idea->id().toString());
        html += entry;
        if (withAnchors)
            html += QStringLiteral("</a>");
        html += QStringLiteral("</p>\n");
    }
    return html;
}

// The body with the list's style; only the style of the kind is asked for, as a missing one is reported.
QString listsBodyOf(const IdeaNode *list, bool images, int layer, bool withAnchors)
{
    const ListsKind &kind = listsKindOf(images);
    DocumentSettings *settings = list->documentSettings();
    if (list->subtype() != kind.listSubtype || !settings)
        return QString();
    if (images) {
        const ImageStyle *style = settings->imageStyle();
        return style ? listsBodyHtml(list, kind, style, style->imageSet(list->imageSet()), layer, withAnchors)
                     : QString();
    }
    const TableStyle *style = settings->tableStyle();
    return style ? listsBodyHtml(list, kind, style, style->tableSet(list->tableSet()), layer, withAnchors)
                 : QString();
}

bool listsBodyIsEmpty(const IdeaNode *list, const ListsKind &kind, int layer)
{
    if (list->subtype() != kind.listSubtype)
        return true;
    const IdeaNode *central = list->centralIdea(layer);
    if (!central)
        return true;
    const int set = (list->*kind.set)();
    for (IdeaNodeConstSubtreeIterator it(central, layer); !it.atEnd(); it.next()) {
        if (it.current()->subtype() == kind.listedSubtype && (it.current()->*kind.set)() == set)
            return false;
    }
    return true;
}

} // namespace

IdeaNode *IdeaNode::addListOfImagesIdea(Node *parent, int layer, const UIUtil::Vec2D &position)
{
    if (!parent)
        return nullptr;
    const VeltoUtil::OperationHandle handle = parent->operationHandle(tr("add list of images idea"));
    IdeaNode *idea = addIdea(ListOfImagesIdea, parent, layer, position);
    if (idea)
        idea->setTitle(tr("List of Images"));
    return idea;
}

IdeaNode *IdeaNode::addListOfTablesIdea(Node *parent, int layer, const UIUtil::Vec2D &position)
{
    if (!parent)
        return nullptr;
    const VeltoUtil::OperationHandle handle = parent->operationHandle(tr("add list of tables idea"));
    IdeaNode *idea = addIdea(ListOfTablesIdea, parent, layer, position);
    if (idea)
        idea->setTitle(tr("List of Tables"));
    return idea;
}

ReferencedIdeaTable IdeaNode::cachedListOfImagesTable(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->listed.read().listOfImagesTable : ReferencedIdeaTable();
}

ReferencedIdeaTable IdeaNode::cachedListOfTablesTable(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->listed.read().listOfTablesTable : ReferencedIdeaTable();
}

bool IdeaNode::updateListCache(int layer, bool images)
{
    const ListsKind &kind = listsKindOf(images);
    if (subtype() != kind.listSubtype || layer < 0)
        return false;
    const std::optional<ReferencedIdeaTable> table = listsBuildTable(this, kind, layer);
    IdeaLayerData &data = layerData(layer);
    if (!table || *table == data.listed.read().*kind.cache)
        return false;
    data.listed.write().*kind.cache = *table;
    emit(this->*kind.cacheSignal)(id(), layer);
    return true;
}

bool IdeaNode::updateListCaches(bool images)
{
    // The listed ideas of a tree being read come one by one; the repair after reading lists them once.
    if (state() == Loading)
        return false;
    bool changed = false;
    for (int layer = 0; layer < noOfLayers(); ++layer)
        changed = updateListCache(layer, images) || changed;
    return changed;
}

void IdeaNode::wireListsSibling(Node *sibling, bool images)
{
    const ListsKind &kind = listsKindOf(images);
    IdeaNode *idea = toIdeaNode(sibling);
    if (subtype() != kind.listSubtype || !idea || idea == this)
        return;
    if (idea->subtype() == TextIdea) {
        connect_p(idea, SIGNAL(referencedNodeIdsChanged(QUuid, int)), this,
            SLOT(handleSiblingReferencedNodeIdsChanged(QUuid, int)));
    } else if (idea->subtype() == kind.listedSubtype) {
        // The listed idea's number reaches the list's listeners as the list's own.
        connect_p(idea, kind.numberSignal, this, kind.numberSignal);
        for (const char *signal : { kind.numberSignal, kind.setSignal, SIGNAL(linkedToNode(QUuid, int)),
                 SIGNAL(unlinkedFromNode(QUuid, int)) })
            connect_p(idea, signal, this, kind.refreshSlot);
        requestListUpkeep(-1, images ? RefreshImages : RefreshTables);
    }
}

void IdeaNode::requestListUpkeep(int layer, int what)
{
    DocumentObj *document = documentObj();
    if (document && document->treeRepairs()->deferList(this, layer, what))
        return;
    runListUpkeep(layer, what);
}

void IdeaNode::runListUpkeep(int layer, int what)
{
    const int first = layer < 0 ? 0 : layer;
    const int end = layer < 0 ? noOfLayers() : layer + 1;
    for (int each = first; each < end; ++each) {
        // The connected references rebuild the table when they change.
        if ((what & RefreshBibRefs) && subtype() == BibliographyIdea)
            updateCachedConnectedBibRefIds(each);
        if ((what & RefreshBibTable) && subtype() == BibliographyIdea)
            updateCachedBibTable(each);
    }
    if (what & RefreshImages)
        layer < 0 ? updateListCaches(true) : updateListCache(layer, true);
    if (what & RefreshTables)
        layer < 0 ? updateListCaches(false) : updateListCache(layer, false);
}

bool IdeaNode::updateCachedListOfImagesTable(int layer)
{
    return updateListCache(layer, true);
}

bool IdeaNode::updateCachedListOfTablesTable(int layer)
{
    return updateListCache(layer, false);
}

bool IdeaNode::updateCachedListOfImagesTables()
{
    // Heard from a listed idea (a renumbering sends one signal per idea), the rebuild waits for the end
    // of the undo step.
    if (sender()) {
        requestListUpkeep(-1, RefreshImages);
        return false;
    }
    return updateListCaches(true);
}

bool IdeaNode::updateCachedListOfTablesTables()
{
    if (sender()) {
        requestListUpkeep(-1, RefreshTables);
        return false;
    }
    return updateListCaches(false);
}

void IdeaNode::wireListOfImagesSibling(Node *sibling)
{
    wireListsSibling(sibling, true);
}

void IdeaNode::wireListOfTablesSibling(Node *sibling)
{
    wireListsSibling(sibling, false);
}

QString IdeaNode::listOfImagesBodyHtml(int layer, bool withAnchors) const
{
    return listsBodyOf(this, true, layer, withAnchors);
}

bool IdeaNode::listOfImagesBodyIsEmpty(int layer) const
{
    return listsBodyIsEmpty(this, listsKindOf(true), layer);
}

QString IdeaNode::listOfTablesBodyHtml(int layer, bool withAnchors) const
{
    return listsBodyOf(this, false, layer, withAnchors);
}

bool IdeaNode::listOfTablesBodyIsEmpty(int layer) const
{
    return listsBodyIsEmpty(this, listsKindOf(false), layer);
}

// The body pairs of the kind dispatch.
QString IdeaNode::lotBodyHtml(int layer, bool withAnchors, const QString &) const
{
    return listOfTablesBodyHtml(layer, withAnchors);
}

bool IdeaNode::isLotBodyEmpty(int layer) const
{
    return listOfTablesBodyIsEmpty(layer);
}

QString IdeaNode::loiBodyHtml(int layer, bool withAnchors, const QString &) const
{
    return listOfImagesBodyHtml(layer, withAnchors);
}

bool IdeaNode::isLoiBodyEmpty(int layer) const
{
    return listOfImagesBodyIsEmpty(layer);
}

} // namespace Velto::Document
