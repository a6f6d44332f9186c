// How the rich-text editor answers the mouse, the keys and the context menu.
#include "textedit/texteditrc.h"

#include "richtext/anchortag.h"
#include "richtext/imgtag.h"
#include "richtext/openurl.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTimer>

namespace Velto::TextEditUI {

namespace {

// Whether action is the standard menu's entry that deletes the selection.
bool isDeleteEntry(const QAction *action)
{
    if (action->isSeparator())
        return false;
    // The object name is tried first because it does not depend on the menu's language; the
    // caption test below matches the English word alone.
    if (action->objectName() == QLatin1String("edit-delete"))
        return true;
    QString text = action->text();
    // Cuts the shortcut part and the mnemonic sign, so "&Delete\tDel" becomes "Delete" and matches
    // after lowering. Without a tab, indexOf gives -1 and left(-1) returns the whole caption.
    text = text.left(text.indexOf(QLatin1Char('\t'))).remove(QLatin1Char('&'));
    return text.toLower() == QLatin1String("delete");
}

// Decides which signals report a link and whether it is opened: "#top" stays inside the text,
// while an address without the leading # goes to the hyperlink signals. An empty href counts as
// not internal.
bool isInternalAnchor(const QString &href)
{
    return href.startsWith(QLatin1Char('#'));
}

} // namespace

// One slot is held at a time. A later call overwrites the earlier slot and restarts the timer,
// which is how a double click drops the single click that came before it.
void TextEditRC::scheduleClick(ClickSlot slot)
{
    m_pendingClick = slot;
    // The wait must outlast the double-click interval, or the single click would be reported
    // before the second press arrives. With an interval of 400 ms the timer runs for 480 ms.
    m_clickTimer->start(int(1.2 * QApplication::doubleClickInterval()));
}

void TextEditRC::runPendingClick()
{
    const ClickSlot slot = m_pendingClick;
    // Cleared before the call, because the slot may open a dialog or run signal handlers that
    // schedule another click; clearing it afterwards would wipe that one out.
    m_pendingClick = nullptr;
    if (slot)
        (this->*slot)();
}

// Tests the two characters around the nearest cursor position. For a character between positions 4
// and 5, a point on its right half gives nearest 5 and the candidate 4 hits; on its left half
// nearest is 4, candidate 3 misses and candidate 4 hits. Both halves return position 5.
QTextCursor TextEditRC::cursorAfterCharacterAt(const QPoint &pos) const
{
    const QTextCursor nearest = cursorForPosition(pos);
    // The nearest boundary lies on either side of the character under the point.
    for (int candidate : { nearest.position() - 1, nearest.position() }) {
        // At the start of the document nearest is 0, so the first candidate would be -1.
        if (candidate < 0)
            continue;
        QTextCursor left(document());
        left.setPosition(candidate);
        QTextCursor right(left);
        // At the end of a paragraph NextCharacter steps into the next block. That step crosses no
        // visible character, so it must not count as a hit.
        if (!right.movePosition(QTextCursor::NextCharacter) || right.block() != left.block())
            continue;
        const QRect from = cursorRect(left);
        const QRect to = cursorRect(right);
        // Edges on different lines, as at a line wrap, do not enclose a character. The smaller and
        // larger x are taken because in right-to-left text the following position lies to the
        // left. The right edge is excluded, so a point on a shared edge belongs to one character.
        if (from.top() == to.top() && pos.x() >= qMin(from.x(), to.x()) && pos.x() < qMax(from.x(), to.x()))
            return right;
    }
    return nearest;
}

void TextEditRC::copyToSelectionClipboard(const QTextCursor &cursor)
{
    // Only the X11 selection: a click never replaces what the user copied.
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection() || !cursor.hasSelection())
        return;
    // createMimeDataFromSelection reads the widget's own selection, so the given cursor is put in
    // for the call and the former one is set again afterwards.
    const QTextCursor kept = textCursor();
    setTextCursor(cursor);
    QMimeData *data = createMimeDataFromSelection();
    setTextCursor(kept);
    // The clipboard takes ownership of the data.
    clipboard->setMimeData(data, QClipboard::Selection);
}

void TextEditRC::mousePressEvent(QMouseEvent *event)
{
    // Kept for the release, which compares the two positions to tell a click from a drag.
    m_pressPos = event->pos();
    TextEdit::mousePressEvent(event);
}

void TextEditRC::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first, so the selections set below are not undone by its own handling of
    // the release.
    TextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The end of a drag that selected text is no click.
    if ((event->pos() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        return;
    // The release that ends a double click leaves the report to the double click.
    if (m_doubleClickPending && m_clickTimer->isActive())
        return;
    m_contextCursor = cursorForPosition(event->pos());
    // Links are tested before notes and images, so a picture inside a link counts as the link. The
    // double click and the tool tips use the same order.
    const QString href = anchorAt(event->pos());
    if (!href.isEmpty()) {
        m_contextCursor = selectHyperlink(m_contextCursor);
        setTextCursor(m_contextCursor);
        copyToSelectionClipboard(m_contextCursor);
        // Here a single click follows the link, so it is scheduled with the slot that reports a
        // double click and opens outside addresses.
        if (isReadOnly() || (event->modifiers() & Qt::ControlModifier)) {
            m_clickedHyperlink = href;
            scheduleClick(&TextEditRC::emitAnchorDoubleClicked);
            return;
        }
        // In an editable text without Ctrl the click just selects the link and is reported as a
        // plain click.
        scheduleClick(&TextEditRC::emitClicked);
        return;
    }
    const QTextCursor onCharacter = cursorAfterCharacterAt(event->pos());
    // A note is itself an image in the text, so it must be recognised before the general image
    // test. Its cursor is remembered but the note is not selected.
    const QString note = noteBefore(onCharacter);
    if (!note.isEmpty()) {
        m_clickedNote = note;
        m_contextCursor = onCharacter;
        scheduleClick(&TextEditRC::emitNoteClicked);
        return;
    }
    const QString image = imageTagBefore(onCharacter);
    if (!image.isEmpty()) {
        m_clickedImage = image;
        m_contextCursor = selectImage(onCharacter);
        setTextCursor(m_contextCursor);
        copyToSelectionClipboard(m_contextCursor);
        scheduleClick(&TextEditRC::emitImageClicked);
        return;
    }
    scheduleClick(&TextEditRC::emitClicked);
}

// Qt delivers press, release, double click, release. The first release has already scheduled a
// single click; scheduling here replaces it, and the branches mirror those of the release.
void TextEditRC::mouseDoubleClickEvent(QMouseEvent *event)
{
    TextEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Stays set until the delayed double-click slot clears it. Until then the closing release
    // returns early and the single-click slots stay silent.
    m_doubleClickPending = true;
    m_contextCursor = cursorForPosition(event->pos());
    const QString href = anchorAt(event->pos());
    if (!href.isEmpty()) {
        m_contextCursor = selectHyperlink(m_contextCursor);
        setTextCursor(m_contextCursor);
        // The address is stored because the slot runs later, when the pointer may be elsewhere.
        // Whether to edit or to report is decided there too.
        m_clickedHyperlink = href;
        scheduleClick(&TextEditRC::handleAnchorDoubleClicked);
        return;
    }
    const QTextCursor onCharacter = cursorAfterCharacterAt(event->pos());
    const QString note = noteBefore(onCharacter);
    if (!note.isEmpty()) {
        m_clickedNote = note;
        m_contextCursor = onCharacter;
        scheduleClick(&TextEditRC::handleNoteDoubleClicked);
        return;
    }
    const QString image = imageTagBefore(onCharacter);
    if (!image.isEmpty()) {
        m_clickedImage = image;
        m_contextCursor = selectImage(onCharacter);
        setTextCursor(m_contextCursor);
        scheduleClick(&TextEditRC::handleImageDoubleClicked);
        return;
    }
    scheduleClick(&TextEditRC::emitDoubleClicked);
}

void TextEditRC::mouseMoveEvent(QMouseEvent *event)
{
    TextEdit::mouseMoveEvent(event);
    const QString href = anchorAt(event->pos());
    if (!href.isEmpty()) {
        // The address goes into an HTML tool tip, so characters such as & and < must be escaped to
        // show as typed.
        const QString shown = hyperlinkDisplayText(href).toHtmlEscaped();
        if (isReadOnly())
            setToolTip(tr("<html>%1<br><b>Click to follow link.</b></html>").arg(shown));
        else
            setToolTip(
                tr("<html>%1<br><b>%2+Click to follow link.</b></html>").arg(shown, QStringLiteral("Ctrl")));
        return;
    }
    const QString note = noteBefore(cursorAfterCharacterAt(event->pos()));
    if (!note.isEmpty()) {
        if (isReadOnly() || !canHaveNotes())
            setToolTip(note);
        else
            setToolTip(tr("<html>%1<br><b>Click to edit note.</b></html>").arg(note.toHtmlEscaped()));
        return;
    }
    // Without this the tip of the last link or note would remain while the pointer is over plain
    // text.
    setToolTip(QString());
}

void TextEditRC::keyPressEvent(QKeyEvent *event)
{
    // Applies to keys that enter a printable character, not to shortcuts. It has to run before the
    // cursor is read below, since it can move the cursor to a new paragraph.
    if (!isReadOnly() && !event->text().isEmpty() && event->text().at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        leaveHorizontalRule();
    const int key = event->key();
    QTextCursor cursor = textCursor();
    if (key == Qt::Key_Delete && !cursor.hasSelection()) {
        QTextCursor next = cursor;
        // charFormat describes the character before a cursor, so a copy is moved one step to
        // inspect the character that Delete would remove. With a link from 10 to 15 and the cursor
        // at 10, the copy stands at 11 and the whole link gets selected; the next Delete finds a
        // selection and removes it.
        if (next.movePosition(QTextCursor::NextCharacter) && next.charFormat().isAnchor()
            && !next.charFormat().anchorHref().isEmpty()) {
            m_contextCursor = selectHyperlink(next);
            setTextCursor(m_contextCursor);
            event->accept();
            return;
        }
    }
    if (currentCharFormat().isAnchor() && !currentCharFormat().anchorHref().isEmpty()) {
        switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            if (!cursor.hasSelection()) {
                // The first key selects the link; the second removes the selection as usual.
                m_contextCursor = selectHyperlink(cursor);
                setTextCursor(m_contextCursor);
                event->accept();
                return;
            }
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // Drops the selection of the remembered cursor; the visible cursor is moved by the
            // base class below.
            m_contextCursor.clearSelection();
            break;
        default:
            if (!cursor.hasSelection()) {
                // Typing at the end of a link continues in the text after it, not in the link.
                QTextCursor next = cursor;
                // The following character is no anchor, so the cursor stands at the end of the
                // link. Inside a link the format is left alone and typing extends it.
                if (next.movePosition(QTextCursor::NextCharacter) && !next.charFormat().isAnchor()) {
                    if (!next.charFormat().isImageFormat()) {
                        setCurrentCharFormat(next.charFormat());
                    } else {
                        // An image's format would make the typed letters images: only the link ends.
                        QTextCharFormat format = currentCharFormat();
                        format.setAnchor(false);
                        // setAnchor(false) leaves the address in the format, so it is removed
                        // separately.
                        format.clearProperty(QTextFormat::AnchorHref);
                        setCurrentCharFormat(format);
                    }
                }
            }
            break;
        }
    }
    TextEdit::keyPressEvent(event);
}

// Delayed click reports

void TextEditRC::emitLinkPair(bool doubleClick, const QString &href)
{
    // Both forms of the chosen signal are sent, first the one with the cursor, then the one with
    // the address alone.
    if (isInternalAnchor(href)) {
        if (doubleClick) {
            emit anchorDoubleClicked(m_contextCursor, href);
            emit anchorDoubleClicked(href);
        } else {
            emit anchorClicked(m_contextCursor, href);
            emit anchorClicked(href);
        }
    } else if (doubleClick) {
        emit hyperlinkDoubleClicked(m_contextCursor, href);
        emit hyperlinkDoubleClicked(href);
    } else {
        emit hyperlinkClicked(m_contextCursor, href);
        emit hyperlinkClicked(href);
    }
}

void TextEditRC::emitClicked()
{
    if (!m_doubleClickPending)
        emit clicked(m_contextCursor);
}

void TextEditRC::emitDoubleClicked()
{
    // Cleared before the signal goes out, so a click that arrives while a handler runs is not
    // taken for part of this double click.
    m_doubleClickPending = false;
    emit doubleClicked(m_contextCursor);
}

void TextEditRC::emitAnchorClicked()
{
    if (!m_doubleClickPending)
        emitLinkPair(false, m_clickedHyperlink);
}

void TextEditRC::emitAnchorDoubleClicked()
{
    // A copy, because handlers of the signals may cause another click to change the member; the
    // address opened must be the one reported.
    const QString href = m_clickedHyperlink;
    emitLinkPair(true, href);
    if (!isInternalAnchor(href))
        UIUtil::openUrl(href);
}

void TextEditRC::handleAnchorDoubleClicked()
{
    m_doubleClickPending = false;
    // Editing needs the subclass's consent, the switch of this editor and a writable text.
    // Otherwise the double click is reported, and the address is not opened here.
    if (canEditHyperlinks() && m_hyperlinksEditable && !isReadOnly())
        editHyperlinkClicked();
    else
        emitLinkPair(true, m_clickedHyperlink);
}

void TextEditRC::emitImageClicked()
{
    if (m_doubleClickPending)
        return;
    emit imageClicked(m_contextCursor, m_clickedImage);
    emit imageClicked(m_clickedImage);
}

void TextEditRC::handleImageDoubleClicked()
{
    m_doubleClickPending = false;
    if (canEditImages() && m_imagesEditable && !isReadOnly()) {
        editImageClicked();
        return;
    }
    emit imageDoubleClicked(m_contextCursor, m_clickedImage);
    emit imageDoubleClicked(m_clickedImage);
}

void TextEditRC::emitNoteClicked()
{
    if (m_doubleClickPending)
        return;
    emit noteClicked(m_contextCursor, m_clickedNote);
    emit noteClicked(m_clickedNote);
}

void TextEditRC::handleNoteDoubleClicked()
{
    m_doubleClickPending = false;
    if (canHaveNotes() && m_notesEditable && !isReadOnly()) {
        editNoteClicked();
        return;
    }
    emit noteDoubleClicked(m_contextCursor, m_clickedNote);
    emit noteDoubleClicked(m_clickedNote);
}

// Edit and delete commands

void TextEditRC::editHyperlinkClicked()
{
    if (isReadOnly())
        return;
    // The remembered cursor may carry no selection, as after the context menu, so the link is
    // selected afresh; if none is found there, nothing happens.
    const QTextCursor link = selectHyperlink(m_contextCursor);
    if (!link.hasSelection())
        return;
    UIUtil::AnchorTag tag;
    tag.name = QStringLiteral("a");
    tag.setAttribute(QStringLiteral("href"), m_clickedHyperlink);
    tag.setText(link.selectedText());
    const UIUtil::AnchorTag edited = editAnchorTag(tag);
    // An unchanged tag, as after a cancelled dialog, leaves the document untouched.
    if (edited == tag)
        return;
    // Idea anchors keep the braces of their identity.
    QString href = edited.url().toString();
    // Turning the url into text can leave braces percent-encoded: "%7Babc%7D" becomes "{abc}"
    // again.
    href.replace(QLatin1String("%7B"), QLatin1String("{"), Qt::CaseInsensitive);
    href.replace(QLatin1String("%7D"), QLatin1String("}"), Qt::CaseInsensitive);
    // Starting from the link's own format keeps its font and colour; just the anchor part is
    // replaced. An empty address turns the link into ordinary text.
    QTextCharFormat format = link.charFormat();
    format.setAnchor(!href.isEmpty());
    format.setAnchorHref(href);
    QTextCursor replace(link);
    // insertText replaces the selected link. When the text was emptied the address is shown
    // instead, so the link stays visible.
    replace.insertText(edited.text.isEmpty() ? href : edited.text, format);
}

void TextEditRC::deleteHyperlinkClicked()
{
    if (isReadOnly())
        return;
    QTextCursor link = selectHyperlink(m_contextCursor);
    if (!link.hasSelection())
        return;
    // The link is removed through its own cursor, text included. Qt adjusts the kept cursor to the
    // removal, so the user's place in the text survives.
    const QTextCursor kept = textCursor();
    link.removeSelectedText();
    setTextCursor(kept);
}

void TextEditRC::editImageClicked()
{
    if (isReadOnly())
        return;
    const UIUtil::ImgTag tag(m_clickedImage);
    const UIUtil::ImgTag edited = editImageTag(tag);
    if (edited == tag)
        return;
    QTextCursor image = selectImage(m_contextCursor);
    if (!image.hasSelection())
        return;
    // The existing format is the base, so properties the dialog does not handle survive. A size of
    // 0 or less means unchanged: an edited width of 300 with height 0 sets the width and keeps the
    // old height.
    QTextImageFormat format = image.charFormat().toImageFormat();
    format.setName(edited.src());
    if (edited.width() > 0)
        format.setWidth(edited.width());
    if (edited.height() > 0)
        format.setHeight(edited.height());
    image.setCharFormat(format);
}

void TextEditRC::editNoteClicked()
{
    if (isReadOnly() || !canHaveNotes())
        return;
    const QString text = editNoteText(m_clickedNote);
    // A cancelled dialog returns the starting text, so the note is not replaced.
    if (text != m_clickedNote)
        replaceNote(m_contextCursor, text);
}

void TextEditRC::replaceNote(QTextCursor cursor, const QString &text)
{
    QTextCursor note = selectImage(cursor);
    // An ordinary image also gives a selection, so the note text is checked as well; otherwise a
    // picture could be deleted here.
    if (!note.hasSelection() || noteBefore(QTextCursor(note)).isNull())
        return;
    // A text of nothing but spaces keeps the old note. This must be tested before the removal
    // below.
    if (text.trimmed().isEmpty())
        return;
    note.removeSelectedText();
    // After the removal the cursor stands in the gap, so the new note takes the old one's place.
    insertNote(text, note);
}

void TextEditRC::handleInsertNoteClicked()
{
    // Uses the position stored when the context menu was built, not the place of the text cursor.
    askAndInsertNote(m_contextCursor);
}

void TextEditRC::updateToolTips()
{ }

void TextEditRC::handleChangeBackgroundColorClicked()
{
    emit changeBackgroundColorClicked();
}

// The context menu

QMenu *TextEditRC::buildContextMenu(const QPoint &pos)
{
    QMenu *menu = createStandardContextMenu(pos);
    if (!menu)
        return nullptr;
    // A copy of the list, because inserting entries in the loop changes the menu's own.
    const QList<QAction *> standard = menu->actions();
    for (QAction *entry : standard) {
        if (!isDeleteEntry(entry))
            continue;
        QAction *paste = new QAction(tr("Paste as P&lain Text"), menu);
        paste->setEnabled(canPaste());
        connect(paste, &QAction::triggered, this, &TextEditRC::editPastePlainText);
        // Puts the entry directly before Delete. If no Delete entry is recognised, the menu gets
        // no plain-text paste. The menu is the action's parent and deletes it.
        menu->insertAction(entry, paste);
    }
    if (m_backgroundColorEntry && canChangeBackgroundColor()) {
        menu->addSeparator();
        menu->addAction(tr("Background C&olor..."), this, &TextEditRC::handleChangeBackgroundColorClicked);
    }
    const QString href = anchorAt(pos);
    const QTextCursor onCharacter = cursorAfterCharacterAt(pos);
    const QString note = noteBefore(onCharacter);
    const QString image = imageTagBefore(onCharacter);
    if (canHaveNotes() && m_notesEditable && !isReadOnly() && href.isEmpty() && note.isEmpty()
        && image.isEmpty()) {
        // The entries' slots take no arguments, so the place and the clicked text are left in
        // members for them to read when an entry is chosen.
        m_contextCursor = cursorForPosition(pos);
        menu->addSeparator();
        menu->addAction(tr("Insert &Note..."), this, &TextEditRC::handleInsertNoteClicked);
    }
    if (canEditHyperlinks() && !href.isEmpty()) {
        m_contextCursor = cursorForPosition(pos);
        m_clickedHyperlink = href;
        menu->addSeparator();
        menu->addAction(tr("Edit &Hyperlink..."), this, &TextEditRC::editHyperlinkClicked);
        menu->addAction(tr("Delete Hyperlink"), this, &TextEditRC::deleteHyperlinkClicked);
    }
    if (canHaveNotes() && m_notesEditable && !note.isEmpty()) {
        // The cursor stands just after the note, where editNoteClicked expects to find it.
        m_contextCursor = onCharacter;
        m_clickedNote = note;
        menu->addSeparator();
        menu->addAction(tr("Edit N&ote..."), this, &TextEditRC::editNoteClicked);
    } else if (canEditImages() && !image.isEmpty()) {
        m_contextCursor = onCharacter;
        m_clickedImage = image;
        menu->addSeparator();
        menu->addAction(tr("Edit &Image..."), this, &TextEditRC::editImageClicked);
    }
    // Called last, so actions that a subclass appends come after the entries above.
    addExtraContextMenuActions(menu, pos);
    return menu;
}

} // namespace Velto::TextEditUI
