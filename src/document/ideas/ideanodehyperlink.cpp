// Hyperlink ideas: the URL, the embedded file and the preview, their undoable edits, following the
// link, and the body of the kind.

#include "document/core/doc.h"
#include "document/ideas/ideakindoperations.h"
#include "document/ideas/ideanode.h"
#include "document/undo/operationhandle.h"
#include "foundation/io/blobio.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/exception.h"
#include "foundation/kernel/messagehook.h"
#include "foundation/settings/settings.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "richtext/openurl.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace Velto::Document {

namespace {

// The folder for temporary files: the user's choice ("tempfilesfolder") unless the default folders
// are in use ("usedefaultuserfolders"), else the system's.
QString hyperlinkTempFolder()
{
    auto *store = UIUtil::SettingsVariableContainerSingleton::instance();
    const QVariant useDefaults = store->value(QStringLiteral("usedefaultuserfolders"));
    const QString chosen = store->value(QStringLiteral("tempfilesfolder")).toString();
    // A stored "usedefaultuserfolders" counts only when it is both present and true. If it was
    // never stored, a chosen folder still wins; an empty choice falls back to the system's folder.
    if ((useDefaults.isValid() && useDefaults.toBool()) || chosen.isEmpty())
        return Util::tempFolder(true);
    // The chosen folder may be gone by now, and QTemporaryDir, which writeEmbeddedFile() uses
    // below it, does not create missing parents.
    Util::ensureFolderExists(chosen);
    return chosen;
}

} // namespace

// Writes nothing itself: the new value goes into an operation handed to pushOp(). Without the
// comparison, setting the same URL again would leave an undo step that changes nothing.
void IdeaNode::setURL(const QUrl &url)
{
    if (url != kindContent().url)
        pushOp(new HyperlinkNodeURLOp(this, url));
}

void IdeaNode::setFileContained(bool contained)
{
    if (contained != kindContent().fileContained)
        pushOp(new HyperlinkNodeFileContainedOp(this, contained));
}

// Leaves fileContained as it is. A caller that embeds a file has to set that flag as well, or
// hyperlinkAction() goes on opening the file on disk.
void IdeaNode::setFileBlob(const QByteArray &blob)
{
    if (blob != kindContent().fileBlob)
        pushOp(new HyperlinkNodeBlobOp(this, blob));
}

void IdeaNode::setPreview(const QImage &preview)
{
    if (preview != kindContent().preview)
        pushOp(new HyperlinkNodePreviewOp(this, preview));
}

// Stores the value directly, with no operation pushed. The store has to come before the signals,
// because the emit methods read the value back from kindContent().
void IdeaNode::setURL_p(const QUrl &url)
{
    if (url == kindContent().url)
        return;
    editKindContent().url = url;
    // Of the four setters of this kind only the URL drops the label cache.
    clearLabelCache();
    emitContentsChanged();
    // An idea that is not live takes the value but keeps its modification date and sends neither
    // urlChanged nor the node change.
    if (isLive()) {
        // The inner call runs first, so urlChanged goes out before the node change that carries
        // its returned flag.
        emitNodeChanged(emitUrlChanged());
        markDateModified();
    }
}

// Only switches between the two sources hyperlinkAction() can open; the embedded bytes stay stored
// when the flag is turned off.
void IdeaNode::setFileContained_p(bool contained)
{
    if (contained == kindContent().fileContained)
        return;
    editKindContent().fileContained = contained;
    emitContentsChanged();
    if (isLive()) {
        emitNodeChanged(emitFileContainedChanged());
        markDateModified();
    }
}

void IdeaNode::setFileBlob_p(const QByteArray &blob)
{
    if (blob == kindContent().fileBlob)
        return;
    editKindContent().fileBlob = blob;
    emitContentsChanged();
    if (isLive()) {
        emitNodeChanged(emitFileBlobChanged());
        markDateModified();
    }
}

void IdeaNode::setPreview_p(const QImage &preview)
{
    // QImage compares pixels unless both share the same data, so this test can cost time on large
    // pictures.
    if (preview == kindContent().preview)
        return;
    editKindContent().preview = preview;
    emitContentsChanged();
    if (isLive()) {
        emitNodeChanged(emitPreviewChanged());
        markDateModified();
    }
}

// The flag is returned even when no one listens, so that the caller's emitNodeChanged() still
// reports the change.
int IdeaNode::emitUrlChanged()
{
    if (hasSignalListeners())
        emit urlChanged(kindContent().url);
    return ContentChanged;
}

int IdeaNode::emitFileContainedChanged()
{
    if (hasSignalListeners())
        emit fileContainedChanged(kindContent().fileContained);
    return ContentChanged;
}

int IdeaNode::emitFileBlobChanged()
{
    if (hasSignalListeners())
        emit fileBlobChanged(kindContent().fileBlob);
    return ContentChanged;
}

int IdeaNode::emitPreviewChanged()
{
    if (hasSignalListeners())
        emit previewChanged(kindContent().preview);
    return ContentChanged;
}

// Builds the operations directly from the present values. Going through setURL() and its siblings
// would add nothing, since they drop a value equal to the stored one.
void IdeaNode::appendHyperlinkRebuildOps(NodeOpVector &ops)
{
    ops.append(new HyperlinkNodeURLOp(this, kindContent().url));
    ops.append(new HyperlinkNodeFileContainedOp(this, kindContent().fileContained));
    ops.append(new HyperlinkNodeBlobOp(this, kindContent().fileBlob));
    ops.append(new HyperlinkNodePreviewOp(this, kindContent().preview));
}

// Empty for a URL that is not a file. A relative path is joined to the document's folder:
// "notes.txt" in a document saved as "/docs/plan" gives "/docs/notes.txt". While the document has
// no file name there is nothing to join to, and the path comes back relative.
QString IdeaNode::localFilePath(bool makeAbsolute) const
{
    if (kindContent().url.scheme() != QLatin1String("file"))
        return QString();
    const QString path = kindContent().url.toLocalFile();
    if (!makeAbsolute || !QFileInfo(path).isRelative())
        return path;
    const DocLib::Doc *doc = document();
    if (!doc || doc->fileName().isEmpty())
        return path;
    return QFileInfo(doc->fileName()).path() + QDir::separator() + path;
}

// Embeds the linked file as an undoable change. If reading throws, setFileBlob() is not reached,
// so the bytes embedded before stay in place. True also covers a file whose bytes equal the stored
// ones.
bool IdeaNode::loadFileBlob()
{
    try {
        setFileBlob(Util::BlobIO::readFile(localFilePath(true)));
    } catch (const Util::Exception &exception) {
        qDebug().noquote() << exception.message();
        return false;
    }
    return true;
}

IdeaNode *IdeaNode::addHyperlinkIdea(Node *parent, int layer, const UIUtil::Vec2D &position)
{
    if (!parent)
        return nullptr;
    // The handle needs its name: an unnamed temporary would be destroyed before addIdea() runs.
    const VeltoUtil::OperationHandle handle = parent->operationHandle(tr("add hyperlink idea"));
    return addIdea(HyperlinkIdea, parent, layer, position);
}

QString IdeaNode::writeEmbeddedFile() const
{
    // Only the bare name is taken from the document: a path in it could point anywhere.
    const QString name = QFileInfo(QDir::cleanPath(localFilePath(false))).fileName();
    // Cleaning comes before the name is taken: "../x/report.pdf" gives "report.pdf", while
    // "docs/.." is cleaned to "." and refused here, as it names a folder.
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String(".")) {
        UIUtil::MessageHook::warning(tr("Hyperlink idea file name problem"), tr("Filename required."));
        return QString();
    }
    // A fresh folder of the user's own, so nothing already there is overwritten or read.
    QTemporaryDir folder(QDir(hyperlinkTempFolder()).filePath(QStringLiteral("velto-XXXXXX")));
    if (!folder.isValid()) {
        UIUtil::MessageHook::fatalError(Util::Exception(
            tr("Failed to create a temporary folder for %1.\n%2").arg(name, folder.errorString())));
        return QString();
    }
    // The file must outlive this call: the program that shows it opens it later.
    folder.setAutoRemove(false);
    const QString path = folder.filePath(name);
    try {
        Util::BlobIO::writeFile(path, kindContent().fileBlob);
    } catch (const Util::Exception &exception) {
        UIUtil::MessageHook::fatalError(exception);
        return QString();
    }
    return path;
}

// An embedded file is opened as a copy, written anew from the blob on each call. A linked file is
// first made absolute and checked for existence; other URLs go straight to openUrl().
void IdeaNode::hyperlinkAction(int layer, const QUuid &originator)
{
    // An empty QUrl is invalid too, so following an idea without a link asks for editing instead.
    if (!kindContent().url.isValid()) {
        emit editActionSignal(id(), layer, originator);
        return;
    }
    QUrl target = kindContent().url;
    if (target.scheme() == QLatin1String("file")) {
        if (kindContent().fileContained) {
            const QString path = writeEmbeddedFile();
            // writeEmbeddedFile() has already told the user why it failed, so a second message is
            // not needed.
            if (path.isEmpty())
                return;
            target = QUrl::fromLocalFile(path);
        } else {
            // File names need the decoded form: "a%20b.txt" is the file "a b.txt". The path is put
            // back in DecodedMode for the same reason, so that a percent sign in a name is not
            // read as an escape.
            QString path = target.path(QUrl::FullyDecoded);
            const DocLib::Doc *doc = document();
            // An empty path must stay empty for the test below. Joined, it would become the
            // document's folder, which exists and would be opened.
            if (QFileInfo(path).isRelative() && !path.isEmpty() && doc && !doc->fileName().isEmpty()) {
                path = QFileInfo(doc->fileName()).absolutePath() + QDir::separator() + path;
                target.setPath(path, QUrl::DecodedMode);
            }
            if (path.isEmpty()) {
                UIUtil::MessageHook::warning(
                    tr("Hyperlink idea file name problem"), tr("Filename required."));
                return;
            }
            const QString localFile = target.toLocalFile();
            if (!QFileInfo::exists(localFile)) {
                UIUtil::MessageHook::warning(
                    tr("Hyperlink idea file not found"), tr("Failed to find file %1").arg(localFile));
                return;
            }
        }
    }
    int error = 0;
    // A declined opening also returns false, but it is told apart by the error value and gets no
    // warning.
    if (!UIUtil::openUrl(target, &error) && error != UIUtil::openUrlDeclined)
        UIUtil::MessageHook::warning(
            tr("Hyperlink problem"), tr("Failed to launch hyperlink '%1'").arg(target.toString()));
}

// Both texts go into one arg() call, which fills the markers in a single pass. With chained calls,
// a "%2F" in the encoded URL would be taken for the marker %2 and replaced by the title.
QString IdeaNode::hyperlinkBodyHtml(int, bool, const QString &) const
{
    if (subtype() != HyperlinkIdea)
        return QString();
    // Encoded, so that no quote or angle bracket of the URL can leave the attribute.
    return QStringLiteral("<p><a href=\"%1\">%2</a></p>")
        .arg(QString::fromLatin1(kindContent().url.toEncoded()), title().toHtmlEscaped());
}

// A hyperlink idea writes its paragraph even when URL and title are empty, so the body does not
// count as empty.
bool IdeaNode::isHyperlinkBodyEmpty(int) const
{
    return false;
}

} // namespace Velto::Document
