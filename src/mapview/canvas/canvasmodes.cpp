// The canvas's interaction modes: input on empty canvas, making ideas, rapid fire, closing title
// editors and turning text into ideas.

#include "app/docwindows/docwindow.h"
#include "document/core/canvasnode.h"
#include "document/core/node.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/imagestyle.h"
#include "document/undo/operationhandle.h"
#include "document/undo/operationstack.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/kernel/randomsource.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasbeep.h"
#include "mapview/canvas/canvasgrid.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvaslinknode.h"
#include "shapes/shape.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/animation/variantanimation.h"

#include <QEasingCurve>
#include <QGraphicsLineItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QRegularExpression>

#include <cmath>

using Velto::Document::IdeaNode;
using Velto::Document::Node;

namespace Velto::MMView {

namespace {

// Upper bound on the random steps of findFreePlace(). A step rejected for leaving the visible area
// uses one up too.
constexpr int CanvasModesWalkSteps = 50;
constexpr int CanvasModesScatterTries = 50;
// Used when the caller knows no idea size and passes 0. findFreePlace() then walks in steps of
// int(1.5 * 100) = 150.
constexpr int CanvasModesDefaultSize = 100;
// A title location, not a length. handleTitleEditClosed() sets it when an emptied title is put
// back, and a later confirmed title replaces it with the location of the idea's shape.
constexpr int CanvasModesInvisibleTitle = 5;

// Fixes the fourth argument of addImageIdea(), so that the function fits the three-argument
// pointer createIdeaAt() takes.
IdeaNode *canvasModesImageIdea(Node *parent, int layer, const UIUtil::Vec2D &position)
{
    return IdeaNode::addImageIdea(parent, layer, position, QString());
}

// Plain text copied from rich text marks each picture with an object character. In an idea's text
// it stands for no picture, and Qt then writes the HTML without the words around it.
QString canvasModesWithoutObjectMarks(QString text)
{
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

} // namespace

// Mode changes

void Canvas::modeChanged()
{
    // mode() already returns the mode being entered here; the one being left comes from
    // previousMode(). Both decide below, because the selection counts only when coming from
    // certain modes.
    const int now = mode();
    const int before = previousMode();
    // Going back from the end to the start of a link keeps the link in progress. Leaving for
    // another mode gives it up.
    if (before == LinkEndMode && now != LinkStartMode)
        cancelLink();

    switch (now) {
    case LinkStartMode:
        if (before == NormalMode) {
            if (CanvasIdeaNode *item = singleSelectedIdeaItem()) {
                startLink(item);
                emit message(tr("Now click on a second idea to create the link."), 2000);
            }
        }
        break;
    case CreateIdeasMode: {
        // The selected idea serves as the anchor only when coming from normal mode. Otherwise the
        // selection is dropped, and the place comes from a pending double click or from the middle
        // of the scene.
        CanvasIdeaNode *selected = before == NormalMode ? singleSelectedIdeaItem() : nullptr;
        bool made = false;
        if (selected) {
            made = createNextIdea(selected);
        } else {
            deselectAll();
            if (m_creationPointPending) {
                // The point serves for one idea. A later entry into this mode falls back to the
                // middle of the scene unless another double click has set the flag again.
                m_creationPointPending = false;
                made = createIdeaNear(int(m_creationPoint.x()), int(m_creationPoint.y()), 0);
            } else {
                made = createNextIdea(nullptr);
            }
        }
        if (!made) {
            emit message(tr("Failed to make a new brainstorm idea."), 2000);
            setMode(NormalMode);
        }
        break;
    }
    case RapidFireMode: {
        // A series needs one idea to link to. Coming from idea creation also counts, since an idea
        // made there is left selected.
        CanvasIdeaNode *selected
            = before == NormalMode || before == CreateIdeasMode ? singleSelectedIdeaItem() : nullptr;
        if (!selected) {
            emit message(tr("Must have exactly one idea selected to enable rapid fire."), 2000);
            setMode(NormalMode);
            break;
        }
        // Set before rapidFireNext(), which reads it. That method does not move it on to the new
        // idea, so the ideas of a series all hang from this one instead of forming a chain.
        m_rapidFireSource = selected;
        if (!rapidFireNext()) {
            emit message(tr("Failed to make a new linked brainstorm idea."), 2000);
            setMode(NormalMode);
        }
        break;
    }
    case StickyIdeasMode:
        clearStickyIdeas();
        break;
    default:
        break;
    }
}

// Input on empty canvas

QGraphicsItem *Canvas::itemUnder(const QPointF &scenePos) const
{
    // The rubber band ends under the pointer; it is no item the user clicks on.
    for (QGraphicsItem *item : items(scenePos)) {
        if ((m_grid && m_grid->isGridItem(item)) || CanvasItemShelves::isShelf(item))
            continue;
        // The type test has to come first, since it makes the cast valid. A line outside the
        // rubber band still counts as an item.
        if (item->type() != QGraphicsLineItem::Type
            || !m_rubberBand.contains(static_cast<QGraphicsLineItem *>(item)))
            return item;
    }
    return nullptr;
}

void Canvas::keyPressEvent(QKeyEvent *event)
{
    // The base class goes first, so the item with the focus gets the key. Escape in the two
    // idea-making modes is not handled below: it ends the series through
    // handleTitleEditClosedByEscape().
    QGraphicsScene::keyPressEvent(event);
    const int now = mode();
    if (event->key() == Qt::Key_Escape
        && (now == LinkStartMode || now == LinkEndMode || now == StickyIdeasMode))
        setMode(NormalMode);
}

void Canvas::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // Cleared first, so that after the base class call isAccepted() tells whether an item took the
    // click.
    event->ignore();
    QGraphicsScene::mouseDoubleClickEvent(event);
    if (event->isAccepted() || mode() != NormalMode || itemUnder(event->scenePos()))
        return;
    // The point and its flag must be in place before setMode(), because the CreateIdeasMode case
    // of modeChanged() reads them to place the idea.
    m_creationPoint = event->scenePos();
    m_creationPointPending = true;
    setMode(CreateIdeasMode);
}

void Canvas::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // A move taken by rotating or tilting goes no further: neither the items nor an unfinished
    // link see it.
    if (rotateTiltMove(event))
        return;
    QGraphicsScene::mouseMoveEvent(event);
    if (mode() == LinkEndMode) {
        moveLinkPoint(event->scenePos());
        event->accept();
    }
}

void Canvas::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->ignore();
    QGraphicsScene::mouseReleaseEvent(event);
    // The ignore flag lasts for one release. It is cleared even when an item took that release, so
    // it cannot swallow a later click.
    if (event->isAccepted() || m_ignoreNextRelease) {
        m_ignoreNextRelease = false;
        return;
    }
    if (event->button() != Qt::LeftButton || itemUnder(event->scenePos()))
        return;
    switch (mode()) {
    case CreateIdeasMode: {
        // An open title editor on an idea or a link holds back creation. The click then adds
        // nothing and the event stays ignored, so no second idea appears while one is being named.
        for (const QVector<CanvasItem *> &items : { ideaItems(), linkItems() }) {
            for (CanvasItem *item : items) {
                if (item->isTitleEditOpen())
                    return;
            }
        }
        insertTextIdea(event->scenePos());
        event->accept();
        break;
    }
    case LinkStartMode:
    case StickyIdeasMode:
        setMode(NormalMode);
        break;
    case LinkEndMode:
        // Each click on empty canvas adds a bend to the link and stays in this mode. Without a
        // start there is nothing to extend, so the link is cancelled.
        if (hasLinkStart()) {
            addLinkPoint(event->scenePos());
            event->accept();
        } else {
            cancelLink();
        }
        break;
    default:
        break;
    }
}

// Making ideas at a point

IdeaNode *Canvas::createIdeaAt(
    const QPointF &scenePos, IdeaNode *(*create)(Node *, int, const UIUtil::Vec2D &))
{
    // Shared by the create methods below, which differ only in the factory they pass. A null
    // result means that edits are refused, there is no document, or the factory made nothing.
    if (refusesEdits() || !m_documentNode)
        return nullptr;
    deselectAll();
    // Callers pass scene positions while the document stores its own coordinates, hence the
    // unprojecting. Skipping it would misplace the idea wherever the two systems differ.
    IdeaNode *idea = create(m_documentNode, layer(), UIUtil::Vec2D(unprojectPoint(scenePos)));
    if (idea)
        idea->setSelected(true);
    return idea;
}

// Like the other create methods, this makes and selects the node but opens no undo step, sets no
// title and starts no editor. The insert methods add those.
IdeaNode *Canvas::createTextIdeaAt(const QPointF &scenePos)
{
    return createIdeaAt(scenePos, &IdeaNode::addTextIdea);
}

IdeaNode *Canvas::createBibliographyIdeaAt(const QPointF &scenePos)
{
    return createIdeaAt(scenePos, &IdeaNode::addBibliographyIdea);
}

IdeaNode *Canvas::createReferenceIdeaAt(const QPointF &scenePos)
{
    return createIdeaAt(scenePos, &IdeaNode::addBibliographyReferenceIdea);
}

IdeaNode *Canvas::createHyperlinkIdeaAt(const QPointF &scenePos)
{
    return createIdeaAt(scenePos, &IdeaNode::addHyperlinkIdea);
}

IdeaNode *Canvas::createImageIdeaAt(const QPointF &scenePos)
{
    return createIdeaAt(scenePos, &canvasModesImageIdea);
}

IdeaNode *Canvas::createListOfImagesIdeaAt(const QPointF &scenePos)
{
    return createIdeaAt(scenePos, &IdeaNode::addListOfImagesIdea);
}

IdeaNode *Canvas::createListOfTablesIdeaAt(const QPointF &scenePos)
{
    return createIdeaAt(scenePos, &IdeaNode::addListOfTablesIdea);
}

IdeaNode *Canvas::createTableOfContentsIdeaAt(const QPointF &scenePos)
{
    return createIdeaAt(scenePos, &IdeaNode::addTableOfContentsIdea);
}

IdeaNode *Canvas::createTableIdeaAt(const QPointF &scenePos)
{
    return createIdeaAt(scenePos, &IdeaNode::addTableIdea);
}

// Inserting ideas

IdeaNode *Canvas::insertIdea(const QPointF &scenePos, const QString &stepName, const QString &title,
    IdeaNode *(Canvas::*create)(const QPointF &))
{
    // Checked here although createIdeaAt() checks it again: the document is needed for the undo
    // step before the creation method runs.
    if (refusesEdits() || !m_documentNode)
        return nullptr;
    IdeaNode *idea = nullptr;
    // Read before the step opens, so it names the state without the idea. If the index is 7 here
    // and creation makes it 8, closing the editor with an empty title withdraws the history to 7.
    const int stepsBefore = undoIndex();
    {
        // Creation and title are one undo step named after the creation.
        const VeltoUtil::OperationHandle step = m_documentNode->operationHandle(stepName);
        idea = (this->*create)(scenePos);
        if (idea && !title.isEmpty())
            idea->setTitle(title);
    }
    if (!idea)
        return nullptr;
    // The record must exist before a caller opens the title editor, since closing the editor takes
    // it out to tell a new idea from an old one.
    m_freshIdeas.insert(idea->id(), stepsBefore);
    // The scene is updated before the lookup, so that the new node can have its item. If there is
    // still none, the idea is returned without being scrolled to.
    updateScene();
    CanvasIdeaNode *item = ideaItemOf(idea);
    if (item) {
        if (!idea->isSelected())
            idea->setSelected(true);
        // With an empty rectangle Qt uses the item's whole bounds, here with a margin of 50 pixels
        // on each side.
        item->ensureVisible(QRectF(), 50, 50);
    }
    return idea;
}

// The idea starts without a title, so closing the editor with nothing typed withdraws it again.
// Both a click on empty canvas and createNextIdea() end up here.
IdeaNode *Canvas::insertTextIdea(const QPointF &scenePos)
{
    IdeaNode *idea = insertIdea(scenePos, tr("add text idea"), QString(), &Canvas::createTextIdeaAt);
    if (CanvasIdeaNode *item = ideaItemOf(idea))
        item->showTitleEdit();
    return idea;
}

IdeaNode *Canvas::insertBibliographyIdea(const QPointF &scenePos)
{
    IdeaNode *idea
        = insertIdea(scenePos, tr("add bibliography idea"), QString(), &Canvas::createBibliographyIdeaAt);
    if (CanvasIdeaNode *item = ideaItemOf(idea))
        item->showTitleEdit();
    return idea;
}

// The idea has a title before the editor opens, unlike a text idea, so closing the editor
// unchanged keeps it.
IdeaNode *Canvas::insertTableOfContentsIdea(const QPointF &scenePos)
{
    IdeaNode *idea = insertIdea(scenePos, tr("add table of contents idea"), tr("Table of Contents"),
        &Canvas::createTableOfContentsIdeaAt);
    if (CanvasIdeaNode *item = ideaItemOf(idea))
        item->showTitleEdit();
    return idea;
}

IdeaNode *Canvas::insertReferenceIdea(const QPointF &scenePos)
{
    IdeaNode *idea = insertIdea(scenePos, tr("add bibliography reference idea"),
        tr("[Bibliographic Reference]"), &Canvas::createReferenceIdeaAt);
    // The action follows only when the map has the whole window. Otherwise the idea just keeps its
    // placeholder title. The hyperlink, image, table and list of images ideas follow the same
    // rule.
    if (CanvasIdeaNode *item = ideaItemOf(idea); item && mapFillsWindow())
        item->doAction();
    return idea;
}

IdeaNode *Canvas::insertHyperlinkIdea(const QPointF &scenePos)
{
    IdeaNode *idea
        = insertIdea(scenePos, tr("add hyperlink idea"), tr("[Hyperlink]"), &Canvas::createHyperlinkIdeaAt);
    if (CanvasIdeaNode *item = ideaItemOf(idea); item && mapFillsWindow())
        item->doAction();
    return idea;
}

IdeaNode *Canvas::insertImageIdea(const QPointF &scenePos)
{
    IdeaNode *idea = insertIdea(scenePos, tr("add image idea"), tr("[Image]"), &Canvas::createImageIdeaAt);
    if (CanvasIdeaNode *item = ideaItemOf(idea); item && mapFillsWindow())
        item->doAction();
    return idea;
}

IdeaNode *Canvas::insertTableIdea(const QPointF &scenePos)
{
    IdeaNode *idea = insertIdea(scenePos, tr("add table idea"), tr("[Table]"), &Canvas::createTableIdeaAt);
    if (CanvasIdeaNode *item = ideaItemOf(idea); item && mapFillsWindow())
        item->doAction();
    return idea;
}

IdeaNode *Canvas::insertListOfImagesIdea(const QPointF &scenePos)
{
    // The name of the first image set goes into the title: a set named "Figure" gives "List of
    // Figures". Without a style, a set or a name the title becomes "List of Images".
    QString setName;
    if (Document::DocumentSettings *settings
        = m_documentNode ? m_documentNode->documentSettings() : nullptr) {
        if (Document::ImageStyle *style = settings->imageStyle(); style && !style->imageSets().isEmpty())
            setName = style->imageSet(0).name();
    }
    if (setName.isEmpty())
        setName = tr("Image");
    IdeaNode *idea = nullptr;
    {
        // This handle spans both insertIdea() and setImageSet(), so that choosing the set belongs
        // to making the idea. When nothing may be edited it is empty, and insertIdea() returns
        // null.
        const VeltoUtil::OperationHandle step = m_documentNode && !refusesEdits()
            ? m_documentNode->operationHandle(tr("add list of images idea"))
            : VeltoUtil::OperationHandle();
        idea = insertIdea(scenePos, tr("add list of images idea"), tr("List of %1s").arg(setName),
            &Canvas::createListOfImagesIdeaAt);
        // The same first set whose name went into the title, so title and contents agree.
        if (idea)
            idea->setImageSet(0);
    }
    if (CanvasIdeaNode *item = ideaItemOf(idea); item && mapFillsWindow())
        item->doAction();
    return idea;
}

IdeaNode *Canvas::insertListOfTablesIdea(const QPointF &scenePos)
{
    // Neither an editor nor an action follows, so the idea keeps the given title.
    return insertIdea(
        scenePos, tr("add list of tables idea"), tr("List of Tables"), &Canvas::createListOfTablesIdeaAt);
}

bool Canvas::mapFillsWindow() const
{
    const auto *window = qobject_cast<const DocWindowMan::DocWindow *>(ownerWidget());
    // The comparison is exact: a map sharing the window by even a small part does not count. An
    // owner that is not a document window gives false too.
    return window && window->mapShare() == 1.0;
}

// Free places

QPointF Canvas::findFreePlace(int x, int y, int size, bool *found)
{
    // Cleared at the start, so it is true only on the returns that found a place. The point (0, 0)
    // returned on failure could also be a real place, so callers must test this flag.
    if (found)
        *found = false;
    if (size == 0)
        size = CanvasModesDefaultSize;
    QGraphicsView *view = firstView();
    // With a visible view, the search starts in the part of the scene on screen. Without one, the
    // whole scene rectangle takes its place.
    const QRectF visible
        = view && view->isVisible() ? view->mapToScene(view->viewport()->rect()).boundingRect() : sceneRect();
    // A start outside the visible area is replaced by its middle; otherwise the walk could spend
    // its steps where nobody is looking.
    if (!visible.contains(QPointF(x, y))) {
        x = int(visible.center().x());
        y = int(visible.center().y());
    }
    // Only the one point is tested, not a square of the given size, so a new idea may still
    // overlap a neighbour. Grid items and shelves do not count as occupied.
    auto isFree = [this](double px, double py) {
        for (QGraphicsItem *item : items(QPointF(px, py))) {
            if ((!m_grid || !m_grid->isGridItem(item)) && !CanvasItemShelves::isShelf(item))
                return false;
        }
        return true;
    };
    if (isFree(x, y)) {
        if (found)
            *found = true;
        return QPointF(x, y);
    }

    // One and a half sizes carry the point past an idea of that size: a size of 120 gives steps of
    // 180.
    const int step = int(1.5 * size);
    for (int i = 0; i < CanvasModesWalkSteps; ++i) {
        int cx = x;
        int cy = y;
        switch (Util::RandomSource::bounded(4)) {
        case 0:
            cx += step;
            break;
        case 1:
            cx -= step;
            break;
        case 2:
            cy += step;
            break;
        default:
            cy -= step;
            break;
        }
        // The whole square must stay visible, not just its corner. With a visible right edge at
        // 400 and size 100, a step to x = 350 is refused; the walk stays where it was and draws
        // another direction.
        if (!visible.contains(QRectF(cx, cy, size, size)))
            continue;
        // The walk moves on even when the new point is occupied, so it can cross a crowded area
        // instead of circling its start.
        x = cx;
        y = cy;
        if (isFree(x, y)) {
            if (found)
                *found = true;
            return QPointF(x, y);
        }
    }

    // The scatter covers the scene rectangle wherever it lies, not a rectangle from (0, 0).
    const QRectF scene = sceneRect();
    // Keeps half an idea's size clear of the scene's edges. With a width of 1000 and size 100,
    // offsets from 50 to 950 pass; a rejected draw still uses up a try.
    const int half = size / 2;
    for (int i = 0; i < CanvasModesScatterTries; ++i) {
        const int sx = int(scene.width() * Util::RandomSource::real());
        const int sy = int(scene.height() * Util::RandomSource::real());
        if (sx < half || sx > scene.width() - half || sy < half || sy > scene.height() - half)
            continue;
        // The offsets count from the scene's corner: with the left edge at -500, an offset of 120
        // becomes x = -380. The place may be off screen; insertIdea() scrolls to it.
        const QPointF at(int(scene.left()) + sx, int(scene.top()) + sy);
        if (isFree(at.x(), at.y())) {
            if (found)
                *found = true;
            return at;
        }
    }
    return QPointF(0, 0);
}

bool Canvas::createNextIdea(CanvasItem *near)
{
    // Without an idea, the middle of the scene wherever the scene lies.
    QPointF start = sceneRect().center();
    // Stays 0 without an idea, which makes findFreePlace() use its default size.
    int size = 0;
    CanvasIdeaNode *nearIdea = near ? near->toIdeaItem() : nullptr;
    if (IdeaNode *idea = nearIdea ? nearIdea->idea() : nullptr) {
        const UIUtil::Vec2D at = idea->xy(layer());
        // The idea's position is in document coordinates, while the search works in scene
        // coordinates.
        start = project(at.x, at.y);
        const QRectF rect = nearIdea->itemRect();
        // The side of a square with the same area as the item: 160 by 90 gives 120. Long flat
        // ideas thus do not stretch the steps to their full width.
        size = int(std::sqrt(rect.width() * rect.height()));
        idea->setSelected(false);
    }
    bool found = false;
    const QPointF place = findFreePlace(int(start.x()), int(start.y()), size, &found);
    if (found)
        insertTextIdea(place);
    return found;
}

// Unlike createNextIdea(), this searches from a scene point the caller gives, so a double click on
// a free point puts the idea right there.
bool Canvas::createIdeaNear(int x, int y, int size)
{
    bool found = false;
    const QPointF place = findFreePlace(x, y, size, &found);
    if (found)
        insertTextIdea(place);
    return found;
}

// Rapid fire

CanvasIdeaNode *Canvas::rapidFireSource() const
{
    return m_rapidFireSource;
}

bool Canvas::rapidFireNext()
{
    CanvasIdeaNode *sourceItem = m_rapidFireSource;
    IdeaNode *source = sourceItem ? sourceItem->idea() : nullptr;
    if (!source)
        return false;
    // The source's editor is closed before the new idea is made, so that two editors are not open
    // at once.
    source->emitTitleEditCloseAction();
    deselectAll();
    // Taken before rapidFire() opens its own step, for the same withdrawal as in insertIdea(). The
    // later glide may add to the history, and going back to this index covers that too.
    const int stepsBefore = undoIndex();
    IdeaNode *idea = rapidFire(source, true);
    if (!idea)
        return false;
    m_freshIdeas.insert(idea->id(), stepsBefore);
    idea->setSelected(true);
    idea->emitTitleEditAction(layer(), viewId());
    return true;
}

IdeaNode *Canvas::rapidFire(IdeaNode *source, bool animate)
{
    if (!source || refusesEdits() || !m_documentNode)
        return nullptr;
    const int current = layer();
    // The idea, its link and its place are one step: an undo takes back the whole idea.
    VeltoUtil::OperationStack *stack = m_documentNode->opStack();
    VeltoUtil::OperationHandle step = stack ? stack->createOperationHandle(tr("Add rapid fire idea"), true)
                                            : VeltoUtil::OperationHandle();
    // The idea first gets the source's own position; placeNearNode() then moves it beside the
    // source.
    IdeaNode *idea = IdeaNode::addTextIdea(m_documentNode, current, source->xy(current));
    if (!idea)
        return nullptr;
    idea->placeNearNode(source, current);
    // The link has to exist before the arranging or placing below, which treat the idea as a child
    // in the source's tree.
    Document::LinkNode::addLinkBetween(m_documentNode, current, source->id(), idea->id());

    if (isContinuousAutoArrange()) {
        // The other ideas are renumbered from 1 and the new one comes last: with three others it
        // gets priority 4. The arrangement then places it, so this branch returns without the
        // glide.
        int priority = 1;
        for (IdeaNode *child : source->subtreeIdeas(current, true)) {
            if (child != idea)
                child->setPriority(current, priority++);
        }
        idea->setPriority(current, priority);
        autoArrangeTreeOf(idea);
        return idea;
    }

    if (animate) {
        beginUpdate();
        // The start is captured before placeNewChild() and the end after it. The new idea is in
        // both maps, so the glide moves it as well as the ideas that make room.
        m_moveStartPositions = m_documentNode->childPositions(current);
        m_moveStartRect = m_documentNode->canvasRect(current);
    }
    idea->placeNewChild(idea, current);
    // The placing glide is a step of its own after the idea's, as the glide of an arrangement.
    step = VeltoUtil::OperationHandle();
    if (animate) {
        m_moveEndPositions = m_documentNode->childPositions(current);
        m_moveEndRect = m_documentNode->canvasRect(current);
        // No frame of this glide has written yet. With -1 the first frame skips the comparison
        // with the history, which would otherwise use an index left by an earlier glide.
        m_moveIdeasStackIndex = -1;
        // Created once and reused, with the canvas as its parent, so the signal is connected a
        // single time.
        if (!m_moveIdeasAnimation) {
            m_moveIdeasAnimation = new UIUtil::VariantAnimation(this);
            connect(m_moveIdeasAnimation, &QVariantAnimation::valueChanged, this,
                &Canvas::handleMoveIdeasAnimationValueChanged, Qt::UniqueConnection);
        }
        // A glide still running from the previous idea is halted before its values are reset; its
        // maps have just been replaced.
        m_moveIdeasAnimation->stop();
        m_moveIdeasAnimation->setStartValue(0.0);
        m_moveIdeasAnimation->setEndValue(1.0);
        m_moveIdeasAnimation->setEasingCurve(QEasingCurve::InOutCubic);
        m_moveIdeasAnimation->setDuration(1000);
        m_moveIdeasAnimation->start();
        endUpdate();
    }
    return idea;
}

void Canvas::autoArrangeTreeOf(IdeaNode *idea)
{
    // The whole tree is arranged from its central idea, not only the branch of the given one.
    IdeaNode *central = idea ? idea->centralIdea(layer()) : nullptr;
    if (central)
        central->autoArrange(layer(), VeltoUtil::OperationHandle(), false);
}

void Canvas::handleMoveIdeasAnimationValueChanged(const QVariant &value)
{
    if (!m_documentNode)
        return;
    // An undo or redo while the new idea glides to its place ends the glide where it is: the next
    // frame would move the ideas away from what the history holds and throw away what there is to
    // redo, and the undo would seem not to work.
    VeltoUtil::OperationStack *stack = m_documentNode->opStack();
    // An index below the last recorded one means an undo; an index short of the count means there
    // are steps to redo. If the last frame left 12 of 12, an undo gives 11 of 12 and the glide
    // stops.
    if (stack && m_moveIdeasStackIndex >= 0
        && (stack->index() < m_moveIdeasStackIndex || stack->index() != stack->count())) {
        m_moveIdeasAnimation->stop();
        return;
    }
    const double t = value.toDouble();
    Document::PositionMap positions;
    for (auto it = m_moveStartPositions.cbegin(); it != m_moveStartPositions.cend(); ++it) {
        const auto end = m_moveEndPositions.constFind(it.key());
        // An idea with no end position is left out of this frame instead of being sent somewhere
        // arbitrary.
        if (end == m_moveEndPositions.cend())
            continue;
        const UIUtil::Vec2D &from = it.value();
        positions.insert(it.key(), from + (end.value() - from) * t);
    }
    // Linear between the two ends, as the easing is already in t: from 100 to 300 at t = 0.25
    // gives 150.
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    const QRectF rect(QPointF(mix(m_moveStartRect.left(), m_moveEndRect.left()),
                          mix(m_moveStartRect.top(), m_moveEndRect.top())),
        QPointF(mix(m_moveStartRect.right(), m_moveEndRect.right()),
            mix(m_moveStartRect.bottom(), m_moveEndRect.bottom())));
    Document::CanvasNode *canvas = canvasNode();
    // Frames on the way are written with the canvas node's signals blocked. The last one, where t
    // is exactly 1.0, lets them through, so listeners hear of the final positions once.
    const bool blocked = t != 1.0 && canvas;
    if (blocked)
        canvas->blockSignals(true);
    m_documentNode->setAllCoords(layer(), std::move(positions), rect);
    if (blocked)
        canvas->blockSignals(false);
    // Read after this frame's own write, so that a step recorded by it is not mistaken for a
    // change by the user.
    m_moveIdeasStackIndex = stack ? stack->index() : -1;
}

// Title editors closing

void Canvas::handleTitleEditClosed(CanvasItem *item)
{
    handleTitleEditClosed(item, false, false);
}

void Canvas::handleTitleEditClosedByReturn(CanvasItem *item)
{
    handleTitleEditClosed(item, true, true);
}

void Canvas::handleTitleEditClosedByEscape(CanvasItem *item)
{
    handleTitleEditClosed(item, true, false);
}

void Canvas::endIdeaSeries()
{
    const int now = mode();
    if (now != CreateIdeasMode && now != RapidFireMode)
        return;
    // The tree is arranged while the mode and its source still stand, before setMode() leaves the
    // series.
    if (now == RapidFireMode && isContinuousAutoArrange() && m_rapidFireSource)
        autoArrangeTreeOf(m_rapidFireSource->idea());
    setMode(NormalMode);
}

void Canvas::handleTitleEditClosed(CanvasItem *item, bool confirmed, bool next)
{
    if (!item)
        return;
    // Ending a series can rearrange ideas and change the mode, during which the item may be
    // destroyed. The guard shows whether it is still there.
    const QPointer<CanvasItem> guard(item);
    CanvasIdeaNode *ideaItem = item->toIdeaItem();
    IdeaNode *idea = ideaItem ? ideaItem->idea() : nullptr;
    const bool fresh = idea && m_freshIdeas.contains(idea->id());
    // Taking the record out makes an idea fresh for one closing only. If its title is emptied in a
    // later edit, the idea is not withdrawn.
    const int stepsBefore = fresh ? m_freshIdeas.take(idea->id()) : -1;
    const bool emptyTitle = item->title().isEmpty();
    if (emptyTitle)
        endIdeaSeries();
    if (emptyTitle && ideaItem) {
        if (!idea)
            return;
        if (!idea->previousTitle().isEmpty()) {
            // An idea whose title "Plan" was emptied gets "Plan" back, but at the invisible
            // location. The text is kept while the idea shows no title.
            idea->setTitleLocation(CanvasModesInvisibleTitle);
            idea->setTitle(idea->previousTitle());
        } else if (fresh) {
            // Only the idea just made goes; one that merely had no title stays. Its making is
            // withdrawn from the history, so that no step is left whose undo brings it back.
            withdrawFreshIdea(item, stepsBefore);
        }
        return;
    }
    // A link with an empty title reaches this point too, after endIdeaSeries() has run.
    if (!guard)
        return;
    if (confirmed && idea && idea->titleLocation() == CanvasModesInvisibleTitle) {
        // A confirmed title is meant to be seen again, so the location set when it was emptied
        // gives way to the one of the shape.
        if (ShapeLib::Shape *shape = idea->shape())
            idea->setTitleLocation(shape->titleLocation());
    }
    if (confirmed && !next) {
        // Escape ends the series with this idea: no next editor opens.
        endIdeaSeries();
        return;
    }
    // An editor closed by neither Return nor Escape leaves the mode as it is and opens nothing
    // further.
    if (!next)
        return;
    if (mode() == CreateIdeasMode) {
        // These two kinds go on to their own editing instead of to another idea, so Return does
        // not continue the series for them.
        const int kind = idea ? idea->subtype() : 0;
        if (kind == Document::IdeaNodeTypes::BibRef || kind == Document::IdeaNodeTypes::Hyperlink) {
            if (mapFillsWindow())
                idea->editAction(layer(), viewId());
            return;
        }
        // The search starts from the idea just named, and its size sets the steps.
        if (!createNextIdea(item))
            canvasBeep();
    } else if (mode() == RapidFireMode) {
        if (!rapidFireNext())
            canvasBeep();
    }
}

// Deleting

int Canvas::undoIndex() const
{
    // The value -1 stands for no history. withdrawFreshIdea() takes a negative index as nothing to
    // go back to and deletes the idea instead.
    VeltoUtil::OperationStack *stack = m_documentNode ? m_documentNode->opStack() : nullptr;
    return stack ? stack->index() : -1;
}

void Canvas::withdrawFreshIdea(CanvasItem *item, int stepsBefore)
{
    VeltoUtil::OperationStack *stack = m_documentNode ? m_documentNode->opStack() : nullptr;
    // Undone since, or a history that no longer reaches back: the idea is deleted as a step.
    if (!stack || stepsBefore < 0 || stack->index() <= stepsBefore || stack->isBusy() || refusesEdits()) {
        deleteItemNode(item);
        return;
    }
    // The placing animation would record its next frame after the withdrawal.
    if (m_moveIdeasAnimation)
        m_moveIdeasAnimation->stop();
    // Withdrawing the creation can destroy the item, so it is used afterwards only if the guard
    // still holds.
    const QPointer<CanvasItem> guard(item);
    beginUpdate();
    stack->withdrawTo(stepsBefore);
    endUpdate();
    // Inside a macro nothing can be withdrawn.
    if (stack->index() > stepsBefore && guard)
        deleteItemNode(guard);
    updateScene();
}

void Canvas::deleteItemNode(CanvasItem *item)
{
    if (item)
        deleteNode(item->node());
}

void Canvas::deleteNode(Node *node)
{
    if (!node || refusesEdits() || !m_documentNode)
        return;
    beginUpdate();
    // A link goes through its own deletion, which makes the cut-off subtree a tree of its own; the
    // plain child deletion would leave that subtree without a central idea.
    if (Document::LinkNode *link = Document::LinkNode::toLinkNode(node))
        Document::LinkNode::deleteLink(link);
    else
        m_documentNode->deleteChild(node);
    endUpdate();
    updateScene();
}

// Text as ideas

void Canvas::addTextAsIdea(const QString &text, const QPointF &scenePos)
{
    const UIUtil::MouseCursorHandle wait;
    if (refusesEdits() || !m_documentNode)
        return;
    // The idea and its text are one step: an undo never leaves an empty idea behind.
    const VeltoUtil::OperationHandle step = m_documentNode->operationHandle(tr("paste text"));
    // The create method is used instead of insertTextIdea(): no editor opens, and the idea is not
    // recorded as fresh.
    IdeaNode *idea = createTextIdeaAt(scenePos);
    if (!idea)
        return;
    idea->setHasSeparateTitle(false);
    // Runs of white space, line breaks included, become single spaces. Escaping comes last, so a
    // pasted "a < b" shows as text and is not read as markup.
    idea->setText(QStringLiteral("<html>%1</html>")
                      .arg(canvasModesWithoutObjectMarks(text).simplified().toHtmlEscaped()));
}

void Canvas::addTextLinesAsIdeas(const QStringList &lines)
{
    const UIUtil::MouseCursorHandle wait;
    // Splits a line that starts with a single word and a separator: "Cost: 20 euro" gives the
    // title "Cost" and the text "20 euro". "Total cost: 20" does not match, since a second word
    // precedes the colon, and becomes a title as a whole.
    static const QRegularExpression pair(QStringLiteral("^(\\w+)\\s*[\\-\\:\\;]\\s*(.*)$"));
    if (refusesEdits() || !m_documentNode)
        return;
    // The whole paste is one step, however many lines it brings.
    const VeltoUtil::OperationHandle step = m_documentNode->operationHandle(tr("paste text"));
    for (const QString &line : lines) {
        if (line.simplified().trimmed().isEmpty())
            continue;
        // With no free place left the paste ends here; the ideas made from earlier lines stay.
        if (!createNextIdea(nullptr))
            return;
        // createNextIdea() returns no idea, so the new one is fetched as the last item. This
        // relies on ideaItems() listing the newest idea last.
        const QVector<CanvasItem *> items = ideaItems();
        CanvasIdeaNode *item = items.isEmpty() ? nullptr : items.last()->toIdeaItem();
        IdeaNode *idea = item ? item->idea() : nullptr;
        if (!idea)
            continue;
        // A pasted idea is no longer fresh, so closing its editor with an empty title does not
        // withdraw it, and with it the paste.
        m_freshIdeas.remove(idea->id());
        const QRegularExpressionMatch match = pair.match(line);
        if (match.hasMatch()) {
            idea->setTitle(match.captured(1).trimmed());
            idea->setText(
                QStringLiteral("<html>%1</html>")
                    .arg(canvasModesWithoutObjectMarks(match.captured(2)).trimmed().toHtmlEscaped()));
        } else {
            idea->setTitle(line);
        }
    }
}

// Sticky ideas

void Canvas::addStickyIdea(const QUuid &id)
{
    // Each id is kept once, in the order of its first adding.
    if (!m_stickyIdeas.contains(id))
        m_stickyIdeas.append(id);
}

void Canvas::clearStickyIdeas()
{
    m_stickyIdeas.clear();
}

} // namespace Velto::MMView
