#pragma once

#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QTimer>

class QTextEdit;

namespace Velto::SpellCheckerLib {

class SpellChecker;

// Underlines the misspelt words of one document in red while the user types. The word being typed at
// the end of a block (the caret right behind it) is left alone until the block changes again.
// It belongs to the document it highlights. In a long text shown in a view, paragraphs the view has
// not laid out yet (a file just loaded, a long paste) are checked when they come into view, not all
// at once.
class SpellTextEditHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    SpellTextEditHighlighter(QTextDocument *document, SpellChecker *checker);

    bool isEnabled() const { return m_enabled; }
    // From this many paragraphs on, paragraphs out of view wait until they are shown.
    static constexpr int checkInViewFrom = 200;
    void setView(QTextEdit *view);

public slots:
    void enable();
    void disable();
    // Only stores the caret (a null cursor while the edit has no focus); nothing is re-checked.
    void handleCursorPositionChanged(const QTextCursor &cursor);

protected:
    void highlightBlock(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkBlocksInView();

    QPointer<QTextEdit> m_view;
    QObject *m_viewport = nullptr;
    QTimer m_inViewTimer;
    bool m_checkingInView = false;
    QPointer<SpellChecker> m_checker;
    bool m_enabled = true;
    QTextCursor m_lastCursor;
};

} // namespace Velto::SpellCheckerLib
