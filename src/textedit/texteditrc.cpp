/*
 * Extends the text edit with a delayed word count, embedded pictures, links and notes. Pasted data
 * enters through insertFromMimeData(), which sends URLs and images to the insert methods and the
 * rest to the base class. A picture's pixels go into the resource container and the document keeps
 * a name; loadResource() turns that name back into pixels when the document asks for them. A note
 * is an image whose name carries its text, so it needs no stored pixels. The insert methods change
 * nothing in a read-only editor.
 */
#include "textedit/texteditrc.h"

#include "icons/pixmapdatabase.h"
#include "richtext/anchortag.h"
#include "richtext/imgtag.h"
#include "richtext/resourcecontainer.h"
#include "textedit/localimagefile.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/messageboxes.h"
#include "widgets/text/paragraphstructurehighlighter.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace Velto::TextEditUI {

namespace {

// Decides what countWords() takes as part of a word. Marks count, so a letter followed by a
// separate combining accent does not break the word in two.
bool isWordCodePoint(uint code)
{
    // Tested apart because Unicode classes the underscore as punctuation, which the switch below
    // would reject.
    if (code == '_')
        return true;
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        return true;
    default:
        return false;
    }
}

// The local path a resource URL names: file URLs and URLs without a scheme (relative to the working
// folder, as QTextDocument would read them); empty for every other scheme.
QString localResourcePath(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme().isEmpty())
        return url.path();
    return QString();
}

// A note text: one line, bounded.
QString cleanNoteText(const QString &text)
{
    // Characters are replaced one for one, so a "\r\n" turns into two spaces and the length does
    // not change before the cut at the end.
    QString line = text;
    for (QChar &c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return line.left(TextEditRC::maxNoteLength);
}

} // namespace

TextEditRC::TextEditRC(QWidget *parent, UIUtil::ResourceContainer *resources)
    : TextEdit(parent)
    , m_wordCountTimer(new QTimer(this))
    , m_resources(resources)
    , m_clickTimer(new QTimer(this))
{
    // Both timers fire once per start and are children of the editor, which deletes them.
    m_wordCountTimer->setSingleShot(true);
    m_wordCountTimer->setInterval(wordCountDelayMs);
    connect(m_wordCountTimer, &QTimer::timeout, this, &TextEditRC::updateWordCount);
    m_clickTimer->setObjectName(QStringLiteral("clickTimer"));
    m_clickTimer->setSingleShot(true);
    connect(m_clickTimer, &QTimer::timeout, this, &TextEditRC::runPendingClick);
    connect(this, &QTextEdit::textChanged, this, [this] {
        // A running timer is not restarted. The count thus follows the first change by a fixed
        // delay and keeps up during steady typing, instead of waiting for a pause.
        if (m_wordCountEnabled && !m_wordCountTimer->isActive())
            m_wordCountTimer->start();
    });
    connect(this, &QTextEdit::textChanged, this, &TextEditRC::updateToolTips);
    // Without tracking, Qt reports mouse moves only while a button is held. The viewport is a
    // widget of its own and needs the setting too.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

TextEditRC::~TextEditRC() = default;

void TextEditRC::setWordCountEnabled(bool on)
{
    if (on == m_wordCountEnabled)
        return;
    m_wordCountEnabled = on;
    // Switching on counts at once. Switching off just stops the timer, and the last count is kept,
    // so switching on again signals nothing if the number is still the same.
    updateWordCount();
}

// In "don't stop" the apostrophe ends one run, the space ends a second and the end of the text
// closes the third, which gives 3. An underscore does not split: "a_b" is one word.
int TextEditRC::countWords(const QString &text)
{
    // Counts the ends of runs of word characters; a character of the astral planes is a pair.
    int count = 0;
    bool inWord = false;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        uint code = text.at(i).unicode();
        // Both halves are needed to look up the category, and the second must then be skipped. A
        // lone surrogate is looked up as it is and counts as no word character.
        if (QChar::isHighSurrogate(code) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        const bool word = isWordCodePoint(code);
        if (inWord && !word)
            ++count;
        inWord = word;
    }
    // A run that reaches the end has no following character to close it, so it is added here: "one
    // two" counts 1 at the space and returns 2.
    return inWord ? count + 1 : count;
}

void TextEditRC::updateWordCount()
{
    // A direct call also cancels a pending one, so the same text is not counted twice.
    m_wordCountTimer->stop();
    if (!m_wordCountEnabled)
        return;
    const int count = countWords(document()->toPlainText());
    if (count == m_wordCount)
        return;
    m_wordCount = count;
    emit wordCountChanged(count);
}

void TextEditRC::setEnableParagraphStructureHighlighter(bool on)
{
    if (on) {
        // Created when first switched on and merely disabled afterwards, so the object and its
        // settings last. The two setters below do nothing before it exists, so enable it before
        // setting a style or colours.
        if (!m_highlighter)
            m_highlighter = new UIUtil::ParagraphStructureHighlighter(this);
        m_highlighter->setEnabled(true);
    } else if (m_highlighter) {
        m_highlighter->setEnabled(false);
    }
}

bool TextEditRC::paragraphStructureHighlighterEnabled() const
{
    return m_highlighter && m_highlighter->enabled();
}

void TextEditRC::setParagraphStructureHighlighterStyle(int style)
{
    if (m_highlighter)
        m_highlighter->setStyle(style);
}

void TextEditRC::setParagraphStructureHighlighterElementColor(int element, const QColor &color)
{
    if (m_highlighter)
        m_highlighter->setElementColor(element, color);
}

// Embedded objects

QString TextEditRC::imageTagBefore(const QTextCursor &cursor)
{
    // charFormat() describes the character before the cursor, or the first character when the
    // cursor is at the start of a paragraph that is not empty.
    const QTextCharFormat format = cursor.charFormat();
    if (format.objectType() != QTextFormat::ImageObject || !format.isImageFormat())
        return QString();
    const QTextImageFormat image = format.toImageFormat();
    if (!image.isValid())
        return QString();
    UIUtil::ImgTag tag;
    tag.setSrc(image.name());
    // A size goes into the tag only if the format has one, so a picture without a set size keeps
    // it open. Fractions are cut off: a height of 66.7 is written as 66.
    if (image.hasProperty(QTextFormat::ImageHeight))
        tag.setHeight(int(image.height()));
    if (image.hasProperty(QTextFormat::ImageWidth))
        tag.setWidth(int(image.width()));
    const Qt::Alignment alignment = cursor.blockFormat().alignment();
    // The later tests override the earlier ones: left together with top ends as 3. Justified text
    // matches none of them, so align stays 0 and the tag gets no alignment.
    int align = 0;
    if (alignment & Qt::AlignLeft)
        align = 1;
    if (alignment & Qt::AlignRight)
        align = 2;
    if (alignment & Qt::AlignTop)
        align = 3;
    if (alignment & Qt::AlignBottom)
        align = 4;
    if (alignment & Qt::AlignHCenter)
        align = 5;
    if (align)
        tag.setAlign(align);
    return tag.toString();
}

QString TextEditRC::noteBefore(const QTextCursor &cursor)
{
    const QTextCharFormat format = cursor.charFormat();
    if (format.objectType() != QTextFormat::ImageObject || !format.isImageFormat())
        return QString();
    // The name itself, not the tag text: the note reads back exactly as it was stored.
    return UIUtil::noteTextOfImageName(format.toImageFormat().name());
}

QString TextEditRC::imageTagAtCursor() const
{
    return imageTagBefore(textCursor());
}

QString TextEditRC::noteAtCursor() const
{
    return noteBefore(textCursor());
}

QString TextEditRC::hyperlinkDisplayText(const QString &href) const
{
    return href;
}

// Tries the sources in order: note, resource container, local file, base class. The first that
// applies answers.
QVariant TextEditRC::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource && !UIUtil::noteTextOfImageName(name.toString()).isEmpty()) {
        // The font's point size as pixels; a font set in pixels gives its pixel size.
        const int height = qMax(1, font().pointSize() > 0 ? font().pointSize() : font().pixelSize());
        QPixmap note = IconDB::PixmapDatabaseImpl::Instance()->pixmap(QStringLiteral("note"));
        if (note.isNull())
            return QVariant();
        // The width follows in proportion: a 32 by 32 icon with a 12 point font becomes 12 by 12.
        return note.scaledToHeight(height, Qt::FastTransformation);
    }
    // Asked before the disk, so a picture stored as "image" is not looked for as a file of that
    // name in the working folder.
    if (m_resources && m_resources->hasResource(type, name.toString()))
        return m_resources->resource(type, name.toString());
    const QString path = localResourcePath(name);
    if (path.isEmpty())
        return TextEdit::loadResource(type, name);
    // The document would otherwise read any file the HTML names, whole; an answer that is not a
    // picture shows the missing-image mark.
    QByteArray bytes;
    // The answer is one byte rather than an invalid QVariant, because an invalid one would count
    // as not loaded and the document would go on to read the file itself.
    if (!readRegularFile(path, maxImageFileSize, &bytes))
        return QByteArray(1, '\0');
    // Other resource types, such as style sheets, go back as raw bytes, already limited in size by
    // the read above.
    if (type != QTextDocument::ImageResource)
        return bytes;
    const QImage image = decodeBoundedImage(bytes);
    if (image.isNull())
        return QByteArray(1, '\0');
    return image;
}

bool TextEditRC::canInsertFromMimeData(const QMimeData *source) const
{
    if (isReadOnly() || !source)
        return false;
    // Accepts the kinds that insertFromMimeData() handles itself. The two must change together, or
    // Qt would refuse data that the editor can insert.
    if (source->hasUrls() || source->hasImage())
        return true;
    return TextEdit::canInsertFromMimeData(source);
}

void TextEditRC::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source)
        return;
    // URLs go first: data that offers both URLs and an image is inserted as URLs.
    if (source->hasUrls()) {
        insertUrls(source->urls());
        return;
    }
    if (source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (!image.isNull())
            insertImage(image, QString());
        // Returns even when the image could not be converted, so nothing else is pasted in its
        // place.
        return;
    }
    // Plain text copied from rich text marks each picture with an object character. Here no picture
    // stands behind it, and Qt then writes the paragraph's HTML without its words.
    if (!source->hasHtml() && source->text().contains(QChar::ObjectReplacementCharacter)) {
        // A fresh object that carries the text alone, so the base class cannot pick another format
        // from the source.
        QMimeData plain;
        plain.setText(source->text().remove(QChar::ObjectReplacementCharacter));
        TextEdit::insertFromMimeData(&plain);
        return;
    }
    TextEdit::insertFromMimeData(source);
    // A pasted rule ends the paste: what is typed next goes below it.
    leaveHorizontalRule();
}

void TextEditRC::leaveHorizontalRule()
{
    QTextCursor cursor = textCursor();
    // Nothing happens while text is selected, since insertBlock() would replace it, or when the
    // paragraph carries no rule.
    if (cursor.hasSelection()
        || !cursor.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        return;
    // Split at the cursor: the text a paste left after it moves out of the rule's paragraph too.
    QTextBlockFormat plain = cursor.blockFormat();
    // The new paragraph keeps the rest of the format, such as alignment and margins. With this
    // property left in, it would draw a rule as well.
    plain.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    cursor.insertBlock(plain, cursor.charFormat());
    setTextCursor(cursor);
}

void TextEditRC::insertImage(const QImage &image, QTextCursor cursor, const QString &name)
{
    if (!m_resources || isReadOnly() || image.isNull())
        return;
    UIUtil::MouseCursorHandle wait;
    // Looks for a free name by counting up: if "image" and "image (1)" are taken, the picture
    // becomes "image (2)". The format must use the name that addImage() returns, since
    // loadResource() looks the picture up by it.
    const QString base = name.isEmpty() ? tr("image") : name;
    QString free = base;
    for (int n = 1; m_resources->hasImage(free); ++n)
        free = QStringLiteral("%1 (%2)").arg(base).arg(n);
    free = m_resources->addImage(free, image);
    QTextImageFormat format;
    format.setName(free);
    // Limits the displayed width to that of the editor: 1200 by 600 in an editor 400 wide shows as
    // 400 by 200, while a picture 300 wide keeps its size. The container receives the picture
    // unscaled.
    const int width = qMin(image.width(), qMax(1, this->width()));
    format.setWidth(width);
    format.setHeight(qreal(image.height()) * width / image.width());
    cursor.insertImage(format);
}

void TextEditRC::insertImageAt(const QImage &image, const QPoint &pos, const QString &name)
{
    insertImage(image, cursorForPosition(pos), name);
}

void TextEditRC::insertImage(const QImage &image, const QString &name)
{
    insertImage(image, textCursor(), name);
}

void TextEditRC::insertUrls(const QList<QUrl> &urls)
{
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    // One edit block makes the whole batch a single undo step. Each call gets a copy of the
    // cursor, but Qt moves this one along behind the inserted text, so the URLs keep their order.
    // Those beyond maxInsertedUrls are dropped.
    cursor.beginEditBlock();
    for (int i = 0; i < urls.size() && i < maxInsertedUrls; ++i)
        insertUrl(urls.at(i), cursor);
    cursor.endEditBlock();
}

void TextEditRC::insertUrls(const QStringList &urls)
{
    QList<QUrl> list;
    for (const QString &text : urls) {
        // Stops at the limit so that a long list is not parsed for nothing. Invalid entries take
        // up a place here and are skipped later by insertUrl().
        if (list.size() == maxInsertedUrls)
            break;
        list.append(QUrl(text, QUrl::TolerantMode));
    }
    insertUrls(list);
}

void TextEditRC::insertUrl(const QUrl &url, QTextCursor cursor)
{
    if (isReadOnly() || !url.isValid() || url.isEmpty())
        return;
    // A local file that decodes as a picture is embedded under its name without the last suffix,
    // "photo.old.png" as "photo.old". Other files, and unreadable ones, become links.
    if (url.isLocalFile() && m_resources) {
        const QString path = url.toLocalFile();
        const QImage image = readLocalImageFile(path, maxImageFileSize);
        if (!image.isNull()) {
            insertImage(image, cursor, QFileInfo(path).completeBaseName());
            return;
        }
    }
    // The link is made as a format, never as HTML text: quotes, "<" and "&" in the address stay text.
    const QString address = url.toString();
    // Taken before the insertion, while the cursor still reports the surrounding format.
    const QTextCharFormat plain = cursor.charFormat();
    QTextCharFormat link = plain;
    link.setAnchor(true);
    link.setAnchorHref(address);
    link.setFontUnderline(true);
    link.setForeground(palette().link());
    // Starts from the surrounding format, which may itself belong to a link, so the anchor is
    // cleared explicitly. The space inserted with it keeps text typed afterwards out of the link.
    QTextCharFormat after = plain;
    after.setAnchor(false);
    after.setAnchorHref(QString());
    cursor.insertText(address, link);
    cursor.insertText(QString(QChar::Nbsp), after);
}

void TextEditRC::insertUrlAt(const QUrl &url, const QPoint &pos)
{
    insertUrl(url, cursorForPosition(pos));
}

void TextEditRC::insertUrl(const QUrl &url)
{
    QTextCursor cursor = textCursor();
    insertUrl(url, cursor);
    // The local cursor has moved behind the inserted text, and setting it makes typing continue
    // there.
    setTextCursor(cursor);
}

void TextEditRC::askAndInsertNote(QTextCursor cursor)
{
    if (!m_resources || isReadOnly())
        return;
    bool ok = false;
    const QString text
        = UIUtil::inputText(nullptr, tr("Edit Note"), tr("Note:"), QLineEdit::Normal, QString(), &ok);
    // Cancelling or leaving the field empty inserts nothing. Text made of spaces gets through here
    // and is turned away by insertNote().
    if (ok && !text.isEmpty())
        insertNote(text, cursor);
}

void TextEditRC::askAndInsertNoteAt(const QPoint &pos)
{
    askAndInsertNote(cursorForPosition(pos));
}

void TextEditRC::askAndInsertNote()
{
    askAndInsertNote(textCursor());
}

void TextEditRC::insertNote(const QString &text, QTextCursor cursor)
{
    // Cleaned before the test, so a text of nothing but line breaks counts as blank.
    const QString note = cleanNoteText(text);
    if (!m_resources || isReadOnly() || note.trimmed().isEmpty())
        return;
    UIUtil::MouseCursorHandle wait;
    QTextImageFormat format;
    // Nothing is added to the container, since the name is the note. No size is set either:
    // loadResource() derives it from the font.
    format.setName(UIUtil::noteImageName(note));
    cursor.insertImage(format);
}

void TextEditRC::insertNoteAt(const QString &text, const QPoint &pos)
{
    insertNote(text, cursorForPosition(pos));
}

void TextEditRC::insertNote(const QString &text)
{
    insertNote(text, textCursor());
}

void TextEditRC::setBackgroundColor(const QColor &)
{ }

UIUtil::ImgTag TextEditRC::editImageTag(const UIUtil::ImgTag &tag)
{
    return tag;
}

UIUtil::AnchorTag TextEditRC::editAnchorTag(const UIUtil::AnchorTag &tag)
{
    return tag;
}

QString TextEditRC::editNoteText(const QString &text)
{
    bool ok = false;
    const QString entered
        = UIUtil::inputText(nullptr, tr("Edit Note"), tr("Note:"), QLineEdit::Normal, text, &ok);
    // Cancelling gives back the old text. An empty text confirmed with OK comes back empty, so the
    // two cases differ for the caller.
    return ok ? entered : text;
}

// Selecting units

namespace {

// The text fragment of block holding the character at position, or an invalid one.
QTextFragment fragmentAt(const QTextBlock &block, int position)
{
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // The end is exclusive: a fragment at 5 with length 3 holds 5, 6 and 7. A position outside
        // the block, such as -1, matches nothing and ends in the invalid fragment.
        if (fragment.position() <= position && position < fragment.position() + fragment.length())
            return fragment;
    }
    return QTextFragment();
}

} // namespace

// Returns a copy with the whole link selected, or an unchanged copy if there is no link on either
// side. The search stays within the cursor's paragraph.
QTextCursor TextEditRC::selectHyperlink(const QTextCursor &cursor) const
{
    QTextCursor result(cursor);
    const QTextBlock block = cursor.block();
    const int position = cursor.position();
    // The link just before the cursor, else the one just after it.
    QTextFragment fragment = fragmentAt(block, position - 1);
    if (!fragment.isValid() || fragment.charFormat().anchorHref().isEmpty())
        fragment = fragmentAt(block, position);
    if (!fragment.isValid() || fragment.charFormat().anchorHref().isEmpty())
        return result;
    const QString href = fragment.charFormat().anchorHref();
    // Grows in both directions while the address is the same. With fragments 10 to 14, 14 to 18
    // and 18 to 20 of one link and the cursor at 16, it starts as 14 to 18 and ends as 10 to 20.
    // Two adjoining links to the same address are selected as one.
    int start = fragment.position();
    int end = start + fragment.length();
    // Neighbouring fragments of the same link (a bold word inside it, say) belong to it.
    for (QTextFragment before = fragmentAt(block, start - 1);
         before.isValid() && before.charFormat().anchorHref() == href; before = fragmentAt(block, start - 1))
        start = before.position();
    for (QTextFragment after = fragmentAt(block, end);
         after.isValid() && after.charFormat().anchorHref() == href; after = fragmentAt(block, end))
        end = after.position() + after.length();
    result.setPosition(start);
    result.setPosition(end, QTextCursor::KeepAnchor);
    return result;
}

QTextCursor TextEditRC::selectImage(const QTextCursor &cursor) const
{
    QTextCursor result(cursor);
    const int position = cursor.position();
    // An image is one character: the one just before the cursor, else the one just after it.
    for (int at : { position - 1, position }) {
        // Happens at the very start of the document, where there is no character before the
        // cursor.
        if (at < 0)
            continue;
        QTextCursor probe(document());
        probe.setPosition(at);
        // Fails at the end of the document, where no character follows.
        if (!probe.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor))
            continue;
        if (probe.charFormat().objectType() == QTextFormat::ImageObject && probe.charFormat().isImageFormat())
            return probe;
    }
    // With no image on either side, the caller gets its cursor back with its selection unchanged.
    return result;
}

} // namespace Velto::TextEditUI
