// Drawing links on the canvas: the start idea, the bend points with their rubber band, and the link
// made in the document.

#include "document/core/node.h"
#include "document/core/nodetypes.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/geometry/vec2dlist.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "widgets/messageboxes.h"

#include <QGraphicsLineItem>
#include <QPen>

#include <cmath>

using Velto::Document::IdeaNode;

namespace Velto::MMView {

namespace {

// A central idea standing alone on the layer, which a new link turns into a child.
bool canvasLinkLoneCentral(IdeaNode *idea, int layer)
{
    return idea && idea->isCentralIdea(layer) && idea->neighbours(layer).isEmpty();
}

} // namespace

CanvasIdeaNode *Canvas::linkStartItem() const
{
    return m_linkStart;
}

// Cuts every connection from the start item to this canvas, not just the two startLink() makes. It
// reads m_linkStart, so it has to run before that pointer is replaced or cleared.
void Canvas::disconnectLinkStart()
{
    if (m_linkStart)
        m_linkStart->disconnect(this);
}

// Works in LinkStartMode alone and ends by switching to LinkEndMode, in which finishLinkAt()
// accepts a target. A null item drops the link under way.
void Canvas::startLink(CanvasIdeaNode *item)
{
    if (mode() != LinkStartMode)
        return;
    if (!item) {
        cancelLink();
        return;
    }
    m_bendOffsets.clear();
    // The previous start item must be let go first, or its deletion would later cancel the link
    // begun from the new one.
    disconnectLinkStart();
    m_linkStart = item;
    connect(item, &QObject::destroyed, this, &Canvas::handleLinkStartNodeDeleted, Qt::UniqueConnection);
    connect(item, &CanvasIdeaNode::movedTo, this, &Canvas::handleLinkStartNodeMovedTo, Qt::UniqueConnection);
    // Offsets are relative to the start item's position: the first is the start itself, the last
    // is the free end that moveLinkPoint() overwrites.
    m_bendOffsets << QPointF(0, 0) << QPointF(0, 0);
    setMode(LinkEndMode);
}

void Canvas::startLinkingFromIdea(IdeaNode *idea)
{
    if (mode() == LinkStartMode)
        startLink(ideaItemOf(idea));
}

void Canvas::restartLink()
{
    clearRubberBand();
    updateScene();
    m_bendOffsets.clear();
    // startLink() returns at once in any other mode, so the mode goes back before the same item is
    // started again.
    setMode(LinkStartMode);
    startLink(m_linkStart);
}

void Canvas::cancelLink()
{
    dropLink();
    updateScene();
}

void Canvas::dropLink()
{
    clearRubberBand();
    disconnectLinkStart();
    m_linkStart = nullptr;
    m_bendOffsets.clear();
}

void Canvas::handleLinkStartNodeDeleted()
{
    cancelLink();
}

void Canvas::clearRubberBand()
{
    for (QGraphicsLineItem *line : qAsConst(m_rubberBand)) {
        // removeItem() takes a line out of the scene that holds it, so a line no longer in this
        // scene is just deleted.
        if (line->scene() == this)
            removeItem(line);
        delete line;
    }
    m_rubberBand.clear();
}

void Canvas::addRubberBandLine()
{
    auto *line = new QGraphicsLineItem(0, 0, 0, 0);
    line->setPen(QPen(m_linkLineColor, m_linkLineWidth));
    addItem(line);
    m_rubberBand.append(line);
}

// Redraws the last segment; earlier ones stay as they were drawn. n offsets make n - 1 segments,
// so the two offsets of a fresh link get their first line here, at the first move.
void Canvas::redrawRubberBand()
{
    const int n = m_bendOffsets.size();
    if (n < 2 || !m_linkStart)
        return;
    if (m_rubberBand.size() < n - 1)
        addRubberBandLine();
    QGraphicsLineItem *line = m_rubberBand.last();
    const QPointF start = m_linkStart->pos();
    line->hide();
    line->setLine(QLineF(start + m_bendOffsets.at(n - 2), start + m_bendOffsets.at(n - 1)));
    line->show();
}

void Canvas::moveLinkPoint(const QPointF &scenePos)
{
    if (m_bendOffsets.isEmpty() || !m_linkStart)
        return;
    // With the start at (100, 50) and the pointer at (130, 90), the free end becomes (30, 40).
    m_bendOffsets.last() = scenePos - m_linkStart->pos();
    redrawRubberBand();
}

void Canvas::addLinkPoint(const QPointF &scenePos)
{
    if (!m_linkStart)
        return;
    // The former free end stays behind as a bend point and the new offset becomes the free end:
    // two offsets and one line turn into three and two.
    m_bendOffsets.append(scenePos - m_linkStart->pos());
    addRubberBandLine();
    redrawRubberBand();
}

void Canvas::finishLinkAt(CanvasIdeaNode *target)
{
    if (!target || mode() != LinkEndMode)
        return;
    CanvasIdeaNode *start = m_linkStart;
    if (!start) {
        cancelLink();
        return;
    }
    clearRubberBand();
    const int current = layer();
    IdeaNode *targetIdea = target->idea();
    IdeaNode *startIdea = start->idea();
    // Decided before the link is made, since a new link gives the central idea a neighbour and it
    // would no longer count as alone. The target is preferred when both ends qualify.
    IdeaNode *loneCentral = canvasLinkLoneCentral(targetIdea, current) ? targetIdea
        : canvasLinkLoneCentral(startIdea, current)                    ? startIdea
                                                                       : nullptr;
    if (m_bendOffsets.isEmpty()) {
        createStraightLink(start, target, nullptr);
    } else {
        // A lone offset is the start; without a second one the next step would overwrite it with
        // the end.
        if (m_bendOffsets.size() == 1)
            m_bendOffsets.append(QPointF(0, 0));
        const QPointF d = target->pos() - start->pos();
        // The link ends at the target's own position, not where the pointer last was.
        m_bendOffsets.last() = d;
        const double length = std::hypot(d.x(), d.y());
        if (length == 0) {
            // Two ideas at one spot have no direction to bend along: the link goes straight.
            createStraightLink(start, target, nullptr);
        } else {
            // Points are stored with the start at (0, 0) and the target at (0, 1), so that they
            // follow when the ideas move. CanvasLinkNode::updateRoute() turns them back: with the
            // target 100 to the right, the angle is 90 degrees and a stored (0, 0.5) lands 50 to
            // the right of the start.
            UIUtil::Vec2DList points(QVector<QPointF>(m_bendOffsets.begin(), m_bendOffsets.end()));
            points.rotate(std::atan2(d.x(), d.y()) * 180.0 / M_PI);
            points.scale(1.0 / length, 1.0 / length);
            createPolylineLink(start, target, points);
        }
    }
    if (isContinuousAutoArrange() && targetIdea && targetIdea->centralIdea(current)) {
        if (loneCentral)
            loneCentral->placeNewChild(loneCentral, current);
        autoArrangeTreeOf(targetIdea);
    }
    updateScene();
}

void Canvas::createStraightLink(CanvasIdeaNode *from, CanvasIdeaNode *to, CanvasIdeaNode *other)
{
    if (refusesEdits())
        return;
    UIUtil::Vec2DList points;
    // Start and target in the stored unit form, which holds for any distance or direction between
    // the ideas.
    points.append(UIUtil::Vec2D(0, 0));
    points.append(UIUtil::Vec2D(0, 1));
    createLink(from, to, points, other);
}

void Canvas::createPolylineLink(CanvasIdeaNode *from, CanvasIdeaNode *to, const UIUtil::Vec2DList &points)
{
    if (refusesEdits() || !from || !to || from == to || linkItemBetween(from, to))
        return;
    createLink(from, to, points, nullptr);
}

void Canvas::createLink(
    CanvasIdeaNode *from, CanvasIdeaNode *to, const UIUtil::Vec2DList &points, CanvasIdeaNode *other)
{
    if (refusesEdits() || !m_documentNode || !from || !to)
        return;
    // Asked before the document is touched; a refusal has already been shown to the user by
    // canLink().
    if (!canLink(from, { to }))
        return;
    IdeaNode *fromIdea = from->idea();
    IdeaNode *toIdea = to->idea();
    IdeaNode *otherIdea = other ? other->idea() : nullptr;
    if (fromIdea && toIdea) {
        Document::LinkNode::addLinkBetween(m_documentNode, layer(), fromIdea->id(), toIdea->id(), points,
            otherIdea ? otherIdea->id() : QUuid());
    }
    emit linkCreated();
}

// Besides answering, it warns the user with a message box when a pair is refused. An end without
// an idea is not judged, and an empty target list is permitted.
bool Canvas::canLink(CanvasIdeaNode *from, const QList<CanvasIdeaNode *> &targets)
{
    IdeaNode *fromIdea = from ? from->idea() : nullptr;
    if (!fromIdea)
        return true;
    const int kind = fromIdea->subtype();
    QStringList refused;
    for (CanvasIdeaNode *target : targets) {
        IdeaNode *targetIdea = target ? target->idea() : nullptr;
        if (!targetIdea)
            continue;
        const int targetKind = targetIdea->subtype();
        // The order matters: the start's kind is the upper one, the target's the lower. Refused
        // pairs are collected so that many targets give one message.
        if (!Document::NodeTypes::allowsBelow(kind, targetKind))
            refused << tr("%1 and %2")
                           .arg(Document::NodeTypes::typeName(kind),
                               Document::NodeTypes::typeName(targetKind));
    }
    if (refused.isEmpty())
        return true;
    const QString text = tr("Linking of %1 not permitted.").arg(refused.join(QLatin1Char(',')));
    UIUtil::warningMessage(ownerWidget(), tr("Failed to Link Ideas"), text, QMessageBox::Ok);
    emit message(text, 0);
    return false;
}

} // namespace Velto::MMView
