#include "io/export/svgexporter.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/exception.h"
#include "shapes/shapeimage.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QXmlStreamReader>

namespace Velto::Persistence {

namespace {

// Whether the UTF-16 unit at `index` may stand in XML text (a surrogate only as part of a pair). XML
// has no form, not even an escaped one, for most control characters, for unpaired surrogates and for
// U+FFFE and U+FFFF.
bool svgIsXmlTextUnit(const QString &text, int index)
{
    const QChar c = text.at(index);
    const ushort unit = c.unicode();
    if (unit < 0x20)
        return unit == '\t' || unit == '\n' || unit == '\r';
    if (c.isHighSurrogate())
        return index + 1 < text.size() && text.at(index + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return index > 0 && text.at(index - 1).isHighSurrogate();
    return unit != 0xFFFE && unit != 0xFFFF;
}

QString svgWithoutXmlInvalidText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (svgIsXmlTextUnit(text, i))
            result += text.at(i);
    }
    return result;
}

// The images of the ideas under the document node drawn with an image shape, in child order; a shape
// without a picture gives a null image, so that the numbers stay those of the file names.
QVector<QImage> svgShapeImages(Document::DocumentObj *document)
{
    QVector<QImage> images;
    const Document::Node *documentNode = document ? document->documentNode() : nullptr;
    if (!documentNode)
        return images;
    for (Document::Node *child : documentNode->childNodes()) {
        const Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child);
        const auto *shape = idea ? dynamic_cast<const ShapeLib::ShapeImage *>(idea->shape()) : nullptr;
        if (shape)
            images.append(shape->image());
    }
    return images;
}

QString svgCompanionName(const QString &fileName, int number)
{
    return QStringLiteral("%1_%2.png").arg(Util::withoutSuffix(fileName)).arg(number);
}

bool svgIsWellFormed(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// The SVG generator writes a font's family into an attribute as it is, so a family holding a quote
// could end the attribute and add markup of its own. The map picture is played through this engine,
// which hands every drawing on to a painter on the generator, with the font families cleaned.
class SvgCleanFontEngine : public QPaintEngine
{
public:
    explicit SvgCleanFontEngine(QPainter *target)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_target(target)
    { }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        const QPaintEngine::DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_target->setPen(state.pen());
        if (flags & DirtyBrush)
            m_target->setBrush(state.brush());
        if (flags & DirtyBrushOrigin)
            m_target->setBrushOrigin(state.brushOrigin());
        if (flags & DirtyBackground)
            m_target->setBackground(state.backgroundBrush());
        if (flags & DirtyBackgroundMode)
            m_target->setBackgroundMode(state.backgroundMode());
        if (flags & DirtyTransform)
            m_target->setTransform(state.transform());
        if (flags & DirtyHints)
            m_target->setRenderHints(state.renderHints());
        if (flags & DirtyOpacity)
            m_target->setOpacity(state.opacity());
        if (flags & DirtyFont)
            m_target->setFont(cleanFont(state.font()));
    }

    void drawPath(const QPainterPath &path) override { m_target->drawPath(path); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (mode == PolylineMode)
            m_target->drawPolyline(points, count);
        else
            m_target->drawPolygon(points, count, mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    }
    void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override
    {
        m_target->drawPixmap(rect, pixmap, source);
    }
    void drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
        Qt::ImageConversionFlags flags) override
    {
        m_target->drawImage(rect, image, source, flags);
    }
    void drawTextItem(const QPointF &at, const QTextItem &textItem) override
    {
        m_target->setFont(cleanFont(textItem.font()));
        m_target->drawText(at, textItem.text());
    }

private:
    static QFont cleanFont(QFont font)
    {
        QString family = svgWithoutXmlInvalidText(font.family());
        family.remove(QLatin1Char('"'))
            .remove(QLatin1Char('<'))
            .remove(QLatin1Char('>'))
            .remove(QLatin1Char('&'));
        if (family != font.family())
            font.setFamily(family);
        return font;
    }

    QPainter *m_target;
};

// A device of the generator's size that paints through SvgCleanFontEngine.
class SvgCleanFontDevice : public QPaintDevice
{
public:
    SvgCleanFontDevice(QPainter *target, const QPaintDevice *generator)
        : m_engine(target)
        , m_generator(generator)
    { }

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_generator->width();
        case PdmHeight:
            return m_generator->height();
        case PdmWidthMM:
            return m_generator->widthMM();
        case PdmHeightMM:
            return m_generator->heightMM();
        case PdmNumColors:
            return m_generator->colorCount();
        case PdmDepth:
            return m_generator->depth();
        case PdmDpiX:
            return m_generator->logicalDpiX();
        case PdmDpiY:
            return m_generator->logicalDpiY();
        case PdmPhysicalDpiX:
            return m_generator->physicalDpiX();
        case PdmPhysicalDpiY:
            return m_generator->physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    mutable SvgCleanFontEngine m_engine;
    const QPaintDevice *m_generator;
};

} // namespace

bool SVGExporter::needsExportPicture() const
{
    return true;
}

QStringList SVGExporter::outputFiles(const QString &fileName, Document::DocumentObj *document)
{
    QStringList names;
    const int count = svgShapeImages(document).size();
    for (int i = 0; i < count; ++i)
        names.append(svgCompanionName(fileName, i));
    return names;
}

void SVGExporter::exportFile(const QString &fileName, Document::DocumentObj *document)
{
    if (!document)
        return;
    checkLayer(fileName, document);
    const QPicture drawing = picture();
    if (drawing.isNull())
        throw Util::Exception(tr("There is no picture of the idea map to write to '%1'.").arg(fileName));

    QByteArray svg;
    {
        QBuffer buffer(&svg);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        const QRect bounds = drawing.boundingRect();
        // A picture plays back scaled by the ratio of the device's resolution to its own: at the
        // same resolution it fills the view box exactly.
        generator.setResolution(drawing.logicalDpiX());
        generator.setSize(bounds.size());
        generator.setViewBox(bounds);
        QPainter painter;
        if (!painter.begin(&generator))
            throw Util::Exception(tr("Failed to write SVG file '%1'.").arg(fileName));
        SvgCleanFontDevice cleaner(&painter, &generator);
        QPainter player;
        if (!player.begin(&cleaner))
            throw Util::Exception(tr("Failed to write SVG file '%1'.").arg(fileName));
        player.drawPicture(0, 0, drawing);
        player.end();
        painter.end();
    }
    // Titles may hold characters XML has no form for; the generator passes them through.
    svg = svgWithoutXmlInvalidText(QString::fromUtf8(svg)).toUtf8();
    if (!svgIsWellFormed(svg))
        throw Util::Exception(tr("Failed to write SVG file '%1'.").arg(fileName));

    const QVector<QImage> images = svgShapeImages(document);
    for (int i = 0; i < images.size(); ++i) {
        if (images.at(i).isNull())
            continue;
        const QString name = svgCompanionName(fileName, i);
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly) || !images.at(i).save(&file, "PNG") || !file.commit())
            throw Util::Exception(tr("Failed to write image to %1.").arg(name));
    }

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size() || !file.commit())
        throw Util::Exception(
            tr("Failed to write SVG file '%1'.<br>Reason: '%2'").arg(fileName, file.errorString()));
}

} // namespace Velto::Persistence
