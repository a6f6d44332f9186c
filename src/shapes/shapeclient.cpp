/*
 * Binds one set of draw data to a shape and has that shape fit, lay out and paint it at the
 * current zoom. A change of matrix, text, font, title place, zoom or shape ends in updateLayout,
 * which first derives the zoomed font from the base font and then hands the draw data to the
 * shape. Painting goes shape, title, frame, and reuses the cached title layout while its key still
 * matches. Frame colours and widths live in shared records that are swapped, not edited, when a
 * client changes one.
 */
#include "shapes/shapeclient.h"

#include "foundation/kernel/enums.h"
#include "shapes/laidouttitle.h"
#include "shapes/shape.h"
#include "shapes/shapeimagedummy.h"

#include <QPaintDevice>
#include <QPainter>
#include <QVector>

#include <cmath>

namespace Velto::ShapeLib {

// Defined here, where LaidOutTitle is a complete type, because the unique_ptr needs that to delete
// it. For the same reason the client's destructor has to stay in this file.
struct ShapeClient::LaidOutTitleEntry
{
    std::unique_ptr<LaidOutTitle> layout;
    TitleKey key;
};

using Velto::Global::Enums;

// Nothing is laid out yet: the title font is the given font, without the zoom, until updateLayout
// runs.
ShapeClient::ShapeClient(Shape *shape, const QMatrix &matrix, const double &zoom, const QString &title,
    const QFont &font, const int &titleLocation)
    : ShapeDrawData(matrix, title, font, titleLocation)
    , m_zoom(zoom)
    , m_shape(shape)
    , m_baseFont(BaseFontInputs { font })
    , m_frameLook(frameLook(FrameLook()))
{
    if (!shape) {
        m_shape = new ShapeImageDummy;
        m_ownsShape = true;
    }
}

UIUtil::RecordKey ShapeClient::BaseFontInputs::key() const
{
    UIUtil::RecordKey key;
    key.addFont(font);
    return key;
}

ShapeClient::~ShapeClient()
{
    releaseOwnedShape();
}

// Must run before m_shape is pointed elsewhere, since it deletes whatever m_shape holds at that
// moment. The QPointer turns null if the placeholder was already destroyed, so it is not deleted
// twice.
void ShapeClient::releaseOwnedShape()
{
    if (m_ownsShape && m_shape)
        delete m_shape.data();
    m_ownsShape = false;
}

void ShapeClient::setMatrix(const QMatrix &matrix)
{
    ShapeDrawData::setMatrix(matrix);
    updateLayout();
}

// A colour moves nothing, so unlike the other overrides this runs no layout.
void ShapeClient::setFillColor(const QColor &color)
{
    ShapeDrawData::setFillColor(color);
}

// The one-argument setText inherited from the base class only stores the text; this form also
// brings the layout up to date.
void ShapeClient::setText(const QString &title, bool relayout)
{
    ShapeDrawData::setText(title);
    if (m_shape && relayout)
        m_shape->fitToTitle(this);
    updateLayout();
}

// The font becomes the base font, and updateLayout derives the drawn one from it: 12 points at
// zoom 1.5 give 18. A font set through the inherited one-argument setFont lasts only until the
// next updateLayout, which starts from the base font again.
void ShapeClient::setFont(const QFont &font, bool relayout)
{
    m_baseFont = UIUtil::SharedRecord<BaseFont>(BaseFontInputs { font });
    if (m_shape && relayout)
        m_shape->fitToTitle(this);
    updateLayout();
}

void ShapeClient::setTitleLocation(int location, bool relayout)
{
    ShapeDrawData::setTitleLocation(location);
    if (m_shape && relayout)
        m_shape->fitToTitle(this);
    updateLayout();
}

QImage ShapeClient::previewImage()
{
    return m_shape ? m_shape->previewImage() : QImage();
}

// The test is a negated comparison so that NaN, which compares false with everything, is refused
// too. A refused zoom keeps the old one and runs no layout.
void ShapeClient::setZoom(const double &zoom)
{
    // Sizes and fonts are divided and multiplied by the zoom: only a positive finite one is usable.
    if (!(zoom > 0) || !std::isfinite(zoom))
        return;
    m_zoom = zoom;
    updateLayout();
}

void ShapeClient::setShape(Shape *shape)
{
    // A shape may have changed its title area in place.
    m_title.reset();
    // Binding the shape it already draws must not delete it as a replaced placeholder.
    if (shape && shape == m_shape.data()) {
        // The ownership flag is left alone, so a placeholder passed back in is still owned and
        // still deleted later.
        updateLayout();
        return;
    }
    releaseOwnedShape();
    if (shape) {
        m_shape = shape;
    } else {
        m_shape = new ShapeImageDummy;
        m_ownsShape = true;
    }
    updateLayout();
}

void ShapeClient::updateLayout()
{
    // The font goes first, so that the shape is handed draw data that already carries the zoomed
    // font.
    setZoomedFont(m_baseFont->inputs.font, m_zoom);
    if (m_shape)
        m_shape->applyTitleLayout(m_zoom, this);
}

void ShapeClient::fitToTitle()
{
    if (m_shape)
        m_shape->fitToTitle(this);
}

bool ShapeClient::fitsTitleAtUnitScale()
{
    return m_shape ? m_shape->titleFits(1.0, this) : false;
}

void ShapeClient::paint(QPainter *painter, bool selected, bool highlight, double flatten, int canvasFlag)
{
    if (!m_shape || !painter)
        return;
    paintShape(painter, selected, flatten, canvasFlag);
    paintTitle(painter);
    paintSelectionFrame(painter, selected, highlight);
}

void ShapeClient::paintShape(QPainter *painter, bool selected, double flatten, int canvasFlag)
{
    if (!m_shape || !painter)
        return;
    painter->setFont(scaledFont());
    m_shape->paintScaled(painter, this, m_zoom, selected, false, true, m_passThrough, flatten, canvasFlag);
}

void ShapeClient::paintTitle(QPainter *painter)
{
    if (!m_shape || !painter || titleLocation == Enums::TitleInvisible)
        return;
    painter->setFont(scaledFont());
    painter->setBrush(Qt::NoBrush);
    painter->setPen(textPen());
    const QRectF rect = titleRect();
    // A painter without a device counts as 0 dpi, which still gives the key a definite value to
    // compare.
    const int dpi = painter->device() ? painter->device()->logicalDpiY() : 0;
    const Qt::LayoutDirection direction = painter->layoutDirection();
    if (!m_title)
        m_title = std::make_unique<LaidOutTitleEntry>();
    const TitleKey &k = m_title->key;
    // The layout is tested first because a new entry has only default key values. Colour is not in
    // the key: the pen is set on the painter at each call, so a recoloured title keeps its layout.
    if (!m_title->layout || k.text != text || k.font != scaledFont() || k.rect != rect
        || k.location != titleLocation || k.shape != m_shape.data() || k.dpi != dpi
        || k.direction != direction) {
        // The painter's font is the title font resolved for the device.
        if (titleLocation == Enums::TitleOnTop)
            m_title->layout
                = m_shape->layOutTextInArea(text, rect, titleAlignment(), painter->font(), direction);
        else
            m_title->layout
                = std::make_unique<LaidOutTitle>(text, rect, titleAlignment(), painter->font(), direction);
        m_title->key = TitleKey { text, scaledFont(), rect, m_shape.data(), titleLocation, dpi, direction };
    }
    if (titleLocation == Enums::TitleOnTop) {
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing, true);
        m_title->layout->draw(painter);
        painter->restore();
    } else {
        painter->setRenderHint(QPainter::TextAntialiasing, true);
        m_title->layout->draw(painter);
    }
}

// Returns the one kept record equal to the look, adding it if there is none. The vector holds
// pointers, so its growth never moves a record that clients point to.
const ShapeClient::FrameLook *ShapeClient::frameLook(const FrameLook &look)
{
    // A look is kept for the rest of the run once used: a person sets few of them.
    static QVector<const FrameLook *> looks;
    for (const FrameLook *kept : qAsConst(looks)) {
        if (kept->selectedWidth == look.selectedWidth && kept->highlightWidth == look.highlightWidth
            && kept->selectedColor == look.selectedColor && kept->highlightColor == look.highlightColor)
            return kept;
    }
    looks.append(new FrameLook(look));
    return looks.last();
}

// Works on a copy because other clients may point to the same record. Each call looks up a full
// look, so setting a colour and then a width also keeps the look in between.
template <class T> void ShapeClient::setFrameLook(T FrameLook::*field, const T &value)
{
    FrameLook look = *m_frameLook;
    look.*field = value;
    m_frameLook = frameLook(look);
}

void ShapeClient::setSelectedItemColor(const QColor &color)
{
    setFrameLook(&FrameLook::selectedColor, color);
}

void ShapeClient::setSelectedItemLineWidth(int width)
{
    setFrameLook(&FrameLook::selectedWidth, width);
}

void ShapeClient::setPresentationHighlightColor(const QColor &color)
{
    setFrameLook(&FrameLook::highlightColor, color);
}

void ShapeClient::setPresentationHighlightLineWidth(int width)
{
    setFrameLook(&FrameLook::highlightWidth, width);
}

void ShapeClient::paintSelectionFrame(QPainter *painter, bool selected, bool highlight)
{
    if (!m_shape || !painter)
        return;
    // A shape whose reservedQuery is true gets no plain selection frame, but the highlight frame
    // is still drawn.
    if (selected && (!m_shape->reservedQuery() || highlight)) {
        const int w = int(std::trunc(totalSize.width()));
        const int h = int(std::trunc(totalSize.height()));
        QRect frame;
        QPen pen;
        if (highlight) {
            const int g = m_frameLook->highlightWidth / 2;
            frame = QRect(QPoint(g - w / 2, g - h / 2), QPoint(w / 2 - g, h / 2 - g));
            pen = QPen(QBrush(m_frameLook->highlightColor, Qt::SolidPattern), m_frameLook->highlightWidth,
                Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        } else {
            const int g = m_frameLook->selectedWidth / 2;
            // QRect corners are inclusive and a stroke runs one pixel past the size, hence the
            // extra -1. With w = 100 and a pen of 4, g is 2 and x goes from -48 to 47; the
            // stroke's centre line then runs from -48 to 48 and its ink from -50 to 50.
            frame = QRect(QPoint(g - w / 2, g - h / 2), QPoint(w / 2 - g - 1, h / 2 - g - 1));
            pen = QPen(QBrush(m_frameLook->selectedColor, Qt::SolidPattern), m_frameLook->selectedWidth,
                Qt::DotLine, Qt::RoundCap, Qt::RoundJoin);
        }
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRects(&frame, 1);
    }
}

// Halves are kept exactly, unlike in the selection frame, which truncates: a width of 101 runs
// from -50.5 to 50.5.
QRectF ShapeClient::titleRect() const
{
    const double w = totalSize.width();
    const double h = totalSize.height();
    return QRectF(QPointF(-w / 2, -h / 2), QPointF(w / 2, h / 2));
}

// Without a shape the result is false and *crossing is left untouched.
bool ShapeClient::outlineCrossing(
    const QPointF &from, const QPointF &to, const QPointF &origin, QPointF *crossing)
{
    return m_shape ? m_shape->titledOutlineCrossing(from, to, origin, m_zoom, this, crossing) : false;
}

} // namespace Velto::ShapeLib
