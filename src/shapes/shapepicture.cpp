#include "shapes/shapepicture.h"

#include "foundation/text/valuetext.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QDomNode>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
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

} // namespace

ShapePicture::ShapePicture(const QUuid &uuid)
    : Shape(uuid)
    , m_renderer(new QSvgRenderer(this))
    , m_serial(nextSerial())
{
    setName(QStringLiteral("Picture"));
    m_longName = tr("Picture").toLower();
    m_displayName = m_longName;
}

QString ShapePicture::svgProblem(const QString &svg)
{
    if (svg.size() > maxSvgLength)
        return tr("The drawing is too large (%1 characters; at most %2 are read).")
            .arg(svg.size())
            .arg(maxSvgLength);
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    int elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxSvgDepth)
                return tr("The drawing is nested more than %1 levels deep, line %2, column %3.")
                    .arg(maxSvgDepth)
                    .arg(reader.lineNumber())
                    .arg(reader.columnNumber());
            if (++elements > maxSvgElements)
                return tr("The drawing has more than %1 elements.").arg(maxSvgElements);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return tr("%1, line %2, column %3")
            .arg(reader.errorString())
            .arg(reader.lineNumber())
            .arg(reader.columnNumber());
    if (elements == 0)
        return tr("The drawing is empty.");
    return QString();
}

void ShapePicture::setSvg(const QString &svg)
{
    m_svg = svg;
    m_recolourable = svg.contains(mark(), Qt::CaseInsensitive);
    m_serial = nextSerial();
    const QString problem = svgProblem(svg);
    m_usable = problem.isEmpty();
    // A fresh renderer, so nothing of an earlier drawing survives a refused one.
    delete m_renderer;
    m_renderer = new QSvgRenderer(this);
    m_loaded.clear();
    if (!m_usable) {
        qWarning().noquote() << tr("The drawing of the shape \"%1\" was not loaded: %2").arg(m_name, problem);
        return;
    }
    m_loaded = svg.toUtf8();
    m_renderer->load(m_loaded);
}

void ShapePicture::setDisplayNames(const QString &text)
{
    m_longName = text.toLower();
    m_displayName = m_longName;
}

QString ShapePicture::recolouredSvg(const QColor &colour) const
{
    const QString name
        = colour.alpha() == 0 ? QStringLiteral("transparent") : Velto::UIUtil::colorToString(colour);
    QString copy = m_svg;
    copy.replace(mark(), QStringLiteral("fill:%1").arg(name), Qt::CaseInsensitive);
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
        if (child.isElement() && child.toElement().tagName().toLower() == QLatin1String("svgxmldata"))
            setSvg(Velto::UIUtil::cdataText(child));
    }
}

bool ShapePicture::isEqual(const Shape *other) const
{
    if (!Shape::isEqual(other))
        return false;
    const auto *picture = dynamic_cast<const ShapePicture *>(other);
    return picture && picture->m_svg == m_svg;
}

Shape *ShapePicture::clone() const
{
    auto *copy = new ShapePicture(QUuid());
    copy->copyFrom(*this);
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
    if (!(box.height() > 0) || !std::isfinite(box.width() / box.height()) || !(box.width() > 0))
        return 1.0;
    return box.width() / box.height();
}

void ShapePicture::applyTitleLayout(double scale, ShapeDrawData *drawData) const
{
    if (drawData && m_recolourable && m_usable) {
        const QColor made = drawData->value(ColourValue).value<QColor>();
        const bool sameDrawing = drawData->value(SerialValue).toULongLong() == m_serial;
        if (made != drawData->fillColor || !sameDrawing || !drawData->hasValue(DrawingValue)) {
            drawData->setValue(ColourValue, drawData->fillColor);
            drawData->setValue(DrawingValue, recolouredSvg(drawData->fillColor).toUtf8());
            drawData->setValue(SerialValue, m_serial);
        }
    }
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
    if (m_recolourable) {
        // Each idea in its own colour: its copy when that is up to date, else one made for this paint,
        // never whatever the idea painted before left in the shared renderer.
        QByteArray drawing;
        if (drawData.value(SerialValue).toULongLong() == m_serial
            && drawData.value(ColourValue).value<QColor>() == drawData.fillColor
            && drawData.hasValue(DrawingValue))
            drawing = drawData.value(DrawingValue).toByteArray();
        else
            drawing = recolouredSvg(drawData.fillColor).toUtf8();
        if (drawing != m_loaded) {
            m_loaded = drawing;
            m_renderer->load(m_loaded);
        }
    }
    const double r = aspectRatio(&drawData);
    const double w = size.width();
    const double h = size.height();
    const QRectF target(-w * 0.5, std::trunc(-h / (2 * r)), w, std::trunc(h / r));
    painter->save();
    painter->translate(drawData.centre);
    painter->setWorldTransform(QTransform(drawData.matrix), true);
    m_renderer->render(painter, target);
    painter->restore();
}

} // namespace Velto::ShapeLib
