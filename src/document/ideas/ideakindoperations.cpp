/*
 * Supplies the getter and setter pairs behind the undoable edits of hyperlink, image and table
 * ideas. A read takes the idea's present value and the matching write stores one through the
 * unrecorded _p setter, so a swap has to read first. The unnamed int parameter is not used by
 * these values.
 */
#include "document/ideas/ideakindoperations.h"

#include "document/ideas/ideanode.h"

namespace Velto::Document {

QUrl HyperlinkURL::read(IdeaNode *node, int)
{
    return node->url();
}
void HyperlinkURL::write(IdeaNode *node, int, const QUrl &value)
{
    node->setURL_p(value);
}

bool HyperlinkFileContained::read(IdeaNode *node, int)
{
    return node->fileContained();
}
void HyperlinkFileContained::write(IdeaNode *node, int, const bool &value)
{
    node->setFileContained_p(value);
}

QByteArray HyperlinkBlob::read(IdeaNode *node, int)
{
    return node->fileBlob();
}
void HyperlinkBlob::write(IdeaNode *node, int, const QByteArray &value)
{
    node->setFileBlob_p(value);
}

// Shares its operation code with HyperlinkBlob, so code that must tell the two apart cannot go by
// the number.
QImage HyperlinkPreview::read(IdeaNode *node, int)
{
    return node->preview();
}
void HyperlinkPreview::write(IdeaNode *node, int, const QImage &value)
{
    node->setPreview_p(value);
}

QString ImageCaption::read(IdeaNode *node, int)
{
    return node->caption();
}
void ImageCaption::write(IdeaNode *node, int, const QString &value)
{
    node->setCaption_p(value);
}

// Reads the picture as shown, which for an animated idea is a frame; the animation's bytes are a
// separate value, handled by ImageMovie.
QImage ImagePicture::read(IdeaNode *node, int)
{
    return node->image();
}
void ImagePicture::write(IdeaNode *node, int, const QImage &value)
{
    node->setImage_p(value);
}

QSize ImagePrintSize::read(IdeaNode *node, int)
{
    return node->printSize();
}
void ImagePrintSize::write(IdeaNode *node, int, const QSize &value)
{
    node->setPrintSize_p(value);
}

int ImageSetIndex::read(IdeaNode *node, int)
{
    return node->imageSet();
}
void ImageSetIndex::write(IdeaNode *node, int, const int &value)
{
    node->setImageSet_p(value);
}

int ImageFrameWidth::read(IdeaNode *node, int)
{
    return node->frameWidth();
}
void ImageFrameWidth::write(IdeaNode *node, int, const int &value)
{
    node->setFrameWidth_p(value);
}

QByteArray ImageMovie::read(IdeaNode *node, int)
{
    return node->movie();
}
void ImageMovie::write(IdeaNode *node, int, const QByteArray &value)
{
    node->setMovie_p(value);
}

// Takes the XML of the table as it stands at this moment, including what changed since the text
// was last set.
QString TableXml::read(IdeaNode *node, int)
{
    return node->tableXML();
}
void TableXml::write(IdeaNode *node, int, const QString &value)
{
    node->setTableXML_p(value);
}

int TableSetIndex::read(IdeaNode *node, int)
{
    return node->tableSet();
}
void TableSetIndex::write(IdeaNode *node, int, const int &value)
{
    node->setTableSet_p(value);
}

} // namespace Velto::Document
