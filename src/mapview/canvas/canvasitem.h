#pragma once

#include "foundation/gui/sharedlook.h"
#include "mapview/canvas/canvasstate.h"
#include "mapview/canvas/nodesignalrelay.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QGraphicsObject>
#include <QPointer>
#include <QUuid>

#include <memory>

namespace Velto::Document {
class DrawableNode;
}
namespace Velto::UIUtil {
class VariantAnimation;
}
namespace Velto::Util {
class SingleShotTimer;
}

namespace Velto::ViewMan {
class TextJob;
}

namespace Velto::MMView {

class CanvasIF;
class CanvasIdeaNode;
class CanvasLinkNode;
class CanvasTitleEdit;

// The common base of the idea map's graphics items: one item stands for one drawable node. It keeps
// a copy of what the node looks like, follows the node's change signals, fades with the node's
// visibility on the current layer, opens the in-place title editor on a click and writes the edited
// title back, and turns mouse and hover input into selection, cursor and context-menu requests in
// the modes where items take plain input (normal, create ideas, rapid fire). It observes the map's
// view state for the current layer, the mode and the zoom.
//
// Subclasses set the durations and easing of the two fades and call connectToNode() when built; their
// destructor removes the item from its scene and disconnects it from its node.
class CanvasItem : public QGraphicsObject, public CanvasState
{
    Q_OBJECT

public:
    // canvas may be null; it must outlive the item.
    CanvasItem(CanvasIF *canvas, Document::DrawableNode *node, QGraphicsItem *parent = nullptr);
    ~CanvasItem() override;

    virtual Document::DrawableNode *node() const = 0;
    virtual QRectF itemRectForSize(const QSizeF &size) const = 0;
    // Rebuilds what the item draws from its cached values.
    virtual void refresh() = 0;

    // Brackets a change of what is drawn; nested brackets prepare the geometry change once.
    virtual void beginChange();
    virtual void endChange();

    virtual bool isIdeaItem() const { return false; }
    virtual CanvasIdeaNode *toIdeaItem() { return nullptr; }
    virtual bool isLinkItem() const { return false; }
    virtual CanvasLinkNode *toLinkItem() { return nullptr; }

    // Follows the node's signals (and its document's age colours); nothing when the node is gone.
    virtual void connectToNode();
    virtual void disconnectFromNode();

    virtual QColor textColor() const { return m_look->textColor; }
    virtual QColor fillColor() const { return m_look->fillColor; }
    virtual int shapeWidth() const { return -1; }
    virtual int shapeHeight() const { return -1; }
    virtual QSizeF shapeSize() const { return QSizeF(); }
    virtual void setCollapsedHidden(bool hidden) { m_collapsedHidden = hidden; }
    // Read-only when locked, and the view's zoom, for an existing editor.
    virtual void updateTitleEdit();
    // The item's title editor, or null when it has none yet.
    virtual CanvasTitleEdit *titleEdit() const = 0;
    // Open the title editor for a spelling or reading pass and hand out its job; null without one.
    virtual ViewMan::TextJob *openTitleEditForSpelling();
    virtual ViewMan::TextJob *openTitleEditForSpeech();
    virtual int lineStyle() const { return 0; }
    virtual int arrowStyle() const { return 0; }
    virtual int direction() const { return 0; }
    // Makes the title editor when the item has none and can have one.
    virtual void createTitleEdit() = 0;

    bool isTitleEditOpen() const;
    // Set by a scene that is about to delete all its items: the item then leaves the scene as the
    // toolkit removes any item it destroys, which files it for one sweep of the scene's index after
    // the last item instead of searching the index for each item.
    void setDeletedWithAllItems() { m_deletedWithAllItems = true; }
    bool deletedWithAllItems() const { return m_deletedWithAllItems; }
    // Set by the scene when the item's node has gone and the item is hidden to be deleted: its stacking
    // no longer matters, so the selection it loses as it hides moves it to no other shelf (the undo
    // of a large paste hides thousands of selected ideas). With `swept` it also leaves the scene as
    // the toolkit removes an item it destroys, like an item deleted with all the others: filed for one
    // sweep of the scene's index, which pays for thousands of items leaving at once but costs a single
    // one as much as the whole map.
    void setLeaving(bool swept)
    {
        m_leaving = true;
        m_leavesSwept = swept;
    }
    bool isLeaving() const { return m_leaving; }
    // How many items, over all scenes, were taken out of their scene's index one by one as they were
    // deleted.
    static quint64 searchedIndexLeaves();
    // Set by the scene while it makes a picture of the map for paper or a file: the selection and the
    // controls that follow the mouse belong to the editing, not to the map, and are left out.
    void setPaintsBareMap(bool on) { m_paintsBareMap = on; }
    bool paintsBareMap() const { return m_paintsBareMap; }

    QUuid id() const { return m_id; }
    CanvasIF *canvas() const { return m_canvas; }
    // When the item last entered a scene, counted over all items: among items of one z, the scene
    // stacks the later ones above.
    quint64 stackSequence() const { return m_stackSequence; }
    QString title() const { return m_title; }
    QFont font() const { return m_look->font; }
    QColor lineColor() const { return m_look->lineColor; }
    bool useAutomaticFillColor() const { return m_useAutomaticFillColor; }
    int lineWidth() const { return m_look->lineWidth; }
    int fillStyle() const { return m_look->fillStyle; }
    // Items and nodes that draw with the same font, colours, line width and fill style share one record
    // of them; the number of records held, for tests.
    static int sharedLookCount();
    bool isCollapsedHidden() const { return m_collapsedHidden; }
    bool isLocked() const { return m_locked; }
    bool isStyle() const { return m_isStyle; }
    QDateTime dateModified() const { return m_dateModified; }
    QColor modifiedAgeFromColor() const { return m_ageLook->from; }
    QColor modifiedAgeToColor() const { return m_ageLook->to; }
    int modifiedAgeMinutes() const { return m_ageLook->minutes; }
    // The layer shown: the view state's, 0 without one.
    int currentLayer() const;
    // Whether the view state's mode lets items take plain input (always without a view state).
    bool inPlainLikeMode() const;
    // Whether one more item animation (a fade, a colour change, a move) may start in this turn of the
    // event loop. A step that changes thousands of items at once (the undo of explode) would start one
    // for each, which costs more than the step and animates nothing a person can follow: past the
    // budget the items take their new look at once. The count starts again in the next turn.
    static constexpr int AnimationsPerTurn = 400;
    static bool takeAnimationSlot();
    // Made on first use.
    UIUtil::VariantAnimation *fadeInAnimation() const;
    UIUtil::VariantAnimation *fadeOutAnimation() const;

    // CanvasState
    void stateChanged(int mask) override;
    void modeChanged() override { }
    void displayChanged(int) override { }

signals:
    void updateCanvas();
    void titleEditClosed(Velto::MMView::CanvasItem *item);
    void titleEditClosedByReturn(Velto::MMView::CanvasItem *item);
    // Escape ended the editing: the title is kept as with Return, but no next idea is wanted.
    void titleEditClosedByEscape(Velto::MMView::CanvasItem *item);
    void showSelectionContextMenu(const QPoint &screenPos);

public slots:
    // The idea item runs its default action, opens and closes its editor.
    virtual void doAction() { }
    virtual void editAction() { }
    virtual void closeAction() { }

    virtual void handleNodeStateChanged(int state);
    virtual void handleTitleChanged(const QUuid &id, const QString &title);
    virtual void handleVisibilityChanged(const QUuid &id, int layer, bool visible);
    virtual void handleCollapsedChanged(const QUuid &id, int layer, bool collapsed);
    virtual void handleFontChanged(const QUuid &id, const QFont &font);
    virtual void handleFillColorChanged(const QUuid &id, const QColor &color);
    virtual void handleUseAutomaticFillColorChanged(const QUuid &id, bool on);
    virtual void handleTextColorChanged(const QUuid &id, const QColor &color);
    virtual void handleLineColorChanged(const QUuid &id, const QColor &color);
    virtual void handleLineWidthChanged(const QUuid &id, int width);
    virtual void handleFillStyleChanged(const QUuid &id, int style);
    virtual void handleIsSelectedChanged(const QUuid &id, bool selected);
    virtual void handleIsStyleChanged(const QUuid &id, bool on);
    virtual void handleIsLockedChanged(const QUuid &id, bool on);
    virtual void handleTitleEditChanged(const QString &text);
    virtual void handleDateModifiedChanged(const QUuid &id, const QDateTime &date);
    // first: the colour of the oldest ideas; second: of the youngest.
    virtual void setModifiedAgeColors(const QColor &first, const QColor &second);
    virtual void setModifiedAgeNoMins(int minutes);

    // A view asks the node's items to open the title editor: only the view named by a non-null
    // originator opens it.
    void onTitleEditAction(const QUuid &id, int layer, const QUuid &originator);
    void onTitleEditCloseAction(const QUuid &id);
    void showTitleEdit();
    void hideTitleEdit();
    void hideTitleEditByReturn(bool makeAnother);
    void hideTitleEditByEscape();
    // Writes a changed title to the node, closes the editor and tells how it was closed.
    void hideTitleEdit(bool returnHit);

protected:
    // Which of the node's signals reach which slots of the item; subclasses add theirs to the base's.
    virtual const NodeSignalRelay::Table *nodeSignalTable() const;
    static void addNodeSignals(NodeSignalRelay::Table &table);

    // The durations (ms) and easing curves (QEasingCurve::Type) of the two fades.
    void setFades(int inMs, int inCurve, int outMs, int outCurve);
    // The node while it exists and is not deleted from its document, else null.
    Document::DrawableNode *liveNode() const;
    // The node while it exists, deleted from its document or not.
    Document::DrawableNode *existingNode() const;
    // For the subclasses' destructors: out of the scene now, or as the item is destroyed when the
    // scene deletes all its items.
    void leaveScene();

    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private slots:
    void handleOpacityAnimationValueChanged(const QVariant &value);
    void handleOpacityAnimationFinished();

private:
    // Whether the item takes no input now: hidden, or hidden by a collapsed branch.
    bool ignoresInput() const;
    // The visibility the item has or, while a fade runs, is heading for.
    bool effectiveVisible() const;
    void stopFades();
    UIUtil::VariantAnimation *ensureFade(bool in) const;
    bool fadeRunning() const;
    enum class TitleEditEnd
    {
        Other,
        Return,
        Escape
    };
    void closeTitleEdit(TitleEditEnd end);
    void startTitleEditTimer(int ms);
    void stopTitleEditTimer();
    // Stores a value the item draws, while the node lives, in one change bracket.
    template <class T> void storeDrawn(T &field, const T &value);

    // What an item holds only once it is used: its fades, the title editor's timer and text, and the
    // style it follows by hand. A large map holds one item per idea and link, most never faded or edited.
    struct ItemExtras
    {
        UIUtil::VariantAnimation *fadeIn = nullptr;
        UIUtil::VariantAnimation *fadeOut = nullptr;
        Util::SingleShotTimer *titleEditTimer = nullptr;
        // The editor's text when it was opened: closing writes the title only when the user changed it.
        QString titleAtOpen;
        // The style whose age colours the item follows.
        QPointer<QObject> ageStyle;
    };
    ItemExtras &itemExtras() const;

    QUuid m_id;
    int m_changeDepth = 0;
    mutable std::unique_ptr<ItemExtras> m_itemExtras;
    CanvasIF *m_canvas = nullptr;
    quint64 m_stackSequence = 0;
    QString m_title;
    // What the item draws with, shared with every item and node that draws the same.
    UIUtil::SharedLook m_look;
    static UIUtil::SharedLook initialLook(Document::DrawableNode *node);
    // Stores one value of the look, while the node lives, in one change bracket.
    template <class T> void storeLook(T UIUtil::LookValues::*field, const T &value);
    QPointer<Document::DrawableNode> m_node;
    // The node the item is attached to in the signal relay, and where; only compared, never followed.
    NodeSignalRelay::Attachment m_relay;
    QDateTime m_dateModified;
    // The age colours and span the item shows, shared: every item of a map has its style's.
    struct AgeLook
    {
        QColor from;
        QColor to;
        int minutes;
    };
    static const AgeLook *ageLook(const QColor &from, const QColor &to, int minutes);
    void setAgeLook(const AgeLook *look);
    const AgeLook *m_ageLook;
    // The fades' durations (ms) and easing curves, narrow since every item holds them.
    quint16 m_fadeInMs = 250;
    quint16 m_fadeOutMs = 250;
    quint8 m_fadeInCurve = 0;
    quint8 m_fadeOutCurve = 0;
    bool m_targetVisible = true;
    bool m_useAutomaticFillColor = true;
    bool m_collapsedHidden = false;
    bool m_ready = false;
    bool m_deletedWithAllItems = false;
    bool m_leaving = false;
    bool m_leavesSwept = false;
    bool m_locked = false;
    bool m_isStyle = false;
    bool m_paintsBareMap = false;
};

} // namespace Velto::MMView
