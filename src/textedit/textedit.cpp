/*
 * A rich-text editor that caches the formatting at the cursor or across the selection and signals
 * the attributes that change. Cursor, selection and text changes lead to updateEditCache, which
 * keeps the old values, reads new ones and emits the differences. Return is spread over two
 * events: the press may be swallowed, and the release queues returnHit, which also brings back the
 * base style. The editing helpers work through a QTextCursor or the current character format. The
 * spelling job is requested in the constructor, the speech job on first use.
 */
#include "textedit/textedit.h"

#include "app/views/textjob.h"
#include "foundation/gui/imageinfo.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>

#include <cmath>

namespace Velto::TextEditUI {

namespace {

// Qt's weight scale: 50 normal, 63 demi-bold, 75 bold.
constexpr int boldWeightAbove = 57;

int flag(bool on)
{
    return on ? 1 : 0;
}

int listStyleOf(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    return list ? int(list->format().style()) : 0;
}

// What a character looks like: its own font properties over the document's default font.
QFont effectiveFont(const QTextCharFormat &format, const QFont &documentFont)
{
    return format.font().resolve(documentFont);
}

} // namespace

TextEdit::TextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    // The order of these connections matters, because Qt calls slots in the order they were
    // connected. The cache is refreshed before handleSelectionChanged and handleTextChanged run,
    // so a listener to selectionChanged(bool) already reads the new formatting.
    connect(this, &QTextEdit::cursorPositionChanged, this, &TextEdit::updateEditCache);
    connect(this, qOverload<>(&QTextEdit::selectionChanged), this, &TextEdit::updateEditCache);
    connect(this, &QTextEdit::textChanged, this, &TextEdit::updateEditCache);
    // Connected here, before an owner can connect to returnHit, so the base style is back in place
    // when the owner's slot runs.
    connect(this, &TextEdit::returnHit, this, &TextEdit::resetBaseStyle);
    connect(this, qOverload<>(&QTextEdit::selectionChanged), this, &TextEdit::handleSelectionChanged);
    connect(this, &QTextEdit::textChanged, this, &TextEdit::handleTextChanged);
    updateEditCache();
    if (ViewMan::TextJobFactory *factory = ViewMan::textJobFactory())
        m_spellJob = factory->createSpellJob(this);
}

TextEdit::~TextEdit() = default;

QFont TextEdit::editFont(bool *valid) const
{
    if (valid)
        *valid = m_fontValid;
    return m_font;
}

QColor TextEdit::editTextColor(bool *valid) const
{
    if (valid)
        *valid = m_colorValid;
    return m_color;
}

void TextEdit::setBaseStyle(const QFont &font, const QColor &color)
{
    m_baseFont = font;
    m_baseColor = color;
    m_hasBaseStyle = true;
}

void TextEdit::addContextMenuAction(const QString &text, QObject *receiver, const char *member)
{
    // Only the text of the slot is stored; the connection is made anew for each menu in
    // addExtraContextMenuActions.
    m_extraEntries.append({ text, receiver, QByteArray(member) });
}

bool TextEdit::canInsert(const QMimeData *source) const
{
    return source && canInsertFromMimeData(source);
}

bool TextEdit::canPaste() const
{
    const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && !isReadOnly() && canInsert(data);
}

void TextEdit::editPaste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data && !isReadOnly())
        insertFromMimeData(data);
}

void TextEdit::editPastePlainText()
{
    if (isReadOnly())
        return;
    const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    // insertPlainText replaces the selection, so an empty clipboard text must not get that far or
    // it would delete what is selected.
    if (!text.isEmpty())
        insertPlainText(text);
}

bool TextEdit::isUndoAvailable() const
{
    return document() && document()->isUndoAvailable();
}

bool TextEdit::isRedoAvailable() const
{
    return document() && document()->isRedoAvailable();
}

void TextEdit::addExtraContextMenuActions(QMenu *menu, const QPoint &pos)
{
    if (m_spellJob)
        m_spellJob->extendContextMenu(menu, pos);
    bool separated = false;
    for (const ExtraEntry &entry : qAsConst(m_extraEntries)) {
        // The receiver is a guarded pointer, so an entry whose receiver has been deleted is passed
        // over. The separator waits for the first live entry, and a menu without one gets no stray
        // line at its end.
        if (!entry.receiver)
            continue;
        if (!separated) {
            menu->addSeparator();
            separated = true;
        }
        QAction *action = menu->addAction(entry.text);
        // The string form of connect is needed because the slot arrives as SLOT() text. The action
        // belongs to the menu, so the connection goes when the menu is deleted.
        connect(action, SIGNAL(triggered()), entry.receiver.data(), entry.member.constData());
    }
}

QMenu *TextEdit::buildContextMenu(const QPoint &pos)
{
    QMenu *menu = createStandardContextMenu(pos);
    if (menu)
        addExtraContextMenuActions(menu, pos);
    return menu;
}

void TextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = buildContextMenu(event->pos());
    if (!menu)
        return;
    // exec runs its own event loop, in which the menu can be deleted along with its parent. The
    // guard is then null and deleting it does nothing; a plain pointer would be deleted twice.
    QPointer<QMenu> guard(menu);
    menu->exec(event->globalPos());
    delete guard.data();
}

void TextEdit::setListStyle(int style)
{
    QTextCursor cursor = textCursor();
    // The edit block joins the indent change and the list change into one undo step, so both ways
    // out of the method must end it.
    cursor.beginEditBlock();
    QTextBlockFormat blockFormat = cursor.blockFormat();
    if (style == 0) {
        // No list: the paragraph leaves its list.
        if (QTextList *list = cursor.currentList()) {
            list->remove(cursor.block());
            // The format is read again after the removal because a block format also records which
            // list the block belongs to. Writing back the copy taken earlier would put the
            // paragraph into the list again.
            blockFormat = cursor.blockFormat();
            blockFormat.setIndent(0);
            cursor.setBlockFormat(blockFormat);
        }
        cursor.endEditBlock();
        return;
    }
    QTextListFormat listFormat;
    // Inside a list the present format is kept and only its style changes. Outside one, the
    // paragraph's indent moves into the list: a paragraph at indent 2 gives a list at indent 3 and
    // is itself set to 0, so the indent is not counted twice.
    if (QTextList *list = cursor.currentList()) {
        listFormat = list->format();
    } else {
        listFormat.setIndent(blockFormat.indent() + 1);
        blockFormat.setIndent(0);
        cursor.setBlockFormat(blockFormat);
    }
    listFormat.setStyle(QTextListFormat::Style(style));
    // createList makes a new list out of the current or selected paragraphs, so the other items of
    // an existing list keep their old style.
    cursor.createList(listFormat);
    cursor.endEditBlock();
}

void TextEdit::setVerticalAlignment(int alignment)
{
    QTextCharFormat format;
    format.setVerticalAlignment(QTextCharFormat::VerticalAlignment(alignment));
    // Merging sets this one property and leaves the font, colours and the rest of the format as
    // they are.
    mergeCurrentCharFormat(format);
}

int TextEdit::listStyle() const
{
    const QTextList *list = textCursor().currentList();
    return list ? int(list->format().style()) : 0;
}

int TextEdit::verticalAlignment() const
{
    return int(currentCharFormat().verticalAlignment());
}

void TextEdit::removeSelectedText()
{
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

int TextEdit::cursorPosition() const
{
    return textCursor().position();
}

void TextEdit::setCursorPosition(int position)
{
    QTextCursor cursor = textCursor();
    // characterCount includes the closing paragraph mark, so the last valid position is one less.
    // For the text "abc" the count is 4 and positions run from 0 to 3; a request for 10 ends at 3
    // and one for -5 at 0.
    cursor.setPosition(qBound(0, position, qMax(0, document()->characterCount() - 1)));
    setTextCursor(cursor);
}

QFont TextEdit::documentDefaultFont() const
{
    return document() ? document()->defaultFont() : QFont();
}

void TextEdit::setDocumentDefaultFont(const QFont &font)
{
    if (document())
        document()->setDefaultFont(font);
}

void TextEdit::focusAtColumn(int column, bool lastLine)
{
    setFocus(Qt::OtherFocusReason);
    // A negative column means focus alone, and the cursor and selection stay as they were.
    if (column < 0)
        return;
    QTextCursor cursor = textCursor();
    if (lastLine) {
        cursor.movePosition(QTextCursor::End);
        // Start of line means the line as laid out, so in a wrapped last paragraph this is its
        // last visible row. That fits the columns sent by the arrow signals, which are also
        // counted within the laid-out line.
        cursor.movePosition(QTextCursor::StartOfLine);
    } else {
        cursor.movePosition(QTextCursor::Start);
    }
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    setTextCursor(cursor);
}

void TextEdit::fitHeightToText()
{
    // The width has to be set first, since the height depends on where the lines wrap. A document
    // height of 40.2 with a frame of 1 gives a minimum of 41 + 2 = 43; rounding down would cut the
    // last line.
    document()->setTextWidth(viewport()->width());
    // The frame too, so that the text fits without a scroll bar.
    setMinimumHeight(int(std::ceil(document()->size().height())) + 2 * frameWidth());
    updateGeometry();
}

void TextEdit::renewSpellHighlighter()
{
    if (m_spellJob)
        m_spellJob->documentReplaced();
}

ViewMan::TextJob *TextEdit::spellJob() const
{
    return m_spellJob;
}

ViewMan::TextJob *TextEdit::speechJob()
{
    // The pointer is guarded, so if the job has been deleted the next call asks the factory for
    // another. Without a factory each call tries again and returns null.
    if (!m_speechJob) {
        if (ViewMan::TextJobFactory *factory = ViewMan::textJobFactory())
            m_speechJob = factory->createSpeechJob(this);
    }
    return m_speechJob;
}

void TextEdit::applyHighlighterPenColor(const QColor &color)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    // A fully transparent colour serves as the eraser and takes the highlight off the selection,
    // which then stays selected.
    if (color.alpha() == 0) {
        unsetTextBackgroundColor();
        return;
    }
    QTextCharFormat format;
    format.setBackground(color);
    mergeCurrentCharFormat(format);
    // Further typing goes on without the highlight.
    cursor.setPosition(qMax(cursor.anchor(), cursor.position()));
    // The cursor goes to the later end of the selection, whichever way it was dragged: anchor 12
    // and position 5 both lead to 12. This must come before the second merge, because with the
    // selection still in place that merge would remove the highlight just applied.
    setTextCursor(cursor);
    QTextCharFormat plain;
    plain.setBackground(Qt::NoBrush);
    mergeCurrentCharFormat(plain);
}

void TextEdit::unsetTextBackgroundColor()
{
    QTextCharFormat format;
    format.setBackground(Qt::NoBrush);
    mergeCurrentCharFormat(format);
}

void TextEdit::resetTextBackgroundColor()
{
    // The background is removed through a selection of the whole text, so the user's cursor and
    // selection are saved first. Format changes move no characters, and the saved positions still
    // fit afterwards.
    const QTextCursor kept = textCursor();
    selectAll();
    unsetTextBackgroundColor();
    setTextCursor(kept);
}

void TextEdit::keyPressEvent(QKeyEvent *event)
{
    // The press is swallowed so that no new paragraph is inserted; keyReleaseEvent reports the key
    // instead. Modifiers are not looked at, so Shift+Return is held back as well.
    if (m_returnHitMode && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TextEdit::keyReleaseEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (m_returnHitMode || m_hasBaseStyle)) {
        // A key held down sends repeated releases marked as auto-repeat, and these are skipped so
        // that one long press counts once. The zero timer puts returnHit after this event has been
        // handled, and as the editor is the timer's context, a pending hit is dropped if the
        // editor is deleted.
        if (!event->isAutoRepeat())
            QTimer::singleShot(0, this, &TextEdit::emitReturnHit);
        if (m_returnHitMode) {
            event->accept();
            return;
        }
    } else if (m_arrowNavigation && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // The press has moved the cursor already: it is the new position that cannot go further.
        const bool up = key == Qt::Key_Up;
        QTextCursor probe = textCursor();
        // The probe is a copy, so testing for a further line leaves the real cursor alone. A
        // read-only editor counts as being at the edge on each Up or Down release.
        const bool atEdge = isReadOnly() || !probe.movePosition(up ? QTextCursor::Up : QTextCursor::Down);
        if (atEdge) {
            const int column = textCursor().columnNumber();
            if (up)
                emit arrowUpHitAtTop(column);
            else
                emit arrowDownHitAtBottom(column);
        }
    }
    // While the current format is a link, releases other than the arrow keys stop here and do not
    // reach QTextEdit.
    if (currentCharFormat().isAnchor() && key != Qt::Key_Left && key != Qt::Key_Up && key != Qt::Key_Right
        && key != Qt::Key_Down) {
        event->accept();
        return;
    }
    QTextEdit::keyReleaseEvent(event);
}

void TextEdit::focusInEvent(QFocusEvent *event)
{
    if (m_autoFitHeight)
        fitHeightToText();
    QTextEdit::focusInEvent(event);
}

void TextEdit::resizeEvent(QResizeEvent *event)
{
    // Fitting changes the height, which causes another resize event. Reacting to the width alone
    // keeps that from running in a circle, and only the width alters the wrapping.
    if (m_autoFitHeight && event->size().width() != event->oldSize().width())
        fitHeightToText();
    QTextEdit::resizeEvent(event);
}

void TextEdit::dragEnterEvent(QDragEnterEvent *event)
{
    setFocus(Qt::OtherFocusReason);
    QTextEdit::dragEnterEvent(event);
}

void TextEdit::updateEditCache()
{
    // The old values are copied before either reader overwrites the members. The signals go out
    // after all members are new, so a slot for one attribute can read the others consistently.
    const QString family = m_family;
    const QFont font = m_font;
    const bool fontValid = m_fontValid;
    const int size = m_size;
    const QColor color = m_color;
    const bool colorValid = m_colorValid;
    const int bold = m_bold;
    const int italic = m_italic;
    const int underline = m_underline;
    const int verticalAlignment = m_verticalAlignment;
    const int listStyle = m_listStyle;

    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        readCacheOfSelection(cursor);
    else
        readCacheAtCursor();

    if (m_family != family)
        emit editFontFamilyChanged(m_family);
    if (m_font != font || m_fontValid != fontValid)
        emit editFontChanged(m_font, m_fontValid);
    if (m_size != size)
        emit editFontSizeChanged(m_size);
    if (m_color != color || m_colorValid != colorValid)
        emit editTextColorChanged(m_color, m_colorValid);
    if (m_bold != bold)
        emit editFontBoldChanged(m_bold);
    if (m_italic != italic)
        emit editFontItalicChanged(m_italic);
    if (m_underline != underline)
        emit editFontUnderlineChanged(m_underline);
    if (m_verticalAlignment != verticalAlignment)
        emit editVerticalAlignmentChanged(m_verticalAlignment);
    if (m_listStyle != listStyle)
        emit editTextListFormatChanged(m_listStyle);
}

void TextEdit::readCacheAtCursor()
{
    const QTextCharFormat format = currentCharFormat();
    m_font = effectiveFont(format, documentDefaultFont());
    m_fontValid = true;
    m_family = UIUtil::primaryFontFamily(m_font);
    m_size = m_font.pointSize();
    // With the boundary at 57, a medium weight is not yet bold, while demi-bold at 63 is.
    m_bold = flag(m_font.weight() > boldWeightAbove);
    m_italic = flag(m_font.style() != QFont::StyleNormal);
    m_underline = flag(m_font.underline());
    // Text without a colour of its own gives the colour of a default brush, which is black, and
    // still counts as valid.
    m_color = format.foreground().color();
    m_colorValid = true;
    m_verticalAlignment = int(format.verticalAlignment());
    m_listStyle = listStyle();
}

// Walks the format fragments of the selection, not its characters, so a long selection stays cheap.
void TextEdit::readCacheOfSelection(const QTextCursor &cursor)
{
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QFont documentFont = documentDefaultFont();
    QTextDocument *doc = document();
    // True until the first fragment inside the selection has filled the cache. Later fragments are
    // compared with it and can only turn an attribute into its mixed value.
    bool first = true;
    QFont firstFont;
    // Long texts repeat a few formats: each is compared once.
    QSet<int> seenFormats;
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        // A selection that ends right at the start of a paragraph takes in none of its text. With
        // a selection from 3 to 10, a block starting at 10 must not make the result mixed.
        if (block.position() == end && block.position() > start)
            break;
        const int style = listStyleOf(block);
        if (!first && m_listStyle != -1 && style != m_listStyle)
            m_listStyle = -1;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fragments that end before or at the start of the selection are left out: one at 0
            // with length 5 does not belong to a selection starting at 5.
            if (!fragment.isValid() || fragment.position() + fragment.length() <= start)
                continue;
            if (fragment.position() >= end)
                break;
            // Skipping a known format index loses nothing, as the same index means the same
            // format. List styles belong to blocks and were compared above, outside this shortcut.
            if (!first && seenFormats.contains(fragment.charFormatIndex()))
                continue;
            seenFormats.insert(fragment.charFormatIndex());
            const QTextCharFormat format = fragment.charFormat();
            const QFont font = effectiveFont(format, documentFont);
            const QColor color = format.foreground().color();
            const int bold = flag(font.weight() > boldWeightAbove);
            const int italic = flag(font.style() != QFont::StyleNormal);
            const int underline = flag(font.underline());
            const int verticalAlignment = int(format.verticalAlignment());
            if (first) {
                first = false;
                firstFont = font;
                m_font = font;
                m_fontValid = true;
                m_family = UIUtil::primaryFontFamily(font);
                m_size = font.pointSize();
                m_bold = bold;
                m_italic = italic;
                m_underline = underline;
                m_color = color;
                m_colorValid = true;
                m_verticalAlignment = verticalAlignment;
                m_listStyle = style;
                continue;
            }
            // The comparison uses firstFont because m_font is reset at the first difference. The
            // cached family, size and flags still hold the first fragment's values until they
            // differ, so 12 pt bold followed by 12 pt normal leaves the size at 12 and sets bold
            // to -1.
            if (font != firstFont) {
                m_font = QFont();
                m_fontValid = false;
                if (UIUtil::primaryFontFamily(font) != m_family)
                    m_family.clear();
                if (font.pointSize() != m_size)
                    m_size = -1;
                if (bold != m_bold)
                    m_bold = -1;
                if (italic != m_italic)
                    m_italic = -1;
                if (underline != m_underline)
                    m_underline = -1;
            }
            if (m_colorValid && color != m_color) {
                m_color = QColor();
                m_colorValid = false;
            }
            if (m_verticalAlignment != -1 && verticalAlignment != m_verticalAlignment)
                m_verticalAlignment = -1;
        }
    }
    // No fragment was met, as when the selection covers only empty paragraphs, so the format at
    // the cursor is used.
    if (first)
        readCacheAtCursor();
}

void TextEdit::resetBaseStyle()
{
    if (!m_hasBaseStyle)
        return;
    setDocumentDefaultFont(m_baseFont);
    setCurrentFont(m_baseFont);
    setTextColor(m_baseColor);
    QTextCharFormat format;
    format.setFont(m_baseFont);
    format.setForeground(QBrush(m_baseColor));
    format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    // This replaces the current format where the other helpers merge into it, so a highlight, link
    // or raised script from the paragraph before does not carry over.
    setCurrentCharFormat(format);
}

void TextEdit::emitReturnHit()
{
    emit returnHit();
}

void TextEdit::handleTextChanged()
{
    if (m_autoFitHeight)
        fitHeightToText();
}

void TextEdit::handleSelectionChanged()
{
    emit selectionChanged(textCursor().hasSelection());
}

} // namespace Velto::TextEditUI
