/*
 * Converts between three forms of a caret and selection: the struct, the variant list used as a
 * chunk position, and the live line edit. It also steps through the word segments of the text. The
 * segments are computed afresh from the edit on each step, so a position still works after a
 * replacement has changed the text.
 */
#include "language/spelling/spelllineeditstate.h"

#include "language/spelling/wordsegments.h"

#include <QLineEdit>

namespace Velto::SpellCheckerLib {

namespace {
// Index of the first segment that holds pos, -1 when none does.
int segmentHolding(const QVector<WordSegment> &segments, int pos)
{
    // Both ends count as inside. With segments 0 to 3 and 3 to 5, position 3 gives index 0, the
    // earlier one.
    for (int i = 0; i < segments.size(); ++i)
        if (segments.at(i).start <= pos && segments.at(i).end >= pos)
            return i;
    return -1;
}
} // namespace

SpellLineEditState SpellLineEditState::fromVariant(const QVariant &position)
{
    SpellLineEditState state;
    const QVariantList list = position.toList();
    if (list.size() < 4)
        return state;
    state.cursorPosition = list.at(0).toInt();
    state.hasSelection = list.at(1).toBool();
    state.selectionStart = list.at(2).toInt();
    state.selectionLength = list.at(3).toInt();
    return state;
}

QVariant SpellLineEditState::toVariant() const
{
    return QVariantList { cursorPosition, hasSelection, selectionStart, selectionLength };
}

SpellLineEditState SpellLineEditState::takeFrom(const QLineEdit *edit)
{
    SpellLineEditState state;
    if (!edit)
        return state;
    state.cursorPosition = edit->cursorPosition();
    state.hasSelection = edit->hasSelectedText();
    // QLineEdit reports a selection start of -1 when nothing is selected, so the fields keep their
    // zeros in that case.
    if (state.hasSelection) {
        state.selectionStart = edit->selectionStart();
        state.selectionLength = edit->selectedText().size();
    }
    return state;
}

bool SpellLineEditState::applyTo(QLineEdit *edit) const
{
    if (!edit)
        return false;
    const int length = edit->text().size();
    if (cursorPosition < 0 || cursorPosition > length)
        return false;
    // Setting the caret also clears the edit's selection, so a state without one leaves nothing
    // selected.
    edit->setCursorPosition(cursorPosition);
    if (!hasSelection)
        return true;
    // Comparing with the room left after the start avoids adding two numbers that could overflow.
    // In a text of 6, start 4 leaves room for 2, so length 3 is refused.
    if (selectionStart < 0 || selectionStart >= length || selectionLength <= 0
        || selectionLength > length - selectionStart)
        return false;
    edit->setSelection(selectionStart, selectionLength);
    return true;
}

bool SpellLineEditState::selectSegmentAtCursor(QLineEdit *edit)
{
    if (!edit)
        return false;
    const QVector<WordSegment> segments = wordSegments(edit->text());
    const int i = segmentHolding(segments, cursorPosition);
    if (i < 0)
        return false;
    // The selection fields change, while cursorPosition keeps its value inside the segment;
    // moveToNextSegment() later finds the segment again from it.
    hasSelection = true;
    selectionStart = segments.at(i).start;
    selectionLength = segments.at(i).length();
    edit->setSelection(selectionStart, selectionLength);
    return true;
}

bool SpellLineEditState::moveToNextSegment(const QLineEdit *edit)
{
    if (!edit)
        return false;
    const QVector<WordSegment> segments = wordSegments(edit->text());
    const int i = segmentHolding(segments, cursorPosition);
    // On the last segment, or outside any, the state stays untouched and the walk ends.
    if (i < 0 || i + 1 >= segments.size())
        return false;
    // The end is used rather than the start because segments may touch: with 0 to 3 and 3 to 5,
    // caret 3 would find the first segment again, whereas caret 5 finds the second.
    cursorPosition = segments.at(i + 1).end;
    selectionStart = cursorPosition;
    return true;
}

} // namespace Velto::SpellCheckerLib
