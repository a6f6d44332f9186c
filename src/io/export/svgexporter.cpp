#include "io/export/svgexporter.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/exception.h"
#include "io/export/exportxmltext.h"
#include "shapes/shapeimage.h"

#include <QBuffer>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QXmlStreamReader>

namespace Velto::Persistence {

namespace {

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
        generator.setSize(bounds.size());
        generator.setViewBox(bounds);
        QPainter painter;
        if (!painter.begin(&generator))
            throw Util::Exception(tr("Failed to write SVG file '%1'.").arg(fileName));
        painter.drawPicture(0, 0, drawing);
        painter.end();
    }
    // Titles may hold characters XML has no form for; the generator passes them through.
    svg = withoutXmlInvalidText(QString::fromUtf8(svg)).toUtf8();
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
