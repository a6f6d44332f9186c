// Lists of images and of tables: the image or table ideas of one set in the list's tree, cached per
// layer with the ideas referring to each, and the body with one entry per listed idea. The two kinds
// are twins; what differs between them is gathered in one description per kind.

#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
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
    ReferencedIdeaTable IdeaLayerData::*cache;
    void (IdeaNode::*cacheSignal)(const QUuid &, int);
};

const ListsKind listsOfImages { IdeaNode::ListOfImagesIdea, IdeaNode::ImageIdea, 262921, "imageset",
    &IdeaNode::imageSet, &IdeaNode::imageNo, &IdeaLayerData::cachedListOfImagesTable,
    &IdeaNode::loiIdeaListChanged };
const ListsKind listsOfTables { IdeaNode::ListOfTablesIdea, IdeaNode::TableIdea, 66313, "tableset",
    &IdeaNode::tableSet, &IdeaNode::tableNo, &IdeaLayerData::cachedListOfTablesTable,
    &IdeaNode::lotIdeaListChanged };

// The ideas of the list's set in the subtree of the list's central idea, in subtree order.
QVector<const IdeaNode *> listsListedIdeas(const IdeaNode *list, const ListsKind &kind, int layer)
{
    QVector<const IdeaNode *> listed;
    const IdeaNode *central = list->centralIdea(layer);
    if (!central)
        return listed;
    const int set = (list->*kind.set)();
    for (IdeaNodeConstSubtreeIterator it(central, layer); !it.atEnd(); it.next()) {
        const IdeaNode *idea = it.current();
        if (idea->subtype() == kind.listedSubtype && (idea->*kind.set)() == set)
            listed.append(idea);
    }
    return listed;
}

// The rows of the cache in ascending id order; null without a central idea.
std::optional<ReferencedIdeaTable> listsBuildTable(const IdeaNode *list, const ListsKind &kind, int layer)
{
    const IdeaNode *central = list->centralIdea(layer);
    if (!central)
        return std::nullopt;
    QMap<QUuid, QList<QUuid>> rows;
    const QVector<const IdeaNode *> listed = listsListedIdeas(list, kind, layer);
    for (const IdeaNode *idea : listed)
        rows.insert(idea->id(), {});
    if (!rows.isEmpty()) {
        for (IdeaNodeConstSubtreeIterator it(central, layer); !it.atEnd(); it.next()) {
            const IdeaNode *idea = it.current();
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
    return data ? data->cachedListOfImagesTable : ReferencedIdeaTable();
}

ReferencedIdeaTable IdeaNode::cachedListOfTablesTable(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->cachedListOfTablesTable : ReferencedIdeaTable();
}

bool IdeaNode::updateCachedListOfImagesTable(int layer)
{
    if (subtype() != ListOfImagesIdea || layer < 0)
        return false;
    const std::optional<ReferencedIdeaTable> table = listsBuildTable(this, listsOfImages, layer);
    if (!table || *table == layerData(layer).cachedListOfImagesTable)
        return false;
    layerData(layer).cachedListOfImagesTable = *table;
    emit loiIdeaListChanged(id(), layer);
    return true;
}

bool IdeaNode::updateCachedListOfTablesTable(int layer)
{
    if (subtype() != ListOfTablesIdea || layer < 0)
        return false;
    const std::optional<ReferencedIdeaTable> table = listsBuildTable(this, listsOfTables, layer);
    if (!table || *table == layerData(layer).cachedListOfTablesTable)
        return false;
    layerData(layer).cachedListOfTablesTable = *table;
    emit lotIdeaListChanged(id(), layer);
    return true;
}

bool IdeaNode::updateCachedListOfImagesTables()
{
    bool changed = false;
    for (int layer = 0; layer < noOfLayers(); ++layer)
        changed = updateCachedListOfImagesTable(layer) || changed;
    return changed;
}

bool IdeaNode::updateCachedListOfTablesTables()
{
    bool changed = false;
    for (int layer = 0; layer < noOfLayers(); ++layer)
        changed = updateCachedListOfTablesTable(layer) || changed;
    return changed;
}

void IdeaNode::wireListOfImagesSibling(Node *sibling)
{
    IdeaNode *idea = toIdeaNode(sibling);
    if (subtype() != ListOfImagesIdea || !idea || idea == this)
        return;
    if (idea->subtype() == TextIdea) {
        connect_p(idea, SIGNAL(referencedNodeIdsChanged(QUuid, int)), this,
            SLOT(handleSiblingReferencedNodeIdsChanged(QUuid, int)));
    } else if (idea->subtype() == ImageIdea) {
        connect_p(
            idea, SIGNAL(imageNoChanged(QUuid, int, int)), this, SIGNAL(imageNoChanged(QUuid, int, int)));
        connect_p(
            idea, SIGNAL(imageNoChanged(QUuid, int, int)), this, SLOT(updateCachedListOfImagesTables()));
        connect_p(idea, SIGNAL(imageSetChanged(QUuid, int)), this, SLOT(updateCachedListOfImagesTables()));
        connect_p(idea, SIGNAL(linkedToNode(QUuid, int)), this, SLOT(updateCachedListOfImagesTables()));
        connect_p(idea, SIGNAL(unlinkedFromNode(QUuid, int)), this, SLOT(updateCachedListOfImagesTables()));
        updateCachedListOfImagesTables();
    }
}

void IdeaNode::wireListOfTablesSibling(Node *sibling)
{
    IdeaNode *idea = toIdeaNode(sibling);
    if (subtype() != ListOfTablesIdea || !idea || idea == this)
        return;
    if (idea->subtype() == TextIdea) {
        connect_p(idea, SIGNAL(referencedNodeIdsChanged(QUuid, int)), this,
            SLOT(handleSiblingReferencedNodeIdsChanged(QUuid, int)));
    } else if (idea->subtype() == TableIdea) {
        connect_p(
            idea, SIGNAL(tableNoChanged(QUuid, int, int)), this, SIGNAL(tableNoChanged(QUuid, int, int)));
        connect_p(
            idea, SIGNAL(tableNoChanged(QUuid, int, int)), this, SLOT(updateCachedListOfTablesTables()));
        connect_p(idea, SIGNAL(tableSetChanged(QUuid, int)), this, SLOT(updateCachedListOfTablesTables()));
        connect_p(idea, SIGNAL(linkedToNode(QUuid, int)), this, SLOT(updateCachedListOfTablesTables()));
        connect_p(idea, SIGNAL(unlinkedFromNode(QUuid, int)), this, SLOT(updateCachedListOfTablesTables()));
        updateCachedListOfTablesTables();
    }
}

QString IdeaNode::listOfImagesBodyHtml(int layer, bool withAnchors) const
{
    if (subtype() != ListOfImagesIdea)
        return QString();
    DocumentSettings *settings = documentSettings();
    const ImageStyle *style = settings ? settings->imageStyle() : nullptr;
    if (!style)
        return QString();
    return listsBodyHtml(this, listsOfImages, style, style->imageSet(m_imageSet), layer, withAnchors);
}

bool IdeaNode::listOfImagesBodyIsEmpty(int layer) const
{
    return listsBodyIsEmpty(this, listsOfImages, layer);
}

QString IdeaNode::listOfTablesBodyHtml(int layer, bool withAnchors) const
{
    if (subtype() != ListOfTablesIdea)
        return QString();
    DocumentSettings *settings = documentSettings();
    const TableStyle *style = settings ? settings->tableStyle() : nullptr;
    if (!style)
        return QString();
    return listsBodyHtml(this, listsOfTables, style, style->tableSet(m_tableSet), layer, withAnchors);
}

bool IdeaNode::listOfTablesBodyIsEmpty(int layer) const
{
    return listsBodyIsEmpty(this, listsOfTables, layer);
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
