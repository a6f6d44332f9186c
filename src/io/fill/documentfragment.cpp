#include "io/fill/documentfragment.h"

#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/core/idpairlist.h"
#include "document/core/layerednode.h"
#include "document/core/shapenode.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/pointerset.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/kernel/clock.h"
#include "foundation/kernel/progresshandler.h"
#include "richtext/htmlsearch.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace Velto::Document {

namespace {

QString fragmentTr(const char *text)
{
    return QCoreApplication::translate("Velto::Document::DocumentObj", text);
}

// The part of the fragment that holds the copied nodes of a kind, or the fragment root itself.
Node *fragmentPart(Node *fragment, const QString &title, int code)
{
    Node *part = fragment->findDescendant(title, code, true);
    return part ? part : fragment;
}

bool fragmentLayoutOffered(int layout, bool simpleListsOffered, bool treesOffered)
{
    const bool simpleList = layout >= 5 && layout <= 7;
    const bool tree = (layout >= 1 && layout <= 4) || layout == 8 || layout == 9;
    return !(simpleList && !simpleListsOffered) && !(tree && !treesOffered);
}

// The content of the idea's kinds that copyAttributesFrom leaves to the caller.
void fragmentCopyContent(IdeaNode *to, IdeaNode *from)
{
    to->setTitle(from->title());
    if (from->url().isValid())
        to->setURL(from->url());
    to->setFileContained(from->fileContained());
    to->setFileBlob(from->fileBlob());
    if (!from->image().isNull())
        to->setImage(from->image());
    to->setCaption(from->caption());
    to->setPrintSize(from->printSize());
    to->setFrameWidth(from->frameWidth());
    to->setImageSet(from->imageSet());
}

} // namespace

QList<QUuid> insertDocumentFragment(
    DocumentObj *document, Node *fragment, int layer, double x, double y, Util::ProgressHandler *progress)
{
    QList<QUuid> added;
    if (!document || !fragment)
        return added;
    LayeredNode *target = document->documentNode();
    if (!target)
        return added;
    if (progress) {
        progress->setLabelText(fragmentTr("Importing Nodes..."));
        progress->setTotalSteps(fragment->countDescendantsOfType(1));
    }

    UIUtil::Vec2D point(x, y);
    CanvasNode *canvas = document->canvasNode();
    if (x == 0 && y == 0 && canvas) {
        const QPointF centre = canvas->rect(layer).center();
        point = UIUtil::Vec2D(centre.x(), centre.y());
    }

    Node *ideaPart = fragmentPart(fragment, QStringLiteral("document"), Node::LayeredNodeType);
    Node *resourcePart = fragmentPart(fragment, QStringLiteral("resources"), 1);
    QList<IdeaNode *> fragmentIdeas;
    for (Node *child : ideaPart->childNodes()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(child))
            fragmentIdeas.append(idea);
    }
    if (fragmentIdeas.isEmpty()) {
        if (progress)
            progress->hideProgress();
        return added;
    }
    const UIUtil::Vec2D centre = IdeaNode::centroidOfIdeas(fragmentIdeas, 0);
    // The fragment's trees, read without a document, are put in order once before they are copied:
    // the copies' links follow the fragment's.
    for (IdeaNode *idea : qAsConst(fragmentIdeas)) {
        for (int l = 0; l < idea->noOfLayers(); ++l)
            idea->repairTree(l);
    }

    // Copied ideas and links as they are made, for the check and the making live at the end.
    QVector<QPointer<Node>> addedNodes;
    addedNodes.reserve(2 * fragmentIdeas.size());
    // The copy of each fragment shape by the shape's identity; ideas find their copies through copyAt.
    QHash<QUuid, QUuid> shapeCopies;
    // Each fragment idea's copy by its place in addedNodes: the links find their ends without a search
    // by identity, here and in the document.
    PointerMap<IdeaNode> copyAt;
    if (progress)
        progress->setStepTitle(fragmentTr("Importing Shapes..."));
    Node *resources = document->resourcesNode();
    for (Node *child : resourcePart->childNodes()) {
        if (progress)
            progress->incProgress();
        ShapeNode *shape = ShapeNode::toShapeNode(child);
        if (!shape || !resources)
            continue;
        ShapeNode *copy = ShapeNode::createIn(resources, QString());
        if (!copy)
            continue;
        copy->copyFrom(shape);
        shapeCopies.insert(shape->id(), copy->id());
        added.append(copy->id());
    }

    if (progress)
        progress->setStepTitle(fragmentTr("Importing Ideas..."));
    const QPointer<DocumentSettings> settings = document->documentSettings();
    IdeaMapStyle *style = settings ? settings->ideaMapStyle() : nullptr;
    // The options are the same for every idea of the paste: read once, not per idea.
    const double ideaSize = style ? IdeaNode::defaultIdeaSize() : 0;
    const int iconLimit = style ? IdeaNode::maxIconSize() : 0;
    const bool simpleListsOffered = IdeaMapStyle::simpleListLayoutEnabled();
    const bool treesOffered = IdeaMapStyle::treeLayoutEnabled();
    StyleShapeMatches styleShapes;
    // The time the copies are changed at by their making, as an edit of a live idea marks it.
    const QDateTime pastedAt = Util::Clock::currentDateTime();
    for (IdeaNode *from : qAsConst(fragmentIdeas)) {
        IdeaNode *idea = IdeaNode::createIdeaNodeOnLayer(target, layer, from->subtype());
        if (!idea)
            break;
        // The copy takes the fragment idea's state only once it is whole: while it is not live its
        // values are stored without a notice each, and going live announces them all at once.
        // The copy's shape node and its place on the layer are given below, once: the fragment's id and
        // place would be replaced at once. So is its size when its shape comes from the style, which
        // brings a size of its own (a picture keeps the copied one).
        const auto shapeId = shapeCopies.constFind(from->shapeNodeId());
        const bool styleSize
            = shapeId == shapeCopies.constEnd() && style && from->subtype() != IdeaNode::ImageIdea;
        idea->copyAttributesFrom(from, false, false, layer, !styleSize);
        fragmentCopyContent(idea, from);
        idea->setVisibleOnLayer(layer);
        if (shapeId != shapeCopies.constEnd()) {
            idea->setShapeNodeId(*shapeId);
        } else {
            idea->setShapeNodeId(QUuid());
            if (style) {
                if (!idea->applyStyleShape(style, ideaSize, &styleShapes) && styleSize)
                    idea->setWMatrix(from->wMatrix());
                idea->scaleToIconSize(iconLimit);
            }
        }
        // Quietly: the copy tells of its place when it goes live below.
        idea->setPosition(layer, from->xy(0) - centre + point, false, true);
        if (!fragmentLayoutOffered(idea->subtreeLayout(layer), simpleListsOffered, treesOffered))
            idea->setSubtreeLayout(layer, 0, true);
        added.append(idea->id());
        copyAt.insert(from, addedNodes.size());
        addedNodes.append(idea);
        if (progress)
            progress->incProgress();
    }

    const int ideaCopies = addedNodes.size();
    // A link in a copied text or address to an idea of the fragment leads to that idea's copy, as the
    // links between the copies do; one to an idea left out of the copy keeps its target.
    // The pairs are listed once a copy needs them: most pastes carry no such link.
    IdPairList copyIds;
    const auto toCopy = [&](const QUuid &id) {
        if (copyIds.isEmpty()) {
            for (int i = 0; i < ideaCopies; ++i) {
                if (const Node *copy = addedNodes.at(i).data())
                    copyIds.append(fragmentIdeas.at(i)->id(), copy->id());
            }
        }
        return copyIds.translated(id);
    };
    for (int i = 0; i < ideaCopies; ++i) {
        const IdeaNode *from = fragmentIdeas.at(i);
        IdeaNode *idea = IdeaNode::toIdeaNode(addedNodes.at(i).data());
        if (!idea)
            continue;
        if (const QString html = from->text(); html.contains(QLatin1String("<a"))) {
            if (const QString linked = UIUtil::translateAnchorUuids(html, toCopy); linked != html)
                idea->setText(linked);
        }
        if (from->url().hasFragment()) {
            if (const QUrl linked = UIUtil::translateUuidsInUrlFragment(from->url(), toCopy);
                linked != from->url())
                idea->setURL(linked);
        }
    }

    if (progress)
        progress->setStepTitle(fragmentTr("Importing Links..."));
    // The copy of a fragment idea; a copy that is no child of the document any more takes no link.
    const auto copyOf = [&](const IdeaNode *from) -> IdeaNode * {
        const int at = copyAt.value(from, -1);
        IdeaNode *copy = at >= 0 ? IdeaNode::toIdeaNode(addedNodes.at(at).data()) : nullptr;
        return copy && copy->parentNode() == target ? copy : nullptr;
    };
    for (Node *child : ideaPart->childNodes()) {
        LinkNode *link = LinkNode::toLinkNode(child);
        if (!link)
            continue;
        if (progress)
            progress->incProgress();
        const IdeaNode *first = link->fromIdea();
        const IdeaNode *second = link->toIdea();
        if (!first || !second)
            continue;
        IdeaNode *firstCopy = copyOf(first);
        IdeaNode *secondCopy = copyOf(second);
        if (!firstCopy || !secondCopy)
            continue;
        // A link the tree refuses (it would close a loop) is not made at all rather than left dangling.
        // It is set live below, after its ends.
        LinkNode *copy = LinkNode::addLinkInOpenStep(target, layer, firstCopy, secondCopy, false);
        if (!copy)
            continue;
        copy->setDirection(link->direction());
        copy->setArrowStyle(link->arrowStyle());
        copy->setLineStyle(link->storedLineStyle());
        copy->setPoints(link->bendPoints());
        copy->setLineColor(link->lineColor());
        copy->setLineWidth(link->lineWidth());
        copy->setFillColor(link->fillColor());
        added.append(copy->id());
        addedNodes.append(copy);
    }

    // The copies take the fragment ideas' states once every link between them is made, and the links
    // go live after their ends: linking thousands of children to one idea tells no one of each link.
    {
        // Each link was settled as it was made, on ends that stood where they stand now.
        const DrawableNode::EndLinksNotLiveUntold settled;
        for (int i = 0; i < ideaCopies; ++i) {
            IdeaNode *idea = IdeaNode::toIdeaNode(addedNodes.at(i).data());
            if (!idea || idea->parentNode() != target)
                continue;
            idea->setState(fragmentIdeas.at(i)->state());
            if (idea->state() == Node::Live)
                idea->setDateModified(pastedAt);
        }
    }
    for (int i = ideaCopies; i < addedNodes.size(); ++i) {
        if (Node *link = addedNodes.at(i).data(); link && link->parentNode() == target)
            link->setState(Node::Live);
    }

    if (progress)
        progress->hideProgress();
    // In a live document only what was added is checked and made live: the rest is consistent and
    // live already, and a pass over it would make a paste cost the whole document, not what it brings.
    // A copy a later link took away again is no child any more and is left out, as it was never added.
    addedNodes.erase(
        std::remove_if(addedNodes.begin(), addedNodes.end(),
            [target](const QPointer<Node> &node) { return !node || node->parentNode() != target; }),
        addedNodes.end());
    document->checkConsistencyAfterStep(addedNodes, target->state() != Node::Live);
    emit document->documentChanged(512);
    if (target->state() != Node::Live)
        target->setState(Node::Live);
    for (const QPointer<Node> &node : qAsConst(addedNodes)) {
        if (node)
            node->setStateRecursive(Node::Live);
    }
    return added;
}

} // namespace Velto::Document
