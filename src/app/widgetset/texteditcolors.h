#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

class QTextEdit;
class QWidget;

// Colours of the rich-text editors and idea-title editors, find highlighting of every view, and two
// picture tints. Text edits may be null: the functions then do nothing (or answer 0 or false).
namespace Velto::UIUtil {

// The base colour of the widget's palette (active and inactive) and a style sheet with the background
// and selection colours.
void setTextEditColors(QWidget *widget, const QColor &background, const QColor &selectionBackground,
    const QColor &selectionColor);
// A style sheet with only the selection colours; the palette stays.
void setTextEditSelectionColors(
    QWidget *widget, const QColor &selectionBackground, const QColor &selectionColor);
// Tints the background of all text, keeping every other character format.
void setTextBackgroundColor(QTextEdit *edit, const QColor &color);

void clearFindHighlights(QTextEdit *edit);
// Every match of the text in the document, in document order, as selections; the document and the
// views on it are left alone (no cursor moves, no signals).
QList<QTextCursor> findAllMatches(
    QTextDocument *document, const QString &text, QTextDocument::FindFlags flags);
// Marks every match with an extra selection (replacing earlier marks) and leaves the user's cursor and
// selection where they were. Returns the number of matches.
int highlightAllMatches(QTextEdit *edit, const QString &text, bool caseSensitive, bool wholeWords,
    const QColor &background, const QColor &foreground);
// Selects the next (or previous) match from the cursor; false when there is none.
bool findInTextEdit(QTextEdit *edit, const QString &text, bool caseSensitive, bool wholeWords, bool forward);

// Moves red, green and blue the given fraction of the way towards white; alpha stays.
QImage lightenImage(const QImage &image, double fraction);
// Swaps every pixel of exactly the ARGB value of `from` for `to`.
QImage replaceImageColor(const QImage &image, const QColor &from, const QColor &to);

} // namespace Velto::UIUtil
