/*
 * Extends the table editor with images kept in a resource container, stricter paste rules, and
 * signals for clicks on cells, links, images and notes. Many methods are plain defaults that do
 * nothing or give a fixed answer, and the shorter insert and remove forms pass on to the one that
 * takes a cell. The click methods share fields holding the clicked cell and its link target, image
 * name or note text. While m_doubleClickPending is set they hold back the single-click signals,
 * until a double-click handler clears it.
 */
#include "tables/editor/tableeditrc.h"

#include "foundation/text/valuetext.h"
#include "richtext/anchortag.h"
#include "richtext/imgtag.h"
#include "richtext/resourcecontainer.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMimeData>

namespace Velto::TableEditUI {

using TableLib::CellCoords;
using TableLib::TableCursor;

// The resource container may be null: insertImage() then does nothing and loadResource() finds
// nothing.
TableEditRC::TableEditRC(QWidget *parent, UIUtil::ResourceContainer *resources, bool cellBar)
    : TableEdit(parent, cellBar)
    , m_resources(resources)
{
    connect(this, &TableEdit::tableChanged, this, &TableEditRC::updateWordCount);
    connect(this, &TableEdit::tableChanged, this, &TableEditRC::updateToolTips);
    // Without tracking, Qt sends mouse moves only while a button is held down.
    setMouseTracking(true);
}

TableEditRC::~TableEditRC() = default;

bool TableEditRC::canPaste(const QMimeData *data)
{
    return canPasteAt(data, CellCoords());
}

bool TableEditRC::canPasteFromClipboard()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && canPasteAt(data, CellCoords());
}

bool TableEditRC::canPasteAt(const QMimeData *data, const CellCoords &coords)
{
    // Files and pictures would only be half taken by the cells: refused whole.
    if (isReadOnly() || !data || data->hasUrls() || data->hasImage())
        return false;
    // Only data that passed the test above reaches the base class, so text that comes together
    // with a picture is refused as well.
    return TableEdit::canPasteAt(data, coords);
}

void TableEditRC::pasteAt(const QMimeData *data, const CellCoords &coords)
{
    // The base paste asks canPasteAt, so the rules above hold there too.
    if (isReadOnly())
        return;
    TableEdit::pasteAt(data, coords);
}

void TableEditRC::editPaste()
{
    pasteAt(QApplication::clipboard()->mimeData(), tableCursor().topLeft());
}

// The empty tag makes noteAt() report that the cell has no note.
QString TableEditRC::imageTagAt(const TableCursor &)
{
    return QString();
}

// A cell's note is read out of its image tag, so a cell without an image tag has none.
QString TableEditRC::noteAt(const TableCursor &cell)
{
    const QString tag = imageTagAt(cell);
    if (tag.isEmpty())
        return QString();
    return UIUtil::noteTextOfImageTag(UIUtil::ImgTag(tag));
}

QString TableEditRC::linkToolTip(const QString &target)
{
    return target;
}

// Adds the picture to the resource container under a name not yet in use; the cells stay as they
// are. A null image, a read-only table or a missing container ends the call without a message.
void TableEditRC::insertImage(const QImage &image, const TableCursor &, const QString &name)
{
    if (!m_resources || isReadOnly() || image.isNull())
        return;
    // Widened before multiplying: 50000 × 50000 is 2,500,000,000, which doesn't fit a 32-bit int.
    if (qint64(image.width()) * image.height() > UIUtil::maxImagePixels) {
        UIUtil::warningMessage(this, tr("Insert Image"),
            tr("The image is %1 × %2 pixels, more than this program takes. It was not inserted.")
                .arg(image.width())
                .arg(image.height()));
        return;
    }
    UIUtil::MouseCursorHandle wait;
    const QString base = name.isEmpty() ? tr("image") : name;
    QString free = base;
    // Counts up until a name is free, so an existing image is never replaced: with "image" and
    // "image (1)" taken, the new one becomes "image (2)".
    for (int n = 1; m_resources->hasImage(free); ++n)
        free = QStringLiteral("%1 (%2)").arg(base).arg(n);
    m_resources->addImage(free, image);
}

void TableEditRC::insertImage(const QImage &image, const QPoint &)
{
    insertImage(image, TableCursor(), QString());
}

void TableEditRC::insertImage(const QImage &image)
{
    insertImage(image, tableCursor(), QString());
}

void TableEditRC::insertUrls(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls)
        insertUrl(url);
}

void TableEditRC::insertFiles(const QStringList &paths)
{
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString &path : paths)
        urls.append(QUrl(path, QUrl::TolerantMode));
    insertUrls(urls);
}

// insertFiles(), insertUrls() and insertUrl() all end here, one call for each URL.
void TableEditRC::insertUrlAt(const QUrl &, const TableCursor &)
{ }

// Passes a default-built cursor, whereas insertUrl() passes the current one. The hyperlink and
// note methods below are paired in the same way.
void TableEditRC::insertUrlAt(const QUrl &url)
{
    insertUrlAt(url, TableCursor());
}

void TableEditRC::insertUrl(const QUrl &url)
{
    insertUrlAt(url, tableCursor());
}

void TableEditRC::removeHyperlinkAt(const TableCursor &)
{ }

void TableEditRC::removeHyperlinkAt()
{
    removeHyperlinkAt(TableCursor());
}

void TableEditRC::removeHyperlink()
{
    removeHyperlinkAt(tableCursor());
}

// Both shorter forms and handleInsertNoteClicked() end here.
void TableEditRC::insertNoteAt(const QString &, const TableCursor &)
{ }

void TableEditRC::insertNoteAt(const QString &text)
{
    insertNoteAt(text, TableCursor());
}

void TableEditRC::insertNote(const QString &text)
{
    insertNoteAt(text, tableCursor());
}

// An invalid QVariant tells the caller that the container is missing or lacks the resource.
QVariant TableEditRC::loadResource(int type, const QUrl &name)
{
    if (m_resources && m_resources->hasResource(type, name))
        return m_resources->resource(type, name);
    return QVariant();
}

bool TableEditRC::isIdeaTableEditor() const
{
    return false;
}

void TableEditRC::setViewBackgroundColor(const QColor &)
{ }

UIUtil::ImgTag TableEditRC::editImageTag(const UIUtil::XMLTag &tag)
{
    return UIUtil::ImgTag(tag);
}

UIUtil::AnchorTag TableEditRC::editAnchorTag(const UIUtil::XMLTag &tag)
{
    return UIUtil::AnchorTag(tag);
}

// The flag tells a cancelled dialog from an emptied note: cancelling returns the old text, while
// accepting an empty field returns an empty one.
QString TableEditRC::editNote(const QString &text)
{
    bool ok = false;
    const QString edited
        = UIUtil::inputText(nullptr, tr("Edit Note"), tr("Note:"), QLineEdit::Normal, text, &ok);
    return ok ? edited : text;
}

// With false, handleImageDoubleClicked() emits its signals whatever m_imageDoubleClick holds;
// canEditAnchors() does the same for links.
bool TableEditRC::canEditImages() const
{
    return false;
}

bool TableEditRC::canEditAnchors() const
{
    return false;
}

// With true, m_noteDoubleClick decides: while it is set, handleNoteDoubleClicked() emits nothing.
bool TableEditRC::canEditNotes() const
{
    return true;
}

void TableEditRC::updateWordCount()
{ }

void TableEditRC::emitClicked()
{
    if (!m_doubleClickPending)
        emit clicked(m_clickedCell);
}

void TableEditRC::emitDoubleClicked()
{
    emit doubleClicked(m_clickedCell);
    // Cleared after the signal, so directly connected slots still find the double click pending.
    m_doubleClickPending = false;
}

void TableEditRC::emitAnchorClicked()
{
    if (m_doubleClickPending)
        return;
    // A leading '#' separates anchors from hyperlinks: "#total" goes out as anchorClicked,
    // "notes.html" as hyperlinkClicked. Each signal is sent in two forms, with and without the
    // cell, so a receiver connected to both is called twice.
    if (m_anchorTarget.startsWith(QLatin1Char('#'))) {
        emit anchorClicked(m_clickedCell, m_anchorTarget);
        emit anchorClicked(m_anchorTarget);
    } else {
        emit hyperlinkClicked(m_clickedCell, m_anchorTarget);
        emit hyperlinkClicked(m_anchorTarget);
    }
}

void TableEditRC::emitAnchorDoubleClickSignals()
{
    if (m_anchorTarget.startsWith(QLatin1Char('#'))) {
        emit anchorDoubleClicked(m_clickedCell, m_anchorTarget);
        emit anchorDoubleClicked(m_anchorTarget);
    } else {
        emit hyperlinkDoubleClicked(m_clickedCell, m_anchorTarget);
        emit hyperlinkDoubleClicked(m_anchorTarget);
    }
}

// Emits without asking the edit settings and leaves m_doubleClickPending alone, unlike
// handleAnchorDoubleClicked().
void TableEditRC::emitAnchorDoubleClicked()
{
    emitAnchorDoubleClickSignals();
}

void TableEditRC::handleAnchorDoubleClicked()
{
    if (!canEditAnchors() || !m_linkDoubleClick)
        emitAnchorDoubleClickSignals();
    // Cleared even when nothing was emitted; otherwise later single clicks would stay suppressed.
    // The image and note handlers do the same.
    m_doubleClickPending = false;
}

void TableEditRC::emitImageClicked()
{
    if (m_doubleClickPending)
        return;
    emit imageClicked(m_clickedCell, m_imageName);
    emit imageClicked(m_imageName);
}

void TableEditRC::handleImageDoubleClicked()
{
    if (!canEditImages() || !m_imageDoubleClick) {
        emit imageDoubleClicked(m_clickedCell, m_imageName);
        emit imageDoubleClicked(m_imageName);
    }
    m_doubleClickPending = false;
}

void TableEditRC::editImageClicked()
{ }

void TableEditRC::editHyperlinkClicked()
{ }

void TableEditRC::deleteHyperlinkClicked()
{ }

void TableEditRC::emitNoteClicked()
{
    if (m_doubleClickPending)
        return;
    emit noteClicked(m_clickedCell, m_noteText);
    emit noteClicked(m_noteText);
}

void TableEditRC::editNoteClicked()
{ }

void TableEditRC::handleNoteDoubleClicked()
{
    if (!canEditNotes() || !m_noteDoubleClick) {
        emit noteDoubleClicked(m_clickedCell, m_noteText);
        emit noteDoubleClicked(m_noteText);
    }
    m_doubleClickPending = false;
}

void TableEditRC::handleInsertNoteClicked()
{
    bool ok = false;
    const QString text
        = UIUtil::inputText(nullptr, tr("Edit Note"), tr("Note:"), QLineEdit::Normal, QString(), &ok);
    // A cancelled or empty input inserts nothing. The note goes to the clicked cell, which need
    // not be the one under the table cursor.
    if (ok && !text.isEmpty())
        insertNoteAt(text, m_clickedCell);
}

void TableEditRC::updateToolTips()
{ }

void TableEditRC::handleChangeBackgroundColorClicked()
{
    emit changeBackgroundColorClicked();
}

void TableEditRC::contextMenuEvent(QContextMenuEvent *event)
{
    // The grid has its own menu; the frame around it offers none.
    event->accept();
}

} // namespace Velto::TableEditUI
