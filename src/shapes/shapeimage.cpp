/*
 * Shows a picture held by the shape, with a greyed copy of it as the shadow. takeImage sets both
 * images together, and the paths that change the picture (reading, cloning, shrinking, masking)
 * all end there, so the two stay in step. Painting goes through paintImageShape, a free function
 * that gets the picture, the grey copy and the proportions as arguments and therefore also serves
 * pictures that the shape does not own.
 */
#include "shapes/shapeimage.h"

#include "foundation/kernel/enums.h"
#include "foundation/text/valuetext.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QDomElement>
#include <QDomNode>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>

namespace Velto::ShapeLib {

namespace {

void paintPlaceholder(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData)
{
    // Filled ideas are drawn without an outline pen, which would hide the word.
    painter->setPen(drawData.textPen());
    QFont font;
    const double tw = QFontMetricsF(font).horizontalAdvance(QStringLiteral("IMG"));
    const double pointSize = font.pointSizeF();
    // The word spans the width; a font without a point size or width keeps its own size.
    if (tw > 0 && pointSize > 0) {
        // A word 30 wide at 10 points in a shape 90 wide is set at 30 points.
        const double scaled = size.width() * pointSize / tw;
        // Keeps zero, negative and extremely large sizes away from the font, for instance when the
        // shape has no width.
        if (scaled > 0 && scaled < 100000)
            font.setPointSizeF(scaled);
    }
    painter->setFont(font);
    painter->drawText(
        centredRect(QPointF(0, 0), size), Qt::AlignLeft | Qt::TextSingleLine, QStringLiteral("IMG"));
}

} // namespace

ShapeImage::ShapeImage(const QUuid &uuid)
    : Shape(uuid)
{
    setName(QStringLiteral("Image"));
    m_longName = QCoreApplication::translate("Velto::ShapeLib::Shape", "Image").toLower();
    m_displayName = m_longName;
    m_initialised = false;
    m_titleLocation = Velto::Global::Enums::TitleUnderneath;
}

// Emits nothing and leaves m_initialised alone, so clone and fromStringList can fill a shape
// without announcing a change; setImage adds both.
void ShapeImage::takeImage(const QImage &image)
{
    m_image = image;
    m_greyImage = greyedImage(m_image);
}

void ShapeImage::setImage(const QImage &image)
{
    takeImage(image);
    m_initialised = true;
    emit changed();
}

QString ShapeImage::typeName() const
{
    return QStringLiteral("ShapeImage");
}

void ShapeImage::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

void ShapeImage::readAttributes(const QDomNode &node)
{
    Shape::readAttributes(node);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString tag = child.toElement().tagName().toLower();
        QString format;
        if (tag == QLatin1String("pngimagez64"))
            format = QStringLiteral("PNG");
        else if (tag == QLatin1String("jpegimagez64"))
            format = QStringLiteral("JPEG");
        else
            continue;
        // With several image elements each one is decoded in turn, and the last one stays.
        setImage(Velto::UIUtil::compressedBase64ToImage(Velto::UIUtil::cdataText(child), format));
    }
}

bool ShapeImage::isEqual(const Shape *other) const
{
    if (!Shape::isEqual(other))
        return false;
    const auto *image = dynamic_cast<const ShapeImage *>(other);
    if (!image)
        return false;
    // Two shapes without a picture are equal; one with and one without are not.
    if (m_image.isNull() || image->m_image.isNull())
        return m_image.isNull() && image->m_image.isNull();
    return m_image == image->m_image;
}

Shape *ShapeImage::clone() const
{
    auto *copy = new ShapeImage(QUuid());
    copy->copyFrom(*this);
    copy->takeImage(m_image);
    return copy;
}

QStringList ShapeImage::toStringList() const
{
    QStringList list = Shape::toStringList();
    // The format is PNG even for a picture that was read from JPEG, because fromStringList decodes
    // with PNG. A missing picture still writes the key, with an empty value.
    list << QStringLiteral("imagez64")
         << (m_image.isNull() ? QString()
                              : Velto::UIUtil::imageToCompressedBase64(m_image, QStringLiteral("PNG")));
    return list;
}

void ShapeImage::fromStringList(const QStringList &list)
{
    Shape::fromStringList(list);
    // Keys are looked for at even positions only, so a value that reads like the key is not
    // mistaken for it, and i + 1 keeps a trailing key without a value from being read past the
    // end.
    for (int i = 0; i + 1 < list.size(); i += 2) {
        if (list.at(i) == QLatin1String("imagez64")) {
            takeImage(Velto::UIUtil::compressedBase64ToImage(list.at(i + 1), QStringLiteral("PNG")));
            break;
        }
    }
}

bool ShapeImage::keepsAspectRatio() const
{
    return true;
}

QImage ShapeImage::previewImage() const
{
    return m_image;
}

void ShapeImage::adjustImage(bool limitSize, int largestSide, bool mask)
{
    if (m_image.isNull())
        return;
    // The limit compares pixel counts: with largestSide 1000, a picture of 2000 by 400 (800,000
    // pixels) stays, while 2000 by 1000 is scaled to 1000 by 500. The product is taken in 64 bits
    // because two large sides can overflow an int.
    if (limitSize && largestSide > 0
        && qint64(m_image.width()) * m_image.height() > qint64(largestSide) * largestSide) {
        takeImage(m_image.scaled(largestSide, largestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        emit changed();
    }
    // Masking comes after shrinking, so the mask is worked out from the pixels that are kept.
    if (mask)
        maskBackground();
}

void ShapeImage::maskBackground()
{
    if (m_image.isNull())
        return;
    QPixmap pixmap = QPixmap::fromImage(m_image);
    // A picture that already has an alpha channel keeps its own transparency.
    if (pixmap.isNull() || pixmap.hasAlphaChannel())
        return;
    // The heuristic mask takes its background colour from the corners and clears that colour
    // inwards from the edges, so an area of the same colour enclosed by the motif stays opaque.
    pixmap.setMask(pixmap.createHeuristicMask(true));
    takeImage(pixmap.toImage());
    emit changed();
}

double ShapeImage::aspectRatio(const ShapeDrawData *) const
{
    // The ratio is used as a divisor when painting, so a missing picture counts as square.
    if (m_image.isNull() || m_image.height() <= 0)
        return 1.0;
    return double(m_image.width()) / m_image.height();
}

void ShapeImage::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(passThrough)
    paintImageShape(
        painter, size, drawData, m_image, [this]() -> const QImage & { return m_greyImage; },
        aspectRatio(&drawData), antialias, flatten, canvasFlag);
}

void paintImageShape(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const QImage &picture, const std::function<const QImage &()> &greyPicture, double aspectRatio,
    bool antialias, double flatten, int canvasFlag)
{
    if (!painter)
        return;
    painter->save();
    painter->translate(drawData.centre);
    // Combined with the translation rather than replacing it, so the matrix acts around the
    // shape's centre.
    painter->setWorldTransform(QTransform(drawData.matrix), true);
    if (picture.isNull()) {
        paintPlaceholder(painter, size, drawData);
        painter->restore();
        return;
    }
    const double w = size.width();
    const double h = size.height();
    const double a = aspectRatio > 0 ? aspectRatio : 1.0;
    // The height is divided by the ratio: a size of 200 by 200 with ratio 2 gives a target from
    // (-100, -50), 200 wide and 100 high.
    const QRectF target(-w / 2, -h / (2 * a), w, h / a);
    // Has to run before the picture is drawn, or the shadow would cover it.
    paintShadow(painter, size, flatten, canvasFlag, ShadowColour::OwnColours, [&](QPainter *p) {
        const QImage &grey = greyPicture();
        if (!grey.isNull())
            p->drawImage(target, grey);
    });
    if (antialias)
        painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawImage(target, picture);
    painter->restore();
}

} // namespace Velto::ShapeLib
