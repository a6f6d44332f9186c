#include "richtext/sharedtextdocument.h"

#include "platform/diffmatchpatch.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QtDebug>

namespace Velto::UIUtil {

using Velto::Platform::DiffMatchPatch;
using Velto::Platform::Patch;

namespace {

// Object indices name lists and frames of one document only.
template <typename Format> Format withoutObject(Format format)
{
    format.clearProperty(QTextFormat::ObjectIndex);
    return format;
}

// Inserts a fragment of source. Text pasted right after a picture can carry the picture's format in
// the same fragment: only its object characters are pictures, the letters go in as letters (inserted
// with a picture's format, each letter would be written as one more picture).
void insertFragmentText(QTextCursor &cursor, const QString &text, const QTextCharFormat &format)
{
    if (!format.isImageFormat() || text.size() < 2) {
        cursor.insertText(text, format);
        return;
    }
    QTextCharFormat letters = format;
    for (const int property : { int(QTextFormat::ObjectType), int(QTextFormat::ImageName),
             int(QTextFormat::ImageWidth), int(QTextFormat::ImageHeight), int(QTextFormat::ImageQuality) })
        letters.clearProperty(property);
    int start = 0;
    while (start < text.size()) {
        const bool object = text.at(start) == QChar::ObjectReplacementCharacter;
        int end = start + 1;
        while (end < text.size() && (text.at(end) == QChar::ObjectReplacementCharacter) == object)
            ++end;
        cursor.insertText(text.mid(start, end - start), object ? format : letters);
        start = end;
    }
}

bool inRootFrame(const QTextDocument &document, const QTextBlock &block)
{
    return QTextCursor(block).currentFrame() == document.rootFrame();
}

// The paragraphs holding [from, to] of document; invalid blocks when one of them lies in a table or
// another frame, which paragraph copies do not carry.
QPair<QTextBlock, QTextBlock> paragraphsOf(const QTextDocument &document, int from, int to)
{
    const int last = document.characterCount() - 1;
    const QTextBlock first = document.findBlock(qBound(0, from, last));
    const QTextBlock end = document.findBlock(qBound(0, to, last));
    if (!first.isValid() || !end.isValid())
        return {};
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (!inRootFrame(document, block))
            return {};
        if (block == end)
            return { first, end };
    }
    return {};
}

// The list of target that stands for source's list in paragraphs [first, last] (same numbers in both
// documents): the list of an item outside them, else a new one made on target's paragraph.
QTextList *matchingList(QTextList *list, int first, int last, QTextDocument &target, const QTextBlock &at,
    QHash<QTextList *, QTextList *> &made)
{
    if (QTextList *known = made.value(list))
        return known;
    QTextList *matched = nullptr;
    for (const int item : { 0, list->count() - 1 }) {
        const int number = list->item(item).blockNumber();
        if (number < first || number > last) {
            matched = target.findBlockByNumber(number).textList();
            break;
        }
    }
    if (!matched)
        matched = QTextCursor(at).createList(withoutObject(list->format()));
    else if (withoutObject(matched->format()) != withoutObject(list->format()))
        matched->setFormat(withoutObject(list->format()));
    made.insert(list, matched);
    return matched;
}

} // namespace

SharedTextDocument::SharedTextDocument(QObject *parent)
    : QTextDocument(parent)
{
    // Qt reports where the contents changed only to documents with a layout. Without a page size
    // the layout lays nothing out until a view sizes the document.
    documentLayout();
    connect(this, &QTextDocument::contentsChange, this, &SharedTextDocument::onContentsChange);
}

QPair<QString, QString> SharedTextDocument::makeHtmlPatches(const QString &oldHtml, const QString &newHtml)
{
    if (oldHtml == newHtml)
        return { QString(), QString() };
    const DiffMatchPatch dmp;
    const QList<Patch> redo = dmp.patch_make(oldHtml, newHtml);
    const QList<Patch> undo = dmp.patch_make(newHtml, oldHtml);
    if (redo.isEmpty() && undo.isEmpty())
        return { QString(), QString() };
    return { DiffMatchPatch::patch_toText(redo), DiffMatchPatch::patch_toText(undo) };
}

void SharedTextDocument::onContentsChange(int position, int charsRemoved, int charsAdded)
{
    for (const QPointer<SharedTextDocument> &peer : qAsConst(m_peers)) {
        if (peer && peer != m_following)
            peer->follow(this, position, charsRemoved, charsAdded);
    }
}

void SharedTextDocument::follow(SharedTextDocument *source, int position, int charsRemoved, int charsAdded)
{
    emit sharedChangeComing();
    SharedTextDocument *const wasFollowing = m_following;
    m_following = source;
    // What was typed here before belongs to no step of the shared text any more, as it did when the
    // text was replaced whole.
    const bool undo = isUndoRedoEnabled();
    setUndoRedoEnabled(false);
    if (!copyParagraphs(*source, position, charsRemoved, charsAdded)
        || characterCount() != source->characterCount() || blockCount() != source->blockCount())
        copyWhole(*source);
    setUndoRedoEnabled(undo);
    m_following = wasFollowing;
}

bool SharedTextDocument::copyParagraphs(
    const SharedTextDocument &source, int position, int charsRemoved, int charsAdded)
{
    // A whole new text (a load, an undo of a long step) is copied faster and more faithfully whole.
    if (position == 0 && charsAdded >= source.characterCount() - 1)
        return false;
    const auto [sourceFirst, sourceLast] = paragraphsOf(source, position, position + charsAdded);
    const auto [first, last] = paragraphsOf(*this, position, position + charsRemoved);
    if (!sourceFirst.isValid() || !first.isValid() || first.position() != sourceFirst.position())
        return false;

    QTextCursor cursor(this);
    cursor.beginEditBlock();
    cursor.setPosition(first.position());
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    for (QTextBlock block = sourceFirst; block.isValid(); block = block.next()) {
        if (block != sourceFirst)
            cursor.insertBlock(withoutObject(block.blockFormat()), block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            insertFragmentText(cursor, it.fragment().text(), it.fragment().charFormat());
        if (block == sourceLast)
            break;
    }

    // Paragraph formats and list membership, paragraph by paragraph.
    const int firstNumber = sourceFirst.blockNumber();
    const int lastNumber = sourceLast.blockNumber();
    QHash<QTextList *, QTextList *> lists;
    QTextBlock target = findBlock(sourceFirst.position());
    for (QTextBlock block = sourceFirst; block.isValid() && target.isValid();
         block = block.next(), target = target.next()) {
        QTextCursor at(target);
        const QTextBlockFormat format = withoutObject(block.blockFormat());
        if (withoutObject(target.blockFormat()) != format)
            at.setBlockFormat(format);
        if (target.charFormat() != block.charFormat())
            at.setBlockCharFormat(block.charFormat());
        QTextList *want = block.textList()
            ? matchingList(block.textList(), firstNumber, lastNumber, *this, target, lists)
            : nullptr;
        QTextList *has = target.textList();
        if (has != want) {
            if (has)
                has->remove(target);
            if (want)
                want->add(target);
        }
        if (block == sourceLast)
            break;
    }
    cursor.endEditBlock();
    return true;
}

void SharedTextDocument::copyWhole(const SharedTextDocument &source, const QString &knownHtml)
{
    setHtml(knownHtml.isNull() ? source.toHtml(QByteArray()) : knownHtml);
}

void SharedTextDocument::patchHtmlFrom(const QString &baseHtml, const QString &patchText)
{
    if (patchText.isEmpty())
        return;
    const DiffMatchPatch dmp;
    QList<Patch> patches;
    QString error;
    if (!dmp.patch_fromText(patchText, patches, &error)) {
        qWarning().noquote() << "SharedTextDocument::patchHTML" << error;
        return;
    }
    if (patches.isEmpty())
        return;
    const auto [patched, applied] = dmp.patch_apply(patches, baseHtml);
    // Half a patch would leave text that neither the undo nor the redo step knows.
    if (applied.contains(false)) {
        qWarning("SharedTextDocument::patchHTML Failed to apply all patches");
        return;
    }
    emit prepareHtmlChanged();
    if (patched != baseHtml)
        setHtml(patched);
}

void SharedTextDocument::shareHtmlWith(
    SharedTextDocument *other, bool takeOtherHtml, const QString &knownHtml)
{
    if (!other || other == this)
        return;
    // The copy is silent: neither document's other peers take it as an edit.
    const bool wasBlocked = blockSignals(true);
    const bool otherWasBlocked = other->blockSignals(true);
    if (takeOtherHtml)
        copyWhole(*other, knownHtml);
    else
        other->copyWhole(*this, knownHtml);
    blockSignals(wasBlocked);
    other->blockSignals(otherWasBlocked);

    m_peers.removeAll(QPointer<SharedTextDocument>());
    other->m_peers.removeAll(QPointer<SharedTextDocument>());
    if (!m_peers.contains(other))
        m_peers.append(other);
    if (!other->m_peers.contains(this))
        other->m_peers.append(this);
}

} // namespace Velto::UIUtil
