/*
 * Colours text edits, finds and marks text in them, and recolours images, all through free
 * functions that keep no state. Lasting marks go through findAllMatches, which collects cursors
 * that highlightAllMatches turns into extra selections, while findInTextEdit moves the edit's own
 * cursor to a single match. The image functions work on a converted copy and return it.
 */
#include "app/widgetset/texteditcolors.h"

#include "foundation/text/valuetext.h"

#include <QSignalBlocker>
#include <QTextEdit>

#include <algorithm>

namespace Velto::UIUtil {

namespace {

QTextDocument::FindFlags findFlags(bool caseSensitive, bool wholeWords)
{
    QTextDocument::FindFlags flags;
    if (caseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWords)
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

} // namespace

void setTextEditColors(QWidget *widget, const QColor &background, const QColor &selectionBackground,
    const QColor &selectionColor)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    // Only the active and inactive groups are set; the disabled one keeps its base colour.
    palette.setBrush(QPalette::Active, QPalette::Base, QBrush(background));
    palette.setBrush(QPalette::Inactive, QPalette::Base, QBrush(background));
    widget->setPalette(palette);
    widget->setStyleSheet(QStringLiteral(
        "QTextEdit { background-color: %1; selection-background-color: %2; selection-color: %3;}")
                              .arg(htmlColorName(background), htmlColorName(selectionBackground),
                                  htmlColorName(selectionColor)));
}

void setTextEditSelectionColors(
    QWidget *widget, const QColor &selectionBackground, const QColor &selectionColor)
{
    if (!widget)
        return;
    // arg fills the lowest-numbered markers first, so %2 takes the selection background and %3 the
    // text colour. The new sheet replaces the old one whole, including a background rule set by
    // setTextEditColors.
    widget->setStyleSheet(QStringLiteral("QTextEdit { selection-background-color: %2; selection-color: %3;}")
                              .arg(htmlColorName(selectionBackground), htmlColorName(selectionColor)));
}

void setTextBackgroundColor(QTextEdit *edit, const QColor &color)
{
    if (!edit)
        return;
    // A separate cursor does the selecting, so the user's own selection stays. Merging touches
    // only the background property, and the change can be undone like any other format edit.
    QTextCursor cursor(edit->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setBackground(QBrush(color));
    cursor.mergeCharFormat(format);
}

void clearFindHighlights(QTextEdit *edit)
{
    if (edit)
        edit->setExtraSelections({});
}

QList<QTextCursor> findAllMatches(
    QTextDocument *document, const QString &text, QTextDocument::FindFlags flags)
{
    QList<QTextCursor> matches;
    if (!document || text.isEmpty())
        return matches;
    // Outside an edit block every found cursor shapes its line again to remember its column for Up
    // and Down, which made marking thousands of matches take most of a second. Inside one it does
    // not; nothing is changed, so the block's end is kept from announcing an edit.
    const QSignalBlocker quiet(document);
    QTextCursor batch(document);
    batch.beginEditBlock();
    // Backward is masked out because a backward search from position 0 would find nothing.
    QTextCursor found = document->find(text, 0, flags & ~QTextDocument::FindBackward);
    while (!found.isNull()) {
        matches.append(found);
        // Searching resumes at the end of the last match, so matches never overlap: "aa" in "aaaa"
        // gives 0-2 and 2-4.
        found = document->find(text, found, flags & ~QTextDocument::FindBackward);
    }
    // Must run while `quiet` is still in scope, or closing the block could signal a change.
    batch.endEditBlock();
    return matches;
}

int highlightAllMatches(QTextEdit *edit, const QString &text, bool caseSensitive, bool wholeWords,
    const QColor &background, const QColor &foreground)
{
    // An empty text returns before the marks are touched, so earlier ones stay; a text without
    // matches replaces them with an empty list.
    if (!edit || text.isEmpty())
        return 0;
    QList<QTextEdit::ExtraSelection> marks;
    for (const QTextCursor &found :
        findAllMatches(edit->document(), text, findFlags(caseSensitive, wholeWords))) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = found;
        mark.format.setForeground(QBrush(foreground));
        mark.format.setBackground(QBrush(background));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks.append(mark);
    }
    edit->setExtraSelections(marks);
    return marks.size();
}

bool findInTextEdit(QTextEdit *edit, const QString &text, bool caseSensitive, bool wholeWords, bool forward)
{
    if (!edit || text.isEmpty())
        return false;
    QTextDocument::FindFlags flags = findFlags(caseSensitive, wholeWords);
    if (!forward)
        flags |= QTextDocument::FindBackward;
    // The search starts at the edit's cursor and does not wrap round. To go on from the other end,
    // the caller has to move the cursor first.
    return edit->find(text, flags);
}

QImage lightenImage(const QImage &image, double fraction)
{
    // ARGB32 gives one 32-bit value per pixel with colours not multiplied by alpha, so the
    // channels can be changed on their own. A null image has height 0 and comes back null.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    // A channel is kept within 0..255 whatever the fraction, rather than wrapping round.
    auto lighten = [fraction](int c) { return std::clamp(int((255 - c) * fraction + c), 0, 255); };
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(lighten(qRed(p)), lighten(qGreen(p)), lighten(qBlue(p)), qAlpha(p));
        }
    }
    return result;
}

QImage replaceImageColor(const QImage &image, const QColor &from, const QColor &to)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha takes part in the comparison: opaque red does not match half-transparent red, so
    // softened edges keep their old colour.
    const QRgb old = from.rgba();
    const QRgb replacement = to.rgba();
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        std::replace(line, line + result.width(), old, replacement);
    }
    return result;
}

} // namespace Velto::UIUtil
