/*
 * Measures and paints an idea that consists of its title on a filled rectangle. titleTextSize() is
 * the common source of the dimensions: aspectRatio() derives a whole-number ratio from it and
 * applyTitleLayout() stores it in the draw data. paint() later reads the total size and centre
 * from that draw data, so the layout has to be done before painting. The preview branch is
 * different: it draws sample letters fitted to the size argument.
 */
#include "shapes/shapetext.h"

#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace Velto::ShapeLib {

ShapeText::ShapeText(const QUuid &uuid)
    : Shape(uuid)
{
    setName(QStringLiteral("Text"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "Text").toLower();
    m_displayName = m_longName;
}

QSize ShapeText::titleTextSize(const ShapeDrawData &drawData, const QString &text)
{
    const QSize size
        = QFontMetrics(drawData.scaledFont()).size(Qt::TextSingleLine, QStringLiteral("  %1  ").arg(text));
    // The enlarged height is cut, not rounded: a font height of 17 gives 18.7 and so 18.
    return QSize(size.width(), int(std::trunc(size.height() * 1.1)));
}

QString ShapeText::typeName() const
{
    return QStringLiteral("ShapeText");
}

void ShapeText::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeText::isEqual(const Shape *other) const
{
    return Shape::isEqual(other) && dynamic_cast<const ShapeText *>(other) != nullptr;
}

Shape *ShapeText::clone() const
{
    auto *copy = new ShapeText(QUuid());
    copy->copyFrom(*this);
    return copy;
}

bool ShapeText::hasOutline() const
{
    return false;
}

double ShapeText::aspectRatio(const ShapeDrawData *drawData) const
{
    if (!drawData)
        return 1.0;
    // An empty title is measured with sample letters, so that the ratio is that of a typical short
    // text and not of the blanks alone.
    const QString text = drawData->text.isEmpty() ? QStringLiteral("ABCDEFGHI") : drawData->text;
    const QSize size = titleTextSize(*drawData, text);
    if (size.height() <= 0)
        return 1.0;
    // Whole-number quotient; a title narrower than it is high would give 0, which the title layout
    // and the default size divide by.
    const int ratio = size.width() / size.height();
    // A title of 100 by 18 gives 5; one of 12 by 18 gives 0 and falls back to 1.
    return ratio > 0 ? double(ratio) : 1.0;
}

void ShapeText::applyTitleLayout(double scale, ShapeDrawData *drawData) const
{
    Q_UNUSED(scale)
    if (!drawData)
        return;
    // Unlike aspectRatio(), this measures an empty title as it is, which leaves just the four
    // blanks. Total size and shape size are the same because nothing surrounds the title.
    const QSizeF size = titleTextSize(*drawData, drawData->text);
    drawData->setSize(size);
    drawData->setShapeSize(size);
    drawData->setCentre(QPointF(0, 0));
}

void ShapeText::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(antialias)
    Q_UNUSED(passThrough)
    if (!painter)
        return;
    const QSizeF total = drawData.totalSize;
    painter->save();
    painter->translate(drawData.centre);
    // The shadow goes first so that the body covers it; both use the same rectangle around the
    // translated origin.
    paintShadow(painter, total, flatten, canvasFlag, ShadowColour::DarkGrey,
        [&total](QPainter *p) { p->drawRect(centredRect(QPointF(0, 0), total)); });
    if (preview) {
        painter->setWorldTransform(QTransform(drawData.matrix), true);
        applyBrushMatrix(painter, drawData);
        QFont font;
        font.fromString(QStringLiteral("Arial"));
        // This is -1 when the application font is set in pixels; the check below then leaves the
        // font size alone.
        const float p = float(QGuiApplication::font().pointSizeF());
        const int n = int(std::floor(QFontMetrics(font).horizontalAdvance(QStringLiteral("TXT")) * 1.5));
        // The letters take about two thirds of the width.
        if (n > 0 && p > 0) {
            // With p = 10 and letters 24 wide, n is 36; a width of 72 gives 20 points, so the
            // letters become about 48 wide.
            const double pointSize = size.width() * p / n;
            if (pointSize > 0 && pointSize < 100000)
                font.setPointSizeF(pointSize);
        }
        painter->setFont(font);
        painter->setPen(QPen(Qt::black));
        painter->drawText(centredRect(QPointF(0, 0), size),
            Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("TXT"));
    } else {
        // Without a pen just the painter's brush shows. The title text is not drawn here.
        painter->setPen(Qt::NoPen);
        painter->drawRect(centredRect(QPointF(0, 0), total));
    }
    painter->restore();
}

} // namespace Velto::ShapeLib
