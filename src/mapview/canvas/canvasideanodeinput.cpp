// Pointer and drop input of the idea item: tool tip and branch buttons while hovered, dragging,
// linking by Shift-click or by resting one idea on another, the linking modes, sticky ideas, dropped
// images and shapes, and the idea's actions.

#include "document/core/node.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/operationhandle.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/relativetime.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvaslinknode.h"
#include "mapview/canvas/canvastitleedit.h"
#include "mapview/view/mmviewoptionscontainer.h"
#include "shapes/shapeimage.h"
#include "shapes/shapesfactory.h"
#include "widgets/animation/countdownmousecursor.h"
#include "widgets/messageboxes.h"

#include <QCursor>
#include <QFileInfo>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QImageReader>
#include <QMimeData>

#include <algorithm>
#include <cmath>
#include <memory>

using Velto::Document::IdeaNode;

namespace Velto::MMView {

namespace {

// Turns mouse, hover and drop events on an idea item into changes that the idea, its links or the
// canvas carry out. A move drags the selection and, over a single idea not yet linked, starts a
// countdown whose ticks repeat hoverTestPasses() and whose end makes the link. The target and
// position of that wait live in m_extras and are dropped by stopHoverLink() at press, release,
// failed test or finished link. A release is offered in turn to the end of a drag, the branch
// buttons, Shift linking, the base class and the current mode. Edits go through the idea held by
// the item, so handlers ask idea() for null before using it.
constexpr double IdeaInputHoverDistance = 10.0;
constexpr double IdeaInputArmOverlap = 0.2;
constexpr double IdeaInputKeepOverlap = 0.25;
constexpr double IdeaInputLinkEndOverlap = 0.5;
// In scene units, compared with the distance between press and release.
constexpr double IdeaInputClickDistance = 2.0;
// Growing multiplies by this and shrinking by matrix multiplies by 1 / 1.1, about 0.909, so one
// step each way gives the old matrix scale back.
constexpr double IdeaInputSizeFactor = 1.1;
// Expand stops at ideas this wide or high (in map units): enlarged a few hundred times over (a key held
// down), ideas and the map around them passed the range of whole numbers the toolkit draws with, and
// opening a title editor of that size took gigabytes.
constexpr double IdeaInputLargestSide = 20000.0;
// A dropped file larger than this is not read as a picture.
constexpr qint64 IdeaInputLargestImageFile = 64 * 1024 * 1024;

// Null for a null item, for an item in no scene and for one in a scene that is not a Canvas;
// callers have to check.
Canvas *ideaInputCanvas(const QGraphicsItem *item)
{
    return item ? qobject_cast<Canvas *>(item->scene()) : nullptr;
}

// Falls back to 5 when there are no options. A value of zero or less keeps mouseMoveEvent() from
// starting the countdown, which turns linking by resting off.
int ideaInputLinkHoverTime()
{
    const MMViewOptionsUI::MMViewOptionsContainer *options = MMViewOptionsUI::mmViewOptions();
    return options ? options->linkHoverTime() : 5;
}

bool ideaInputExactlyShift(const QGraphicsSceneMouseEvent *event)
{
    // Compared for equality, not tested as a flag: Shift with Ctrl or Alt does not count as a
    // linking click. button() is the one that caused the event, so this works for a press and a
    // release, not for a move.
    return event->button() == Qt::LeftButton && event->modifiers() == Qt::ShiftModifier;
}

bool ideaInputVisibleLoneCentral(IdeaNode *idea, int layer)
{
    // Lone means without neighbours on this layer, so the answer turns false as soon as the idea
    // gets its first link there.
    return idea && idea->isVisibleCentralIdea(layer) && idea->neighbours(layer).isEmpty();
}

// The idea-map options on icon size apply to a picture an idea of a document takes as its shape.
void ideaInputFitIcon(const IdeaNode *idea, ShapeLib::Shape *shape)
{
    // The idea must not be null. An idea without document settings, or a program without options,
    // leaves the picture as it came.
    const MMViewOptionsUI::MMViewOptionsContainer *options = MMViewOptionsUI::mmViewOptions();
    if (idea->documentSettings() && options)
        shape->adjustImage(
            options->restrictIdeaIconSize(), options->maxIdeaIconSize(), options->autoTransparencyIdeaIcon());
}

} // namespace

double CanvasIdeaNode::overlap(const QGraphicsItem *a, const QGraphicsItem *b)
{
    // Ideas by their own rectangles, not by what their frames and decorations paint around them.
    const auto sceneRectOf = [](const QGraphicsItem *item) {
        // The type test is what makes the static_cast valid: other items have no itemRect() and
        // fall back to their bounding rectangle.
        return item->type() == CanvasIdeaNode::Type
            ? item->mapRectToScene(static_cast<const CanvasIdeaNode *>(item)->itemRect())
            : item->sceneBoundingRect();
    };
    // Compared in scene coordinates, since each idea item carries the scale of its own projection
    // and its local sizes do not match another's.
    const QRectF first = sceneRectOf(a);
    const QRectF second = sceneRectOf(b);
    const QRectF common = first.intersected(second);
    const double firstArea = first.width() * first.height();
    const double secondArea = second.width() * second.height();
    const double smaller = secondArea < firstArea ? secondArea : firstArea;
    // Measured against the smaller item, so a small idea lying wholly on a large one gives 1.
    // Example: rectangles of 100 x 50 and 40 x 20 sharing 20 x 20 give 400 / 800 = 0.5. Items
    // apart give 0, as the intersection is empty, and an item without area gives 0 instead of a
    // division by zero.
    return smaller > 0 ? common.width() * common.height() / smaller : 0.0;
}

bool CanvasIdeaNode::titleEditVisible() const
{
    // An editor that exists but is hidden does not count. The press, move and release handlers use
    // this to stand back while the title is being edited.
    const CanvasTitleEdit *edit = titleEdit();
    return edit && edit->isVisible();
}

// Growing and shrinking

// The idea's own font, never the drawn or edited one: the stored size must not follow a view's zoom.
// The font change and the fitted matrix are one undo step.

void CanvasIdeaNode::enlarge()
{
    IdeaNode *n = idea();
    // A locked idea keeps its size, whichever way it would grow.
    if (!n || n->isLocked())
        return;
    const QSizeF size = shapeSize();
    // The size after the step is tested, not the present one: a side of 18000 would become 19800
    // and may grow, one of 18500 would become 20350 and stays. Both ways of growing below are held
    // back by it.
    if (std::max(size.width(), size.height()) * IdeaInputSizeFactor > IdeaInputLargestSide)
        return;
    QFont font = n->font();
    // A font set in pixels reports a point size of -1 and cannot be grown this way, so such an
    // idea is scaled by its matrix. Otherwise 10 points become 11 and the shape is fitted to the
    // larger title.
    if (font.pointSizeF() > 0 && fitsTitleAtUnitScale()) {
        // The handle has to stay in scope until fitShapeToTitle() is done: the fit writes a matrix
        // back to the idea, which would otherwise become an undo step of its own.
        const VeltoUtil::OperationHandle step = n->operationHandle(tr("Expand items"));
        font.setPointSizeF(font.pointSizeF() * IdeaInputSizeFactor);
        n->setFont(font);
        fitShapeToTitle();
    } else {
        n->scaleBy(IdeaInputSizeFactor);
    }
}

void CanvasIdeaNode::shrink()
{
    IdeaNode *n = idea();
    if (!n || n->isLocked())
        return;
    QFont font = n->font();
    // A font above the base size is reduced first and is held at the base by the maximum below.
    // From then on this test fails, and further calls shrink the idea through its matrix.
    if (baseFontSize > 0 && font.pointSizeF() > baseFontSize) {
        const VeltoUtil::OperationHandle step = n->operationHandle(tr("Shrink items"));
        font.setPointSizeF(std::max(font.pointSize() / IdeaInputSizeFactor, double(baseFontSize)));
        n->setFont(font);
        fitShapeToTitle();
    } else {
        n->scaleBy(1.0 / IdeaInputSizeFactor);
    }
}

// Hover

void CanvasIdeaNode::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (!isVisible() || isCollapsedHidden()) {
        event->ignore();
        return;
    }
    CanvasItem::hoverEnterEvent(event);
    // The flag does more than show the buttons: releaseOnBranchButtons() refuses clicks while it
    // is false, so the button areas react only while the item is hovered.
    m_branchControlsShown = true;
    update();
    // The tip is built on entering and cleared on leaving, so it shows the title, counts and age
    // as they were when the pointer came in.
    if (m_kind == Document::IdeaNodeTypes::Text)
        rebuildToolTip();
}

void CanvasIdeaNode::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    CanvasItem::hoverLeaveEvent(event);
    m_branchControlsShown = false;
    update();
    setToolTip(QString());
}

void CanvasIdeaNode::rebuildToolTip()
{
    IdeaNode *n = idea();
    if (!n)
        return;
    const int layer = currentLayer();
    CanvasStateRoot *state = root();
    // The tip is rich text, so text typed by the user is escaped; a title such as "a < b" would
    // otherwise be read as markup.
    QString s = n->title().toHtmlEscaped();
    if (state && state->showWordCount()) {
        const int count = n->subtreeWordCount(layer);
        IdeaNode *central = n->centralIdea(layer);
        // The share is taken of the central idea's subtree: 25 words of 200 show as 12.5%. The
        // central idea itself, and an idea without one, show the bare count.
        const int total = central ? central->subtreeWordCount(layer) : 0;
        // A map without words has no share to show.
        if (central && central != n && total != 0)
            s += tr(" (%2 words, %3%)").arg(count).arg(QString::number(100.0 * count / total, 'g'));
        else
            s += tr(" (%2 words)").arg(count);
    }
    if (state && state->showModifiedAge() && n->dateModified().isValid())
        s += tr(" (modified %1)").arg(Util::elapsedTimeText(n->dateModified()));
    // The idea's own tip comes first, then the first sentence when the title is separate from the
    // text, else the title alone. Both texts go into a single arg() call, which replaces in one
    // pass, so a "%2" within a title is not taken for the second placeholder.
    QString tip;
    if (!n->tip().isEmpty())
        tip = QStringLiteral("<b>%1</b><br>%2").arg(s, n->tip().toHtmlEscaped());
    else if (n->hasSeparateTitle() && !n->firstSentence().isEmpty())
        tip = QStringLiteral("<b>%1</b><br>%2 ...").arg(s, n->firstSentence().toHtmlEscaped());
    else
        tip = QStringLiteral("<b>%1</b>").arg(s);
    setToolTip(tip);
}

// Hover-to-link

void CanvasIdeaNode::stopHoverLink()
{
    // Without extras no wait was ever begun; returning here avoids making them for every item that
    // is merely clicked.
    if (!m_extras)
        return;
    if (m_extras->hoverCountdown)
        m_extras->hoverCountdown->stop();
    // With both targets gone hoverTestPasses() returns false, so a countdown signal that still
    // arrives links nothing.
    m_extras->hoverTargetIdea = nullptr;
    m_extras->hoverTargetLink = nullptr;
}

bool CanvasIdeaNode::hoverTestPasses() const
{
    Canvas *canvas = ideaInputCanvas(this);
    if (!canvas || !m_extras)
        return false;
    const QList<QGraphicsItem *> colliding = collidingItems(Qt::IntersectsItemShape);
    // Measured from where the item stood at the last move that had a target. An item remembered at
    // (50, 50) and now at (56, 58) is exactly 10 away and fails, as the comparison is strict.
    const double distance = QLineF(m_extras->hoverPosition, pos()).length();
    // The targets are guarded pointers: one deleted during the wait reads as null here, and the
    // test fails instead of using a dead item.
    if (CanvasIdeaNode *targetIdea = m_extras->hoverTargetIdea.data()) {
        // The target must be the only visible idea touched. With a second one under the dragged
        // item it would be unclear which is meant, so the wait ends.
        const QList<CanvasIdeaNode *> ideas = canvas->visibleIdeaItems(colliding);
        return ideas.size() == 1 && ideas.first() == targetIdea && distance < IdeaInputHoverDistance
            && overlap(this, targetIdea) > IdeaInputKeepOverlap;
    }
    if (CanvasLinkNode *targetLink = m_extras->hoverTargetLink.data()) {
        const QList<CanvasLinkNode *> links = canvas->visibleLinkItems(colliding);
        if (links.size() != 1 || links.first() != targetLink || distance >= IdeaInputHoverDistance)
            return false;
        for (CanvasIdeaNode *end : { targetLink->fromItem(), targetLink->toItem() }) {
            if (end && overlap(this, end) > IdeaInputLinkEndOverlap)
                return false;
        }
        return true;
    }
    return false;
}

void CanvasIdeaNode::handleHoverToLinkRetest()
{
    // Runs at the countdown's intervals, so a wait that no longer holds is ended before its time
    // is up.
    if (!hoverTestPasses())
        stopHoverLink();
}

void CanvasIdeaNode::handleHoverToLinkDo()
{
    Canvas *canvas = ideaInputCanvas(this);
    // Tested once more at zero, because the items may have moved or gone since the last interval.
    if (canvas && hoverTestPasses()) {
        if (CanvasIdeaNode *target = hoverTargetIdea()) {
            // The whole selection is linked to the target, not just the item under the pointer, as
            // the whole selection is what the drag moves.
            const QList<CanvasIdeaNode *> selected = canvas->selectedIdeaItems();
            if (canvas->canLink(target, selected)) {
                // This runs as a slot, and Qt does not support exceptions passing through its
                // signal delivery, so a failure is caught here and shown.
                try {
                    for (CanvasIdeaNode *item : selected)
                        canvas->createStraightLink(target, item, nullptr);
                } catch (const Util::Exception &exception) {
                    QGraphicsView *view = canvas->firstView();
                    UIUtil::warningMessage(view, tr("Failed to link ideas"),
                        tr("Failed to link ideas.\n") + exception.message());
                }
            }
        } else if (CanvasLinkNode *link = m_extras ? m_extras->hoverTargetLink.data() : nullptr) {
            auto *linkNode = Document::LinkNode::toLinkNode(link->node());
            if (linkNode && idea())
                Document::LinkNode::insertIdea(linkNode, idea());
        }
    }
    stopHoverLink();
}

// Mouse

void CanvasIdeaNode::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // During a multi-touch gesture the press, move and release handlers all return at once, before
    // they touch the selection or a running countdown.
    CanvasStateRoot *state = root();
    if (state && state->isMultiTouch())
        return;
    stopHoverLink();
    if (!isVisible() || isCollapsedHidden() || titleEditVisible())
        return;
    const int mode = state ? state->mode() : CanvasStateRoot::NormalMode;
    if ((mode == CanvasStateRoot::NormalMode || mode == CanvasStateRoot::CreateIdeasMode)
        && ideaInputExactlyShift(event)) {
        // The selection stays as it is: the release links it to this idea.
        event->accept();
        return;
    }
    CanvasItem::mousePressEvent(event);
}

void CanvasIdeaNode::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    CanvasStateRoot *state = root();
    if ((state && state->isMultiTouch()) || !isVisible() || isCollapsedHidden() || titleEditVisible())
        return;
    Canvas *canvas = ideaInputCanvas(this);
    // Moves the selection by the step since the last event, in scene coordinates. The positions
    // are written to the ideas only when the release ends the local move.
    if (canvas && (event->buttons() & Qt::LeftButton))
        canvas->selectedCanvasIdeasLocalMoveBy(
            UIUtil::Vec2D(event->scenePos() - event->lastScenePos()), nullptr);

    const int mode = state ? state->mode() : CanvasStateRoot::NormalMode;
    if (canvas && (mode == CanvasStateRoot::NormalMode || mode == CanvasStateRoot::CreateIdeasMode)
        && canvas->selectedNodeCount() > 0) {
        const QList<CanvasIdeaNode *> colliding
            = canvas->visibleIdeaItems(collidingItems(Qt::IntersectsItemShape));
        // Touching several ideas gives no target. A countdown already running is not stopped here;
        // its next interval test does that.
        CanvasIdeaNode *target = colliding.size() == 1 ? colliding.first() : nullptr;
        IdeaNode *own = idea();
        IdeaNode *targetIdea = target ? target->idea() : nullptr;
        // Ideas already linked on this layer start no wait, so a pair just linked by resting is
        // not linked again while the drag goes on.
        if (own && targetIdea && !own->isLinkedTo(currentLayer(), targetIdea)) {
            Extras &x = extras();
            // Only one kind of target is held at a time: hoverTestPasses() looks at the idea
            // first, and a link left over would stay hidden behind it.
            if (x.hoverTargetIdea != target) {
                x.hoverTargetIdea = target;
                x.hoverTargetLink = nullptr;
            }
            // Renewed on each move over the target, so the distance test measures from the latest
            // such place and not from where the drag first met the idea.
            x.hoverPosition = pos();
            const int hoverTime = ideaInputLinkHoverTime();
            if (hoverTime > 0 && overlap(this, target) > IdeaInputArmOverlap) {
                // Made once and kept, so the two connections are made once as well; connecting at
                // each move would run the slots several times per signal.
                if (!x.hoverCountdown) {
                    x.hoverCountdown = new UIUtil::CountdownMouseCursor(this);
                    connect(x.hoverCountdown, &UIUtil::CountdownMouseCursor::intervalReached, this,
                        &CanvasIdeaNode::handleHoverToLinkRetest);
                    connect(x.hoverCountdown, &UIUtil::CountdownMouseCursor::zero, this,
                        &CanvasIdeaNode::handleHoverToLinkDo);
                }
                // Ten ticks per step: one tick every ten milliseconds.
                x.hoverCountdown->start(hoverTime * 100, hoverTime);
            }
        }
    }
    CanvasItem::mouseMoveEvent(event);
}

bool CanvasIdeaNode::releaseOnBranchButtons(QGraphicsSceneMouseEvent *event)
{
    IdeaNode *n = idea();
    // Modifiers are refused so that a Shift-click on a button still links and a Ctrl-click still
    // reaches the base class.
    if (!n || !m_branchControlsShown || event->modifiers() != Qt::NoModifier)
        return false;
    const QPointF at = event->pos();
    const int layer = currentLayer();
    CanvasStateRoot *state = root();
    if (subtreeButtonRect().contains(at)) {
        // The button shows the hidden branch while one is hidden, as it is drawn.
        const bool expand = n->hasCollapsedChild(layer);
        {
            // The inner block ends the handle's life before the automatic arrangement below, which
            // is given an empty handle of its own.
            const VeltoUtil::OperationHandle step
                = n->operationHandle(expand ? tr("Expand Branch") : tr("Collapse Branch"));
            if (expand)
                n->expandSubtree(layer, true, false);
            else
                n->setSubtreeCollapsed(layer, true);
        }
        event->accept();
        if (state && state->isContinuousAutoArrange()) {
            if (IdeaNode *central = n->centralIdea(layer))
                central->autoArrange(layer, VeltoUtil::OperationHandle(), false);
        }
        return true;
    }
    const bool plus = plusButtonRect().contains(at);
    if (!plus && !minusButtonRect().contains(at))
        return false;
    // Taken before the size changes: the button rectangles follow the current size, so the same
    // call gives another centre afterwards.
    const QPointF before = plus ? plusButtonRect().center() : minusButtonRect().center();
    if (plus)
        enlarge();
    else
        shrink();
    const QPointF after = plus ? plusButtonRect().center() : minusButtonRect().center();
    const double zoom = state ? state->zoom() : 1.0;
    // The pointer is carried along with the button, so that repeated clicks keep hitting it. Item
    // units become screen pixels through the zoom: a centre that moves 4 units at zoom 1.5 shifts
    // the cursor by 6 pixels. A locked idea keeps its size and the shift is zero.
    const QPointF shift = (after - before) * zoom;
    QCursor::setPos(QCursor::pos() + QPoint(qRound(shift.x()), qRound(shift.y())));
    event->accept();
    return true;
}

void CanvasIdeaNode::linkShiftClicked(QGraphicsSceneMouseEvent *event)
{
    Canvas *canvas = ideaInputCanvas(this);
    if (!canvas)
        return;
    const int layer = currentLayer();
    const QList<CanvasIdeaNode *> selected = canvas->selectedIdeaItems();
    canvas->selectedItemsTitleEditCloseAction();
    if (!canvas->canLink(this, selected))
        return;
    // Has to be read before the links are made: the first of them gives this idea a neighbour, and
    // it would no longer count as lone.
    IdeaNode *lone = selected.size() == 1 && ideaInputVisibleLoneCentral(idea(), layer) ? idea() : nullptr;
    CanvasIdeaNode *other = selected.size() > 1 ? this : nullptr;
    // The selected idea is the first argument and the clicked one the second. Linking by resting,
    // sticky ideas and bibliographies pass them the other way round, with the target first.
    for (CanvasIdeaNode *item : selected)
        canvas->createStraightLink(item, this, other);
    CanvasStateRoot *state = root();
    if (state && state->isContinuousAutoArrange()) {
        if (lone)
            lone->placeNewChild(lone, layer);
        // Asked for after linking, so the arrangement starts from the central idea that this one
        // has with its new links.
        if (IdeaNode *central = idea() ? idea()->centralIdea(layer) : nullptr)
            central->autoArrange(layer, VeltoUtil::OperationHandle(), false);
    }
    event->accept();
}

void CanvasIdeaNode::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    CanvasStateRoot *state = root();
    if (state && state->isMultiTouch())
        return;
    // Letting go before the countdown ends therefore links nothing.
    stopHoverLink();
    const bool modifier = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    Canvas *canvas = ideaInputCanvas(this);
    const int mode = state ? state->mode() : CanvasStateRoot::NormalMode;
    const int layer = currentLayer();

    // A release that ends a drag is complete here. Without the return at the end of the block it
    // could go on to press a branch button or open the title editor.
    if (isLocalMove()) {
        if (canvas)
            canvas->selectedCanvasIdeasEndLocalMove();
        if (canvas && mode == CanvasStateRoot::StickyIdeasMode) {
            const QList<CanvasIdeaNode *> colliding
                = canvas->visibleIdeaItems(collidingItems(Qt::IntersectsItemShape));
            // As with resting, a single idea must lie under the dragged one; over none or several
            // the ideas just stay where they were dropped.
            if (colliding.size() == 1) {
                CanvasIdeaNode *target = colliding.first();
                canvas->selectedItemsTitleEditCloseAction();
                for (CanvasIdeaNode *item : canvas->selectedIdeaItems()) {
                    canvas->createStraightLink(target, item, nullptr);
                    if (IdeaNode *n = item->idea()) {
                        n->setSelected(false);
                        n->setCollapsed(layer, true);
                    }
                }
                if (IdeaNode *targetIdea = target->idea())
                    canvas->addStickyIdea(targetIdea->id());
            }
        }
        return;
    }
    if (!isVisible() || isCollapsedHidden() || titleEditVisible())
        return;
    // Tried before the base class and the modes, so a click on a button neither starts a link nor
    // opens the title editor.
    if (!modifier && releaseOnBranchButtons(event))
        return;
    const bool plainLike = mode == CanvasStateRoot::NormalMode || mode == CanvasStateRoot::CreateIdeasMode;
    if (plainLike && ideaInputExactlyShift(event) && canvas) {
        linkShiftClicked(event);
        if (event->isAccepted())
            return;
    }
    CanvasItem::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !canvas)
        return;
    if (mode == CanvasStateRoot::LinkStartMode) {
        canvas->startLink(this);
    } else if (mode == CanvasStateRoot::LinkEndMode) {
        // A second click on the start idea takes the start back instead of linking the idea to
        // itself, and the next click picks a new start.
        if (canvas->linkStartItem() == this) {
            canvas->cancelLink();
            canvas->setMode(CanvasStateRoot::LinkStartMode);
        } else {
            canvas->finishLinkAt(this);
            canvas->restartLink();
        }
    } else if (event->modifiers() != Qt::ControlModifier
        && QLineF(event->buttonDownScenePos(Qt::LeftButton), event->scenePos()).length()
            < IdeaInputClickDistance
        && mode == CanvasStateRoot::NormalMode) {
        showTitleEdit();
        event->accept();
    } else if (mode == CanvasStateRoot::NormalMode) {
        // References dropped onto a bibliography join it.
        const QList<CanvasIdeaNode *> colliding
            = canvas->visibleIdeaItems(collidingItems(Qt::IntersectsItemShape));
        // Only bibliographies are counted, so other ideas lying under the pointer do not matter
        // here, unlike for sticky ideas.
        QList<CanvasIdeaNode *> bibliographies;
        for (CanvasIdeaNode *item : colliding) {
            if (item->idea() && item->idea()->subtype() == Document::IdeaNodeTypes::Bib)
                bibliographies.append(item);
        }
        const QList<CanvasIdeaNode *> selected = canvas->selectedIdeaItems();
        // std::all_of is true for an empty range, so an empty selection has to be ruled out
        // separately.
        const bool allReferences = !selected.isEmpty()
            && std::all_of(selected.cbegin(), selected.cend(), [](CanvasIdeaNode *item) {
                   return item->idea() && item->idea()->subtype() == Document::IdeaNodeTypes::BibRef;
               });
        if (bibliographies.size() == 1 && allReferences) {
            canvas->selectedItemsTitleEditCloseAction();
            for (CanvasIdeaNode *item : selected) {
                canvas->createStraightLink(bibliographies.first(), item, nullptr);
                if (IdeaNode *n = item->idea()) {
                    n->setSelected(false);
                    n->setCollapsed(layer, true);
                }
            }
        }
    }
}

// Drops

void CanvasIdeaNode::handleDragEnterOrMove(QGraphicsSceneDragDropEvent *event)
{
    CanvasStateRoot *state = root();
    if ((state && state->isReadOnly()) || isLocked()) {
        event->ignore();
        return;
    }
    const QMimeData *data = event->mimeData();
    if (data && (data->hasImage() || data->hasText() || data->hasUrls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CanvasIdeaNode::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    handleDragEnterOrMove(event);
}

void CanvasIdeaNode::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    handleDragEnterOrMove(event);
}

void CanvasIdeaNode::takeDroppedImage(const QImage &image)
{
    IdeaNode *n = idea();
    if (!n)
        return;
    // An idea of the image kind holds the picture as its content; for other kinds it becomes the
    // outline, wrapped in a shape with a new id.
    if (n->subtype() == Document::IdeaNodeTypes::Image) {
        n->setImage(image);
        return;
    }
    // The idea keeps its own copy of the shape.
    const auto shape = std::make_unique<ShapeLib::ShapeImage>(QUuid::createUuid());
    shape->setName(tr("image").toLower());
    shape->setImage(image);
    ideaInputFitIcon(n, shape.get());
    n->setShape(shape.get(), false);
}

void CanvasIdeaNode::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    // The same test as when the drag entered or moved, made again because the map's state or the
    // lock may have changed since then.
    CanvasStateRoot *state = root();
    if ((state && state->isReadOnly()) || isLocked()) {
        event->ignore();
        return;
    }
    IdeaNode *n = idea();
    const QMimeData *data = event->mimeData();
    if (!n || !data)
        return;
    // A drop that offers image data is settled here: if it does not convert to a picture, nothing
    // is taken and its file names are not tried.
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) {
            takeDroppedImage(image);
            event->accept();
        }
        return;
    }
    if (!data->hasUrls() || data->urls().isEmpty())
        return;
    // Of several dropped files only the first is considered, and only when it is a local one.
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return;
    const QFileInfo file(url.toLocalFile());
    if (!file.exists() || !file.isFile() || !file.isReadable())
        return;
    const QString suffix = file.suffix().toLower();
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("shape")) {
        ShapeLib::ShapesFactory *factory = ShapeLib::ShapesFactory::instance();
        // The loaded shape belongs to this function. If loading fails the pointer is null, and the
        // file goes on to be tried as an ordinary picture below.
        std::unique_ptr<ShapeLib::Shape> shape(factory ? factory->loadShapeFile(file.filePath()) : nullptr);
        if (shape) {
            if (n->subtype() != Document::IdeaNodeTypes::Image) {
                event->ignore();
                return;
            }
            ideaInputFitIcon(n, shape.get());
            n->setShape(shape.get(), true);
            event->accept();
            return;
        }
    }
    // Checked before the reader decodes anything. The limit is 67,108,864 bytes, and a file of
    // exactly that size is still read.
    if (file.size() > IdeaInputLargestImageFile)
        return;
    QImageReader reader(file.filePath());
    const QImage image = reader.read();
    // A file that is no readable picture yields a null image, and the idea keeps what it had.
    if (image.isNull())
        return;
    takeDroppedImage(image);
    event->accept();
}

// Actions

void CanvasIdeaNode::doAction()
{
    IdeaNode *n = idea();
    if (!n)
        return;
    try {
        // The view's id goes along as the originator, by which the handlers of the action signals
        // tell a request made through this map from one made elsewhere. Without a state root it is
        // a null id.
        n->doAction(currentLayer(), root() ? root()->viewId() : QUuid());
    } catch (const Util::Exception &exception) {
        UIUtil::warningMessage(nullptr, tr("Failed to perform action"),
            tr("Failed to perform action on %1.\n").arg(n->title()) + exception.message());
    }
}

void CanvasIdeaNode::editAction()
{
    IdeaNode *n = idea();
    if (!n)
        return;
    // Caught here for the same reason as in the other action slots: the call may come from a
    // signal, and the exception must not travel on through Qt.
    try {
        n->editAction(currentLayer(), root() ? root()->viewId() : QUuid());
    } catch (const Util::Exception &exception) {
        UIUtil::warningMessage(
            nullptr, tr("Failed to edit"), tr("Failed to edit %1.\n").arg(n->title()) + exception.message());
    }
}

void CanvasIdeaNode::closeAction()
{
    IdeaNode *n = idea();
    if (!n)
        return;
    try {
        n->closeAction(currentLayer(), root() ? root()->viewId() : QUuid());
    } catch (const Util::Exception &exception) {
        UIUtil::warningMessage(nullptr, tr("Failed to perform action"),
            tr("Failed to perform close action on %1.\n").arg(n->title()) + exception.message());
    }
}

} // namespace Velto::MMView
