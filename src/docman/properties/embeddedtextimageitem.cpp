/*
 * Ties a list entry to one picture tag in an idea's text, found by its position, and works out
 * where its picture comes from. The constructor reads the tag and then resolves its source, trying
 * a blob first and a file second; the outcome sets the flags from which canLoad and canClip
 * answer. Loading turns a linked file into a blob and rewrites the tag in the text, while clipping
 * changes the blob alone. Idea and resources are held by QPointer, as either may go away before
 * the entry does.
 */
#include "docman/properties/embeddedtextimageitem.h"

#include "document/core/blobnode.h"
#include "document/core/doc.h"
#include "document/ideas/ideanode.h"
#include "foundation/text/valuetext.h"
#include "icons/icondatabase.h"
#include "richtext/htmlsearch.h"
#include "widgets/messageboxes.h"

#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace Velto::DocLib {

namespace {

// The tag's source text serves directly as the blob's name. A node of another class ends as null
// through the qobject_cast.
Document::BlobNode *textImageBlob(Document::Node *resources, const QString &name)
{
    if (!resources || name.isEmpty())
        return nullptr;
    return qobject_cast<Document::BlobNode *>(resources->findChild(name, Document::Node::BlobNodeType, true));
}

// A picture link with a red cross over its corner: a picture that is neither embedded nor found.
QPixmap textImageMissingPixmap()
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    if (!icons)
        return QPixmap();
    QPixmap pixmap = icons->pixmap(QStringLiteral("linktoimage"), 48);
    // A QPainter cannot paint on a null pixmap, so a missing base icon is handed back as it is.
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    painter.drawPixmap(QRect(0, 0, 24, 24), icons->pixmap(QStringLiteral("delete"), 24));
    return pixmap;
}

} // namespace

// The idea must not be null, since its title is read for the base class. Index 0 is shown as
// "Image #1".
EmbeddedTextImageItem::EmbeddedTextImageItem(
    QTreeWidget *tree, Document::IdeaNode *idea, int index, Document::Node *resources)
    : EmbeddedListViewItem(tree, tr("%1 (Image #%2)").arg(idea->title()).arg(index + 1), true, 0,
        tr("Text Image"), QString(), QImage())
    , m_idea(idea)
    , m_index(index)
    , m_resources(resources)
{
    // The tag has to be read first: the two calls after it work on its source.
    readTag();
    resolveImage(m_tag.src());
    setFileName(m_tag.src());
}

EmbeddedTextImageItem::~EmbeddedTextImageItem() = default;

void EmbeddedTextImageItem::readTag()
{
    if (!m_idea)
        return;
    const QString html = m_idea->text();
    const QList<UIUtil::ImgTag> tags = UIUtil::findImgTags(html);
    const QStringList texts = UIUtil::findImgTagTexts(html);
    // Tags and their texts are parallel lists, so the index must fit both. When it does not, the
    // tag and text read earlier stay in place.
    if (m_index < 0 || m_index >= tags.size() || m_index >= texts.size())
        return;
    m_tag = tags.at(m_index);
    m_tagText = texts.at(m_index);
}

QString EmbeddedTextImageItem::linkedPath(const QString &src) const
{
    if (src.isEmpty() || QFileInfo(src).isAbsolute())
        return src;
    const Doc *document = m_idea ? m_idea->document() : nullptr;
    if (!document || document->fileName().isEmpty())
        return src;
    // With the document "/home/docs/plan.vtd" the source "pics/a.png" becomes
    // "/home/docs/pics/a.png".
    return QFileInfo(document->fileName()).path() + QDir::separator() + src;
}

QImage EmbeddedTextImageItem::resolveImage(const QString &src)
{
    // Cleared first, so that an earlier success cannot keep canLoad true after the file has gone.
    m_linkedFileFound = false;
    if (Document::BlobNode *blob = textImageBlob(m_resources, src)) {
        const QImage image = imageFromBytes(blob->blob());
        // A blob that is found but does not decode is no end: the source is then tried as a file.
        if (!image.isNull()) {
            setEmbedded(true);
            setImage(image);
            return image;
        }
    }
    // A relative source counts only beside a saved document, never beside the working folder.
    const Doc *document = m_idea ? m_idea->document() : nullptr;
    const bool hasFolder = document && !document->fileName().isEmpty();
    if (!src.isEmpty() && (QFileInfo(src).isAbsolute() || hasFolder)) {
        const QImage image = imageFromFile(linkedPath(src));
        if (!image.isNull()) {
            m_linkedFileFound = true;
            setEmbedded(false);
            setImage(image);
            return image;
        }
    }
    setEmbedded(false);
    setIcon(ImageColumn, QIcon(textImageMissingPixmap()));
    return QImage();
}

bool EmbeddedTextImageItem::canSave() const
{
    return m_idea;
}

void EmbeddedTextImageItem::save(QWidget *parent)
{
    const QString src = m_tag.src();
    // The source is resolved again instead of using the entry's stored image, so the current blob
    // or file is saved. This also refreshes the entry's flags and icon.
    const QImage image = resolveImage(src);
    if (!image.isNull())
        saveImage(parent, image, src);
}

bool EmbeddedTextImageItem::canLoad() const
{
    return m_idea && m_linkedFileFound && !isEmbedded();
}

bool EmbeddedTextImageItem::load(QWidget *parent, bool all)
{
    // False ends a Load All, so canLoad has to be asked before this is called on an entry.
    if (!m_linkedFileFound || !m_idea)
        return false;
    // The text may have been edited since the entry was made, and the replacement below searches
    // for the tag's exact wording.
    readTag();
    const QString src = m_tag.src();
    const QString path = linkedPath(src);
    const QImage image = imageFromFile(path);
    if (image.isNull()) {
        const QString title = tr("Failed to load image");
        const QString text = tr("Failed to load image %1").arg(path);
        if (!all) {
            UIUtil::warningMessage(parent, title, text);
            return true;
        }
        // In a Load All the user decides: Ignore, the default, goes on to the next entry and Abort
        // stops the run.
        return UIUtil::warningMessage(
                   parent, title, text, QMessageBox::Abort | QMessageBox::Ignore, QMessageBox::Ignore)
            != QMessageBox::Abort;
    }
    QByteArray bytes;
    UIUtil::imageToByteArray(image, QStringLiteral("PNG"), bytes);
    if (bytes.isEmpty())
        return false;
    // For "pics/cat.jpg" the blob is requested as "cat". The name that comes back is the one the
    // tag must carry, since later lookups go by it.
    const QString name = Document::BlobNode::addBlob(
        m_idea, QFileInfo(src).completeBaseName(), QStringLiteral("png"), bytes);
    if (name.isEmpty())
        return false;
    setImage(image);
    setEmbedded(true);

    UIUtil::ImgTag tag = m_tag;
    tag.setSrc(name);
    const QString tagText = tag.toString();
    QString html = m_idea->text();
    // Replacing an empty string would insert the new tag at every position of the text, hence the
    // test.
    if (!m_tagText.isEmpty())
        html.replace(m_tagText, tagText);
    m_idea->setText(html);
    // The cached tag has to follow the text, because clipImage finds the blob through this source.
    m_tag = tag;
    m_tagText = tagText;
    setFileName(name);
    return true;
}

bool EmbeddedTextImageItem::canReplace() const
{
    return false;
}

void EmbeddedTextImageItem::replace(QWidget *)
{ }

bool EmbeddedTextImageItem::canClip() const
{
    return m_idea && isEmbedded();
}

bool EmbeddedTextImageItem::canAdjust() const
{
    return false;
}

void EmbeddedTextImageItem::clipImage()
{
    Document::BlobNode *blob = textImageBlob(m_resources, m_tag.src());
    if (!blob)
        return;
    const QImage image = imageFromBytes(blob->blob());
    if (image.isNull())
        return;
    QPixmap pixmap = QPixmap::fromImage(image);
    // The heuristic mask takes its colour from a corner and works inwards from the edges, so an
    // area of the same colour enclosed by the motif stays opaque.
    pixmap.setMask(pixmap.createHeuristicMask(true));
    const QImage clipped = pixmap.toImage();
    blob->setImage(clipped, blob->title());
    setImage(clipped);
}

void EmbeddedTextImageItem::adjustImage()
{ }

} // namespace Velto::DocLib
