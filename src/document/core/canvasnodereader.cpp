// Reading the canvas from its element: CanvasNode::readXml and remapIds.

#include "document/core/canvasnode.h"
#include "foundation/io/xmltree.h"

#include "document/core/idpairlist.h"
#include "document/core/nodereader.h"
#include "foundation/kernel/enums.h"
#include "foundation/text/valuetext.h"

namespace Velto::Document {

namespace {

using Global::Enums;

// All the background images of one canvas together may hold this many pixels; each alone is bounded
// by the image reader.
constexpr qint64 maxCanvasImagePixels = 4 * UIUtil::maxImagePixels;

// Tests the four stored numbers, so one NaN or infinity rejects the whole rectangle;
// QRectF::isValid would not do, as it looks at width and height only.
bool isFiniteRect(const QRectF &rect)
{
    return qIsFinite(rect.x()) && qIsFinite(rect.y()) && qIsFinite(rect.width()) && qIsFinite(rect.height());
}

// A rectangle with a value that is no number is as malformed as one without four numbers.
QVector<QRectF> readRects(const QString &text, int layers)
{
    QVector<QRectF> rects;
    const QList<QRectF> read = UIUtil::stringToRectFList(NodeReadUnit::layerListText(text, layers));
    rects.reserve(read.size());
    // A rejected rectangle is replaced in its place and not dropped, because the index is the
    // layer: with a NaN in the second of three, the third still lands at index 2.
    for (const QRectF &rect : read)
        rects.append(isFiniteRect(rect) ? rect : QRectF());
    return rects;
}

} // namespace

// Works in three passes: per-layer lists and images with a layer number when optionB is set, then
// an image without a number, then the single-value attributes. The first pass leaves two flags by
// which the later ones decide whether layer 0 is filled from the single forms.
void CanvasNode::readXml(
    const Util::XmlNode &element, IdPairList &idPairs, int optionA, int optionB, int optionC)
{
    LayeredNodeChild::readXml(element, idPairs, optionA, optionB, optionC);
    bool perLayerSeen = false;
    bool layerImageSeen = false;
    if (optionB) {
        for (int i = 0; i < element.attributeCount(); ++i) {
            const QStringRef name = element.attributeName(i);
            // Every per-layer list's name ends in "v"; the other attributes are not copied here.
            if (!name.endsWith(QLatin1Char('v')))
                continue;
            const QString value
                = NodeReadUnit::layerListText(element.attributeValue(i).toString(), layersToRead());
            if (name == QLatin1String("rectv"))
                setRects(readRects(value, layersToRead()));
            else if (name == QLatin1String("colorv"))
                setColors(UIUtil::stringToColorVector(value));
            else if (name == QLatin1String("alignmentv"))
                setImageAlignments(UIUtil::stringToImageAlignmentVector(value));
            else if (name == QLatin1String("gridvisibilityv"))
                setGridVisibilities(Enums::gridVisibilityListFromKeys(value).toVector());
            else if (name == QLatin1String("gridcolorv"))
                setGridColors(UIUtil::stringToColorVector(value));
            else if (name == QLatin1String("gridlinedistancev"))
                setGridLineDistances(UIUtil::stringToIntVector(value));
            else if (name == QLatin1String("gridlinewidthv"))
                setGridLineWidths(UIUtil::stringToIntVector(value));
            else if (name == QLatin1String("rotationcenterideaidv"))
                setRotationCenterIdeaIds(UIUtil::stringToUuidVector(value));
            else
                continue;
            // Reached only for a list name known above, so an unknown name ending in "v" does not
            // switch off the single-value attributes below.
            perLayerSeen = true;
        }

        // Starts from the images already held, so a layer without an element of its own keeps what
        // it has.
        QVector<QImage> images = m_images;
        qint64 pixels = 0;
        for (Util::XmlNode child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (!child.tagIs("pngimagez64") || !child.hasAttribute(QStringLiteral("layer")))
                continue;
            const int layer = child.attribute(QStringLiteral("layer")).toInt();
            // The number comes from the file and sizes the list below: with three slots, 0 to 2
            // pass, while -1 or 3 is ignored.
            if (layer < 0 || layer >= noOfLayerSlots())
                continue;
            const QImage image = UIUtil::compressedBase64ToImage(child.cdataText(), QStringLiteral("PNG"));
            // Widened before multiplying, since 50000 x 50000 is 2,500,000,000 and overflows a
            // 32-bit int. An image that could not be decoded is null and adds 0.
            pixels += qint64(image.width()) * image.height();
            // The sum keeps the pixels of a skipped image, so once the limit is passed the
            // remaining layer images are skipped too.
            if (pixels > maxCanvasImagePixels) {
                qWarning("Skipped a canvas background image: the images are too large together");
                continue;
            }
            // Growing fills the gap with null images: from one entry, layer 3 gives four entries,
            // with 1 and 2 null.
            if (layer >= images.size())
                images.resize(layer + 1);
            images[layer] = image;
            // Images skipped above do not set this, so when none was stored the image without a
            // layer number still gets its chance.
            layerImageSeen = true;
        }
        setImages(images);
    }

    // The image of the written layer also stands without "layer": the only background a file
    // written without layer lists has, and layer 0's when the layer images were not read.
    if (!layerImageSeen) {
        for (Util::XmlNode child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (!child.tagIs("pngimagez64") || child.hasAttribute(QStringLiteral("layer")))
                continue;
            const QImage image = UIUtil::compressedBase64ToImage(child.cdataText(), QStringLiteral("PNG"));
            if (!image.isNull())
                setImage_p(0, image);
            // Only the first such element is tried; if it does not decode, layer 0 keeps its
            // present image.
            break;
        }
    }

    // Collected separately because attributes may come in any order, and joined after the loop.
    // Without an origin, a size of 200 x 100 gives a rectangle at (0, 0); without a size, the
    // default QSizeF of -1 x -1 makes it invalid.
    QSizeF size;
    QPointF origin;
    for (int i = 0; i < element.attributeCount(); ++i) {
        const QStringRef name = element.attributeName(i);
        const QString value = element.attributeValue(i).toString();
        if (name == QLatin1String("size")) {
            const QSizeF read = UIUtil::stringToSizeF(value);
            size = qIsFinite(read.width()) && qIsFinite(read.height()) ? read : QSizeF();
        } else if (name == QLatin1String("origin")) {
            const QPointF read = UIUtil::stringToPointF(value);
            origin = qIsFinite(read.x()) && qIsFinite(read.y()) ? read : QPointF();
        } else if (perLayerSeen) {
            continue;
        } else if (name == QLatin1String("alignment")) {
            if (!value.isEmpty())
                setImageAlignment_p(0, Enums::imageAlignmentFromKey(value));
        } else if (name == QLatin1String("gridvisibility")) {
            setGridVisibility_p(0, Enums::gridVisibilityFromKey(value));
        } else if (name == QLatin1String("gridcolor")) {
            setGridColor_p(0, UIUtil::stringToColor(value));
        } else if (name == QLatin1String("gridlinedistance")) {
            setGridLineDistance_p(0, value.toInt());
        } else if (name == QLatin1String("gridlinewidth")) {
            setGridLineWidth_p(0, value.toInt());
        } else if (name == QLatin1String("rotationcenterideaid")) {
            setRotationCenterIdeaId_p(0, UIUtil::stringToUuid(value));
        } else if (name == QLatin1String("color")) {
            setColor_p(0, UIUtil::stringToColor(value));
        }
    }
    if (!perLayerSeen)
        setRect_p(0, QRectF(origin, size));
    // Tells remapIds that the ids now held came from the element and still need translating.
    m_readIdsPending = true;
}

void CanvasNode::remapIds(const IdPairList &idPairs)
{
    LayeredNodeChild::remapIds(idPairs);
    // Only ids that came with the data: a canvas that read nothing in this read holds live ids, which
    // may equal ids of pasted copies.
    if (!m_readIdsPending)
        return;
    // Cleared before translating, so a second call without another read does not translate ids
    // that are already new.
    m_readIdsPending = false;
    for (int layer = 0; layer < m_rotationCenterIdeaIds.size(); ++layer)
        setRotationCenterIdeaId_p(layer, idPairs.translated(m_rotationCenterIdeaIds.at(layer)));
}

} // namespace Velto::Document
