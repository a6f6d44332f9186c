#include "mapview/canvas/canvasideanode.h"

#include "document/core/node.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/styles/presentationstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/kernel/clock.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "icons/markerdatabase.h"
#include "mapview/canvas/canvascreationfade.h"
#include "mapview/canvas/canvasideatitleedit.h"
#include "mapview/canvas/canvasideatitletextedit.h"
#include "mapview/canvas/canvasif.h"
#include "mapview/canvas/canvaslinknode.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/overlappedwalk.h"
#include "shapes/paintrecording.h"
#include "shapes/shape.h"
#include "widgets/animation/coloranimation.h"
#include "widgets/animation/variantanimation.h"

#include <QDateTime>
#include <QEasingCurve>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Velto::MMView {

using Document::IdeaNode;

namespace {

// Link ends looked at by removing them, for tests that count the work.
quint64 linkEndsVisited = 0;

constexpr int IdeaNodeSubtreeButtonsFeature = 81;
constexpr int IdeaNodeMoveBounceFeature = 140;
// Below these sizes on screen (pixels) a title or a decoration cannot be read and is not drawn. A title
// below about six pixels (4.5 points) is a grey smudge whose shaping costs most of a zoomed-out frame.
constexpr double IdeaNodeSmallestTitlePixels = 4.5;
constexpr double IdeaNodeSmallestDecorationPixels = 4.0;
constexpr double IdeaNodeSmallestShapePixels = 12.0;
// Up to this size on screen the shape is blitted from a picture shared by all ideas that look alike:
// filling its smoothed outline anew for thousands of ideas far out costs most of a frame.
constexpr int IdeaNodeLargestStampPixels = 128;

// The pixmaps every idea item shares, fetched once per process.
struct IdeaNodePixmaps
{
    bool fetched = false;
    QPixmap showSubtree, hideSubtree, plus, minus, ideaStyle, lock, checkMark;
    bool markersBuilt = false;
    QVector<QPixmap> markers;
};

IdeaNodePixmaps &ideaNodePixmaps()
{
    static IdeaNodePixmaps pixmaps;
    if (!pixmaps.fetched) {
        pixmaps.fetched = true;
        if (IconDB::IconDatabase *db = IconDB::IconDatabase::instance()) {
            pixmaps.showSubtree = db->pixmap(QStringLiteral("showsubtree"), 48);
            pixmaps.hideSubtree = db->pixmap(QStringLiteral("hidesubtree"), 48);
            pixmaps.plus = db->pixmap(QStringLiteral("plus"), 48);
            pixmaps.minus = db->pixmap(QStringLiteral("minus"), 48);
            pixmaps.ideaStyle = db->pixmap(QStringLiteral("ideastyle"), 48);
            pixmaps.lock = db->pixmap(QStringLiteral("lock"), 48);
            pixmaps.checkMark = db->pixmap(QStringLiteral("checkmarkgreen"), 48);
        }
    }
    return pixmaps;
}

double ideaNodeMix(double a, double b, double t)
{
    return a + (b - a) * t;
}

// Hue in [0, 1) or negative for an achromatic colour; the shorter way round the circle.
double ideaNodeMixHue(double a, double b, double t)
{
    if (a < 0)
        a = b < 0 ? 0 : b;
    if (b < 0)
        b = a;
    double d = b - a;
    if (d > 0.5)
        d -= 1.0;
    else if (d < -0.5)
        d += 1.0;
    double h = a + d * t;
    if (h < 0)
        h += 1.0;
    if (h >= 1.0)
        h -= 1.0;
    return h;
}

QColor ideaNodeHslMix(const QColor &from, const QColor &to, double t)
{
    const QColor a = from.toHsl();
    const QColor b = to.toHsl();
    return QColor::fromHslF(ideaNodeMixHue(a.hslHueF(), b.hslHueF(), t),
        ideaNodeMix(a.hslSaturationF(), b.hslSaturationF(), t),
        ideaNodeMix(a.lightnessF(), b.lightnessF(), t), ideaNodeMix(a.alphaF(), b.alphaF(), t));
}

void ideaNodeDim(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setOpacity(painter->opacity() * 0.7);
}

// The modified-age marker of one colour and size, recorded once for all ideas that show it, so that
// far out it is blitted from a stamp rather than filled as a smoothed ellipse for every idea.
const ShapeLib::PaintRecording &ideaNodeAgeMarker(const QColor &colour, const QSizeF &size)
{
    using Key = QPair<quint64, QPair<double, double>>;
    thread_local QHash<Key, ShapeLib::PaintRecording> markers;
    const Key key(colour.rgba64(), qMakePair(size.width(), size.height()));
    auto it = markers.find(key);
    if (it == markers.end()) {
        if (markers.size() >= 64)
            markers.clear();
        it = markers.insert(key, ShapeLib::PaintRecording());
        it->record(
            [&](QPainter *p) {
                ideaNodeDim(p);
                p->setPen(Qt::NoPen);
                p->setBrush(colour);
                p->drawEllipse(QRectF(QPointF(0, 0), size));
            },
            {});
    }
    return *it;
}

// Dims the painter for one decoration and puts back the two settings dimming changes. Cheaper than a
// full save and restore, which the painter pays for with every later pen and brush set anew; the
// decorations set their own pen and brush.
class IdeaNodeDimmed
{
public:
    explicit IdeaNodeDimmed(QPainter *painter)
        : m_painter(painter)
        , m_opacity(painter->opacity())
        , m_smooth(painter->testRenderHint(QPainter::Antialiasing))
    {
        ideaNodeDim(painter);
    }
    ~IdeaNodeDimmed()
    {
        m_painter->setOpacity(m_opacity);
        m_painter->setRenderHint(QPainter::Antialiasing, m_smooth);
    }
    IdeaNodeDimmed(const IdeaNodeDimmed &) = delete;
    IdeaNodeDimmed &operator=(const IdeaNodeDimmed &) = delete;

private:
    QPainter *m_painter;
    double m_opacity;
    bool m_smooth;
};

} // namespace

CanvasIdeaNode::CanvasIdeaNode(CanvasIF *canvas, IdeaNode *idea, QGraphicsItem *parent)
    : CanvasItem(canvas, idea, parent)
    , ShapeLib::ShapeClient(idea ? idea->shape() : nullptr,
          idea ? idea->wMatrix() : QMatrix(100, 0, 0, 100, 0, 0), 1.0, idea ? idea->title() : QString(),
          idea ? idea->font() : QFont(), idea ? idea->titleLocation() : 0)
{
    setFades(500, QEasingCurve::InQuad, 500, QEasingCurve::OutQuint);
    setFlag(QGraphicsItem::ItemSendsScenePositionChanges, true);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setAcceptDrops(true);
    setCacheMode(QGraphicsItem::NoCache);
    m_subtreeButtonsEnabled = FeatureMan::FeatureManager::instance()
        && FeatureMan::FeatureManager::isFeatureEnabled(IdeaNodeSubtreeButtonsFeature);

    if (IdeaNode *n = this->idea()) {
        readIdea();
        placeAtIdeaPosition(false);
        ShapeDrawData::setFillStyle(CanvasItem::fillStyle());
        takeIdeaImage();
        if (Document::DocumentSettings *settings = n->documentSettings()) {
            if (Document::IdeaMapStyle *style = settings->ideaMapStyle()) {
                ShapeClient::setSelectedItemColor(style->selectedItemColor());
                ShapeClient::setSelectedItemLineWidth(style->selectedItemLineWidth());
                IdeaNodePixmaps &pixmaps = ideaNodePixmaps();
                // The list is asked for only until the pixmaps are built.
                const QStringList markers
                    = pixmaps.markersBuilt ? QStringList() : style->ideaStatusMarkerFileNameList();
                if (!markers.isEmpty()) {
                    pixmaps.markersBuilt = true;
                    IconDB::MarkerDatabase *db = IconDB::MarkerDatabaseImpl::Instance();
                    for (const QString &name : markers)
                        pixmaps.markers.append(db ? db->pixmap(name) : QPixmap());
                }
                // Made once here unless the scene relays the style; a unique connection would search
                // every other item's connection.
                if (!canvas || !canvas->relaysStyle(style)) {
                    connect(style, &Document::IdeaMapStyle::autoIdeaFillTextColorPaletteChanged, this,
                        &CanvasIdeaNode::handleAutoFillTextColorPaletteChanged);
                    connect(style, &Document::IdeaMapStyle::autoIdeaFillTextColorAlgorithmChanged, this,
                        &CanvasIdeaNode::handleAutoFillTextColorAlgorithmChanged);
                }
            }
            if (Document::PresentationStyle *presentation = settings->presentationStyle()) {
                setPresentationHighlightColor(presentation->presentationHighlightCurrentIdeaColor());
                setPresentationHighlightLineWidth(presentation->presentationHighlightCurrentIdeaLineWidth());
            }
        }
        readBaseFontSize();
        refreshTitleText();
        refreshFillColor();
        refreshTextColor();
        // Lay the title out now: an idea read from a file sends no change that would do it later,
        // and an item without a layout has no size and draws nothing.
        updateLayout();
    }
    connectToNode();
}

// The shape as last drawn and the flattening it was drawn with.
struct CanvasIdeaNode::ShapeRecording
{
    ShapeLib::PaintRecording recording;
    double flatten = 1.0;
};

CanvasIdeaNode::Extras &CanvasIdeaNode::extras()
{
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

UIUtil::ColorAnimation *CanvasIdeaNode::fillColorAnimation() const
{
    return m_extras ? m_extras->fillAnimation : nullptr;
}

UIUtil::ColorAnimation *CanvasIdeaNode::textColorAnimation() const
{
    return m_extras ? m_extras->textAnimation : nullptr;
}

UIUtil::CountdownMouseCursor *CanvasIdeaNode::hoverCountdown() const
{
    return m_extras ? m_extras->hoverCountdown : nullptr;
}

CanvasIdeaNode *CanvasIdeaNode::hoverTargetIdea() const
{
    return m_extras ? m_extras->hoverTargetIdea.data() : nullptr;
}

CanvasIdeaNode::~CanvasIdeaNode()
{
    // The title editor is a child item, deleted by the base's destructor when this item is half gone:
    // what it does on its way out (a resize as it leaves the scene) must not reach back here.
    if (CanvasIdeaTitleEdit *edit = m_extras ? m_extras->titleEdit.data() : nullptr) {
        if (CanvasIdeaTitleTextEdit *text = edit->textEdit())
            text->forgetOwner();
    }
    CanvasCreationFade::instance()->remove(this);
    if (QWidget *window = editorWindow())
        window->deleteLater();
    leaveScene();
    disconnectFromNode();
}

IdeaNode *CanvasIdeaNode::idea() const
{
    // The base holds the node the item was made for.
    return static_cast<IdeaNode *>(liveNode());
}

Document::DrawableNode *CanvasIdeaNode::node() const
{
    return idea();
}

void CanvasIdeaNode::readIdea()
{
    IdeaNode *n = idea();
    if (!n)
        return;
    const int layer = currentLayer();
    m_central = n->isCentralIdea(layer);
    m_kind = n->subtype();
    m_priority = n->priority(layer);
    m_level = n->level(layer);
    m_examPoints = n->examPoints();
    m_subtreeWordCount = n->subtreeWordCount(layer);
    m_requiredWordCount = n->requiredWordCount(layer);
    m_taskDone = n->taskDone();
    m_status = n->status();
}

// Geometry.

QRectF CanvasIdeaNode::itemRect() const
{
    const QSizeF s = totalSize;
    return QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height());
}

QRectF CanvasIdeaNode::boundingRect() const
{
    // Half of the widest pen drawn along the edge (the outline of an unfilled shape, the selection
    // and presentation frames) and a pixel of smoothing.
    const QRectF rect = itemRect();
    const int pen = std::max({ 2, selectedItemLineWidth(), presentationHighlightLineWidth() });
    const double margin = std::ceil(pen / 2.0) + 1;
    QRectF bounds = rect.adjusted(-margin, -margin, margin, margin);
    // The exam points sit under the item, the word count badge may be wider than it.
    const CanvasStateRoot *state = root();
    if (state && (m_examPoints > 0 || m_subtreeWordCount > 0)) {
        const QSizeF d = decorationSize();
        if (state->showIdeaPoints() && m_examPoints > 0)
            bounds.setBottom(std::max(bounds.bottom(), rect.bottom() + d.height() + 1));
        if (state->showWordCount() && m_subtreeWordCount > 0) {
            const int k = QString::number(m_subtreeWordCount).length() / 3 + 1;
            bounds.setRight(std::max(bounds.right(), rect.left() + std::trunc(d.width() * k) + 1));
        }
    }
    return bounds;
}

QPainterPath CanvasIdeaNode::shape() const
{
    QPainterPath path;
    path.addRect(itemRect());
    return path;
}

bool CanvasIdeaNode::collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const
{
    // The toolkit's first, strict test on the bounds, made on the rectangle; a line or point is given
    // a hair of width as the toolkit gives it.
    const auto widened = [](QRectF rect) {
        if (rect.width() == 0)
            rect.adjust(-0.00001, 0, 0.00001, 0);
        if (rect.height() == 0)
            rect.adjust(0, -0.00001, 0, 0.00001);
        return rect;
    };
    if (!widened(itemRect()).intersects(widened(path.controlPointRect())))
        return false;
    return CanvasItem::collidesWithPath(path, mode);
}

QRectF CanvasIdeaNode::itemRectForSize(const QSizeF &size) const
{
    const int w = int(std::trunc(size.width()));
    const int h = int(std::trunc(size.height()));
    return QRectF(QPointF(-(w / 2), -(h / 2)), size);
}

int CanvasIdeaNode::shapeWidth() const
{
    return int(std::trunc(totalSize.width()));
}

int CanvasIdeaNode::shapeHeight() const
{
    return int(std::trunc(totalSize.height()));
}

QSizeF CanvasIdeaNode::shapeSize() const
{
    return totalSize;
}

void CanvasIdeaNode::refresh()
{
    beginChange();
    // The style's default fonts may have changed since the item was made.
    readBaseFontSize();
    endChange();
}

void CanvasIdeaNode::endChange()
{
    m_shapeRecordingValid = false;
    CanvasItem::endChange();
}

void CanvasIdeaNode::takeIdeaImage()
{
    IdeaNode *n = idea();
    const QSize pending = n ? n->pendingImageSize() : QSize();
    if (pending.isValid())
        ShapeDrawData::setPendingImage(pending);
    else
        ShapeDrawData::setImage(n ? n->image() : QImage());
}

void CanvasIdeaNode::decodeImage()
{
    IdeaNode *n = idea();
    if (!image().isNull() || imageSize().isEmpty() || !n)
        return;
    const QSize expected = imageSize();
    ShapeDrawData::setImage(n->image());
    m_shapeRecordingValid = false;
    if (image().size() != expected) {
        // Bytes whose pixels differ from their header (or do not decode) lay the idea out again, once
        // the paint that found it is over.
        QMetaObject::invokeMethod(
            this,
            [this] {
                beginChange();
                endChange();
            },
            Qt::QueuedConnection);
    }
}

QSizeF CanvasIdeaNode::decorationSize() const
{
    const double w = totalSize.width();
    const double h = totalSize.height();
    const double f = m_projectionScale > 0 ? m_projectionScale : 1.0;
    const double side = (root() ? root()->labelSize() : 30) / f;
    if (side > w / 3 || side > h / 3) {
        const double clamped = std::min(w, h) / 3;
        return QSizeF(clamped, clamped);
    }
    return QSizeF(side, side);
}

bool CanvasIdeaNode::outlineIntersection(const QPointF &from, const QPointF &to, QPointF *crossing)
{
    QPointF found;
    if (!outlineCrossing(from, to, pos(), &found))
        return false;
    // A crossing that is not a number would carry into every point drawn from it.
    if (!std::isfinite(found.x()) || !std::isfinite(found.y()))
        return false;
    if (crossing)
        *crossing = found;
    return true;
}

void CanvasIdeaNode::setMatrix(const QMatrix &matrix)
{
    ShapeClient::setMatrix(matrix);
    if (IdeaNode *n = idea())
        n->setWMatrix(matrix);
}

void CanvasIdeaNode::fitShapeToTitle()
{
    if (!idea())
        return;
    beginChange();
    fitToTitle();
    endChange();
}

void CanvasIdeaNode::readBaseFontSize()
{
    IdeaNode *n = idea();
    if (!n)
        return;
    Document::DocumentSettings *settings = n->documentSettings();
    Document::IdeaMapStyle *style = settings ? settings->ideaMapStyle() : nullptr;
    const int base = style ? style->defaultIdeaFont(m_kind).pointSize() : -1;
    // Without a style size the floor stays where it was: at first the idea's own size, so that
    // shrinking scales the matrix.
    if (base > 0)
        setBaseFontSize(base);
}

void CanvasIdeaNode::applyZoom(double zoom)
{
    // Laying the title out again costs; a paint at an unchanged projection reuses the layout.
    if (zoom > 0 && std::isfinite(zoom) && zoom != ShapeClient::zoom()) {
        setZoom(zoom);
        m_shapeRecordingValid = false;
    }
}

// Position.

void CanvasIdeaNode::placeAtIdeaPosition(bool animate)
{
    IdeaNode *n = idea();
    const int layer = currentLayer();
    const UIUtil::Vec2D p = n ? n->xy(layer) : UIUtil::Vec2D();
    if (!animate || pos() == QPointF(0, 0) || !takeAnimationSlot()) {
        const QPointF target = placeAt(p);
        // Links follow their ends through this signal, whichever way the item got there.
        if (n && !m_localMove)
            announceMovedTo(layer, target);
        return;
    }
    const QPointF target = projectPosition(p);
    UIUtil::VariantAnimation *animation = ensureMoveAnimation();
    animation->stop();
    animation->setStartValue(pos());
    animation->setEndValue(target);
    m_moveAnimated = true;
    animation->start();
}

QPointF CanvasIdeaNode::projectPosition(const UIUtil::Vec2D &p)
{
    double f = 1.0;
    const QPointF target = root() ? root()->project(p.x, p.y, &f) : QPointF(p.x, p.y);
    m_projectionScale = f;
    if (f != 0)
        applyZoom(1.0 / f);
    updateZ();
    return target;
}

QPointF CanvasIdeaNode::placeAt(const UIUtil::Vec2D &p)
{
    const QPointF target = projectPosition(p);
    // The animation's own memory is read only when one was started since the last placement: a glide
    // places every item of the map on each of its steps.
    if (std::exchange(m_moveAnimated, false)) {
        UIUtil::VariantAnimation *animation = moveAnimation();
        if (animation && animation->state() != QAbstractAnimation::Stopped)
            animation->stop();
    }
    setPos(target);
    return target;
}

UIUtil::VariantAnimation *CanvasIdeaNode::ensureMoveAnimation()
{
    UIUtil::VariantAnimation *&animation = extras().moveAnimation;
    if (!animation) {
        animation = new UIUtil::VariantAnimation(this);
        if (FeatureMan::FeatureManager::instance()
            && FeatureMan::FeatureManager::isFeatureEnabled(IdeaNodeMoveBounceFeature)) {
            QEasingCurve curve(QEasingCurve::OutBounce);
            curve.setAmplitude(0.2);
            animation->setEasingCurve(curve);
            animation->setDuration(1000);
        } else {
            animation->setEasingCurve(QEasingCurve::InOutQuad);
        }
        connect(animation, &QVariantAnimation::valueChanged, this,
            &CanvasIdeaNode::handleMoveAnimationValueChanged);
    }
    return animation;
}

void CanvasIdeaNode::handleMoveAnimationValueChanged(const QVariant &value)
{
    const UIUtil::VariantAnimation *animation = moveAnimation();
    if (!animation || animation->state() != QAbstractAnimation::Running || m_localMove || !idea()
        || !value.canConvert<QPointF>())
        return;
    const QPointF p = value.toPointF();
    setPos(p);
    announceMovedTo(currentLayer(), p);
}

void CanvasIdeaNode::updatePosition()
{
    placeAtIdeaPosition(true);
}

bool CanvasIdeaNode::isItemOf(const Document::Node *node) const
{
    const Document::Node *own = existingNode();
    return own == node;
}

void CanvasIdeaNode::touchPlacement() const
{
    keepTouched(pos());
    keepTouched(m_moveAnimated);
}

bool CanvasIdeaNode::placeAfterBatchMove(IdeaNode *n)
{
    if (m_localMove)
        return false;
    const int layer = currentLayer();
    emit movedTo(layer, placeAt(n->xy(layer)));
    return true;
}

void CanvasIdeaNode::listLinksToRoute(
    int layer, QVector<CanvasLinkNode *> &links, QVector<CanvasLinkNode *> &secondEnds) const
{
    for (const LinkEnd &end : m_linkEnds) {
        CanvasLinkNode *link = end.link.data();
        if (!link)
            continue;
        if (!end.first)
            secondEnds.append(link);
        else if (link->listForBatchRoute(layer, true))
            links.append(link);
    }
}

void CanvasIdeaNode::handleXYChanged(const QUuid &, int layer, const UIUtil::Vec2D &)
{
    if (!idea() || layer != currentLayer() || m_localMove)
        return;
    placeAtIdeaPosition(true);
}

void CanvasIdeaNode::updateZ()
{
    // Asked on every placement: an unchanged z goes no further.
    if (isLeaving())
        return;
    const double z = isSelected() ? SelectedZ : restingZ();
    if (z != zValue())
        setZValue(z);
}

QVariant CanvasIdeaNode::itemChange(GraphicsItemChange change, const QVariant &value)
{
    const QVariant result = CanvasItem::itemChange(change, value);
    if (change == ItemSelectedHasChanged)
        updateZ();
    return result;
}

// Title and colours.

void CanvasIdeaNode::refreshTitleText()
{
    IdeaNode *n = idea();
    QString shown = title();
    if (n && root() && root()->showNumberLabels() && !m_central) {
        const QString number = n->numberLabel(currentLayer());
        // Kinds without a number show the title alone rather than behind a blank.
        if (!number.isEmpty())
            shown = QStringLiteral("%1 %2").arg(number, title());
    }
    if (shown != text)
        ShapeClient::setText(shown, false);
}

QColor CanvasIdeaNode::fillColor() const
{
    return m_fillDrawn ? ShapeDrawData::fillColor() : CanvasItem::fillColor();
}

QColor CanvasIdeaNode::textColor() const
{
    return m_textDrawn ? ShapeDrawData::lineColor() : CanvasItem::textColor();
}

QColor CanvasIdeaNode::drawnFillColor() const
{
    return m_fillDrawn ? ShapeDrawData::fillColor() : QColor();
}

QColor CanvasIdeaNode::drawnTextColor() const
{
    return m_textDrawn ? ShapeDrawData::lineColor() : QColor();
}

void CanvasIdeaNode::setDrawnColors(const QColor &fill, const QColor &text)
{
    if (fill.isValid() && text.isValid()) {
        m_fillDrawn = true;
        m_textDrawn = true;
        ShapeDrawData::setColors(fill, text);
        return;
    }
    if (fill.isValid()) {
        m_fillDrawn = true;
        ShapeClient::setFillColor(fill);
    }
    if (text.isValid()) {
        m_textDrawn = true;
        ShapeDrawData::setLineColor(text);
    }
}

void CanvasIdeaNode::drawnColorsToData()
{
    ShapeClient::setFillColor(fillColor());
    ShapeDrawData::setLineColor(textColor());
}

UIUtil::ColorAnimation *CanvasIdeaNode::ensureColorAnimation(bool fill)
{
    UIUtil::ColorAnimation *&animation = fill ? extras().fillAnimation : extras().textAnimation;
    if (!animation) {
        animation = new UIUtil::ColorAnimation(QColor::Hsl, this);
        animation->setDuration(CanvasCreationFade::FadeMs);
        animation->setEasingCurve(QEasingCurve::InOutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this,
            fill ? &CanvasIdeaNode::handleFillColorAnimationChanged
                 : &CanvasIdeaNode::handleTextColorAnimationChanged);
    }
    return animation;
}

void CanvasIdeaNode::refreshFillColor()
{
    IdeaNode *n = idea();
    QColor target = CanvasItem::fillColor();
    if (n && useAutomaticFillColor()) {
        const QColor automatic = n->autoFillColor(currentLayer());
        if (automatic.isValid())
            target = automatic;
    }
    CanvasCreationFade *fade = CanvasCreationFade::instance();
    if (!m_fillDrawn && !m_textDrawn && !fade->contains(this)) {
        // A new item fades both colours from black together.
        fade->add(this, target, CanvasItem::textColor());
        applyCreationFade(0.0, target, CanvasItem::textColor());
        return;
    }
    if (fade->contains(this)) {
        fade->setFillTarget(this, target);
        return;
    }
    if (drawnFillColor() == target)
        return;
    if (!takeAnimationSlot()) {
        if (UIUtil::ColorAnimation *running = fillColorAnimation())
            running->stop();
        handleFillColorAnimationChanged(QVariant::fromValue(target));
        return;
    }
    UIUtil::ColorAnimation *animation = ensureColorAnimation(true);
    animation->stop();
    animation->setStartValue(drawnFillColor());
    animation->setEndValue(target);
    animation->start();
}

void CanvasIdeaNode::refreshTextColor()
{
    IdeaNode *n = idea();
    QColor target = CanvasItem::textColor();
    if (n && useAutomaticFillColor()) {
        const QColor automatic = n->autoTextColor(currentLayer());
        if (automatic.isValid())
            target = automatic;
    }
    CanvasCreationFade *fade = CanvasCreationFade::instance();
    if (fade->contains(this)) {
        fade->setTextTarget(this, target);
        return;
    }
    if (!m_textDrawn) {
        fade->add(this, CanvasItem::fillColor(), target);
        applyCreationFade(0.0, CanvasItem::fillColor(), target);
        return;
    }
    if (drawnTextColor() == target)
        return;
    if (!takeAnimationSlot()) {
        if (UIUtil::ColorAnimation *running = textColorAnimation())
            running->stop();
        handleTextColorAnimationChanged(QVariant::fromValue(target));
        return;
    }
    UIUtil::ColorAnimation *animation = ensureColorAnimation(false);
    animation->stop();
    animation->setStartValue(drawnTextColor());
    animation->setEndValue(target);
    animation->start();
}

bool CanvasIdeaNode::applyCreationFade(
    double progress, const QColor &fillTarget, const QColor &textTarget, bool repaint)
{
    static const QEasingCurve curve(QEasingCurve::InOutCubic);
    const double t = curve.valueForProgress(qBound(0.0, progress, 1.0));
    const QColor black(Qt::black);
    const bool wasDrawn = m_fillDrawn || m_textDrawn;
    const QRgb fillBefore = ShapeDrawData::fillColor().rgba();
    const QRgb textBefore = ShapeDrawData::lineColor().rgba();
    m_fillDrawn = false;
    m_textDrawn = false;
    setDrawnColors(progress >= 1.0 ? fillTarget : ideaNodeHslMix(black, fillTarget, t),
        progress >= 1.0 ? textTarget : ideaNodeHslMix(black, textTarget, t));
    drawnColorsToData();
    // Colours alone leave the bounds as they are: a repaint, without the geometry change that would
    // file each item's old bounds with the scene on every step while a whole map fades in at open.
    m_shapeRecordingValid = false;
    // A step that changes nothing to the eye (the item was painted at its colours already) repaints
    // nothing: a repaint of a large paste's many links costs a person seconds.
    const bool changed = !wasDrawn || ShapeDrawData::fillColor().rgba() != fillBefore
        || ShapeDrawData::lineColor().rgba() != textBefore;
    if (changed && repaint)
        update(boundingRect());
    return changed;
}

void CanvasIdeaNode::handleFillColorAnimationChanged(const QVariant &value)
{
    const QColor color = value.value<QColor>();
    if (!color.isValid())
        return;
    beginChange();
    setDrawnColors(color, QColor());
    endChange();
}

void CanvasIdeaNode::handleTextColorAnimationChanged(const QVariant &value)
{
    const QColor color = value.value<QColor>();
    if (!color.isValid())
        return;
    beginChange();
    setDrawnColors(QColor(), color);
    endChange();
}

// Change handlers.

void CanvasIdeaNode::handleNodeStateChanged(int state)
{
    CanvasItem::handleNodeStateChanged(state);
    IdeaNode *n = idea();
    if (state != Document::Node::Live || !n)
        return;
    beginChange();
    readIdea();
    placeAtIdeaPosition(true);
    ShapeClient::setMatrix(n->wMatrix());
    takeIdeaImage();
    refreshTitleText();
    refreshFillColor();
    refreshTextColor();
    endChange();
}

void CanvasIdeaNode::handleTitleChanged(const QUuid &id, const QString &title)
{
    CanvasItem::handleTitleChanged(id, title);
    if (!idea())
        return;
    beginChange();
    refreshTitleText();
    fitShapeToTitle();
    endChange();
}

void CanvasIdeaNode::handleFontChanged(const QUuid &id, const QFont &font)
{
    CanvasItem::handleFontChanged(id, font);
    if (!idea())
        return;
    beginChange();
    // The idea's own font: the stored size must not depend on how far a view is zoomed in.
    ShapeClient::setFont(CanvasItem::font(), false);
    fitShapeToTitle();
    endChange();
}

void CanvasIdeaNode::handleFillColorChanged(const QUuid &id, const QColor &color)
{
    CanvasItem::handleFillColorChanged(id, color);
    refreshFillColor();
}

void CanvasIdeaNode::handleUseAutomaticFillColorChanged(const QUuid &id, bool on)
{
    CanvasItem::handleUseAutomaticFillColorChanged(id, on);
    refreshFillColor();
    refreshTextColor();
}

void CanvasIdeaNode::handleTextColorChanged(const QUuid &id, const QColor &color)
{
    CanvasItem::handleTextColorChanged(id, color);
    refreshTextColor();
}

void CanvasIdeaNode::handleFillStyleChanged(const QUuid &id, int style)
{
    CanvasItem::handleFillStyleChanged(id, style);
    if (!idea())
        return;
    beginChange();
    ShapeDrawData::setFillStyle(style);
    endChange();
}

void CanvasIdeaNode::handleIsSelectedChanged(const QUuid &id, bool selected)
{
    CanvasItem::handleIsSelectedChanged(id, selected);
    updateZ();
}

void CanvasIdeaNode::handleShapeIDChanged(const QUuid &, const QUuid &)
{
    IdeaNode *n = idea();
    if (!n)
        return;
    beginChange();
    ShapeDrawData::clearValues();
    setShape(n->shape());
    fitShapeToTitle();
    endChange();
    if (isTitleEditOpen())
        updateTitleEdit();
}

void CanvasIdeaNode::handleTitleLocationChanged(const QUuid &, int location)
{
    if (!idea())
        return;
    beginChange();
    ShapeClient::setTitleLocation(location, false);
    fitShapeToTitle();
    endChange();
}

void CanvasIdeaNode::handleLevelChanged(const QUuid &, int layer, int level)
{
    if (!idea() || layer != currentLayer() || level == m_level)
        return;
    beginChange();
    m_level = level;
    refreshTitleText();
    refreshFillColor();
    refreshTextColor();
    endChange();
}

void CanvasIdeaNode::handlePriorityChanged(const QUuid &, int layer, int priority)
{
    IdeaNode *n = idea();
    if (!n || layer != currentLayer() || priority == m_priority)
        return;
    m_priority = priority;
    // Only a number label or the automatic colours by number show the priority: the thousands of
    // children that one new sibling renumbers are otherwise left as they are drawn, and in the scene's
    // index.
    const bool shown = (root() && root()->showNumberLabels())
        || (useAutomaticFillColor() && n->autoColorsFollowNumber()) || !m_fillDrawn || !m_textDrawn
        || CanvasCreationFade::instance()->contains(this);
    if (shown && !(canvas() && canvas()->holdsPriority(this)))
        showPriority();
}

void CanvasIdeaNode::showPriority()
{
    if (!idea())
        return;
    beginChange();
    refreshTitleText();
    refreshFillColor();
    refreshTextColor();
    endChange();
}

void CanvasIdeaNode::handleisCentralChanged(const QUuid &, int layer, bool central)
{
    if (!idea() || layer != currentLayer() || central == m_central)
        return;
    beginChange();
    m_central = central;
    refreshTitleText();
    refreshFillColor();
    refreshTextColor();
    endChange();
}

void CanvasIdeaNode::handleHeadingIdChanged(const QUuid &, int layer, const QString &)
{
    if (!idea() || layer != currentLayer())
        return;
    beginChange();
    refreshTitleText();
    refreshFillColor();
    refreshTextColor();
    endChange();
}

void CanvasIdeaNode::handleExamPointsChanged(const QUuid &, int points)
{
    if (!idea())
        return;
    beginChange();
    m_examPoints = points;
    endChange();
}

void CanvasIdeaNode::handleWordCountChanged(const QUuid &, int)
{
    // The idea's own count is not drawn.
}

// A change of a subtree's words reaches every idea up to the central one: without the badge shown, the
// counts are kept without repainting (and moving) ideas all over the map. Showing the badge repaints
// every idea.
void CanvasIdeaNode::handleSubtreeWordCountChanged(const QUuid &, int layer, int count)
{
    if (!idea() || layer != currentLayer() || count == m_subtreeWordCount)
        return;
    if (!root() || !root()->showWordCount()) {
        m_subtreeWordCount = count;
        return;
    }
    beginChange();
    m_subtreeWordCount = count;
    endChange();
}

void CanvasIdeaNode::handleRequiredWordCountChanged(const QUuid &, int layer, int count)
{
    if (!idea() || layer != currentLayer() || count == m_requiredWordCount)
        return;
    if (!root() || !root()->showWordCount()) {
        m_requiredWordCount = count;
        return;
    }
    beginChange();
    m_requiredWordCount = count;
    endChange();
}

void CanvasIdeaNode::handleShowInTOCChanged(const QUuid &, bool)
{
    if (!idea())
        return;
    beginChange();
    endChange();
}

void CanvasIdeaNode::handleShowTitleInTextViewChanged(const QUuid &, int layer, bool)
{
    if (!idea() || layer != currentLayer())
        return;
    beginChange();
    endChange();
}

void CanvasIdeaNode::handleTaskDoneChanged(const QUuid &, bool done)
{
    if (!idea())
        return;
    beginChange();
    m_taskDone = done;
    endChange();
}

void CanvasIdeaNode::handleStatusChanged(const QUuid &, int status)
{
    if (!idea())
        return;
    beginChange();
    m_status = status;
    endChange();
}

void CanvasIdeaNode::handleOrientationChanged(const QUuid &, int layer, int)
{
    if (!idea() || layer != currentLayer())
        return;
    beginChange();
    endChange();
}

void CanvasIdeaNode::handleWMatrixChanged(const QUuid &, const QMatrix &matrix)
{
    if (!idea())
        return;
    beginChange();
    ShapeClient::setMatrix(matrix);
    endChange();
    if (isTitleEditOpen())
        updateTitleEdit();
}

void CanvasIdeaNode::handleImageChanged(const QUuid &, const QImage &image)
{
    if (!idea())
        return;
    beginChange();
    ShapeDrawData::setImage(image);
    endChange();
}

void CanvasIdeaNode::handleSubtreeCollapsedChanged(const QUuid &, int layer, bool)
{
    if (!idea() || layer != currentLayer())
        return;
    refresh();
}

void CanvasIdeaNode::handleTypeConverted()
{
    IdeaNode *n = idea();
    if (!n)
        return;
    beginChange();
    m_kind = n->subtype();
    readBaseFontSize();
    endChange();
}

void CanvasIdeaNode::handleAutoFillTextColorPaletteChanged(const QVector<QPair<QColor, QColor>> &)
{
    refreshFillColor();
    refreshTextColor();
}

void CanvasIdeaNode::handleAutoFillTextColorAlgorithmChanged(int)
{
    refreshFillColor();
    refreshTextColor();
}

void CanvasIdeaNode::setPresentationHighlightCurrentIdeaColor(const QColor &color)
{
    beginChange();
    setPresentationHighlightColor(color);
    endChange();
}

void CanvasIdeaNode::setPresentationHighlightCurrentIdeaLineWidth(int width)
{
    beginChange();
    setPresentationHighlightLineWidth(width);
    endChange();
}

void CanvasIdeaNode::setSelectedItemColor(const QColor &color)
{
    beginChange();
    ShapeClient::setSelectedItemColor(color);
    endChange();
}

void CanvasIdeaNode::setSelectedItemLineWidth(int width)
{
    beginChange();
    ShapeClient::setSelectedItemLineWidth(width);
    endChange();
}

// Collapsing into the parent.

UIUtil::VariantAnimation *CanvasIdeaNode::ensureCollapseAnimation()
{
    UIUtil::VariantAnimation *&animation = extras().collapseAnimation;
    if (!animation) {
        animation = new UIUtil::VariantAnimation(this);
        animation->setDuration(500);
        animation->setEasingCurve(QEasingCurve::InOutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this,
            &CanvasIdeaNode::handleCollapsedAnimationChanged);
        connect(animation, &QAbstractAnimation::finished, this,
            &CanvasIdeaNode::handleCollapsedAnimationFinished);
    }
    return animation;
}

void CanvasIdeaNode::handleCollapsedChanged(const QUuid &, int layer, bool collapsed)
{
    IdeaNode *n = idea();
    if (!n || layer != currentLayer() || n->isCentralIdea(layer))
        return;
    // A re-read of an unchanged flag starts nothing.
    const UIUtil::VariantAnimation *collapse = collapseAnimation();
    const bool running = collapse && collapse->state() == QAbstractAnimation::Running;
    if (running ? collapsed == m_collapsing : collapsed == isCollapsedHidden())
        return;
    UIUtil::VariantAnimation *animation = ensureCollapseAnimation();
    animation->stop();
    extras().collapseTarget.clear();
    if (IdeaNode *parentIdea = n->parentIdea(layer))
        extras().collapseTarget = canvas() ? canvas()->ideaItem(parentIdea->id()) : nullptr;
    setVisible(true);
    setCollapsedHidden(false);
    m_collapsing = collapsed;
    animation->setStartValue(collapsed ? 0.0 : 1.0);
    animation->setEndValue(collapsed ? 1.0 : 0.0);
    animation->start();
}

void CanvasIdeaNode::handleCollapsedAnimationChanged(const QVariant &value)
{
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok || !idea())
        return;
    beginChange();
    setOpacity(1.0 - v);
    if (CanvasIdeaNode *target = m_extras ? m_extras->collapseTarget.data() : nullptr) {
        const int layer = currentLayer();
        const UIUtil::Vec2D own = idea()->xy(layer);
        const QPointF p = root() ? root()->project(own.x, own.y) : QPointF(own.x, own.y);
        const QPointF placed = p + (target->pos() - p) * v;
        setPos(placed);
        announceLocalMovedTo(layer, placed);
    }
    endChange();
}

void CanvasIdeaNode::handleCollapsedAnimationFinished()
{
    // Expanding shows only what the layer shows.
    IdeaNode *n = idea();
    const bool shown = !m_collapsing && (!n || n->isVisible(currentLayer()));
    setOpacity(1.0);
    setEnabled(shown);
    setVisible(shown);
    setCollapsedHidden(m_collapsing);
}

// View state.

void CanvasIdeaNode::stateChanged(int mask)
{
    CanvasItem::stateChanged(mask);
    if (m_localMove)
        return;
    // A zoom of the view is a view transform: it moves no item.
    if (mask
        & (CanvasStateRoot::TiltChanged | CanvasStateRoot::RotationChanged
            | CanvasStateRoot::ProjectionChanged | CanvasStateRoot::ThreeDChanged)) {
        beginChange();
        placeAtIdeaPosition(false);
        endChange();
    }
    if (mask & CanvasStateRoot::FontScaleChanged) {
        beginChange();
        ShapeDrawData::setScale(root() ? root()->fontScale() : 1.0);
        endChange();
    }
    if (mask & CanvasStateRoot::LayerSwitched) {
        beginChange();
        IdeaNode *n = idea();
        if (n && root())
            n->switchLayer(root()->previousLayer(), root()->layer());
        readIdea();
        placeAtIdeaPosition(false);
        refreshTitleText();
        refreshFillColor();
        refreshTextColor();
        endChange();
    }
}

void CanvasIdeaNode::modeChanged()
{
    refresh();
}

void CanvasIdeaNode::displayChanged(int mask)
{
    beginChange();
    if (mask & CanvasStateRoot::NumberLabelsChanged)
        refreshTitleText();
    endChange();
}

// Connections.

void CanvasIdeaNode::connectToNode()
{
    CanvasItem::connectToNode();
    // Told directly rather than connected: a connection costs every item a signal table of its own.
    if (idea())
        m_tellsIdeaOfLocalMoves = true;
}

void CanvasIdeaNode::addLinkEnd(CanvasLinkNode *link, bool first)
{
    // A link leaves its old ends before it takes new ones, so an end is never added twice: no search.
    if (!link)
        return;
    // The idea lists its links before their items are made: when a list of ends is full it takes room
    // for all of them, so that the parent of a pasted star of thousands moves its ends once, not at
    // each doubling. It at least doubles, as links made one by one come here one by one. The first
    // end (most ideas have one) is added without asking.
    if (!m_linkEnds.isEmpty() && m_linkEnds.size() == m_linkEnds.capacity()) {
        const IdeaNode *n = idea();
        const int listed = n ? n->neighbourEntries(currentLayer()).size() : 0;
        m_linkEnds.reserve(std::max(listed, 2 * m_linkEnds.size()));
    }
    m_linkEnds.append({ link, first });
}

void CanvasIdeaNode::removeLinkEnd(CanvasLinkNode *link)
{
    // From the back, where the last link added sits: undoing many links removes them in the reverse
    // order, each found at once. A link ending here at both ends is removed once per end.
    int at = m_linkEnds.size() - 1;
    while (at >= 0 && m_linkEnds.at(at).link.data() != link)
        --at;
    linkEndsVisited += quint64(m_linkEnds.size() - std::max(at, 0));
    if (at >= 0)
        m_linkEnds.remove(at);
}

quint64 CanvasIdeaNode::linkEndsLookedAt()
{
    return linkEndsVisited;
}

void CanvasIdeaNode::tellLinkEnds(int layer, const QPointF &position)
{
    // A link may take other ends or go while it is told: the walk runs on a copy.
    const QVector<LinkEnd> ends = m_linkEnds;
    for (const LinkEnd &end : ends) {
        if (CanvasLinkNode *link = end.link.data()) {
            if (end.first)
                link->handleFromMovedTo(layer, position);
            else
                link->handleToMovedTo(layer, position);
        }
    }
}

void CanvasIdeaNode::announceMovedTo(int layer, const QPointF &position)
{
    emit movedTo(layer, position);
    tellLinkEnds(layer, position);
}

void CanvasIdeaNode::announceLocalMovedTo(int layer, const QPointF &position)
{
    emit localMovedTo(layer, position);
    tellLinkEnds(layer, position);
}

void CanvasIdeaNode::announceLocalMovedToDocCoords(int layer, const UIUtil::Vec2D &position)
{
    emit localMovedToDocCoords(layer, position);
    if (auto *n = static_cast<IdeaNode *>(existingNode()); n && m_tellsIdeaOfLocalMoves)
        n->handleLocalMovedTo(layer, position);
}

const NodeSignalRelay::Table *CanvasIdeaNode::nodeSignalTable() const
{
    static const NodeSignalRelay::Table table = [] {
        NodeSignalRelay::Table t;
        addNodeSignals(t);
        using Item = CanvasIdeaNode;
        t.add<&IdeaNode::imageChanged, &Item::handleImageChanged>()
            .add<&IdeaNode::movedTo, &Item::handleXYChanged>()
            .add<&IdeaNode::shapeIdChanged, &Item::handleShapeIDChanged>()
            .add<&IdeaNode::titleLocationChanged, &Item::handleTitleLocationChanged>()
            .add<&IdeaNode::levelChanged, &Item::handleLevelChanged>()
            .add<&IdeaNode::priorityChanged, &Item::handlePriorityChanged>()
            .add<&IdeaNode::examPointsChanged, &Item::handleExamPointsChanged>()
            .add<&IdeaNode::wordCountChanged, &Item::handleWordCountChanged>()
            .add<&IdeaNode::subtreeWordCountChanged, &Item::handleSubtreeWordCountChanged>()
            .add<&IdeaNode::requiredWordCountChanged, &Item::handleRequiredWordCountChanged>()
            .add<&IdeaNode::isCentralChanged, &Item::handleisCentralChanged>()
            .add<&IdeaNode::showInTOCChanged, &Item::handleShowInTOCChanged>()
            .add<&IdeaNode::showTitleInTextViewChanged, &Item::handleShowTitleInTextViewChanged>()
            .add<&IdeaNode::taskDoneChanged, &Item::handleTaskDoneChanged>()
            .add<&IdeaNode::statusChanged, &Item::handleStatusChanged>()
            .add<&IdeaNode::orientationChanged, &Item::handleOrientationChanged>()
            .add<&IdeaNode::wMatrixChanged, &Item::handleWMatrixChanged>()
            .add<&IdeaNode::subtreeCollapsedChanged, &Item::handleSubtreeCollapsedChanged>()
            .add<&IdeaNode::headingIdChanged, &Item::handleHeadingIdChanged>()
            .add<&IdeaNode::typeConverted, &Item::handleTypeConverted>()
            .add<&IdeaNode::doActionSignal, &Item::handleDoAction>()
            .add<&IdeaNode::editActionSignal, &Item::handleEditAction>()
            .add<&IdeaNode::closeActionSignal, &Item::handleCloseAction>();
        return t;
    }();
    return &table;
}

void CanvasIdeaNode::disconnectFromNode()
{
    CanvasItem::disconnectFromNode();
    m_tellsIdeaOfLocalMoves = false;
    if (Document::DrawableNode *n = existingNode()) {
        // Everything between the two but the base's connections, which it cut itself.
        disconnect(n, nullptr, this, nullptr);
        disconnect(this, nullptr, n, nullptr);
    }
}

// Painting.

void CanvasIdeaNode::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    if (!idea() || !isVisible() || (m_subtreeButtonsEnabled && isCollapsedHidden()))
        return;
    // On screen only: a picture or print of the map shows the colours the views show.
    if (m_creationFadeSlot >= 0 && widget)
        CanvasCreationFade::instance()->catchUp(this);
    const double lod = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    m_showSubtreeActive = false;

    // An idea a few pixels across shows as a patch of its colour: its outline could not be told apart.
    // A selected one keeps its selection frame round the patch.
    const bool selected = isSelected() && !paintsBareMap();
    const bool presentation = root() && root()->mode() == CanvasStateRoot::PresentationMode;
    if (!m_rendering && std::max(totalSize.width(), totalSize.height()) * lod < IdeaNodeSmallestShapePixels) {
        painter->fillRect(itemRect(), fillColor());
        if (selected)
            paintSelectionFrame(painter, selected, presentation);
        return;
    }
    decodeImage();
    const double flatten = root() ? root()->tiltCos() : 1.0;
    // A title too small to read is not drawn at all.
    const double titlePixels
        = scaledFont().pointSizeF() > 0 ? scaledFont().pointSizeF() * lod : scaledFont().pixelSize() * lod;
    const bool titleShown = titlePixels >= IdeaNodeSmallestTitlePixels;
    if (m_rendering) {
        // A picture of the map is drawn from scratch, as the shape draws itself for it.
        painter->setBrush(brush());
        painter->setPen(outlinePen());
        paintShape(painter, selected, flatten, 1);
        if (titleShown)
            paintTitle(painter);
        paintSelectionFrame(painter, selected, presentation);
    } else {
        auto paintBody = [&](QPainter *target) {
            target->setBrush(brush());
            target->setPen(outlinePen());
            paintShape(target, selected, flatten, 0);
        };
        if (!m_shapeRecordingValid || selected != m_shapeRecordingSelected
            || flatten != m_shapeRecording->flatten) {
            if (!m_shapeRecording)
                m_shapeRecording = std::make_unique<ShapeRecording>();
            m_shapeRecorded = m_shapeRecording->recording.record(paintBody, painter->renderHints());
            m_shapeRecordingValid = true;
            m_shapeRecordingSelected = selected;
            m_shapeRecording->flatten = flatten;
        }
        // A replay keeps the painter's state itself and the title and frame only set pen, brush, font
        // and text smoothing, which the decorations set for themselves: no full save is needed then. A
        // shape drawn directly may leave a clip on the title and frame, so it keeps the full save.
        const bool textSmooth = painter->testRenderHint(QPainter::TextAntialiasing);
        if (m_shapeRecorded) {
            if (!m_shapeRecording->recording.replayStamped(painter, IdeaNodeLargestStampPixels))
                m_shapeRecording->recording.replay(painter);
        } else {
            painter->save();
            paintBody(painter);
        }
        if (titleShown)
            paintTitle(painter);
        paintSelectionFrame(painter, selected, presentation);
        if (m_shapeRecorded)
            painter->setRenderHint(QPainter::TextAntialiasing, textSmooth);
        else
            painter->restore();
    }

    const QSizeF d = decorationSize();
    if (d.width() * lod < IdeaNodeSmallestDecorationPixels)
        return;
    if (!m_branchControlsShown || paintsBareMap())
        paintDecorations(painter, d);

    IdeaNodePixmaps &pixmaps = ideaNodePixmaps();
    IdeaNode *n = idea();
    const int layer = currentLayer();
    if (m_subtreeButtonsEnabled && n->hasCollapsedChild(layer)) {
        IdeaNodeDimmed dimmed(painter);
        painter->drawPixmap(subtreeButtonRect(), pixmaps.showSubtree, pixmaps.showSubtree.rect());
        m_showSubtreeActive = true;
    }
    if (m_branchControlsShown && !paintsBareMap()) {
        painter->save();
        ideaNodeDim(painter);
        // Asked at each paint while the pointer rests on the idea: the central one's subtree is the map.
        if (n->hasSubtreeIdeas(layer) && !n->hasCollapsedChild(layer)) {
            painter->drawPixmap(subtreeButtonRect(), pixmaps.hideSubtree, pixmaps.hideSubtree.rect());
            m_showSubtreeActive = false;
        }
        painter->drawPixmap(plusButtonRect(), pixmaps.plus, pixmaps.plus.rect());
        painter->drawPixmap(minusButtonRect(), pixmaps.minus, pixmaps.minus.rect());
        painter->restore();
    }
}

ShapeLib::PaintRecording::OpaqueRects CanvasIdeaNode::opaqueRects(double lod) const
{
    // As paint() chooses what it draws.
    if (!idea() || !isVisible() || (m_subtreeButtonsEnabled && isCollapsedHidden()) || m_creationFadeSlot >= 0
        || m_rendering)
        return {};
    if (std::max(totalSize.width(), totalSize.height()) * lod < IdeaNodeSmallestShapePixels)
        return fillColor().alpha() == 255 ? ShapeLib::PaintRecording::OpaqueRects { itemRect() }
                                          : ShapeLib::PaintRecording::OpaqueRects();
    const double flatten = root() ? root()->tiltCos() : 1.0;
    const bool selected = isSelected() && !paintsBareMap();
    if (flatten != 1.0 || !m_shapeRecordingValid || !m_shapeRecorded || selected != m_shapeRecordingSelected
        || flatten != m_shapeRecording->flatten)
        return {};
    return m_shapeRecording->recording.opaqueRects();
}

QRectF CanvasIdeaNode::subtreeButtonRect() const
{
    const QSizeF d = decorationSize();
    return QRectF(QPointF(totalSize.width() / 2 - d.width(), -totalSize.height() / 2), d);
}

QRectF CanvasIdeaNode::plusButtonRect() const
{
    return QRectF(QPointF(-totalSize.width() / 2, -totalSize.height() / 2), decorationSize());
}

QRectF CanvasIdeaNode::minusButtonRect() const
{
    const QSizeF d = decorationSize();
    return QRectF(QPointF(-totalSize.width() / 2, totalSize.height() / 2 - d.height()), d);
}

void CanvasIdeaNode::paintDecorations(QPainter *painter, const QSizeF &d)
{
    IdeaNode *n = idea();
    CanvasStateRoot *state = root();
    IdeaNodePixmaps &pixmaps = ideaNodePixmaps();
    const double w = totalSize.width();
    const double h = totalSize.height();
    const QPointF tl(-w / 2, -h / 2);
    const QPointF br(w / 2 - d.width(), h / 2 - d.height());
    const QPointF bl(-w / 2, h / 2 - d.height());
    const QPointF under(-w / 2, h / 2);
    auto drawDimmed = [painter, &d](const QPointF &corner, const QPixmap &pixmap) {
        IdeaNodeDimmed dimmed(painter);
        painter->drawPixmap(QRectF(corner, d), pixmap, pixmap.rect());
    };

    const int ageMinutes = modifiedAgeMinutes();
    if (state && state->showModifiedAge() && dateModified().isValid() && ageMinutes > 0) {
        const qint64 m = minutesSinceModified();
        const QColor from = modifiedAgeFromColor();
        const QColor to = modifiedAgeToColor();
        // The mix changes once a minute at most: kept between paints.
        Extras &x = extras();
        if (m != x.ageColorKey.minutes || ageMinutes != x.ageColorKey.span || from != x.ageColorKey.from
            || to != x.ageColorKey.to) {
            const double weight = 1.0 - double(m) / ageMinutes;
            x.ageColor = weight >= 0 && weight <= 1 ? ideaNodeHslMix(from, to, weight) : from;
            x.ageColorKey = { m, ageMinutes, from, to };
        }
        const QTransform world = painter->worldTransform();
        painter->translate(tl);
        const bool stamped
            = ideaNodeAgeMarker(x.ageColor, d / 2).replayStamped(painter, IdeaNodeLargestStampPixels);
        painter->setWorldTransform(world);
        if (!stamped) {
            IdeaNodeDimmed dimmed(painter);
            painter->setPen(Qt::NoPen);
            painter->setBrush(x.ageColor);
            painter->drawEllipse(QRectF(tl, d / 2));
        }
    }
    const bool kindLabelShown
        = state && state->ideaTypeLabels().contains(Document::IdeaNodeTypes::IdeaNodeType(m_kind));
    if (kindLabelShown)
        drawDimmed(br, n->previewPixmap(QSize(48, 48)));
    if (state && state->showCheckMarks() && m_taskDone)
        painter->drawPixmap(QRectF(bl, d), pixmaps.checkMark, pixmaps.checkMark.rect());
    if (m_status > 0 && m_status < pixmaps.markers.size())
        drawDimmed(bl, pixmaps.markers.at(m_status));
    if (state && state->showIdeaPoints() && m_examPoints > 0) {
        painter->save();
        ideaNodeDim(painter);
        QFont font(QStringLiteral("courier"));
        font.setPointSize(std::max(1, int(d.width() / 3)));
        painter->setFont(font);
        painter->setPen(QColor(QStringLiteral("white")));
        painter->setBrush(QColor(m_taskDone ? QStringLiteral("green") : QStringLiteral("red")));
        const QRectF circle(under, d);
        painter->drawEllipse(circle);
        painter->drawText(circle, Qt::AlignCenter, QString::number(m_examPoints));
        painter->restore();
    }
    if (state && state->showWordCount() && m_subtreeWordCount > 0)
        paintWordCount(painter, d);
    if (state && state->showLocks() && isLocked())
        drawDimmed(bl, pixmaps.lock);
    if (kindLabelShown && isStyle())
        drawDimmed(bl, pixmaps.ideaStyle);
}

qint64 CanvasIdeaNode::minutesSinceModified()
{
    const QDateTime date = dateModified();
    Extras &x = extras();
    if (date != x.ageDate || !x.ageDate.isValid()) {
        x.ageDate = date;
        x.ageDateMSecs = date.toMSecsSinceEpoch();
    }
    // As whole seconds first, the way the dates themselves count the seconds between them.
    return (Util::Clock::currentMSecsSinceEpoch() - x.ageDateMSecs) / 1000 / 60;
}

void CanvasIdeaNode::paintWordCount(QPainter *painter, const QSizeF &d)
{
    const QString number = QString::number(m_subtreeWordCount);
    const int k = number.length() / 3 + 1;
    const QRectF badge(QPointF(-totalSize.width() / 2, -totalSize.height() / 2),
        QSizeF(std::trunc(d.width() * k), std::trunc(d.height())));
    painter->save();
    ideaNodeDim(painter);
    const QColor red(QStringLiteral("red"));
    const QColor green(QStringLiteral("green"));
    const QColor blue(QStringLiteral("blue"));
    const int n = m_subtreeWordCount;
    const int r = m_requiredWordCount;
    if (r > 0) {
        painter->setPen(red);
        painter->setBrush(red);
        painter->drawEllipse(badge);
        painter->setPen(green);
        painter->setBrush(green);
        if (n >= r) {
            painter->drawEllipse(badge);
        } else {
            const int span = int(std::trunc(5760.0 * n / r + 4320)) - 4320;
            painter->drawPie(badge, 4320, span);
        }
    } else {
        painter->setPen(blue);
        painter->setBrush(blue);
        painter->drawEllipse(badge);
    }
    QFont font(QStringLiteral("courier"));
    font.setPointSize(std::max(1, int(d.height() / 3)));
    font.setWeight(63);
    painter->setFont(font);
    painter->setPen(QColor(QStringLiteral("white")));
    painter->drawText(badge, Qt::AlignCenter, number);
    painter->restore();
}

} // namespace Velto::MMView
