#pragma once

#include "document/undo/nodevalueop.h"
#include "foundation/geometry/vec2dlist.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QUuid>
#include <QVector>

// The edits of a link's own values: swaps (NodeValueOp) named by their traits; none merges.

namespace Velto::Document {

class LinkNode;

// What every link value shares: the node class it applies to.
struct LinkValue
{
    static LinkNode *cast(Node *node);
};

VELTO_NODE_VALUE(LinkDirection, LinkValue, LinkNode, int, 273, "LinkNodeDirectionOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change direction"))
VELTO_NODE_VALUE(LinkArrowStyle, LinkValue, LinkNode, int, 274, "LinkNodeArrowStyleOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change arrow style"))
VELTO_NODE_VALUE(LinkLineStyle, LinkValue, LinkNode, int, 275, "LinkNodeLineStyleOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change line style"))
VELTO_NODE_VALUE(LinkReference, LinkValue, LinkNode, bool, 276, "LinkNodeReferenceOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change link to reference"))
VELTO_NODE_VALUE(LinkPoints, LinkValue, LinkNode, UIUtil::Vec2DList, 277, "LinkNodePointsOp",
    QT_TRANSLATE_NOOP("Velto::Document::NodeOperations", "change points"))

// A deleted link made again by one operation that holds it whole: its title, every stored value and,
// last, its state, so that the link turns live once with its final values and is announced once.
// Deleting every link of a large map kept some twenty-five operations per link. Only the undo of a
// deletion runs it (after the child is made again); its own undo is that deletion's redo.
class LinkNodeRebuildOp : public NodeOp
{
public:
    explicit LinkNodeRebuildOp(LinkNode *link);

    void redo_p(Node *node) override;
    void undo_p(Node *) override { }
    int opCode() const override { return 278; }
    QString className() const override;
    QString text() const override;
    void dispatch(NodeOpVisitor &visitor) override;

    int lineStyle() const { return m_lineStyle; }
    UIUtil::Vec2DList points() const { return m_points; }

private:
    struct LayerValues
    {
        bool visible = true;
        bool collapsed = false;
        bool showInTextView = true;
        QList<QUuid> neighbours;
    };

    QString m_title;
    int m_state = 0;
    QColor m_lineColor;
    QColor m_fillColor;
    QColor m_textColor;
    bool m_automaticFill = false;
    int m_lineWidth = 1;
    int m_fillStyle = 0;
    QFont m_font;
    QVector<LayerValues> m_layers;
    bool m_isStyle = false;
    bool m_isLocked = false;
    QString m_tip;
    QDateTime m_dateAdded;
    QDateTime m_dateModified;
    QDateTime m_dateVisited;
    int m_visibleOnLayer = -1;
    int m_direction = 0;
    int m_arrowStyle = 0;
    int m_lineStyle = 0;
    bool m_isReference = false;
    UIUtil::Vec2DList m_points;
};

} // namespace Velto::Document
