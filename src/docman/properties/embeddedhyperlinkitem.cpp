/*
 * Presents an idea's local file as a row and moves it between two states: linked, where the idea
 * has only a path, and carried, where it also holds the bytes. load() turns a link into a carried
 * file, save() writes carried bytes out, and replace() works in either state. Files to embed pass
 * through one size check, and each change to the idea is followed by an update of the row's
 * columns.
 */
#include "docman/properties/embeddedhyperlinkitem.h"

#include "app/env/appenv.h"
#include "document/ideas/ideanode.h"
#include "foundation/io/blobio.h"
#include "foundation/kernel/exception.h"
#include "widgets/filedialog.h"
#include "widgets/links/hyperlinkparts.h"
#include "widgets/messageboxes.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// Reads a file to embed, refusing one too large to travel in a document as the hyperlink editors do.
QByteArray readFileToEmbed(const QString &path)
{
    // The size is checked before reading, so an oversized file is never brought into memory. Both
    // refusal and read failure leave as the same exception type, which lets callers use one catch.
    const QFileInfo file(path);
    if (Velto::VeltoUtil::HyperlinkParts::tooLargeToEmbed(file))
        throw Velto::Util::Exception(Velto::VeltoUtil::HyperlinkParts::tooLargeToEmbedText(file));
    return Velto::Util::BlobIO::readFile(path);
}

// What a failed read says: why, for a file too large to embed, else `failed`.
QString readFailureText(const QString &path, const QString &failed)
{
    // The callers' catch blocks drop the exception's own text, so the size is tested again here to
    // find the reason.
    const QFileInfo file(path);
    return Velto::VeltoUtil::HyperlinkParts::tooLargeToEmbed(file)
        ? Velto::VeltoUtil::HyperlinkParts::tooLargeToEmbedText(file)
        : failed;
}

} // namespace

namespace Velto::DocLib {

// The initializers read from the idea before the guarded pointer is set, so it must not be null.
EmbeddedHyperlinkItem::EmbeddedHyperlinkItem(QTreeWidget *tree, Document::IdeaNode *idea)
    : EmbeddedListViewItem(tree, idea->title(), idea->fileContained(), idea->fileBlob().size(), tr("File"),
        idea->localFilePath(false), QImage())
    , m_idea(idea)
{ }

EmbeddedHyperlinkItem::~EmbeddedHyperlinkItem() = default;

bool EmbeddedHyperlinkItem::canSave() const
{
    return m_idea && m_idea->fileContained();
}

void EmbeddedHyperlinkItem::save(QWidget *parent)
{
    if (!m_idea)
        return;
    // The format pointer may be null because it is written only when image filters are requested.
    const QString fileName = chooseSaveTarget(parent, m_idea->localFilePath(false), false, nullptr);
    if (!fileName.isEmpty())
        writeTarget(parent, fileName, m_idea->fileBlob());
}

bool EmbeddedHyperlinkItem::canLoad() const
{
    return m_idea && !m_idea->fileContained();
}

bool EmbeddedHyperlinkItem::load(QWidget *parent, bool all)
{
    Q_UNUSED(all)
    if (!m_idea)
        return false;
    QByteArray bytes;
    try {
        // Reading comes before any change to the idea, so a failure leaves it a plain link.
        bytes = readFileToEmbed(m_idea->localFilePath(true));
    } catch (const Util::Exception &) {
        UIUtil::warningMessage(parent, tr("Failed to load file"),
            readFailureText(m_idea->localFilePath(true),
                tr("Failed to load file '%1'.").arg(m_idea->localFilePath(false))));
        return false;
    }
    m_idea->setFileBlob(bytes);
    m_idea->setFileContained(true);
    setEmbedded(true);
    setSize(bytes.size());
    return true;
}

bool EmbeddedHyperlinkItem::canReplace() const
{
    return m_idea;
}

void EmbeddedHyperlinkItem::replace(QWidget *parent)
{
    if (!m_idea)
        return;
    const QString chosen
        = UIUtil::FileDialog::getOpenFileName(VeltoBase::AppEnv::instance()->restrictFileDialog(), parent,
            tr("Replace File"), documentFolder(), tr("All Files (*.*)"));
    if (chosen.isEmpty())
        return;
    QUrl url = m_idea->url();
    if (!m_idea->fileContained()) {
        // DecodedMode takes the path literally: a file named "a%20b.txt" keeps its percent sign
        // instead of being read as "a b.txt". Only the path is replaced; the rest of the URL stays
        // as it was.
        url.setPath(chosen, QUrl::DecodedMode);
        m_idea->setURL(url);
        setFileName(m_idea->localFilePath(false));
        return;
    }
    // The idea keeps its old file until the new one is in hand.
    QByteArray bytes;
    try {
        bytes = readFileToEmbed(chosen);
    } catch (const Util::Exception &) {
        UIUtil::warningMessage(parent, tr("Failed to read file"),
            readFailureText(chosen, tr("Failed to read file '%1'.").arg(chosen)));
        return;
    }
    // A carried file needs no folder, so only its name is kept: "/tmp/plan.pdf" becomes
    // "plan.pdf". The URL and the bytes must change together, or the idea would name one file and
    // hold another.
    const QString bareName = QFileInfo(chosen).fileName();
    url.setPath(bareName, QUrl::DecodedMode);
    m_idea->setURL(url);
    m_idea->setFileBlob(bytes);
    setFileName(bareName);
    setSize(bytes.size());
}

bool EmbeddedHyperlinkItem::canClip() const
{
    return false;
}

bool EmbeddedHyperlinkItem::canAdjust() const
{
    return false;
}

void EmbeddedHyperlinkItem::clipImage()
{ }

void EmbeddedHyperlinkItem::adjustImage()
{ }

} // namespace Velto::DocLib
