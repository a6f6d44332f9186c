#pragma once

#include <QVariant>

class QLineEdit;

namespace Velto::SpellCheckerLib {

// A line edit's caret and selection, the chunk position of a spell-checked line edit. As a position it
// travels as the list (int cursor, bool has selection, int start, int length); a shorter list reads as
// zeros.
struct SpellLineEditState
{
    int cursorPosition = 0;
    bool hasSelection = false;
    int selectionStart = 0;
    int selectionLength = 0;

    static SpellLineEditState fromVariant(const QVariant &position);
    QVariant toVariant() const;

    static SpellLineEditState takeFrom(const QLineEdit *edit);
    // Sets the edit's caret, and its selection when the state has one; false when either does not fit
    // the edit's text (a caret that fits stays set).
    bool applyTo(QLineEdit *edit) const;
    // Selects the segment holding the caret (the earlier one on a boundary), here and in the edit.
    bool selectSegmentAtCursor(QLineEdit *edit);
    // Puts the caret and selection start on the end of the segment after the one holding the caret.
    bool moveToNextSegment(const QLineEdit *edit);
};

} // namespace Velto::SpellCheckerLib
