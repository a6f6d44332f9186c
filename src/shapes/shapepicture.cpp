/*
 * Renders SVG text, optionally recoloured for each idea. setSvg passes the text through
 * readDrawing, which checks its limits and drops certain outside references, and the renderers are
 * loaded from the result, while the untouched text is kept for saving and comparing. For
 * recolourable drawings, paint picks a renderer from a small cache ordered by last use. Each
 * setSvg also takes a new serial number, by which applyTitleLayout notices that a copy in the draw
 * data was made from another drawing.
 */
#include "shapes/shapepicture.h"

#include "foundation/text/valuetext.h"
#include "shapes/boundedxmlreader.h"
#include "shapes/shape.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomElement>
#include <QDomNode>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamWriter>
#include <QtDebug>

#include <atomic>
#include <cmath>

namespace Velto::ShapeLib {

namespace {

const QString &mark()
{
    static const QString text = QStringLiteral("fill:#ff00ff");
    return text;
}

QString colourText(const QColor &colour)
{
    // A fully transparent colour is written as a keyword, whatever its red, green and blue parts
    // are, so all such colours share one entry in the renderer cache.
    return colour.alpha() == 0 ? QStringLiteral("transparent") : Velto::UIUtil::colorToString(colour);
}

// Counting starts at 1, so the 0 read from draw data without a serial never matches a shape. The
// counter is shared by all shapes, hence atomic.
quint64 nextSerial()
{
    static std::atomic<quint64> serial { 0 };
    return ++serial;
}

// Draw-data values of this kind.
enum PictureValue
{
    ColourValue = 0,
    DrawingValue = 1,
    SerialValue = 2
};


QStringRef localName(const QStringRef &qualifiedName)
{
    // For "xlink:href" the colon is at 5 and the result is "href"; without a colon lastIndexOf
    // gives -1 and the whole name is returned.
    return qualifiedName.mid(qualifiedName.lastIndexOf(QLatin1Char(':')) + 1);
}

// Whether the renderer may decode an embedded image: raster data inside the drawing whose size, read
// from its header, fits the pixels left in the budget.
bool acceptableImage(const QString &href, qint64 *budget)
{
    // The renderer takes every reference not starting with "data" for a file name, and decodes what
    // follows the last "base64,".
    const int at = href.lastIndexOf(QLatin1String("base64,"));
    if (!href.startsWith(QLatin1String("data")) || at < 0)
        return false;
    // 7 is the length of "base64,".
    QByteArray bytes = QByteArray::fromBase64(href.midRef(at + 7).toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A drawing inside the drawing would be rendered with its own references.
    const QByteArray format = reader.format().toLower();
    if (format.isEmpty() || format.startsWith("svg"))
        return false;
    const QSize size = reader.size();
    if (!size.isValid())
        return false;
    // The budget is shared by all images of a drawing and is reduced only by accepted ones. With
    // 16,777,216 pixels, two images of 4096 by 2048 use it up exactly, and the next one with any
    // pixels is refused.
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > *budget)
        return false;
    *budget -= pixels;
    return true;
}

bool acceptableImageElement(const QXmlStreamAttributes &attributes, qint64 *budget)
{
    // An element may carry both href and xlink:href, so each is checked and one refusal is enough.
    // An image without a reference passes.
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (localName(attribute.qualifiedName()) == QLatin1String("href")
            && !acceptableImage(attribute.value().toString(), budget))
            return false;
    }
    return true;
}

struct Drawing
{
    // Empty when the drawing may be rendered.
    QString problem;
    // The drawing as the renderer may get it: the text itself, or, when something had to be left out,
    // the text written anew without it.
    QString safe;
};

// One bounded pass over the drawing that also leaves out what the renderer would open outside it:
// images that are not acceptable and style sheets named by processing instructions.
Drawing readDrawing(const QString &svg)
{
    Drawing result;
    // Checked before the parser is created, so text of excessive length costs no parsing.
    if (svg.size() > ShapePicture::maxSvgLength) {
        result.problem = shapeText("The drawing is too large (%1 characters; at most %2 are read).")
                             .arg(svg.size())
                             .arg(ShapePicture::maxSvgLength);
        return result;
    }
    QXmlStreamReader xml(svg);
    // The bounded reader advances the same xml object, which is why the loop steps through bounded
    // but takes tokens and names from xml.
    BoundedXmlReader bounded(xml, ShapePicture::maxSvgDepth, ShapePicture::maxSvgElements);
    QString written;
    QXmlStreamWriter writer(&written);
    bool leftOut = false;
    int skipped = 0; // depth inside a left-out element
    qint64 budget = ShapePicture::maxImagePixels;
    while (bounded.readNext()) {
        const QXmlStreamReader::TokenType token = xml.tokenType();
        // Counts nesting so that the whole subtree goes: an image with a title inside runs 1, 2,
        // 1, 0. The image's own end tag is swallowed as well, which keeps the written tags
        // balanced because its start tag was not written.
        if (skipped > 0) {
            if (token == QXmlStreamReader::StartElement)
                ++skipped;
            else if (token == QXmlStreamReader::EndElement)
                --skipped;
            continue;
        }
        switch (token) {
        case QXmlStreamReader::StartElement: {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (localName(xml.qualifiedName()) == QLatin1String("image")
                && !acceptableImageElement(attributes, &budget)) {
                leftOut = true;
                skipped = 1;
                break;
            }
            writer.writeStartElement(xml.qualifiedName().toString());
            for (const QXmlStreamAttribute &attribute : attributes)
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (xml.isCDATA())
                writer.writeCDATA(xml.text().toString());
            else
                writer.writeCharacters(xml.text().toString());
            break;
        // No processing instruction is copied, but only a style sheet makes the written text
        // replace the original; with others alone, the original text is used unchanged.
        case QXmlStreamReader::ProcessingInstruction:
            if (xml.processingInstructionTarget() == QLatin1String("xml-stylesheet"))
                leftOut = true;
            break;
        default:
            // The document type is not written: the reader has expanded its entities already.
            break;
        }
    }
    result.problem = bounded.problem();
    // Only asked when the reader reported nothing, so that a more exact message is not
    // overwritten.
    if (result.problem.isEmpty() && bounded.elements() == 0)
        result.problem = shapeText("The drawing is empty.");
    // With a problem, safe stays empty, and recolouredSvg then returns an empty text too.
    if (result.problem.isEmpty())
        result.safe = leftOut ? written : svg;
    return result;
}

} // namespace

ShapePicture::ShapePicture(const QUuid &uuid)
    : Shape(uuid)
    , m_renderer(new QSvgRenderer(this))
    , m_serial(nextSerial())
{
    setName(QStringLiteral("Picture"));
    m_longName = shapeText("Picture").toLower();
    m_displayName = m_longName;
}

// The renderers are children of the shape, so QObject deletes them along with it.
ShapePicture::~ShapePicture() = default;

QString ShapePicture::svgProblem(const QString &svg)
{
    // Runs the same pass as setSvg, so both come to the same verdict on a text.
    return readDrawing(svg).problem;
}

void ShapePicture::setSvg(const QString &svg)
{
    m_svg = svg;
    // Looks for the mark in the text as given, whereas recolouredSvg replaces it in the checked
    // text.
    m_recolourable = svg.contains(mark(), Qt::CaseInsensitive);
    // Outdates the recoloured copies that draw data still holds from the earlier drawing.
    m_serial = nextSerial();
    const Drawing drawing = readDrawing(svg);
    m_usable = drawing.problem.isEmpty();
    m_safeSvg = drawing.safe;
    // A fresh renderer, so nothing of an earlier drawing survives a refused one.
    delete m_renderer;
    // The cached renderers show the earlier drawing, and they are looked up by colour alone, so
    // they have to go before the next paint.
    dropRecoloured();
    if (!m_usable) {
        // An empty renderer keeps the pointer valid; m_usable is what stops paint.
        m_renderer = new QSvgRenderer(this);
        qWarning().noquote()
            << shapeText("The drawing of the shape \"%1\" was not loaded: %2").arg(m_name, drawing.problem);
        return;
    }
    m_renderer = newRenderer(m_safeSvg);
}

QSvgRenderer *ShapePicture::newRenderer(const QString &svg) const
{
    // The renderers belong to the shape, which changes only in what it caches while painting.
    auto *renderer = new QSvgRenderer(const_cast<ShapePicture *>(this));
    renderer->load(svg.toUtf8());
    // Counts recoloured copies as well as the drawing itself.
    ++m_loads;
    return renderer;
}

// The cache owns the returned renderer, which may be deleted by a later call with another colour,
// so use it at once and do not store it. With the colours A, B, C, D cached, asking for C gives C,
// A, B, D; a new colour E then deletes D and leaves E, C, A, B.
QSvgRenderer *ShapePicture::recolouredRenderer(const QColor &colour) const
{
    const QString name = colourText(colour);
    for (int i = 0; i < m_recoloured.size(); ++i) {
        if (m_recoloured.at(i).colour == name) {
            const Recoloured found = m_recoloured.takeAt(i);
            m_recoloured.prepend(found);
            return found.renderer;
        }
    }
    if (m_recoloured.size() >= maxRecolouredDrawings)
        delete m_recoloured.takeLast().renderer;
    m_recoloured.prepend({ name, newRenderer(recolouredSvg(colour)) });
    return m_recoloured.first().renderer;
}

void ShapePicture::dropRecoloured() const
{
    for (const Recoloured &recoloured : qAsConst(m_recoloured))
        delete recoloured.renderer;
    m_recoloured.clear();
}

void ShapePicture::setDisplayNames(const QString &text)
{
    m_longName = text.toLower();
    m_displayName = m_longName;
}

QString ShapePicture::recolouredSvg(const QColor &colour) const
{
    QString copy = m_safeSvg;
    // Upper and lower case both match, but spacing counts: "fill: #ff00ff" with a space is left as
    // it is.
    copy.replace(mark(), QStringLiteral("fill:%1").arg(colourText(colour)), Qt::CaseInsensitive);
    return copy;
}

QString ShapePicture::typeName() const
{
    return QStringLiteral("ShapePicture");
}

void ShapePicture::accept(ShapeActor *actor)
{
    if (actor)
        actor->visit(this);
}

void ShapePicture::readAttributes(const QDomNode &node)
{
    Shape::readAttributes(node);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // If the element occurs more than once, each one is loaded and the last stays.
        if (child.isElement() && child.toElement().tagName().toLower() == QLatin1String("svgxmldata"))
            setSvg(Velto::UIUtil::cdataText(child));
    }
}

bool ShapePicture::isEqual(const Shape *other) const
{
    if (!Shape::isEqual(other))
        return false;
    const auto *picture = dynamic_cast<const ShapePicture *>(other);
    // Compares the text as given, so refused drawings can still be told apart.
    return picture && picture->m_svg == m_svg;
}

Shape *ShapePicture::clone() const
{
    auto *copy = new ShapePicture(QUuid());
    copy->copyFrom(*this);
    // Parses the text again, which gives the copy its own renderers and its own serial.
    copy->setSvg(m_svg);
    return copy;
}

QStringList ShapePicture::toStringList() const
{
    QStringList list = Shape::toStringList();
    list << QStringLiteral("svg") << m_svg;
    return list;
}

void ShapePicture::fromStringList(const QStringList &list)
{
    Shape::fromStringList(list);
    // Steps over key and value pairs and stops at the first "svg" key that has a value.
    for (int i = 0; i + 1 < list.size(); i += 2) {
        if (list.at(i) == QLatin1String("svg")) {
            setSvg(list.at(i + 1));
            break;
        }
    }
}

bool ShapePicture::keepsAspectRatio() const
{
    return true;
}

double ShapePicture::aspectRatio(const ShapeDrawData *) const
{
    if (!m_renderer || !m_usable)
        return 1.0;
    const QRectF box = m_renderer->viewBoxF();
    // Written as negated comparisons so that NaN also falls back to 1.0, as does a ratio that
    // overflows to infinity. A view box of 300 by 150 gives 2.
    if (!(box.height() > 0) || !std::isfinite(box.width() / box.height()) || !(box.width() > 0))
        return 1.0;
    return box.width() / box.height();
}

void ShapePicture::applyTitleLayout(double scale, ShapeDrawData *drawData) const
{
    if (drawData && m_recolourable && m_usable) {
        const QColor made = drawData->value(ColourValue).value<QColor>();
        const bool sameDrawing = drawData->value(SerialValue).toULongLong() == m_serial;
        // The copy is made anew when the fill colour changed, when it came from another drawing,
        // or when there is none yet; otherwise the text replacement is saved.
        if (made != drawData->fillColor() || !sameDrawing || !drawData->hasValue(DrawingValue)) {
            drawData->setValue(ColourValue, drawData->fillColor());
            drawData->setValue(DrawingValue, recolouredSvg(drawData->fillColor()).toUtf8());
            drawData->setValue(SerialValue, m_serial);
        }
    }
    // Runs in every case, also without draw data or for a drawing that takes no colour.
    Shape::applyTitleLayout(scale, drawData);
}

void ShapePicture::paint(QPainter *painter, const QSizeF &size, const ShapeDrawData &drawData,
    const double &zoom, bool selected, bool preview, bool antialias, bool passThrough, double flatten,
    int canvasFlag) const
{
    Q_UNUSED(zoom)
    Q_UNUSED(selected)
    Q_UNUSED(preview)
    Q_UNUSED(antialias)
    Q_UNUSED(passThrough)
    Q_UNUSED(flatten)
    Q_UNUSED(canvasFlag)
    if (!painter || !m_renderer || !m_usable)
        return;
    // Each idea in its own colour, whatever was painted before.
    QSvgRenderer *renderer = m_recolourable ? recolouredRenderer(drawData.fillColor()) : m_renderer.data();
    const double r = aspectRatio(&drawData);
    const double w = size.width();
    const double h = size.height();
    // Top and height are cut to whole numbers towards zero: with w 100, h 101 and r 2 the top is
    // -25 (from -25.25) and the height 50 (from 50.5).
    const QRectF target(-w * 0.5, std::trunc(-h / (2 * r)), w, std::trunc(h / r));
    painter->save();
    painter->translate(drawData.centre);
    painter->setWorldTransform(QTransform(drawData.matrix), true);
    renderer->render(painter, target);
    painter->restore();
}

} // namespace Velto::ShapeLib
