// The map's edit commands: the clipboard, deletion, enlarging, the title format of the selection, the
// appearance commands and the style ideas and links. Each command is one named undo step and refuses
// while the view refuses edits.

#include "mapview/view/mindmapviewimpl.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/core/shapenode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/ideamapstyle.h"
#include "document/undo/operationhandle.h"
#include "document/undo/operationstack.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/text/valuetext.h"
#include "io/native/nodeclipboard.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvaspaste.h"
#include "mapview/canvas/canvasview.h"
#include "shapes/shapeimage.h"
#include "shapes/shapesfactory.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QImage>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace Velto::MMView {

using Document::DrawableNode;
using Document::IdeaMapStyle;
using Document::IdeaNode;
using Document::LinkNode;
using Document::Node;
namespace Kinds = Document::IdeaNodeTypes;

namespace {

// A null map gives false, so the can... queries may pass canvas() straight in and simply report no
// when there is no canvas.
bool editInModes(Canvas *map, std::initializer_list<int> modes)
{
    return map && std::find(modes.begin(), modes.end(), map->mode()) != modes.end();
}

// A node can still exist as an object while its state is Deleted, so a non-null QPointer is not
// proof enough. Loops that delete as they go ask this before touching a node again.
bool editAlive(const Node *node)
{
    return node && node->state() != Node::Deleted;
}

// The clipboard's picture when it has one that is not too large to hold; null otherwise.
QImage editClipboardImage(const QMimeData *data)
{
    if (!data || !data->hasImage())
        return QImage();
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // The product is taken in 64 bits because two int sides can overflow: 65536 by 65536 is
    // 4294967296 pixels, which a 32-bit int cannot hold. An image exactly at the limit is still
    // accepted.
    if (qint64(image.width()) * image.height() > UIUtil::maxImagePixels)
        return QImage();
    return image;
}

QVariant editOption(const char *name, const QVariant &fallback)
{
    // The fallback stands in for a missing store, an unset value and a value whose text is empty.
    // A stored false is kept, since its text is "false" and not empty.
    auto *store = UIUtil::SettingsVariableContainerSingleton::instance();
    const QVariant value = store ? store->value(QLatin1String(name)) : QVariant();
    return value.isValid() && !value.toString().isEmpty() ? value : fallback;
}

// The next standard point size above (below) the size; the size itself at the end of the list.
int editNextFontSize(int size, bool larger)
{
    // The walk relies on the standard sizes being in ascending order, so the first hit is the
    // nearest one. With 12 and 14 as neighbours in the list, enlarging 12 gives 14, and shrinking
    // 13 gives 12.
    const QList<int> sizes = QFontDatabase::standardSizes();
    if (larger) {
        for (int candidate : sizes) {
            if (candidate > size)
                return candidate;
        }
    } else {
        for (auto it = sizes.crbegin(); it != sizes.crend(); ++it) {
            if (*it<size && * it> 0)
                return *it;
        }
    }
    return size;
}

// Folds a yes/no attribute of the selection into one int: 1 when it is on throughout, 0 when it is
// off throughout, -1 when the items disagree.
int editTriState(bool first, bool uniform)
{
    return uniform ? int(first) : -1;
}

} // namespace

// ---- helpers

QVector<QPointer<DrawableNode>> MindmapViewImpl::selectedDrawables() const
{
    // Returns a snapshot, so callers can delete nodes or change the selection while they loop over
    // it. The entries are guarded pointers that turn null when the object is destroyed, hence the
    // null tests in most loops.
    QVector<QPointer<DrawableNode>> list;
    if (!m_documentNode)
        return list;
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd(); it.next()) {
        if (DrawableNode *drawable = DrawableNode::toDrawableNode(it.current()))
            list.append(drawable);
    }
    return list;
}

Node *MindmapViewImpl::singleSelectedChild() const
{
    // Gives null both for no selection and for more than one node. The walk stops at the second
    // node it meets, so a large selection costs little.
    if (!m_documentNode)
        return nullptr;
    Node *single = nullptr;
    // The selection list keeps free places as null entries.
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd(); it.next()) {
        if (!it.current())
            continue;
        if (single)
            return nullptr;
        single = it.current();
    }
    return single;
}

bool MindmapViewImpl::hasSelection()
{
    return m_documentNode && m_documentNode->selectedCount() > 0;
}

// ---- clipboard

void MindmapViewImpl::editCopy()
{
    Canvas *map = canvas();
    if (!map || !m_documentNode || !hasSelection())
        return;
    // Open title edits in the selection are closed before anything is gathered, so the nodes are
    // written after the edit has ended and not in the middle of it.
    map->selectedItemsTitleEditCloseAction();
    const int layer = map->layer();

    // The list is filled in three passes: ideas with their subtrees, then the links between them,
    // then the shapes they use. The later passes depend on the finished set of ideas.
    QVector<Node *> nodes;
    QSet<const Node *> ideas;
    for (const QPointer<DrawableNode> &drawable : selectedDrawables()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(drawable.data());
        // An idea met in an earlier subtree brought its own subtree along.
        if (!idea || ideas.contains(idea))
            continue;
        for (IdeaNode *below : idea->subtreeIdeas(layer, false)) {
            // The set keeps a node from being written twice when a child was selected ahead of its
            // parent. If B comes first and its parent A second, B is already in the set when A's
            // subtree is walked, and just the rest is added.
            if (!ideas.contains(below)) {
                ideas.insert(below);
                nodes.append(below);
            }
        }
    }
    // This goes through the document's children and not the selection: a link is copied when both
    // its ends are, selected or not. A selected link with an end outside the copied ideas is left
    // out.
    for (auto it = m_documentNode->childIterator(); !it.atEnd(); it.next()) {
        LinkNode *link = LinkNode::toLinkNode(it.current());
        if (link && ideas.contains(link->fromIdea()) && ideas.contains(link->toIdea()))
            nodes.append(link);
    }
    QSet<QUuid> shapeIds;
    // Several ideas can use the same shape node, so its id is noted and the node is written once.
    // An id with no node in the resources adds nothing.
    for (const Node *node : ideas) {
        const IdeaNode *idea = IdeaNode::toIdeaNode(const_cast<Node *>(node));
        const QUuid shapeId = idea->shapeNodeId();
        if (shapeId.isNull() || shapeIds.contains(shapeId))
            continue;
        shapeIds.insert(shapeId);
        if (Document::ShapeNode *shape = Document::ShapeNode::findShapeNodeInResources(idea, shapeId))
            nodes.append(shape);
    }

    // The data has no owner yet, so it is deleted here if writing fails. After setMimeData the
    // clipboard owns it. Because clearing comes after the failure test, a failed copy leaves the
    // previous clipboard content in place.
    auto *data = new QMimeData;
    if (!Document::NodeClipboard::writeNodes(data, nodes)) {
        delete data;
        return;
    }
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(data);
}

// Answers for the canvas mode alone. What the clipboard offers is judged by canPasteMimeData, and
// a read-only view is refused in editPasteAtPos itself.
bool MindmapViewImpl::canPaste()
{
    return editInModes(canvas(), { CanvasStateRoot::NormalMode, CanvasStateRoot::CreateIdeasMode });
}

bool MindmapViewImpl::canPasteAtPos()
{
    return canPaste();
}

void MindmapViewImpl::editPaste()
{
    if (!canvas())
        return;
    const QWidget *viewport = m_canvasView->viewport();
    // The paste goes to the middle of the visible part of the map, not of the whole scene. A
    // viewport of 800 by 600 gives the point 400, 300, which is then mapped to scene coordinates.
    const QPoint centre(viewport->width() / 2, viewport->height() / 2);
    editPasteAtPos(m_canvasView->mapToScene(centre).toPoint());
}

void MindmapViewImpl::editPasteAtPos()
{
    if (!canvas())
        return;
    // m_contextPos is in view coordinates and is mapped at the time of the paste, so scrolling or
    // zooming since it was stored changes the scene point it stands for.
    editPasteAtPos(m_canvasView->mapToScene(m_contextPos).toPoint());
}

// Clipboard data often offers several formats at once, so the order of the tests decides the
// result: native nodes, then text holding references, then a picture, then URLs, then plain text.
// The first that applies ends the paste.
void MindmapViewImpl::editPasteAtPos(const QPoint &scenePos)
{
    Canvas *map = canvas();
    if (!map || isReadOnly())
        return;
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    // The selection is dropped before the format is known, so a paste that ends up adding nothing
    // still leaves the map with nothing selected.
    map->deselectAll();
    const QPointF pos(scenePos);
    if (Document::NodeClipboard::hasNodes(data)) {
        const UIUtil::MouseCursorHandle wait;
        // Unreadable nodes change nothing and leave no step behind.
        map->pasteNodes(data, pos);
        return;
    }
    if (data->hasText()) {
        // Text is tried as references ahead of the picture and URL tests. When no record is found,
        // control falls through and the same text can still be pasted as plain text at the end.
        const QList<BibRefLib::BibRefStruct> records = bibReferencesFromText(data->text());
        if (!records.isEmpty()) {
            map->addReferences(records, pos);
            return;
        }
    }
    if (data->hasImage()) {
        // A picture too large to hold pastes nothing rather than whatever comes next.
        const QImage image = editClipboardImage(data);
        if (!image.isNull())
            map->addImage(image, pos, QString(), false, false);
        return;
    }
    // QMimeData reports text for a list of URLs as well, so URLs have to be tested first;
    // otherwise they would be pasted as plain text.
    if (data->hasUrls())
        map->addUrls(data->urls(), pos);
    else if (data->hasText())
        map->pasteText(data->text(), pos);
}

bool MindmapViewImpl::canPasteMimeData(const QMimeData *data)
{
    // Looks at the formats on offer and at the read-only state, without decoding the content or
    // asking for the canvas mode.
    return data && !isReadOnly()
        && (data->hasImage() || data->hasText() || data->hasUrls()
            || Document::NodeClipboard::hasNodes(data));
}

void MindmapViewImpl::setIdeaImageShape(IdeaNode *idea, const QImage &image)
{
    // A fresh id is made on every call, so two ideas given the same picture get separate shapes.
    // The picture must be set before adjustImage, which works on it with the size and transparency
    // options.
    ShapeLib::ShapeImage shape(QUuid::createUuid());
    shape.setName(tr("image").toLower());
    shape.setImage(image);
    // Without stored settings the size restriction is on with a maximum of 100, and automatic
    // transparency is on too.
    shape.adjustImage(editOption("restrictideaiconsize", true).toBool(),
        editOption("maxideaiconsize", 100).toInt(), editOption("autotransparencyideaicon", true).toBool());
    idea->setShape(&shape, false);
}

void MindmapViewImpl::pasteOntoIdea()
{
    Canvas *map = canvas();
    if (!map || isReadOnly())
        return;
    // A picture can go onto an idea of whatever subtype, while a URL is taken by Hyperlink ideas
    // alone. Selected nodes that are not ideas are passed over.
    for (const QPointer<DrawableNode> &drawable : selectedDrawables()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(drawable.data());
        // The clipboard data is fetched again for each item, so no pointer to it is held across
        // the edits made to the previous idea.
        const QMimeData *data = QApplication::clipboard()->mimeData();
        if (!idea || !data)
            continue;
        if (data->hasImage()) {
            // A picture that is too large skips this idea. It does not fall back to the URL
            // branch, even if the clipboard holds URLs too.
            const QImage image = editClipboardImage(data);
            if (image.isNull())
                continue;
            setIdeaImageShape(idea, image);
        } else if (data->hasUrls() && !data->urls().isEmpty() && idea->subtype() == Kinds::Hyperlink) {
            // An idea holds one URL here, so the first of the list is used and the others are
            // ignored.
            idea->setURL(data->urls().constFirst());
        }
    }
}

// ---- cut and delete

bool MindmapViewImpl::canCut()
{
    // Cutting and deleting are open in one mode more than pasting: they also work while sticky
    // ideas are being placed.
    return editInModes(canvas(),
        { CanvasStateRoot::NormalMode, CanvasStateRoot::CreateIdeasMode, CanvasStateRoot::StickyIdeasMode });
}

bool MindmapViewImpl::canDelete()
{
    return canCut();
}

void MindmapViewImpl::editCut()
{
    // A read-only view still copies; it only keeps what it shows.
    editCopy();
    if (isReadOnly())
        return;
    // The read-only test comes before the two begin calls, so they stay paired with the end calls
    // below. The end calls run in reverse order.
    beginCanvasUpdate();
    beginChangeBatch();
    {
        // The handle lives in this inner block, so it is released before the change batch and the
        // canvas update end. Without an operation stack an empty handle is used and the deletion
        // still runs.
        VeltoUtil::OperationStack *stack = opStack();
        const VeltoUtil::OperationHandle handle
            = stack ? stack->createOperationHandle(tr("Cut items"), false) : VeltoUtil::OperationHandle();
        deleteSelectedItems();
    }
    endChangeBatch();
    endCanvasUpdate();
}

void MindmapViewImpl::editDelete()
{
    // Leaves before anything is begun, so a refused deletion opens no undo step and no update has
    // to be closed.
    if (isReadOnly())
        return;
    beginCanvasUpdate();
    beginChangeBatch();
    {
        VeltoUtil::OperationStack *stack = opStack();
        const VeltoUtil::OperationHandle handle
            = stack ? stack->createOperationHandle(tr("Delete items"), false) : VeltoUtil::OperationHandle();
        deleteSelectedItems();
    }
    endChangeBatch();
    endCanvasUpdate();
}

// Works in passes whose order matters: check the whole selection, delete selected links, delete
// lone central ideas, take the remaining ideas out of their trees, then arrange what was touched.
// The callers open the undo step and the batch around it.
void MindmapViewImpl::deleteSelectedItems()
{
    Canvas *map = canvas();
    if (!map || !m_documentNode || isReadOnly())
        return;
    const int layer = map->layer();
    const QVector<QPointer<DrawableNode>> selected = selectedDrawables();
    for (const QPointer<DrawableNode> &drawable : selected) {
        // One locked item stops the whole command. Since this loop runs to its end before the
        // first deletion, a refusal leaves the map unchanged and not half deleted.
        if (drawable->isLocked())
            return;
        const IdeaNode *idea = IdeaNode::toIdeaNode(drawable.data());
        if (!idea)
            continue;
        // Deleting would relink ideas the person cannot see.
        const QVector<IdeaNode *> subtree = idea->subtreeIdeas(layer, false);
        // A subtree of one has nothing below it to relink, so the search for collapsed children is
        // skipped for it.
        if (subtree.size() > 1
            && std::any_of(subtree.cbegin(), subtree.cend(),
                [layer](const IdeaNode *below) { return below->hasCollapsedChild(layer); }))
            return;
    }

    // Read once before the deletions start. When it is off, remember stores nothing, and the
    // arranging loop at the end has an empty list.
    const bool arrange = isContinuousAutoArrange();
    QVector<QPointer<IdeaNode>> touched;
    // Looked up by id: a selection of thousands of links would make a list search quadratic.
    QSet<QUuid> touchedIds;
    const auto remember = [&](IdeaNode *idea) {
        if (arrange && idea && !touchedIds.contains(idea->id())) {
            touchedIds.insert(idea->id());
            touched.append(idea);
        }
    };
    // Must run while the link still exists, because it asks the link for its ends. On the from
    // side the central idea of the tree is noted; on the to side the idea itself, which may end up
    // outside that tree once the link is gone.
    const auto rememberLink = [&](const LinkNode *link) {
        IdeaNode *first = link->fromIdea();
        remember(first ? first->centralIdea(layer) : nullptr);
        remember(link->toIdea());
    };

    bool linkDeleted = false;
    for (const QPointer<DrawableNode> &drawable : selected) {
        LinkNode *link = LinkNode::toLinkNode(drawable.data());
        // Deleting an earlier node may have taken this link with it, so its state is checked again
        // here although it was in the selection at the start.
        if (!link || !editAlive(link))
            continue;
        rememberLink(link);
        map->deleteNode(link);
        linkDeleted = true;
    }
    if (linkDeleted)
        emitSelectionChanged();

    // Runs after the selected links have gone, because isCentralIdea and hasSubtreeIdeas are asked
    // of the map as it now stands. An idea that had a subtree when the command began may have none
    // by this point.
    for (const QPointer<DrawableNode> &drawable : selected) {
        IdeaNode *idea = IdeaNode::toIdeaNode(drawable.data());
        if (idea && editAlive(idea) && idea->isCentralIdea(layer) && !idea->hasSubtreeIdeas(layer)) {
            remember(idea);
            map->deleteNode(idea);
        }
    }

    // Handles ideas that are still linked by removing their links and joining the children to the
    // parent. With parent A, idea B and children C and D, the links A-B, B-C and B-D go, and A-C
    // and A-D are made.
    for (const QPointer<DrawableNode> &drawable : selected) {
        IdeaNode *idea = IdeaNode::toIdeaNode(drawable.data());
        if (!idea || !editAlive(idea))
            continue;
        QVector<QPointer<LinkNode>> links;
        QVector<QPointer<IdeaNode>> children;
        QPointer<IdeaNode> parent;
        if (!idea->isCentralIdea(layer)) {
            LinkNode *up = idea->parentLink(layer);
            IdeaNode *above = idea->parentIdea(layer);
            // With no parent link, no parent, or a parent that is the idea itself, nothing is
            // gathered and this idea is left as it is.
            if (up && above && above != idea) {
                parent = above;
                links.append(up);
                for (DrawableNode *neighbour : idea->neighbours(layer)) {
                    LinkNode *link = LinkNode::toLinkNode(neighbour);
                    // The parent link is already in the list. Reference links are not part of the
                    // tree, so they are neither deleted nor turned into a child of the parent.
                    if (!link || link == up || link->isReference())
                        continue;
                    // A link may have been drawn in either direction, so the child is whichever
                    // end is not this idea. A link from C to this idea gives C, and so does one
                    // from this idea to C.
                    IdeaNode *child = link->fromIdea() == idea ? link->toIdea() : link->fromIdea();
                    links.append(link);
                    // A link from the idea to itself is still deleted, but it yields no child;
                    // otherwise the idea would be joined to its own parent again.
                    if (child && child != idea)
                        children.append(child);
                }
            }
        } else if (idea->hasSubtreeIdeas(layer)) {
            // A central idea has no parent to pass its children to, so its links are removed,
            // references included, and no new ones are made. The former children are left without
            // this connection.
            for (DrawableNode *neighbour : idea->neighbours(layer)) {
                if (LinkNode *link = LinkNode::toLinkNode(neighbour))
                    links.append(link);
            }
        }
        // The links are noted in a loop of their own before the first one is deleted. Finding a
        // central idea depends on the tree, which would already be broken if noting and deleting
        // shared one loop.
        for (const QPointer<LinkNode> &link : links) {
            if (link)
                rememberLink(link);
        }
        for (const QPointer<LinkNode> &link : links) {
            if (link && editAlive(link))
                map->deleteNode(link);
        }
        // New links are made after the old ones have gone, and just where both ends are still
        // alive. They run from parent to child, whatever the direction of the link they replace.
        for (const QPointer<IdeaNode> &child : children) {
            if (parent && child && editAlive(parent) && editAlive(child))
                LinkNode::addLinkBetween(m_documentNode, layer, parent->id(), child->id());
        }
    }

    // Arranging waits until links have been removed and remade, so each tree is laid out in its
    // final form. Noted ideas that were deleted in the meantime are skipped.
    for (const QPointer<IdeaNode> &idea : touched) {
        if (idea && editAlive(idea))
            idea->autoArrange(layer, VeltoUtil::OperationHandle(), true);
    }
    if (m_document)
        m_document->checkConsistency(false);
}

// ---- enlarge, shrink, select all

bool MindmapViewImpl::canExpand()
{
    // Enlarging, shrinking and selecting all share the modes of pasting, so a change to canPaste
    // changes them too.
    return canPaste();
}

bool MindmapViewImpl::canShrink()
{
    return canPaste();
}

bool MindmapViewImpl::canSelectAll()
{
    return canPaste();
}

void MindmapViewImpl::editExpand()
{
    Canvas *map = canvas();
    if (!map)
        return;
    // The rearranging sits inside the command, so the layout change belongs with the enlargement
    // that caused it.
    runCommand(tr("Expand items"), [this, map] {
        map->enlargeSelectedItems();
        if (isContinuousAutoArrange())
            rearrangeSelectedSubtrees();
    });
}

void MindmapViewImpl::editShrink()
{
    Canvas *map = canvas();
    if (!map)
        return;
    runCommand(tr("Shrink items"), [this, map] {
        map->shrinkSelectedItems();
        if (isContinuousAutoArrange())
            rearrangeSelectedSubtrees();
    });
}

void MindmapViewImpl::editSelectAll()
{
    // There is no read-only test, since selecting is not an edit. The drawables are collected
    // first and handed over in one call, which avoids changing the selection once per item.
    if (!m_documentNode)
        return;
    beginCanvasUpdate();
    beginChangeBatch();
    QVector<Node *> drawables;
    for (auto it = m_documentNode->childIterator(); !it.atEnd(); it.next()) {
        if (DrawableNode *drawable = DrawableNode::toDrawableNode(it.current()))
            drawables.append(drawable);
    }
    m_documentNode->selectChildrenAtOnce(drawables);
    endChangeBatch();
    endCanvasUpdate();
}

// ---- title format queries

namespace {

// The selected drawables' fonts, or the style's default idea font when none is selected.
QVector<QFont> editFonts(const QVector<QPointer<DrawableNode>> &selected, const IdeaMapStyle *style)
{
    // The result holds at least one font whatever the input, and currentFont relies on that when
    // it takes the first entry without a test.
    QVector<QFont> fonts;
    for (const QPointer<DrawableNode> &drawable : selected) {
        if (drawable)
            fonts.append(drawable->font());
    }
    if (fonts.isEmpty())
        fonts.append(style ? style->defaultIdeaFont(Kinds::Text) : QFont());
    return fonts;
}

} // namespace

EditMan::FontState MindmapViewImpl::currentFont()
{
    // Whole fonts are compared, so a single differing attribute makes the flag false.
    // currentTextFormat judges the attributes one by one instead.
    const QVector<QFont> fonts = editFonts(selectedDrawables(), m_ideaMapStyle);
    const QFont first = fonts.constFirst();
    return { first, std::all_of(fonts.cbegin(), fonts.cend(), [&](const QFont &f) { return f == first; }) };
}

EditMan::TextFormat MindmapViewImpl::currentTextFormat()
{
    // One walk over the selection for every value: a paste selects tens of thousands.
    EditMan::TextFormat format;
    // The first drawable sets the reference and the later ones are compared with it. The flags
    // start as true, so a single selected item counts as uniform.
    QFont first;
    QColor firstColor;
    bool any = false;
    bool family = true, size = true, bold = true, italic = true, underline = true, color = true;
    // Medium and heavier count as bold.
    const auto isBold = [](const QFont &font) { return font.weight() > QFont::Medium; };
    const auto isItalic = [](const QFont &font) { return font.style() != QFont::StyleNormal; };
    if (m_documentNode) {
        for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd(); it.next()) {
            const DrawableNode *drawable = DrawableNode::toDrawableNode(it.current());
            if (!drawable)
                continue;
            const QFont font = drawable->font();
            const QColor textColor = drawable->textColor();
            if (!any) {
                any = true;
                first = font;
                firstColor = textColor;
                continue;
            }
            // Once a flag has turned false it stays false. For three items in the same family with
            // sizes 10, 12 and 12, the family is reported and the size is not.
            family = family && font.family() == first.family();
            size = size && font.pointSize() == first.pointSize();
            // The weights are compared after the bold test, not as numbers: Bold and Black agree,
            // while Medium, which is not above the threshold, differs from both.
            bold = bold && isBold(font) == isBold(first);
            italic = italic && isItalic(font) == isItalic(first);
            underline = underline && font.underline() == first.underline();
            color = color && textColor == firstColor;
        }
    }
    // With no drawable selected the flags are still true, so the style's defaults for text ideas
    // are reported as definite values, or plain Qt defaults when there is no style.
    if (!any) {
        first = m_ideaMapStyle ? m_ideaMapStyle->defaultIdeaFont(Kinds::Text) : QFont();
        format.textColor = { m_ideaMapStyle ? m_ideaMapStyle->defaultIdeaTextColor(Kinds::Text)
                                            : QColor(Qt::black),
            true };
    } else {
        format.textColor = { firstColor, color };
    }
    // Mixed values come out as an empty family and a size of -1. QFont also returns -1 for a font
    // sized in pixels, so that size does not prove that the items differ.
    format.family = family ? first.family() : QString();
    format.pointSize = size ? first.pointSize() : -1;
    format.bold = editTriState(isBold(first), bold);
    format.italic = editTriState(isItalic(first), italic);
    format.underline = editTriState(first.underline(), underline);
    return format;
}

QString MindmapViewImpl::currentFontFamily()
{
    // This and the getters below walk the whole selection on each call. A caller that needs
    // several values should take them from one currentTextFormat call.
    return currentTextFormat().family;
}

int MindmapViewImpl::currentFontPointSize()
{
    return currentTextFormat().pointSize;
}

EditMan::ColorState MindmapViewImpl::currentTextColor()
{
    return currentTextFormat().textColor;
}

int MindmapViewImpl::currentFontBold()
{
    return currentTextFormat().bold;
}

int MindmapViewImpl::currentFontItalic()
{
    return currentTextFormat().italic;
}

int MindmapViewImpl::currentFontUnderline()
{
    return currentTextFormat().underline;
}

// ---- title format commands

void MindmapViewImpl::formatCommand(const QString &name, bool rearranges,
    const std::function<void(DrawableNode *)> &edit, const std::function<void(IdeaMapStyle *)> &setDefault)
{
    if (isReadOnly())
        return;
    // The handle lives until the function returns, so the edits and the rearranging after them
    // fall within the same step. The read-only test comes first so that a refused command opens no
    // step.
    VeltoUtil::OperationStack *stack = opStack();
    const VeltoUtil::OperationHandle handle
        = stack ? stack->createOperationHandle(name, false) : VeltoUtil::OperationHandle();
    // With nothing selected the command changes the default for new ideas instead of existing
    // items, and nothing is rearranged.
    if (!hasSelection()) {
        if (m_ideaMapStyle)
            setDefault(m_ideaMapStyle);
        return;
    }
    beginCanvasUpdate();
    beginChangeBatch();
    for (const QPointer<DrawableNode> &drawable : selectedDrawables()) {
        if (drawable)
            edit(drawable);
    }
    endChangeBatch();
    endCanvasUpdate();
    // Arranging comes after the batch and the canvas update have closed, but while the handle is
    // still held. Commands pass false for rearranges when they should not trigger a new layout.
    if (rearranges && isContinuousAutoArrange())
        rearrangeSelectedSubtrees();
}

void MindmapViewImpl::setCurrentFont(const QFont &font)
{
    // The lambdas capture the font by reference, which holds because formatCommand calls them
    // before it returns and does not store them.
    formatCommand(
        tr("change font"), true, [&](DrawableNode *item) { item->setFont(font); },
        [&](IdeaMapStyle *style) { style->setDefaultIdeaFont(font); });
}

void MindmapViewImpl::setFontFamily(const QString &family)
{
    formatCommand(
        tr("set font family"), false,
        [&](DrawableNode *item) {
            // Items that already have the family are not written again. An empty name changes
            // neither items nor the style.
            if (!family.isEmpty() && item->font().family() != family)
                item->setFontFamily(family);
        },
        [&](IdeaMapStyle *style) {
            if (!family.isEmpty())
                style->setDefaultIdeaFontFamily(family);
        });
}

void MindmapViewImpl::setFontBold(bool on)
{
    formatCommand(
        tr("set bold"), false, [on](DrawableNode *item) { item->setBold(on); },
        [on](IdeaMapStyle *style) { style->setDefaultIdeaFontBold(on); });
}

void MindmapViewImpl::setFontItalic(bool on)
{
    formatCommand(
        tr("set italic"), false, [on](DrawableNode *item) { item->setItalic(on); },
        [on](IdeaMapStyle *style) { style->setDefaultIdeaFontItalic(on); });
}

void MindmapViewImpl::setFontUnderline(bool on)
{
    formatCommand(
        tr("set underlined"), false, [on](DrawableNode *item) { item->setUnderline(on); },
        [on](IdeaMapStyle *style) { style->setDefaultIdeaFontUnderline(on); });
}

void MindmapViewImpl::setFontPointSize(int size)
{
    // QFont does not accept point sizes of zero or less, so they are refused before a step is
    // opened.
    if (size <= 0)
        return;
    formatCommand(
        tr("change font size"), true,
        [size](DrawableNode *item) {
            // The size is changed in a copy of the item's own font, so family, weight and slant
            // stay as they were even when the selected items differ.
            QFont font = item->font();
            font.setPointSize(size);
            item->setFont(font);
        },
        [size](IdeaMapStyle *style) { style->setDefaultIdeaFontSize(size); });
}

void MindmapViewImpl::setTextColor(const QColor &color)
{
    const int layer = currentLayer();
    formatCommand(
        tr("change idea text color"), false,
        [&](DrawableNode *item) {
            // An automatically filled idea keeps the fill it shows.
            IdeaNode *idea = IdeaNode::toIdeaNode(item);
            if (idea && idea->useAutomaticFillColor()) {
                // The fill is read while automatic filling is still on and then stored as a fixed
                // colour. If it were read after the switch, the shown colour could be lost.
                const QColor fill = idea->autoFillColor(layer);
                idea->setAutomaticFillColor(false);
                idea->setFillColor(fill);
            }
            item->setTextColor(color);
        },
        [&](IdeaMapStyle *style) { style->setDefaultIdeaTextColor(color); });
}

void MindmapViewImpl::increaseFontSize()
{
    // Each item moves on from its own size, so differences largely survive: 10 and 12 become 11
    // and 14. Locked items are skipped. The style default is adjusted by 1.1 and does not step
    // through the standard sizes.
    formatCommand(
        tr("enlarge font"), true,
        [](DrawableNode *item) {
            if (item->isLocked())
                return;
            QFont font = item->font();
            font.setPointSize(editNextFontSize(font.pointSize(), true));
            item->setFont(font);
        },
        [](IdeaMapStyle *style) { style->adjustDefaultIdeaFontSize(1.1); });
}

void MindmapViewImpl::decreaseFontSize()
{
    // Not an exact inverse of enlarging, because sizes snap to the standard list: 13 enlarged
    // gives 14, and 14 shrunk gives 12. An item at the smallest standard size keeps it.
    formatCommand(
        tr("shrink font"), true,
        [](DrawableNode *item) {
            if (item->isLocked())
                return;
            QFont font = item->font();
            font.setPointSize(editNextFontSize(font.pointSize(), false));
            item->setFont(font);
        },
        [](IdeaMapStyle *style) { style->adjustDefaultIdeaFontSize(0.9); });
}

// ---- appearance

void MindmapViewImpl::gatedCommand(const QString &name, const std::function<void(DrawableNode *)> &edit,
    const std::function<void(IdeaMapStyle *)> &setDefault, bool untitledDefault)
{
    if (isReadOnly())
        return;
    VeltoUtil::OperationStack *stack = opStack();
    const VeltoUtil::OperationHandle handle
        = stack ? stack->createOperationHandle(name, false) : VeltoUtil::OperationHandle();
    if (!hasSelection()) {
        // Unlike in formatCommand, setDefault may be null here, for commands that have no style
        // default to change.
        if (m_ideaMapStyle && setDefault)
            setDefault(m_ideaMapStyle);
        return;
    }
    bool untitled = false;
    beginCanvasUpdate();
    for (const QPointer<DrawableNode> &drawable : selectedDrawables()) {
        if (!drawable)
            continue;
        edit(drawable);
        // One item without a title is enough. With untitledDefault set, filling three ideas of
        // which one is untitled colours the three and also makes the colour the default.
        untitled = untitled || drawable->title().isEmpty();
    }
    endCanvasUpdate();
    // Runs while the handle is still held, so the changed default and the changed items belong to
    // the same step.
    if (untitledDefault && untitled && m_ideaMapStyle && setDefault)
        setDefault(m_ideaMapStyle);
}

void MindmapViewImpl::selectionCommand(const QString &name, const std::function<void(DrawableNode *)> &edit)
{
    // There is no style default to fall back on, so with nothing selected the loop has no items
    // and changes nothing.
    runCommand(name, [&] {
        for (const QPointer<DrawableNode> &drawable : selectedDrawables()) {
            if (drawable)
                edit(drawable);
        }
    });
}

void MindmapViewImpl::setFillColor(const QColor &color)
{
    const int layer = currentLayer();
    gatedCommand(
        tr("change fill color"),
        [&](DrawableNode *item) {
            // The text keeps the colour the person saw under the automatic colouring.
            IdeaNode *idea = IdeaNode::toIdeaNode(item);
            if (idea && idea->useAutomaticFillColor()) {
                // The automatic text colour must be read before automatic filling is switched off,
                // since that switch governs both colours. The new fill is set last.
                idea->setTextColor(idea->autoTextColor(layer));
                idea->setAutomaticFillColor(false);
            }
            item->setFillColor(color);
        },
        [&](IdeaMapStyle *style) { style->setDefaultIdeaFillColor(Kinds::Text, color); }, true);
}

void MindmapViewImpl::setFillStyle(int fillStyle)
{
    gatedCommand(
        tr("change fill style"), [fillStyle](DrawableNode *item) { item->setFillStyle(fillStyle); },
        [fillStyle](IdeaMapStyle *style) {
            style->setDefaultIdeaFillStyle(Kinds::Text, Global::Enums::FillStyle(fillStyle));
        },
        true);
}

void MindmapViewImpl::setLineColor(const QColor &color)
{
    // The colour goes to ideas and links alike when they are selected, but with no selection it is
    // the default for links that changes.
    gatedCommand(
        tr("change line color"), [&](DrawableNode *item) { item->setLineColor(color); },
        [&](IdeaMapStyle *style) { style->setDefaultLinkLineColor(color); });
}

void MindmapViewImpl::setItemLineWidth(int width)
{
    gatedCommand(
        tr("change line width"), [width](DrawableNode *item) { item->setLineWidth(width); },
        [width](IdeaMapStyle *style) { style->setDefaultLinkLineWidth(width); });
}

void MindmapViewImpl::setLinkDirection(Global::Enums::Direction direction)
{
    // Selected ideas are passed over, so a mixed selection can be used as it is. With no selection
    // the default direction for links changes.
    gatedCommand(
        tr("change link direction"),
        [direction](DrawableNode *item) {
            if (LinkNode *link = LinkNode::toLinkNode(item))
                link->setDirection(direction);
        },
        [direction](IdeaMapStyle *style) { style->setDefaultLinkDirection(direction); });
}

void MindmapViewImpl::setLinkArrowStyle(Global::Enums::ArrowStyle arrowStyle)
{
    gatedCommand(
        tr("change link arrow style"),
        [arrowStyle](DrawableNode *item) {
            if (LinkNode *link = LinkNode::toLinkNode(item))
                link->setArrowStyle(arrowStyle);
        },
        [arrowStyle](IdeaMapStyle *style) { style->setDefaultLinkArrowStyle(arrowStyle); });
}

void MindmapViewImpl::setLinkDirectionAndArrowStyle(
    Global::Enums::Direction direction, Global::Enums::ArrowStyle arrowStyle)
{
    // Both properties change under one handle, so they form a single step; calling the two
    // separate setters would open two.
    gatedCommand(
        tr("change link direction and arrow style"),
        [=](DrawableNode *item) {
            if (LinkNode *link = LinkNode::toLinkNode(item)) {
                link->setDirection(direction);
                link->setArrowStyle(arrowStyle);
            }
        },
        [=](IdeaMapStyle *style) {
            style->setDefaultLinkDirection(direction);
            style->setDefaultLinkArrowStyle(arrowStyle);
        });
}

void MindmapViewImpl::reverseLinkDirection()
{
    selectionCommand(tr("reverse link direction"), [](DrawableNode *item) {
        if (LinkNode *link = LinkNode::toLinkNode(item))
            link->reverseDirection();
    });
}

void MindmapViewImpl::turnLinkIntoCurve()
{
    // Line style 1 is the curved form; turnLinkIntoPolygon sets 0 to go back.
    selectionCommand(tr("turn links into curves"), [](DrawableNode *item) {
        if (LinkNode *link = LinkNode::toLinkNode(item))
            link->setLineStyle(1);
    });
}

void MindmapViewImpl::turnLinkIntoPolygon()
{
    selectionCommand(tr("turn curved links into polygons"), [](DrawableNode *item) {
        if (LinkNode *link = LinkNode::toLinkNode(item))
            link->setLineStyle(0);
    });
}

void MindmapViewImpl::setTitleLocation(Global::Enums::TitleLocation location)
{
    selectionCommand(tr("set title location"), [location](DrawableNode *item) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(item))
            idea->setTitleLocation(location);
    });
}

void MindmapViewImpl::underneathAlignTitle()
{
    if (!isReadOnly())
        setTitleLocation(Global::Enums::TitleLocation(1));
}

void MindmapViewImpl::setUseAutomaticFillColor(bool on)
{
    // The null default means that without a selection no style value is changed.
    gatedCommand(
        on ? tr("enable automatic fill color") : tr("disable automatic fill color"),
        [on](DrawableNode *item) { item->setAutomaticFillColor(on); }, nullptr);
}

void MindmapViewImpl::setAutomaticFillColorAlgorithm(Global::Enums::AutoIdeaFillTextColorAlgorithm algorithm)
{
    if (isReadOnly())
        return;
    VeltoUtil::OperationStack *stack = opStack();
    const VeltoUtil::OperationHandle handle = stack
        ? stack->createOperationHandle(tr("change automatic fill color algorithm"), false)
        : VeltoUtil::OperationHandle();
    // The algorithm belongs to the map's style and not to single ideas, so the selection plays no
    // part here.
    if (m_ideaMapStyle)
        m_ideaMapStyle->setAutoIdeaFillTextColorAlgorithm(algorithm);
}

void MindmapViewImpl::setShape(const QUuid &id)
{
    if (isReadOnly() || !m_documentNode)
        return;
    // The factory's shapes are searched first and the document's own resources second. An id known
    // to neither ends the command before a step is opened.
    ShapeLib::Shape *shape = ShapeLib::ShapesFactory::findShapeByUuid(id);
    if (!shape)
        shape = Document::ShapeNode::findShapeInResources(m_documentNode, id);
    if (!shape)
        return;
    VeltoUtil::OperationStack *stack = opStack();
    const VeltoUtil::OperationHandle handle
        = stack ? stack->createOperationHandle(tr("change idea shape"), false) : VeltoUtil::OperationHandle();
    // The style default follows when nothing is selected or when at least one changed idea has no
    // title, the same rule gatedCommand applies with untitledDefault.
    bool makeDefault = !hasSelection();
    if (!makeDefault) {
        beginChangeBatch();
        for (const QPointer<DrawableNode> &drawable : selectedDrawables()) {
            IdeaNode *idea = IdeaNode::toIdeaNode(drawable.data());
            if (!idea)
                continue;
            idea->setShapeById(id, false);
            makeDefault = makeDefault || idea->title().isEmpty();
        }
        endChangeBatch();
    }
    if (makeDefault && m_resourcesNode && m_ideaMapStyle) {
        QUuid nodeId;
        // Looks for a resource node that already holds an equal shape, so choosing the same shape
        // repeatedly does not pile up copies. The loop stops at the first match because nodeId is
        // then no longer null.
        for (auto it = m_resourcesNode->childIterator(); !it.atEnd() && nodeId.isNull(); it.next()) {
            const Document::ShapeNode *held = Document::ShapeNode::toShapeNode(it.current());
            if (held && held->shape() && held->shape()->isEqual(shape))
                nodeId = held->id();
        }
        const QString name = shape->name();
        if (nodeId.isNull()) {
            if (Document::ShapeNode *made = Document::ShapeNode::createIn(m_resourcesNode, QString())) {
                made->makeShapeFromTypeName(name);
                nodeId = made->id();
            }
        }
        // Name and id describe the same default and are set together; changing just one would
        // leave them pointing to different shapes.
        m_ideaMapStyle->setDefaultIdeaShapeName(Kinds::Text, name);
        m_ideaMapStyle->setDefaultIdeaShapeUuid(Kinds::Text, nodeId);
    }
    if (isContinuousAutoArrange())
        rearrangeSelectedSubtrees();
}

// ---- style ideas and links

void MindmapViewImpl::setIsStyleIdeas(bool on)
{
    // Marking changes the document like any edit, so a read-only view refuses it too.
    if (isReadOnly() || !hasSelection())
        return;
    // The text view flag is kept per layer, so the current layer decides both whether an idea has
    // neighbours and where it is hidden.
    const int layer = currentLayer();
    beginCanvasUpdate();
    beginChangeBatch();
    {
        const UIUtil::MouseCursorHandle wait;
        VeltoUtil::OperationStack *stack = opStack();
        const VeltoUtil::OperationHandle handle = stack
            ? stack->createOperationHandle(on ? tr("define as style") : tr("undefine as style"), true)
            : VeltoUtil::OperationHandle();
        for (const QPointer<DrawableNode> &drawable : selectedDrawables()) {
            IdeaNode *idea = IdeaNode::toIdeaNode(drawable.data());
            if (!idea)
                continue;
            idea->setIsStyle(on);
            // A free-standing model idea is no part of the text.
            if (idea->noOfNeighbours(layer) == 0) {
                // Marking hides such an idea from the table of contents and the text view, and
                // unmarking shows it in both, whatever it was set to before. Linked ideas keep
                // their settings.
                idea->setShowInTOC(!on);
                idea->setShowInTextView(layer, !on);
            }
        }
        // The selected items are the same as before, but their style marking is not, so the signal
        // is sent to let listeners read it again.
        emitSelectionChanged();
        endChangeBatch();
    }
    endCanvasUpdate();
}

void MindmapViewImpl::setIsStyleLinks(bool on)
{
    if (isReadOnly() || !hasSelection())
        return;
    beginCanvasUpdate();
    beginChangeBatch();
    {
        const UIUtil::MouseCursorHandle wait;
        VeltoUtil::OperationStack *stack = opStack();
        const VeltoUtil::OperationHandle handle = stack
            ? stack->createOperationHandle(on ? tr("define as style") : tr("undefine as style"), true)
            : VeltoUtil::OperationHandle();
        // Untitled links are counted and reported once after the loop, not one message per link.
        // Of five links with two untitled, three are marked and the message names 2. Unmarking
        // needs no title.
        int refused = 0;
        for (const QPointer<DrawableNode> &drawable : selectedDrawables()) {
            LinkNode *link = LinkNode::toLinkNode(drawable.data());
            if (!link)
                continue;
            // The style pop-up offers a style link by its title.
            if (on && link->title().isEmpty())
                ++refused;
            else
                link->setIsStyle(on);
        }
        if (refused > 0) {
            UIUtil::warningMessage(this, tr("Failed to define link style"),
                tr("Failed to define link style for %1 links.<br>Style links must have a title.")
                    .arg(refused));
        }
        emitSelectionChanged();
        endChangeBatch();
    }
    endCanvasUpdate();
}

void MindmapViewImpl::setDefaultIdeaStyleFromIdea()
{
    // Needs exactly one selected node, and it must be an idea. With several selected there would
    // be no single source for the defaults.
    IdeaNode *idea = IdeaNode::toIdeaNode(singleSelectedChild());
    if (isReadOnly() || !idea || !m_ideaMapStyle)
        return;
    const UIUtil::MouseCursorHandle wait;
    // The defaults are kept per kind of idea, so taking them from a Hyperlink idea leaves those
    // for text ideas alone.
    const auto kind = Kinds::IdeaNodeType(idea->subtype());
    m_ideaMapStyle->setDefaultIdeaFillColor(kind, idea->fillColor());
    m_ideaMapStyle->setDefaultIdeaFillStyle(kind, Global::Enums::FillStyle(idea->fillStyle()));
    m_ideaMapStyle->setDefaultIdeaTextColor(kind, idea->textColor());
    m_ideaMapStyle->setDefaultIdeaFont(kind, idea->font());
    if (const ShapeLib::Shape *shape = idea->shape())
        m_ideaMapStyle->setDefaultIdeaShapeName(kind, shape->name());
    m_ideaMapStyle->setDefaultIdeaShapeUuid(kind, idea->shapeNodeId());
}

void MindmapViewImpl::setDefaultLinkStyleFromLink()
{
    // The same rule of one selected node applies, this time a link. Links have a single set of
    // defaults, so no kind is passed on.
    LinkNode *link = LinkNode::toLinkNode(singleSelectedChild());
    if (isReadOnly() || !link || !m_ideaMapStyle)
        return;
    const UIUtil::MouseCursorHandle wait;
    m_ideaMapStyle->setDefaultLinkFillColor(link->fillColor());
    m_ideaMapStyle->setDefaultLinkTextColor(link->textColor());
    m_ideaMapStyle->setDefaultLinkLineColor(link->lineColor());
    m_ideaMapStyle->setDefaultLinkLineWidth(link->lineWidth());
    m_ideaMapStyle->setDefaultLinkFont(link->font());
    m_ideaMapStyle->setDefaultLinkDirection(Global::Enums::Direction(link->direction()));
    m_ideaMapStyle->setDefaultLinkArrowStyle(Global::Enums::ArrowStyle(link->arrowStyle()));
    m_ideaMapStyle->setDefaultLinkLineStyle(Global::Enums::LineStyle(link->lineStyle()));
}

} // namespace Velto::MMView
