// Image ideas: the picture or animation with its caption, frame, print size and set, the publishing of
// the picture as shown in the document's resource store, and the body of the kind.

#include "document/core/documentobj.h"
#include "document/ideas/ideakindoperations.h"
#include "document/ideas/ideanode.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "document/styles/imagestyle.h"
#include "document/undo/operationhandle.h"
#include "foundation/gui/imageinfo.h"
#include "foundation/kernel/headingid.h"
#include "references/model/bibcitation.h"
#include "shapes/shapeimagedummy.h"

#include <QMetaMethod>
#include <QPainter>
#include <QPointer>

namespace Velto::Document {

// A movie takes precedence over the still picture, which stays stored beside it and shows again
// once the movie is emptied.
QImage IdeaNode::image() const
{
    return kindContent().movie.isEmpty() ? kindContent().image.image()
                                         : UIUtil::firstMovieFrame(kindContent().movie, QString());
}

// With a movie set, the deferred still is not the picture shown, so its size must not be reported;
// the invalid QSize says there is none. The two methods below follow the same rule.
QSize IdeaNode::pendingImageSize() const
{
    return kindContent().movie.isEmpty() ? kindContent().image.pendingSize() : QSize();
}

QString IdeaNode::pendingImageText(const QByteArray &format) const
{
    return kindContent().movie.isEmpty() ? kindContent().image.pendingCompressedBase64(format) : QString();
}

bool IdeaNode::imageWaitsIn(const QByteArray &format) const
{
    return kindContent().movie.isEmpty() && kindContent().image.isPendingIn(format);
}

// publishImage(), publishMovie() and the img tags of imageBodyHtml() meet through this name, so it
// must depend on nothing that changes during the idea's life. The id also keeps the pictures of
// different ideas apart.
QString IdeaNode::imageFileName() const
{
    return QStringLiteral("img%1.png").arg(id().toString());
}

// Scales first and frames afterwards, so the frame keeps its width at any scale. A picture of 200
// by 100 with factor 0.5 and frame width 3 becomes 100 by 50, then 106 by 56. A null picture is
// returned without a frame.
QImage IdeaNode::framedImage() const
{
    const QImage picture = image();
    if (picture.isNull())
        return picture;
    const double factor = kindContent().imageScaleFactor;
    // A factor of exactly 1.0 skips the resampling and shares the picture's data.
    const QImage scaled = factor == 1.0
        ? picture
        : picture.scaled(picture.size() * factor, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const int w = kindContent().frameWidth;
    if (w == 0)
        return scaled;
    // A plain frame: the border area in the frame colour, the picture inside it.
    QImage framed(scaled.size() + QSize(2 * w, 2 * w), QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::black);
    QPainter painter(&framed);
    painter.drawImage(QPoint(w, w), scaled);
    return framed;
}

// Has to run after a change to the picture, the movie, the scale or the frame, since the store
// holds the finished result and not its parts. Without a document there is no store, and nothing
// happens.
void IdeaNode::publishImage()
{
    DocumentObj *doc = documentObj();
    if (!doc)
        return;
    // The stored function calls framedImage() only when it is run, so it uses the frame and scale
    // of that moment. The guarded pointer covers an idea destroyed before then, which yields a
    // null picture.
    if (kindContent().movie.isEmpty() && kindContent().image.isPending()) {
        // Framed when a text first shows it, so that the read does not decode it for the store.
        doc->addImageToCacheLater(imageFileName(),
            [idea = QPointer<const IdeaNode>(this)] { return idea ? idea->framedImage() : QImage(); });
        return;
    }
    doc->addImageToCache(imageFileName(), framedImage());
}

// Hands over the raw movie bytes under the same name as the still picture, through the data call
// instead of the image call.
void IdeaNode::publishMovie()
{
    if (DocumentObj *doc = documentObj())
        doc->addDataToCache(imageFileName(), kindContent().movie);
}

// Takes effect at once: no operation is pushed, no signal is sent and the modification date stays.
void IdeaNode::setImageScaleFactor(double factor)
{
    if (factor == kindContent().imageScaleFactor)
        return;
    editKindContent().imageScaleFactor = factor;
    publishImage();
}

void IdeaNode::setCaption(const QString &caption)
{
    if (caption != kindContent().caption)
        pushOp(new ImageNodeImageCaptionOp(this, caption));
}

void IdeaNode::setFrameWidth(int width)
{
    // Limited before the comparison, so that a request beyond the range adds no undo step when the
    // width already stands at that limit.
    width = qBound(minFrameWidth, width, maxFrameWidth);
    if (width != kindContent().frameWidth)
        pushOp(new ImageNodeImageFrameWidthOp(this, width));
}

void IdeaNode::setImageSet(int set)
{
    if (set != kindContent().imageSet)
        pushOp(new ImageNodeImageSetOp(this, set));
}

void IdeaNode::setPrintSize(const QSize &size)
{
    if (size != kindContent().printSize)
        pushOp(new ImageNodeImagePrintSizeOp(this, size));
}

void IdeaNode::setMovie(const QByteArray &movie)
{
    if (movie != kindContent().movie)
        pushOp(new ImageNodeMovieOp(this, movie));
}

void IdeaNode::setImage(const QImage &image)
{
    // Compares with the stored still and not with image(), which would give the movie's first
    // frame for an animation.
    if (image != kindContent().image.image())
        pushOp(new ImageNodeImageOp(this, image));
}

void IdeaNode::setCaption_p(const QString &caption)
{
    if (caption == kindContent().caption)
        return;
    editKindContent().caption = caption;
    // An idea that is not live keeps the caption without signals, a new date or a new word count.
    if (!isLive())
        return;
    emitContentsChanged();
    emitNodeChanged(emitCaption());
    markDateModified();
    recalcWordCount(true);
}

// Publishes before the live test, so the store gets the picture even for an idea that is not live
// yet; only the signals and the date depend on being live.
void IdeaNode::setImage_p(const QImage &image)
{
    if (image == kindContent().image.image())
        return;
    editKindContent().image = UIUtil::DeferredImage(image);
    publishImage();
    if (!isLive())
        return;
    emitNodeChanged(emitImage());
    markDateModified();
}

// Keeps a picture undecoded only while it is pending and the idea is not live. This path makes no
// comparison, because comparing would need the pixels. In the other cases the picture is decoded
// and the overload above compares, stores and announces it.
void IdeaNode::setImage_p(const UIUtil::DeferredImage &image)
{
    if (!image.isPending() || isLive()) {
        setImage_p(image.image());
        return;
    }
    editKindContent().image = image;
    publishImage();
}

void IdeaNode::setMovie_p(const QByteArray &movie)
{
    if (movie == kindContent().movie)
        return;
    // Stored before the publishing and the signals, because image() looks at the movie to decide
    // which picture they carry.
    editKindContent().movie = movie;
    publishMovie();
    // The first frame stands for the animation wherever a still picture is shown.
    publishImage();
    if (!isLive())
        return;
    // The returned flag is dropped on purpose: emitMovie() returns the same one, and a single node
    // change covers both signals.
    emitImage();
    emitNodeChanged(emitMovie());
    markDateModified();
}

void IdeaNode::setFrameWidth_p(int width)
{
    // A file may hold any number: a frame beyond the range would overflow the framed size.
    width = qBound(minFrameWidth, width, maxFrameWidth);
    // The comparison uses the limited value, so a number beyond the range changes nothing when the
    // frame already stands at the limit.
    if (width == kindContent().frameWidth)
        return;
    editKindContent().frameWidth = width;
    if (!isLive())
        return;
    // The frame is painted into the published picture, so a new width needs a new picture in the
    // store.
    publishImage();
    emitContentsChanged();
    // frameWidthChanged and imageChanged both go out, but only the second call's flag is passed
    // on, for one node change in all.
    emitFrameWidth();
    emitNodeChanged(emitImage());
    markDateModified();
}

// Does not republish the picture: framedImage() takes no account of the print size.
void IdeaNode::setPrintSize_p(const QSize &size)
{
    if (size == kindContent().printSize)
        return;
    editKindContent().printSize = size;
    if (!isLive())
        return;
    emitContentsChanged();
    emitNodeChanged(emitPrintSize());
}

int IdeaNode::emitCaption()
{
    if (hasSignalListeners())
        emit captionChanged(id(), kindContent().caption);
    return ContentChanged;
}

int IdeaNode::emitFrameWidth()
{
    if (hasSignalListeners())
        emit frameWidthChanged(id(), kindContent().frameWidth);
    return ContentChanged;
}

// The method is looked up once and kept static, since it is the same for all ideas.
int IdeaNode::emitImage()
{
    // Every idea announces its picture as it turns live; with no one listening it is not decoded.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&IdeaNode::imageChanged);
    if (isSignalHeard(signal))
        emit imageChanged(id(), image());
    return ContentChanged;
}

// Numbers belong to a layer, so the signal names the layer along with the number.
int IdeaNode::emitImageNo(int layer)
{
    emit imageNoChanged(id(), layer, imageNo(layer));
    return ContentChanged;
}

int IdeaNode::emitImageSet()
{
    if (hasSignalListeners())
        emit imageSetChanged(id(), kindContent().imageSet);
    return ContentChanged;
}

int IdeaNode::emitMovie()
{
    if (hasSignalListeners())
        emit movieChanged(id(), kindContent().movie);
    return ContentChanged;
}

int IdeaNode::emitPrintSize()
{
    if (hasSignalListeners())
        emit printSizeChanged(id(), kindContent().printSize);
    return ContentChanged;
}

// Records the present values without the comparisons of the setters, which would drop them as
// unchanged. The picture comes from image(), so a deferred one is decoded here.
void IdeaNode::appendImageRebuildOps(NodeOpVector &ops)
{
    ops.append(new ImageNodeImageCaptionOp(this, kindContent().caption));
    ops.append(new ImageNodeImageOp(this, image()));
    ops.append(new ImageNodeImagePrintSizeOp(this, kindContent().printSize));
    ops.append(new ImageNodeImageSetOp(this, kindContent().imageSet));
    ops.append(new ImageNodeImageFrameWidthOp(this, kindContent().frameWidth));
    ops.append(new ImageNodeMovieOp(this, kindContent().movie));
}

// Picks a title that no image idea under the same parent carries, then adds the idea. Returns null
// without a parent, or when addIdea() gives none.
IdeaNode *IdeaNode::addImageIdea(Node *parent, int layer, const UIUtil::Vec2D &position, const QString &title)
{
    if (!parent)
        return nullptr;
    const VeltoUtil::OperationHandle handle = parent->operationHandle(tr("add image idea"));
    // The title is chosen before the idea joins its siblings.
    const auto taken = [parent](const QString &candidate) {
        // Only image ideas count, so an idea of another kind may carry the same title. Deleted
        // ones are passed over, which frees their titles for reuse.
        const QVector<Node *> children = parent->childrenOfType(typeCodeOf(ImageIdea));
        for (const Node *child : children) {
            if (child->state() != Deleted && child->title() == candidate)
                return true;
        }
        return false;
    };
    QString numbered = title;
    // The plain title is tried first, and each further try starts from it again, so suffixes do
    // not pile up. With "image" and "image (1)" taken, n = 1 fails and n = 2 gives "image (2)".
    for (int n = 1; taken(numbered); ++n)
        numbered = tr("%1 (%2)").arg(title).arg(n);
    IdeaNode *idea = addIdea(ImageIdea, parent, layer, position);
    if (idea)
        idea->setTitle(numbered);
    return idea;
}

// An empty title becomes the translated word for an image, which addImageIdea() then numbers if it
// is taken. The picture is set only after the idea exists, through the undoable setter.
IdeaNode *IdeaNode::createImageIdea(
    Node *parent, int layer, const UIUtil::Vec2D &position, const QImage &image, const QString &title)
{
    IdeaNode *idea = addImageIdea(parent, layer, position, title.isEmpty() ? tr("image") : title);
    if (!idea)
        return nullptr;
    idea->setImage(image);
    idea->takePlaceholderShape();
    return idea;
}

IdeaNode *IdeaNode::createAnimationIdea(
    Node *parent, int layer, const UIUtil::Vec2D &position, const QByteArray &movie, const QString &title)
{
    IdeaNode *idea = addImageIdea(parent, layer, position, title.isEmpty() ? tr("animation") : title);
    if (!idea)
        return nullptr;
    idea->setMovie(movie);
    idea->takePlaceholderShape();
    return idea;
}

// The placeholder still belongs to this method after setShape(). deleteLater() frees it once
// control is back in the event loop, so work set off by setShape() in this call can still use it.
void IdeaNode::takePlaceholderShape()
{
    setShapeName(QString());
    auto *placeholder = new ShapeLib::ShapeImageDummy;
    setShape(placeholder, false);
    placeholder->deleteLater();
}

QString IdeaNode::imageCaptionLine(int layer, bool withAnchors, const QString &refText) const
{
    const DocumentSettings *settings = documentSettings();
    const ImageStyle *style = settings ? settings->imageStyle() : nullptr;
    if (!style)
        return QString();
    // Only the image set and the number are particular to images; the layout of the line is shared
    // through numberedCaptionLine().
    return numberedCaptionLine(style, style->imageSet(kindContent().imageSet), QStringLiteral("imageset"),
        imageNo(layer), withAnchors, refText);
}

// Fills a template from the styles step by step and returns it as a table row, so the result has
// to stand inside a table. refText goes in unescaped: the caller must pass finished HTML.
QString IdeaNode::numberedCaptionLine(const NumberingStyle *style, const NumberingSet &set,
    const QString &setMacro, int number, bool withAnchors, const QString &refText) const
{
    const DocumentSettings *settings = documentSettings();
    const BibStyle *bibStyle = settings ? settings->bibStyle() : nullptr;
    if (!style || !bibStyle)
        return QString();
    // With one number style for all sets the style decides, otherwise the set does.
    const int numberStyle = style->sameNumberStyles() ? style->numberStyle() : set.numberStyle;
    // A negative number means no index text; zero is still formatted.
    const QString index = number < 0 ? QString() : Util::numberText(numberStyle, number);
    QString line = style->string(kindContent().caption.isEmpty() ? NumberingStyle::InCaptionEmptyMacro
                                                                 : NumberingStyle::InCaptionMacro);
    // The set's title comes from the document's styles: text, not markup.
    line = BibRefLib::BibUtils::substituteMacro(
        line, setMacro, set.string(NumberingSet::InTitle).toHtmlEscaped());
    // The number goes in before the caption, so an "%index%" typed into the caption is not
    // replaced by it.
    line = BibRefLib::BibUtils::substituteMacro(line, QStringLiteral("index"), index);

    QString caption = kindContent().caption;
    // With a bibliographic reference, the macro for its type joins caption and reference text;
    // without a caption the reference text stands alone.
    if (!kindContent().bibRef.fieldKeys().isEmpty()) {
        if (!caption.isEmpty()) {
            caption = BibRefLib::BibUtils::substituteMacro(bibStyle->captionMacroForType(refType()).macro,
                QStringLiteral("caption"), caption.toHtmlEscaped());
            // The reference is inserted after the caption has been escaped, otherwise its markup
            // would be shown as text.
            if (caption.contains(QLatin1String("%ref%")))
                caption = BibRefLib::BibUtils::substituteMacro(caption, QStringLiteral("ref"), refText);
        } else {
            caption = refText;
        }
    } else {
        // The caption comes from the user: markup in it is text.
        caption = caption.toHtmlEscaped();
    }
    line = BibRefLib::BibUtils::substituteMacro(line, QStringLiteral("caption"), caption);
    // Removes a reference macro still left in the line, so that its name does not show up in the
    // text.
    line = BibRefLib::BibUtils::substituteMacro(line, QStringLiteral("ref"), QString());
    if (withAnchors)
        line = QStringLiteral("<a name=\"%1\">%2</a>").arg(id().toString(), line);
    // Tested after the anchor is added: an anchored line holds at least its tag and keeps its row
    // as a link target, while a blank line without an anchor gives no row.
    if (line.simplified().isEmpty())
        return QString();
    return QStringLiteral("<tr><td>%1</td></tr>").arg(line);
}

// Needs both the image style and the bibliography style of the document; if either is absent the
// body is empty. Page breaks come before the picture: a count of 2 gives two br tags ahead of the
// pn tag.
QString IdeaNode::imageBodyHtml(int layer, bool withAnchors, const QString &refText) const
{
    const DocumentSettings *settings = documentSettings();
    if (subtype() != ImageIdea || !settings || !settings->imageStyle() || !settings->bibStyle())
        return QString();
    QString html = QStringLiteral("<br>").repeated(pageBreakCount()) + QStringLiteral("<pn>");
    // The bare picture is used only if caption, number and reference are all absent. Any one of
    // them calls for the table, whose second row is the caption line.
    if (kindContent().caption.isEmpty() && imageNo(layer) == 0
        && kindContent().bibRef.fieldKeys().isEmpty()) {
        html += QStringLiteral("<img src=\"%1\" align=\"center\">").arg(imageFileName());
    } else {
        html += QStringLiteral("<table width=\"100%\"><tr><td align=\"center\"><img src=\"%1\"></td></tr>")
                    .arg(imageFileName());
        html += imageCaptionLine(layer, withAnchors, refText);
        html += QStringLiteral("</table>");
    }
    return html + QStringLiteral("</pn>");
}

// Judges by the kind alone: an image idea without a picture still counts as having a body.
bool IdeaNode::isImageBodyEmpty(int) const
{
    return subtype() != ImageIdea;
}

} // namespace Velto::Document
