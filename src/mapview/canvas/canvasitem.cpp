#include "mapview/canvas/canvasitem.h"

#include "document/core/drawablenode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/kernel/singleshottimer.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasif.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/canvastitleedit.h"
#include "widgets/animation/variantanimation.h"

#include <QCursor>
#include <QEasingCurve>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QTimer>

#include <atomic>

namespace Velto::MMView {

using Document::DrawableNode;

namespace {

// A click that moves the mouse less than this (scene units) opens the title editor; more is a drag.
constexpr double ClickSlop = 5.0;
// The title editor closes by itself when nothing is typed for this long, or stays empty this long.
constexpr int UntouchedEditorMs = 30000;
constexpr int EmptyEditorMs = 20000;

} // namespace

UIUtil::SharedLook CanvasItem::initialLook(DrawableNode *node)
{
    // The node's own record: the item draws what its node holds.
    if (node && node->state() != Document::Node::Deleted)
        return node->look();
    return UIUtil::SharedLook(UIUtil::LookValues { QFont(), Qt::white, Qt::black, Qt::black, 2, 0 });
}

int CanvasItem::sharedLookCount()
{
    return UIUtil::SharedLook::heldCount();
}

template <class T> void CanvasItem::storeLook(T UIUtil::LookValues::*field, const T &value)
{
    if (!liveNode())
        return;
    beginChange();
    m_look.set(field, value);
    endChange();
}

template <class T> void CanvasItem::storeDrawn(T &field, const T &value)
{
    if (!liveNode())
        return;
    beginChange();
    field = value;
    endChange();
}

CanvasItem::CanvasItem(CanvasIF *canvas, DrawableNode *node, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , CanvasState(canvas ? canvas->viewState() : nullptr)
    , m_canvas(canvas)
    , m_look(initialLook(node))
    , m_node(node)
{
    static const AgeLook *const defaultAgeLook
        = ageLook(QColor(QStringLiteral("darkblue")), QColor(QStringLiteral("red")), 20160);
    m_ageLook = defaultAgeLook;
    // An item acts on no change of the scene rectangle alone (an open title editor keeps its zoom
    // and lock, which that change leaves).
    if (CanvasStateRoot *state = root())
        state->skipSceneRectChanges(this);
    if (node)
        m_id = node->id();
    // Selectable first: the toolkit ignores selecting an item that is not.
    setAcceptHoverEvents(true);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    if (DrawableNode *n = liveNode()) {
        const int layer = currentLayer();
        m_title = n->title();
        m_useAutomaticFillColor = n->useAutomaticFillColor();
        m_collapsedHidden = n->isCollapsed(layer);
        m_locked = n->isLocked();
        m_isStyle = n->isStyle();
        m_dateModified = n->dateModified();
        setVisible(!m_collapsedHidden && n->isVisible(layer));
        setSelected(n->isSelected());
    }
    m_ready = true;
}

CanvasItem::~CanvasItem()
{
    // Subclasses detach in their destructors; this catches one that did not.
    NodeSignalRelay::instance()->detach(m_relay, this);
    // The fades die with the QObject part, after this part is gone.
    if (m_itemExtras) {
        for (UIUtil::VariantAnimation *fade : { m_itemExtras->fadeIn, m_itemExtras->fadeOut }) {
            if (fade)
                fade->disconnect(this);
        }
    }
}

CanvasItem::ItemExtras &CanvasItem::itemExtras() const
{
    if (!m_itemExtras)
        m_itemExtras = std::make_unique<ItemExtras>();
    return *m_itemExtras;
}

void CanvasItem::setFades(int inMs, int inCurve, int outMs, int outCurve)
{
    m_fadeInMs = quint16(qBound(0, inMs, 0xffff));
    m_fadeInCurve = quint8(qBound(0, inCurve, 0xff));
    m_fadeOutMs = quint16(qBound(0, outMs, 0xffff));
    m_fadeOutCurve = quint8(qBound(0, outCurve, 0xff));
    if (!m_itemExtras)
        return;
    for (UIUtil::VariantAnimation *fade : { m_itemExtras->fadeIn, m_itemExtras->fadeOut }) {
        if (fade) {
            const bool in = fade == m_itemExtras->fadeIn;
            fade->setDuration(in ? m_fadeInMs : m_fadeOutMs);
            fade->setEasingCurve(QEasingCurve::Type(in ? m_fadeInCurve : m_fadeOutCurve));
        }
    }
}

bool CanvasItem::takeAnimationSlot()
{
    static int started = 0;
    static bool resetPending = false;
    if (!resetPending) {
        resetPending = true;
        QTimer::singleShot(0, [] {
            started = 0;
            resetPending = false;
        });
    }
    return ++started <= AnimationsPerTurn;
}

UIUtil::VariantAnimation *CanvasItem::fadeInAnimation() const
{
    return ensureFade(true);
}

UIUtil::VariantAnimation *CanvasItem::fadeOutAnimation() const
{
    return ensureFade(false);
}

UIUtil::VariantAnimation *CanvasItem::ensureFade(bool in) const
{
    UIUtil::VariantAnimation *&fade = in ? itemExtras().fadeIn : itemExtras().fadeOut;
    if (fade)
        return fade;
    // Made on first use: a map of many thousand items would carry two idle animations each.
    auto *self = const_cast<CanvasItem *>(this);
    fade = new UIUtil::VariantAnimation(self);
    fade->setStartValue(in ? 0.0 : 1.0);
    fade->setEndValue(in ? 1.0 : 0.0);
    fade->setDuration(in ? m_fadeInMs : m_fadeOutMs);
    fade->setEasingCurve(QEasingCurve::Type(in ? m_fadeInCurve : m_fadeOutCurve));
    connect(fade, &QVariantAnimation::valueChanged, self, &CanvasItem::handleOpacityAnimationValueChanged);
    connect(fade, &QAbstractAnimation::finished, self, &CanvasItem::handleOpacityAnimationFinished);
    return fade;
}

bool CanvasItem::fadeRunning() const
{
    if (!m_itemExtras)
        return false;
    const UIUtil::VariantAnimation *in = m_itemExtras->fadeIn;
    const UIUtil::VariantAnimation *out = m_itemExtras->fadeOut;
    return (in && in->state() == QAbstractAnimation::Running)
        || (out && out->state() == QAbstractAnimation::Running);
}

void CanvasItem::startTitleEditTimer(int ms)
{
    Util::SingleShotTimer *&timer = itemExtras().titleEditTimer;
    if (!timer) {
        timer = new Util::SingleShotTimer(this);
        connect(timer, &Util::SingleShotTimer::timeout, this, qOverload<>(&CanvasItem::hideTitleEdit));
    }
    timer->start(ms);
}

void CanvasItem::stopTitleEditTimer()
{
    if (m_itemExtras && m_itemExtras->titleEditTimer)
        m_itemExtras->titleEditTimer->stop();
}

DrawableNode *CanvasItem::existingNode() const
{
    return m_node.data();
}

DrawableNode *CanvasItem::liveNode() const
{
    DrawableNode *n = m_node.data();
    return n && n->state() != Document::Node::Deleted ? n : nullptr;
}

namespace {

std::atomic<quint64> indexLeaves { 0 };

} // namespace

quint64 CanvasItem::searchedIndexLeaves()
{
    return indexLeaves.load(std::memory_order_relaxed);
}

void CanvasItem::leaveScene()
{
    QGraphicsScene *s = scene();
    if (!s || m_deletedWithAllItems)
        return;
    if (m_leavesSwept) {
        // Left to the toolkit as it destroys the item: that files it for one sweep of the scene's
        // index instead of searching the index for it now, thousands of times at the undo of a large
        // paste. No change of scene is told then, so the map forgets the stacking that holds it now.
        if (auto *map = qobject_cast<Canvas *>(s))
            map->stackingChanged();
        return;
    }
    indexLeaves.fetch_add(1, std::memory_order_relaxed);
    s->removeItem(this);
}

int CanvasItem::currentLayer() const
{
    return root() ? root()->layer() : 0;
}

bool CanvasItem::inPlainLikeMode() const
{
    return !root() || root()->isPlainLikeMode();
}

void CanvasItem::beginChange()
{
    if (m_changeDepth == 0)
        prepareGeometryChange();
    ++m_changeDepth;
}

void CanvasItem::endChange()
{
    if (m_changeDepth > 0)
        --m_changeDepth;
    update(boundingRect());
}

void CanvasItem::connectToNode()
{
    DrawableNode *n = liveNode();
    if (!n)
        return;
    // Through the relay: one connection per node instead of one per signal and item.
    NodeSignalRelay::instance()->attach(m_relay, n, this, nodeSignalTable());

    Document::DocumentSettings *settings = n->documentSettings();
    Document::IdeaMapStyle *style = settings ? settings->ideaMapStyle() : nullptr;
    if (style) {
        setModifiedAgeColors(style->ageColors().first, style->ageColors().second);
        setModifiedAgeNoMins(style->ageNoOfMins());
        // A scene that relays the style's changes spares the item its own connections. Otherwise they
        // are made once by hand: a unique connection would search the style's connections to every
        // other item of the map, which makes building a large map quadratic.
        Document::IdeaMapStyle *follow = m_canvas && m_canvas->relaysStyle(style) ? nullptr : style;
        QObject *followed = m_itemExtras ? m_itemExtras->ageStyle.data() : nullptr;
        if (followed != follow) {
            if (followed)
                disconnect(followed, nullptr, this, nullptr);
            itemExtras().ageStyle = follow;
            if (follow) {
                connect(follow, &Document::IdeaMapStyle::ageColorsChanged, this,
                    &CanvasItem::setModifiedAgeColors);
                connect(follow, &Document::IdeaMapStyle::ageNoOfMinsChanged, this,
                    &CanvasItem::setModifiedAgeNoMins);
            }
        }
    }
}

void CanvasItem::disconnectFromNode()
{
    NodeSignalRelay::instance()->detach(m_relay, this);
    if (DrawableNode *n = m_node.data())
        disconnect(n, nullptr, this, nullptr);
}

const NodeSignalRelay::Table *CanvasItem::nodeSignalTable() const
{
    static const NodeSignalRelay::Table table = [] {
        NodeSignalRelay::Table t;
        addNodeSignals(t);
        return t;
    }();
    return &table;
}

void CanvasItem::addNodeSignals(NodeSignalRelay::Table &table)
{
    // The slots are virtual, so subclasses still take their part.
    using Document::Node;
    using Item = CanvasItem;
    table.add<&Node::stateChanged, &Item::handleNodeStateChanged>()
        .add<static_cast<void (Node::*)(const QUuid &, const QString &)>(&Node::titleChanged),
            &Item::handleTitleChanged>()
        .add<&DrawableNode::visibilityChanged, &Item::handleVisibilityChanged>()
        .add<&DrawableNode::collapsedChanged, &Item::handleCollapsedChanged>()
        .add<&DrawableNode::fontChanged, &Item::handleFontChanged>()
        .add<&DrawableNode::fillColorChanged, &Item::handleFillColorChanged>()
        .add<&DrawableNode::useAutomaticFillColorChanged, &Item::handleUseAutomaticFillColorChanged>()
        .add<&DrawableNode::textColorChanged, &Item::handleTextColorChanged>()
        .add<&DrawableNode::lineColorChanged, &Item::handleLineColorChanged>()
        .add<&DrawableNode::lineWidthChanged, &Item::handleLineWidthChanged>()
        .add<&DrawableNode::fillStyleChanged, &Item::handleFillStyleChanged>()
        .add<&Node::isSelectedChanged, &Item::handleIsSelectedChanged>()
        .add<&DrawableNode::isLockedChanged, &Item::handleIsLockedChanged>()
        .add<&DrawableNode::isStyleChanged, &Item::handleIsStyleChanged>()
        .add<&DrawableNode::dateModifiedChanged, &Item::handleDateModifiedChanged>()
        .add<&DrawableNode::titleEditActionSignal, &Item::onTitleEditAction>()
        .add<&DrawableNode::titleEditCloseActionSignal, &Item::onTitleEditCloseAction>();
}

void CanvasItem::handleNodeStateChanged(int state)
{
    DrawableNode *n = liveNode();
    if (state != Document::Node::Live || !n)
        return;
    const QUuid nodeId = n->id();
    for (int layer = 0; layer < n->noOfLayers(); ++layer) {
        handleVisibilityChanged(nodeId, layer, n->isVisible(layer));
        handleCollapsedChanged(nodeId, layer, n->isCollapsed(layer));
    }
    handleFontChanged(nodeId, n->font());
    handleFillColorChanged(nodeId, n->fillColor());
    handleUseAutomaticFillColorChanged(nodeId, n->useAutomaticFillColor());
    handleTextColorChanged(nodeId, n->textColor());
    handleLineColorChanged(nodeId, n->lineColor());
    handleLineWidthChanged(nodeId, n->lineWidth());
    handleFillStyleChanged(nodeId, n->fillStyle());
    handleIsSelectedChanged(nodeId, n->isSelected());
    handleIsStyleChanged(nodeId, n->isStyle());
    handleIsLockedChanged(nodeId, n->isLocked());
    handleDateModifiedChanged(nodeId, n->dateModified());
}

void CanvasItem::handleTitleChanged(const QUuid &, const QString &title)
{
    if (!liveNode())
        return;
    beginChange();
    m_title = title;
    if (CanvasTitleEdit *edit = titleEdit()) {
        edit->setText(title);
        // The node's own title is no edit of the user's.
        itemExtras().titleAtOpen = edit->text();
    }
    endChange();
}

bool CanvasItem::effectiveVisible() const
{
    if (fadeRunning())
        return m_targetVisible;
    return isVisible();
}

void CanvasItem::stopFades()
{
    if (!m_itemExtras)
        return;
    for (UIUtil::VariantAnimation *fade : { m_itemExtras->fadeIn, m_itemExtras->fadeOut }) {
        if (fade)
            fade->stop();
    }
}

void CanvasItem::handleVisibilityChanged(const QUuid &, int layer, bool visible)
{
    // A collapsed branch keeps the item hidden; uncollapsing reads the visibility again.
    if (!liveNode() || layer != currentLayer() || m_collapsedHidden)
        return;
    if (visible == effectiveVisible())
        return;
    stopFades();
    m_targetVisible = visible;
    if (!takeAnimationSlot()) {
        setOpacity(1.0);
        handleOpacityAnimationFinished();
        return;
    }
    setVisible(true);
    setEnabled(true);
    ensureFade(visible)->start();
}

void CanvasItem::handleOpacityAnimationValueChanged(const QVariant &value)
{
    bool ok = false;
    const double opacity = value.toDouble(&ok);
    if (ok)
        setOpacity(opacity);
}

void CanvasItem::handleOpacityAnimationFinished()
{
    const bool shown = m_targetVisible && !m_collapsedHidden;
    setEnabled(shown);
    setVisible(shown);
}

void CanvasItem::handleCollapsedChanged(const QUuid &, int layer, bool collapsed)
{
    DrawableNode *n = liveNode();
    if (!n || layer != currentLayer())
        return;
    const bool fading = fadeRunning();
    // A running fade already ends where the unchanged branch wants it.
    if (collapsed || m_collapsedHidden || !fading) {
        stopFades();
        setOpacity(1.0);
        // Uncollapsing shows only what the layer shows.
        const bool shown = !collapsed && n->isVisible(layer);
        setEnabled(shown);
        setVisible(shown);
    }
    setCollapsedHidden(collapsed);
}

void CanvasItem::handleFontChanged(const QUuid &, const QFont &font)
{
    if (!liveNode())
        return;
    beginChange();
    storeLook(&UIUtil::LookValues::font, font);
    if (isTitleEditOpen())
        updateTitleEdit();
    endChange();
}

void CanvasItem::handleFillColorChanged(const QUuid &, const QColor &color)
{
    storeLook(&UIUtil::LookValues::fillColor, color);
}

void CanvasItem::handleUseAutomaticFillColorChanged(const QUuid &, bool on)
{
    storeDrawn(m_useAutomaticFillColor, on);
}

void CanvasItem::handleTextColorChanged(const QUuid &, const QColor &color)
{
    if (!liveNode())
        return;
    beginChange();
    storeLook(&UIUtil::LookValues::textColor, color);
    if (isTitleEditOpen())
        updateTitleEdit();
    endChange();
}

void CanvasItem::handleLineColorChanged(const QUuid &, const QColor &color)
{
    storeLook(&UIUtil::LookValues::lineColor, color);
}

void CanvasItem::handleLineWidthChanged(const QUuid &, int width)
{
    storeLook(&UIUtil::LookValues::lineWidth, width);
}

void CanvasItem::handleFillStyleChanged(const QUuid &, int style)
{
    storeLook(&UIUtil::LookValues::fillStyle, style);
}

void CanvasItem::handleIsSelectedChanged(const QUuid &, bool selected)
{
    if (!liveNode() || isSelected() == selected)
        return;
    // No change of geometry: the toolkit repaints a (de)selected item itself and a link widens its
    // bounds for its handles as it is selected, so the strokes and shape pictures kept for painting
    // stay good. That keeps selecting a whole map from working them all out again.
    // The toolkit selects only visible, enabled items.
    if (selected && !isVisible()) {
        setVisible(true);
        setEnabled(true);
    }
    setSelected(selected);
    if (!selected)
        hideTitleEdit(false);
}

void CanvasItem::handleIsStyleChanged(const QUuid &, bool on)
{
    storeDrawn(m_isStyle, on);
}

void CanvasItem::handleIsLockedChanged(const QUuid &, bool on)
{
    // The lock's mark is drawn inside the item's bounds: a repaint, and no change of geometry, which
    // takes the item out of the cells of the scene's index and back (Lock on a whole map did so for
    // every item).
    if (!liveNode())
        return;
    m_locked = on;
    update();
}

void CanvasItem::handleTitleEditChanged(const QString &text)
{
    if (!liveNode())
        return;
    // Typing keeps the editor open; an emptied editor closes after a while.
    if (text.isEmpty())
        startTitleEditTimer(EmptyEditorMs);
    else
        stopTitleEditTimer();
}

void CanvasItem::handleDateModifiedChanged(const QUuid &, const QDateTime &date)
{
    if (!liveNode())
        return;
    // The age is drawn inside the item, and only while ages are shown (showing them repaints every
    // item): the date changes no geometry and needs no repaint while they are hidden. The undo of a
    // large paste sets the date of every idea it deletes a moment later.
    m_dateModified = date;
    const CanvasStateRoot *state = root();
    if (state && state->showModifiedAge())
        update();
}

const CanvasItem::AgeLook *CanvasItem::ageLook(const QColor &from, const QColor &to, int minutes)
{
    // A look is kept for the rest of the run once used: a person sets few of them.
    static QVector<const AgeLook *> looks;
    for (const AgeLook *look : qAsConst(looks)) {
        if (look->minutes == minutes && look->from == from && look->to == to)
            return look;
    }
    looks.append(new AgeLook { from, to, minutes });
    return looks.last();
}

void CanvasItem::setAgeLook(const AgeLook *look)
{
    if (!liveNode())
        return;
    beginChange();
    m_ageLook = look;
    endChange();
}

void CanvasItem::setModifiedAgeColors(const QColor &first, const QColor &second)
{
    setAgeLook(ageLook(first, second, m_ageLook->minutes));
}

void CanvasItem::setModifiedAgeNoMins(int minutes)
{
    setAgeLook(ageLook(m_ageLook->from, m_ageLook->to, minutes));
}

void CanvasItem::stateChanged(int mask)
{
    if (!m_ready)
        return;
    if (isTitleEditOpen())
        updateTitleEdit();
    if (mask & CanvasStateRoot::MultiTouchChanged)
        hideTitleEdit(false);
    if (mask & CanvasStateRoot::LayerSwitched) {
        DrawableNode *n = liveNode();
        if (n && root())
            n->switchLayer(root()->previousLayer(), root()->layer());
    }
}

void CanvasItem::updateTitleEdit()
{
    CanvasTitleEdit *edit = titleEdit();
    if (!edit)
        return;
    edit->setReadOnly(m_locked);
    edit->setZoom(root() ? root()->zoom() : 1.0);
}

bool CanvasItem::isTitleEditOpen() const
{
    const CanvasTitleEdit *edit = titleEdit();
    return edit && edit->isOpen();
}

void CanvasItem::onTitleEditAction(const QUuid &, int, const QUuid &originator)
{
    // A request of another view is that view's.
    if (!originator.isNull() && (!root() || originator != root()->viewId()))
        return;
    showTitleEdit();
}

void CanvasItem::onTitleEditCloseAction(const QUuid &)
{
    hideTitleEdit(false);
}

void CanvasItem::showTitleEdit()
{
    if (!liveNode() || isTitleEditOpen())
        return;
    if (!titleEdit()) {
        createTitleEdit();
        if (auto *map = qobject_cast<Canvas *>(scene()); map && titleEdit())
            map->noteTitleEditMade(this);
    }
    CanvasTitleEdit *edit = titleEdit();
    if (!edit)
        return;
    if (edit->metaObject()->indexOfSignal("returnPressed(bool)") >= 0)
        connect(edit, SIGNAL(returnPressed(bool)), this, SLOT(hideTitleEditByReturn(bool)));
    if (edit->metaObject()->indexOfSignal("escapePressed()") >= 0)
        connect(edit, SIGNAL(escapePressed()), this, SLOT(hideTitleEditByEscape()));
    connect(edit, &CanvasTitleEdit::textChanged, this, &CanvasItem::handleTitleEditChanged);
    connect(edit, &CanvasTitleEdit::launchDoAction, this, &CanvasItem::doAction);
    updateTitleEdit();
    edit->setText(m_title);
    itemExtras().titleAtOpen = edit->text();
    edit->open();
    edit->focusAtEnd();
    startTitleEditTimer(UntouchedEditorMs);
}

ViewMan::TextJob *CanvasItem::openTitleEditForSpelling()
{
    showTitleEdit();
    return isTitleEditOpen() ? titleEdit()->spellInterface() : nullptr;
}

ViewMan::TextJob *CanvasItem::openTitleEditForSpeech()
{
    showTitleEdit();
    return isTitleEditOpen() ? titleEdit()->speechInterface() : nullptr;
}

void CanvasItem::hideTitleEdit()
{
    hideTitleEdit(false);
}

void CanvasItem::hideTitleEditByReturn(bool makeAnother)
{
    hideTitleEdit(makeAnother);
}

void CanvasItem::hideTitleEditByEscape()
{
    closeTitleEdit(TitleEditEnd::Escape);
}

void CanvasItem::hideTitleEdit(bool returnHit)
{
    closeTitleEdit(returnHit ? TitleEditEnd::Return : TitleEditEnd::Other);
}

void CanvasItem::closeTitleEdit(TitleEditEnd end)
{
    CanvasTitleEdit *edit = titleEdit();
    if (!edit || !edit->isOpen())
        return;
    stopTitleEditTimer();
    // Only an edit of the user's becomes an undo step: an editor opened by a click and left alone
    // must not mark the document changed or rewrite a title it only showed simplified.
    const QString text = edit->text();
    if (DrawableNode *n = liveNode(); n && text != itemExtras().titleAtOpen)
        n->setTitle(text);
    disconnect(edit, nullptr, this, nullptr);
    edit->close();
    if (m_canvas)
        m_canvas->followItem(this);
    if (end == TitleEditEnd::Return)
        emit titleEditClosedByReturn(this);
    else if (end == TitleEditEnd::Escape)
        emit titleEditClosedByEscape(this);
    else
        emit titleEditClosed(this);
}

bool CanvasItem::ignoresInput() const
{
    return !isVisible() || m_collapsedHidden;
}

void CanvasItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (ignoresInput()) {
        event->ignore();
        return;
    }
    if (inPlainLikeMode())
        setCursor(Qt::PointingHandCursor);
    QGraphicsObject::hoverEnterEvent(event);
}

void CanvasItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    if (ignoresInput()) {
        event->ignore();
        return;
    }
    if (inPlainLikeMode())
        unsetCursor();
    QGraphicsObject::hoverLeaveEvent(event);
}

void CanvasItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (ignoresInput()) {
        event->ignore();
        return;
    }
    QGraphicsObject::mousePressEvent(event);
    // Also the right button, so that the release comes here.
    if (inPlainLikeMode())
        event->accept();
}

void CanvasItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (ignoresInput()) {
        event->ignore();
        return;
    }
    QGraphicsObject::mouseMoveEvent(event);
}

void CanvasItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (ignoresInput()) {
        event->ignore();
        return;
    }
    QGraphicsObject::mouseReleaseEvent(event);
    if (inPlainLikeMode() && event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier
        && QLineF(event->buttonDownScenePos(Qt::LeftButton), event->scenePos()).length() < ClickSlop) {
        showTitleEdit();
        event->accept();
    }
}

void CanvasItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (ignoresInput()) {
        event->ignore();
        return;
    }
    event->accept();
    // A double-click does what the item is for: an idea opens its editor window or its address.
    if (event->button() == Qt::LeftButton && inPlainLikeMode())
        doAction();
}

void CanvasItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (ignoresInput()) {
        event->ignore();
        return;
    }
    if (!inPlainLikeMode()) {
        QGraphicsObject::contextMenuEvent(event);
        return;
    }
    if (!isSelected()) {
        if (m_canvas)
            m_canvas->deselectAll();
        setSelected(true);
    }
    if (m_canvas)
        m_canvas->followItem(this);
    emit showSelectionContextMenu(event->screenPos());
    event->accept();
}

QVariant CanvasItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == QGraphicsItem::ItemSelectedChange) {
        DrawableNode *n = liveNode();
        const int layer = currentLayer();
        // Items hidden by their layer or a collapsed branch do not change what the document selects.
        if (n && !n->isCollapsed(layer) && n->isVisible(layer))
            n->setSelected(value.toBool());
    } else if (change == QGraphicsItem::ItemSceneChange || change == QGraphicsItem::ItemSceneHasChanged
        || change == QGraphicsItem::ItemZValueHasChanged || change == QGraphicsItem::ItemParentHasChanged) {
        static quint64 sequence = 0;
        if (change == QGraphicsItem::ItemSceneHasChanged && scene())
            m_stackSequence = ++sequence;
        // The scene left (before the change) and the scene entered (after it). A scene that is being
        // destroyed is no map any more and is not told.
        if (auto *map = qobject_cast<Canvas *>(scene())) {
            map->stackingChanged();
            if (change == QGraphicsItem::ItemZValueHasChanged && !m_leaving)
                map->shelveItem(this);
        }
    }
    return QGraphicsObject::itemChange(change, value);
}

} // namespace Velto::MMView
