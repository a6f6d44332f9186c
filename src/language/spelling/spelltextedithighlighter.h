#pragma once

#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextCursor>

namespace Velto::SpellCheckerLib {

class SpellChecker;

// Underlines the misspelt words of one document in red while the user types. The word being typed at
// the end of a block (the caret right behind it) is left alone until the block changes again.
// It belongs to the document it highlights.
class SpellTextEditHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    SpellTextEditHighlighter(QTextDocument *document, SpellChecker *checker);

    bool isEnabled() const { return m_enabled; }

public slots:
    void enable();
    void disable();
    // Only stores the caret (a null cursor while the edit has no focus); nothing is re-checked.
    void handleCursorPositionChanged(const QTextCursor &cursor);

protected:
    void highlightBlock(const QString &text) override;

private:
    QPointer<SpellChecker> m_checker;
    bool m_enabled = true;
    QTextCursor m_lastCursor;
};

} // namespace Velto::SpellCheckerLib
