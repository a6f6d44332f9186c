// Pasted and dropped data made into ideas: images, animations, SVG drawings, bibliographic records,
// links and plain text.

#include "mapview/canvas/canvaspaste.h"

#include "document/core/node.h"
#include "document/ideas/ideanode.h"
#include "document/undo/operationhandle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/geometry/vec2d.h"
#include "foundation/gui/imageinfo.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/text/decodebudget.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "references/model/bibrefstruct.h"
#include "shapes/shapeimage.h"
#include "shapes/shapepicture.h"
#include "shapes/shapesfactory.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/messageboxes.h"
#include "widgets/net/downloadsinglefilehandler.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTranslator>
#include <QUrl>

#include <memory>

using Velto::Document::IdeaNode;

namespace Velto::MMView {

namespace {

// Without this feature addImage and addMovie still insert the picture, but as a text idea that has
// the picture as its shape.
constexpr int PasteAddImagesFeature = 115;
constexpr int PasteAddHyperlinkIdeasFeature = 112;
// Decides whether addUrls asks to turn leftover web links into references; when it is off, they go
// straight on to hyperlink ideas.
constexpr int PasteAddBibliographyFeature = 152;
constexpr int PasteTitleUnderneathFeature = 124;
constexpr int PasteReferenceSearchSize = 100;
// Pictures decoded from outside data are refused beyond this many pixels.
constexpr qint64 PasteMaxImagePixels = 64LL * 1024 * 1024;

// The one set of installed readers, built on first use, so installing them does not depend on the
// initialization order of other static objects. setBibReferenceReaders writes through the returned
// reference, and the three reader wrappers look it up on each call.
BibReferenceReaders &pasteReaders()
{
    static BibReferenceReaders readers;
    return readers;
}

bool pasteFeature(int number)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(number);
}

// A missing settings store, an unset option and an empty stored string all give the fallback. A
// stored false is kept, because its text is "false" and not empty.
QVariant pasteOption(const char *name, const QVariant &fallback)
{
    auto *store = UIUtil::SettingsVariableContainerSingleton::instance();
    const QVariant value = store ? store->value(QLatin1String(name)) : QVariant();
    return value.isValid() && !value.toString().isEmpty() ? value : fallback;
}

// A text idea shaped by the picture, limited as idea icons are.
IdeaNode *pasteImageShapeIdea(
    Document::Node *parent, int layer, const UIUtil::Vec2D &p, const QImage &image, const QString &title)
{
    // Shared by addImage and addMovie, the latter passing a first frame. When no idea can be made
    // the callers get null and stop there.
    IdeaNode *idea = IdeaNode::addTextIdea(parent, layer, p);
    if (!idea)
        return nullptr;
    ShapeLib::ShapeImage shape;
    shape.setName(title.toLower());
    shape.setImage(image);
    // Without stored settings the call receives true, 100 and true.
    shape.adjustImage(pasteOption("restrictideaiconsize", true).toBool(),
        pasteOption("maxideaiconsize", 100).toInt(), pasteOption("autotransparencyideaicon", true).toBool());
    idea->setShape(&shape, false);
    return idea;
}

// A display title from a file's base name: trailing digits go (the first character stays), then
// underscores, hyphens and blanks.
QString pasteTitleFromFileName(const QString &name)
{
    QString title = name;
    // Stops at one character, so "2024" becomes "2" and not an empty title.
    while (title.size() > 1 && title.back().isDigit())
        title.chop(1);
    title.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    title.remove(QLatin1Char(' '));
    return title;
}

// The base name, translated by a "filenames_<language>.qm" beside the file when there is one.
QString pasteDisplayName(const QFileInfo &file)
{
    // completeBaseName cuts only at the last dot: "tree.big.png" gives "tree.big".
    QString name = file.completeBaseName();
    QString language = pasteOption("clipartviewlanguage", QString()).toString();
    // Without a clip art language the first two letters of the general language code count, so
    // "de_AT" looks for filenames_de.qm.
    if (language.isEmpty())
        language = pasteOption("languagecode", QStringLiteral("en")).toString().left(2);
    QTranslator translator;
    if (!language.isEmpty()
        && translator.load(QStringLiteral("filenames_%1.qm").arg(language), file.absolutePath())) {
        // A name without an entry in the translation comes back empty and is then kept as it was.
        const QString translated = translator.translate("file", name.toUtf8().constData());
        if (!translated.isEmpty())
            name = translated;
    }
    return pasteTitleFromFileName(name);
}

// The whole file, or nothing when it is unreadable or larger than the cap.
QByteArray pasteReadFile(const QString &path, qint64 cap)
{
    // The size is tested before opening, and the read is bounded by the cap too, in case the file
    // grows in between. An empty file also gives an empty result, so callers cannot tell it from
    // an unreadable one.
    QFile file(path);
    if (file.size() > cap || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(cap);
}

// The picture, or null when it is larger than the picture limit or than what is left of the paste's
// budget for decoded pictures; `spent` counts what the paste's pictures take.
QImage pasteReadImage(QImageReader &reader, qint64 &spent, bool *tooLarge = nullptr)
{
    // The size comes from the reader before the pixels are decoded, so a refused picture costs no
    // pixel memory. The product is formed in 64 bits, since width times height can exceed an int.
    const QSize size = reader.size();
    const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
    // Four bytes are counted per pixel: a picture of 4000 by 3000 has 12,000,000 pixels and takes
    // 48,000,000 bytes of the budget. One of 8192 by 8192 has exactly the permitted number of
    // pixels and passes the first test. The flag is only ever set to true here, so callers
    // initialize it to false.
    if (pixels > PasteMaxImagePixels || spent + pixels * 4 > UIUtil::DecodeBudget::maxBytes) {
        if (tooLarge)
            *tooLarge = true;
        return QImage();
    }
    // Charged before decoding, so a picture whose decoding then fails has still used up its share.
    spent += pixels * 4;
    return reader.read();
}

bool pasteIsWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The bytes at a web address within the cap; empty for other schemes, failures and cancels.
QByteArray pasteDownload(const QUrl &url, QWidget *parent)
{
    if (!pasteIsWebUrl(url))
        return QByteArray();
    QByteArray bytes = UIUtil::downloadSingleFile(url, parent);
    // Oversized data is turned into the same empty result as a failed download, so callers need
    // one test for both.
    if (bytes.size() > pasteMaxBytes)
        bytes.clear();
    return bytes;
}

// A canvas without a view gives null, and the question or download then has no parent window.
QWidget *pasteParent(const Canvas *canvas)
{
    QGraphicsView *view = canvas->firstView();
    return view ? view->window() : nullptr;
}

} // namespace

// Replaces all three readers together; a member left unset in the new set makes its wrapper answer
// with an empty list or false.
void setBibReferenceReaders(const BibReferenceReaders &readers)
{
    pasteReaders() = readers;
}

QList<BibRefLib::BibRefStruct> bibReferencesFromFile(const QString &path)
{
    // An empty std::function tests as false, which is the state before any reader is installed;
    // calling it would throw.
    const auto &reader = pasteReaders().bibReferencesFromFile;
    return reader ? reader(path) : QList<BibRefLib::BibRefStruct>();
}

bool textHasBibReferences(const QString &text)
{
    const auto &reader = pasteReaders().textHasBibReferences;
    return reader && reader(text);
}

QList<BibRefLib::BibRefStruct> bibReferencesFromText(const QString &text)
{
    const auto &reader = pasteReaders().bibReferencesFromText;
    return reader ? reader(text) : QList<BibRefLib::BibRefStruct>();
}

// Every refusal is checked before the selection or the document is touched. The position is in
// view coordinates and is unprojected to map coordinates, where the idea is created.
void Canvas::addImage(QImage image, const QPointF &pos, QString title, bool asShape, bool openEditor)
{
    if (refusesEdits() || !m_documentNode || image.isNull())
        return;
    const UIUtil::Vec2D p(unprojectPoint(pos));
    // The title and the picture's own "Title" text are brought into line: a given title is written
    // into the picture, a missing one is read from it. The generic "image" is used for the idea
    // only and is not written back.
    if (title.isEmpty())
        title = image.text(QStringLiteral("Title"));
    else
        image.setText(QStringLiteral("Title"), title);
    if (title.isEmpty())
        title = tr("image");
    deselectAll();
    // The handle lives until the function returns, so creating, shaping and titling the idea all
    // happen while it is held.
    const VeltoUtil::OperationHandle step = m_documentNode->operationHandle(tr("add image"));
    IdeaNode *idea = nullptr;
    if (!pasteFeature(PasteAddImagesFeature) || asShape) {
        idea = pasteImageShapeIdea(m_documentNode, layer(), p, image, title);
        // There is no image idea to edit in this case, so the title is edited instead, whatever
        // the caller asked for.
        openEditor = false;
    } else {
        idea = IdeaNode::createImageIdea(m_documentNode, layer(), p, image, title);
        // A photo keeps the size of an idea icon, not its pixel size.
        if (idea)
            idea->scaleToMaxIconSize();
    }
    if (!idea)
        return;
    idea->setTitle(title);
    // The old selection was cleared above, so the title editing below, which works on the selected
    // items, applies to the new idea.
    if (CanvasIdeaNode *item = ideaItemOf(idea))
        setItemSelected(item, true);
    if (openEditor)
        idea->editAction(layer(), viewId());
    else
        selectedItemsTitleEditAction();
    updateScene();
}

// Works like addImage, but keeps the raw bytes for an animation idea. Unlike there, the caller has
// no say in the editor: an animation idea opens it, a shaped idea goes to title editing.
void Canvas::addMovie(const QByteArray &bytes, const QPointF &pos, const QString &title, bool asShape)
{
    if (refusesEdits() || !m_documentNode || bytes.isEmpty())
        return;
    const UIUtil::Vec2D p(unprojectPoint(pos));
    const QString name = title.isEmpty() ? tr("animation") : title;
    deselectAll();
    const VeltoUtil::OperationHandle step = m_documentNode->operationHandle(tr("add movie"));
    IdeaNode *idea = nullptr;
    const bool shaped = !pasteFeature(PasteAddImagesFeature) || asShape;
    if (shaped) {
        // A shape holds a still picture, so the first frame stands for the animation. If none can
        // be decoded, nothing is created.
        const QImage frame = UIUtil::firstMovieFrame(bytes, QString());
        if (frame.isNull())
            return;
        idea = pasteImageShapeIdea(m_documentNode, layer(), p, frame, name);
    } else {
        idea = IdeaNode::createAnimationIdea(m_documentNode, layer(), p, bytes, name);
        if (idea)
            idea->scaleToMaxIconSize();
    }
    if (!idea)
        return;
    idea->setTitle(name);
    if (CanvasIdeaNode *item = ideaItemOf(idea))
        setItemSelected(item, true);
    if (shaped)
        selectedItemsTitleEditAction();
    else
        idea->editAction(layer(), viewId());
    updateScene();
}

void Canvas::addSvgImage(const QString &svg, const QPointF &pos, const QString &title)
{
    if (refusesEdits() || !m_documentNode)
        return;
    // The drawing is checked before anything changes, so a rejected one leaves both selection and
    // document as they were.
    const QString problem = ShapeLib::ShapePicture::svgProblem(svg);
    if (!problem.isEmpty()) {
        emit message(tr("The drawing %1 cannot be inserted: %2").arg(title, problem), 2000);
        return;
    }
    const UIUtil::Vec2D p(unprojectPoint(pos));
    deselectAll();
    const VeltoUtil::OperationHandle step = m_documentNode->operationHandle(tr("add svg image"));
    IdeaNode *idea = IdeaNode::addTextIdea(m_documentNode, layer(), p);
    if (!idea)
        return;
    idea->setTitle(title);
    ShapeLib::ShapePicture shape;
    shape.setDisplayNames(title);
    shape.setSvg(svg);
    // The feature decides the second argument here, whereas pasteImageShapeIdea passes false.
    idea->setShape(&shape, pasteFeature(PasteTitleUnderneathFeature));
    if (CanvasIdeaNode *item = ideaItemOf(idea))
        setItemSelected(item, true);
    selectedItemsTitleEditAction();
    updateScene();
}

// Each record becomes a central idea of its own. If creating one fails, the function returns and
// the ideas made before it stay.
void Canvas::addReferences(const QList<BibRefLib::BibRefStruct> &records, const QPointF &pos)
{
    if (refusesEdits() || !m_documentNode || records.isEmpty())
        return;
    const UIUtil::MouseCursorHandle wait;
    deselectAll();
    for (int i = 0; i < records.size(); ++i) {
        // Declared inside the loop, so each record gets its own operation handle, released before
        // the next record starts.
        const VeltoUtil::OperationHandle step = m_documentNode->operationHandle(tr("add references"));
        bool found = false;
        // Looks for a free place around the drop position so that the ideas do not pile up; if
        // none is found, the drop position itself is used. The scene is updated at the end of each
        // round, before the next search.
        const QPointF place = findFreePlace(int(pos.x()), int(pos.y()), PasteReferenceSearchSize, &found);
        IdeaNode *idea = IdeaNode::addBibliographyReferenceIdea(
            m_documentNode, layer(), UIUtil::Vec2D(unprojectPoint(found ? place : pos)));
        if (!idea)
            return;
        idea->setCentralIdea(layer(), true);
        idea->setTitle(records.at(i).displayTag());
        idea->setBibRef(records.at(i));
        // Only the last record's idea ends up selected.
        if (i == records.size() - 1)
            if (CanvasIdeaNode *item = ideaItemOf(idea))
                setItemSelected(item, true);
        updateScene();
    }
}

// Tries the most specific reading first: a single link, then bibliographic records, then several
// lines, and at last one plain text idea.
void Canvas::pasteText(const QString &text, const QPointF &pos)
{
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    // Ordinary words can parse as a valid relative address, so the host is what tells a link from
    // text. A local file address without a host is therefore treated as text too.
    if (url.isValid() && !url.host().isEmpty()) {
        addUrls({ url }, pos);
        return;
    }
    // Records copied from a reference manager become reference ideas, not one idea per line.
    if (textHasBibReferences(text)) {
        // The quick test may say yes while the full reading finds nothing; the text then falls
        // through to the plain text cases.
        const QList<BibRefLib::BibRefStruct> records = bibReferencesFromText(text);
        if (!records.isEmpty()) {
            addReferences(records, pos);
            return;
        }
    }
    // Empty lines are dropped, so text with a single line and a trailing line break is not worth a
    // question. Choosing a single paragraph passes on the original text with its empty lines.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() > 1) {
        const auto answer = UIUtil::questionMessage(pasteParent(this),
            tr("Multiple ideas or single paragraph?"),
            tr("Do you want to paste this text as multiple ideas with one idea per line? Selecting No will "
               "paste this text as a single paragraph."),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
            addTextLinesAsIdeas(lines);
        else
            addTextAsIdea(text, pos);
        return;
    }
    addTextAsIdea(text, pos);
}

// Works in passes over one list. The first inserts what it can read as content, the second offers
// the remaining web links as references, and the third makes hyperlink ideas of what is still
// left. A link that has been dealt with is replaced by an empty one.
void Canvas::addUrls(const QList<QUrl> &urls, const QPointF &pos)
{
    if (refusesEdits() || !m_documentNode)
        return;
    // Entries are blanked and not removed, so an index here still matches the key in fetched.
    QList<QUrl> left = urls;
    // The image editor opens only for a sole link; with several, each picture goes to title
    // editing.
    const bool single = urls.size() == 1;
    QHash<int, QByteArray> fetched;
    // Shared by all links of this call, so many medium pictures together meet the same limit as
    // one huge picture.
    qint64 decoded = 0;
    for (int i = 0; i < left.size(); ++i) {
        const QUrl url = left.at(i);
        if (url.isLocalFile()) {
            const QFileInfo file(url.toLocalFile());
            // A folder or unreadable file is not read but stays in the list, so it can still
            // become a hyperlink idea.
            if (!file.isFile() || !file.isReadable())
                continue;
            const QString path = file.absoluteFilePath();
            const QString name = pasteDisplayName(file);
            bool used = false;
            if (file.completeSuffix().toUpper() == QLatin1String("SVG")) {
                const QByteArray bytes = pasteReadFile(path, ShapeLib::ShapePicture::maxSvgLength);
                if (bytes.isEmpty())
                    emit message(tr("The drawing %1 is too large or cannot be read.").arg(name), 2000);
                else
                    addSvgImage(QString::fromUtf8(bytes), pos, name);
                // Set even when reading failed: the message has told the user, and no hyperlink
                // idea follows. Animations are treated the same way.
                used = true;
            } else if (UIUtil::isAnimatedImage(path)) {
                const QByteArray bytes = pasteReadFile(path, pasteMaxBytes);
                if (bytes.isEmpty())
                    emit message(tr("The animation %1 is too large or cannot be read.").arg(name), 2000);
                else
                    addMovie(bytes, pos, file.completeBaseName(), false);
                used = true;
            } else {
                QImageReader reader(path);
                bool tooLarge = false;
                // A file above the byte cap is not opened as a picture and leaves tooLarge false,
                // so the message below concerns only the pixel limit and the decoding budget.
                QImage image
                    = file.size() <= pasteMaxBytes ? pasteReadImage(reader, decoded, &tooLarge) : QImage();
                if (tooLarge)
                    emit message(
                        tr("The picture %1 is too large and is not added.").arg(file.fileName()), 2000);
                if (!image.isNull()) {
                    image.setText(QStringLiteral("Title"), name);
                    // The whole path is searched, so a picture anywhere below a folder named
                    // "ClipArt" is inserted as a shape.
                    addImage(image, pos, name, path.toLower().contains(QLatin1String("clipart")), single);
                    used = true;
                } else {
                    if (file.suffix().toUpper() == QLatin1String("SHAPE")) {
                        std::unique_ptr<ShapeLib::Shape> shape(ShapeLib::ShapesFactory::instance()
                                ? ShapeLib::ShapesFactory::instance()->loadShapeFile(path)
                                : nullptr);
                        used = shape != nullptr;
                    }
                    // Reached only when the file gave no picture. If it holds no records either,
                    // it stays in the list for the hyperlink pass.
                    const QList<BibRefLib::BibRefStruct> records = bibReferencesFromFile(path);
                    if (!records.isEmpty()) {
                        addReferences(records, pos);
                        used = true;
                    }
                }
            }
            if (used)
                left[i] = QUrl();
            continue;
        }
        // Empty for schemes other than http and https too; such links simply remain in the list.
        const QByteArray bytes = pasteDownload(url, pasteParent(this));
        if (bytes.isEmpty())
            continue;
        fetched.insert(i, bytes);
        bool used = false;
        // A few compressed bytes may claim a picture of gigabytes: read like a dropped file.
        QBuffer buffer;
        // The data has to be set before opening, because QBuffer ignores setData while it is open.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        bool tooLarge = false;
        QImage image = pasteReadImage(reader, decoded, &tooLarge);
        if (tooLarge)
            emit message(
                tr("The picture %1 is too large and is not added.").arg(url.toDisplayString()), 2000);
        if (!image.isNull()) {
            // The file name travels inside the picture: addImage gets an empty title and reads
            // this text, falling back to "image" when the address ends in a slash.
            image.setText(QStringLiteral("Title"), QFileInfo(url.path()).fileName());
            addImage(image, pos, QString(), false, single);
            used = true;
        }
        const QString text = QString::fromUtf8(bytes);
        if (textHasBibReferences(text)) {
            addReferences(bibReferencesFromText(text), pos);
            used = true;
        }
        if (used)
            left[i] = QUrl();
    }

    const UIUtil::MouseCursorHandle wait;
    const UIUtil::Vec2D p(unprojectPoint(pos));
    if (!urls.isEmpty())
        deselectAll();

    bool localLeft = false;
    int webLeft = 0;
    // Blanked entries are invalid and count on neither side.
    for (const QUrl &url : qAsConst(left)) {
        if (url.isValid() && url.isLocalFile())
            localLeft = true;
        else if (url.isValid())
            ++webLeft;
    }
    // One leftover local file is enough to suppress the question, and the web links beside it then
    // become hyperlink ideas.
    if (pasteFeature(PasteAddBibliographyFeature) && !localLeft && webLeft > 0) {
        const bool one = webLeft == 1;
        const auto answer = UIUtil::questionMessage(pasteParent(this),
            one ? tr("Paste as Bibliographic Reference?") : tr("Paste as Bibliographic References?"),
            one ? tr("Do you want to paste this link as a bibliographic reference?")
                : tr("Do you want to paste these links as bibliographic references?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            for (int i = 0; i < left.size(); ++i) {
                const QUrl url = left.at(i);
                if (!url.isValid() || url.isLocalFile())
                    continue;
                // A sole link reuses the bytes of the first pass, which are empty if that download
                // failed; with several links each page is fetched again.
                const QByteArray bytes = single ? fetched.value(i) : pasteDownload(url, pasteParent(this));
                const VeltoUtil::OperationHandle step
                    = m_documentNode->operationHandle(tr("add bibliographic reference"));
                IdeaNode *idea = IdeaNode::addBibliographyReferenceIdea(m_documentNode, layer(), p);
                // The links not yet handled stay in the list and go on to the hyperlink pass.
                if (!idea)
                    break;
                idea->setCentralIdea(layer(), true);
                BibRefLib::BibRefStruct record;
                record.referenceFromWebPage(url, QString::fromUtf8(bytes));
                idea->setBibRef(record);
                idea->setTitle(record.displayTag());
                // Blanked so that the loop below does not add a hyperlink idea for the same link.
                left[i] = QUrl();
            }
            selectLastIdeaItem();
            updateScene();
        }
    }

    // Taken by value, because the path of a local file is rewritten below.
    for (QUrl url : qAsConst(left)) {
        if (!url.isValid())
            continue;
        const VeltoUtil::OperationHandle step = m_documentNode->operationHandle(tr("add hyperlink"));
        IdeaNode *idea = IdeaNode::addHyperlinkIdea(m_documentNode, layer(), p);
        if (!idea)
            break;
        idea->setCentralIdea(layer(), true);
        // The last path segment in decoded form: "/docs/my%20plan.pdf" gives "my plan.pdf". A path
        // ending in a slash has no such segment, so host and path serve as the title.
        QString title = QFileInfo(url.path(QUrl::FullyDecoded)).fileName();
        if (title.isEmpty())
            title = url.host() + url.path();
        if (url.isLocalFile()) {
            QString path = url.path();
            // Turns the old drive notation into the usual one: "/C|/data" becomes "/C:/data".
            path.replace(QLatin1Char('|'), QLatin1Char(':'));
            if (path.startsWith(QLatin1String("//")))
                path.remove(0, 2);
            url.setPath(path);
        }
        idea->setTitle(title);
        idea->setURL(url);
        selectLastIdeaItem();
        updateScene();
    }
}

} // namespace Velto::MMView
