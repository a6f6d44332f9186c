/*
 * Joins one line edit to the spell checker, both while the user types and during a full spelling
 * check. For typing, it owns the context menu and passes checker and caret changes to the
 * highlighter. For a check, it is the job and also its single chunk: startJob() and nextChunk()
 * hand it out once, then nextWord() walks the text by selecting one segment after another. The
 * edit's real selection is the working state throughout, so the replacing methods simply insert
 * over it.
 */
#include "language/spelling/spelllineedit.h"

#include "language/spelling/spellchecker.h"
#include "language/spelling/spelllineedithighlighter.h"
#include "language/spelling/wordsegments.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace Velto::SpellCheckerLib {

SpellLineEdit::SpellLineEdit(QLineEdit *edit, SpellChecker *checker, QObject *parent)
    : QObject(parent)
    , m_edit(edit)
    , m_checker(checker)
{
    // Made before this object connects to the edit, so it knows the new caret when a move asks it for
    // a pass.
    m_highlighter = new SpellLineEditHighlighter(edit, checker);
    if (checker) {
        // The checker's signals go straight to the highlighter, so a new word list or a switch of
        // continuous checking redraws the marks without passing through this object.
        connect(checker, &SpellChecker::changed, m_highlighter, &SpellLineEditHighlighter::rehighlight);
        connect(checker, &SpellChecker::enableSyntaxHighlighter, m_highlighter,
            &SpellLineEditHighlighter::enable);
        connect(checker, &SpellChecker::disableSyntaxHighlighter, m_highlighter,
            &SpellLineEditHighlighter::disable);
    }
    if (!edit)
        return;
    connect(edit, &QLineEdit::cursorPositionChanged, this, &SpellLineEdit::handleCursorPositionChanged);
    // With this policy the widget emits customContextMenuRequested instead of opening its own
    // menu, which leaves room to add the spelling entries first.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        edit, &QWidget::customContextMenuRequested, this, &SpellLineEdit::handleCustomContextMenuRequested);
}

SpellLineEdit::~SpellLineEdit() = default;

void SpellLineEdit::handleCursorPositionChanged(int, int)
{
    // A caret move can make the last word ready for judging: once the caret leaves the end of the
    // text, the highlighter no longer skips that word.
    if (m_edit && m_highlighter)
        m_highlighter->rehighlight();
}

void SpellLineEdit::handleCustomContextMenuRequested(const QPoint &point)
{
    if (!m_edit)
        return;
    QMenu *menu = m_edit->createStandardContextMenu();
    if (!menu)
        return;
    addSpellingActions(menu, point);
    // popup() returns at once while the menu is still open, so the menu has to delete itself when
    // it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_edit->mapToGlobal(point));
}

void SpellLineEdit::addSpellingActions(QMenu *menu, const QPoint &point)
{
    if (!m_checker || !m_edit || !menu)
        return;
    m_contextWord.clear();
    SpellLineEditState state = SpellLineEditState::takeFrom(m_edit);
    // The caret taken from the edit is replaced by the text position under the pointer, so the
    // segment chosen is the one clicked. If no segment lies there, the state and the edit keep the
    // selection they had, and that text becomes the context word.
    state.cursorPosition = m_edit->cursorPositionAt(point);
    state.selectSegmentAtCursor(m_edit);
    m_contextWord = m_edit->selectedText();
    const QStringList suggestions = m_checker->suggestions(m_contextWord);
    if (!suggestions.isEmpty()) {
        menu->addSeparator();
        for (const QString &suggestion : suggestions) {
            auto *action = new QAction(suggestion, this);
            connect(action, &QAction::triggered, this, &SpellLineEdit::replaceWord);
            menu->addAction(action);
        }
    }
    // Without a selection there is no word to add or ignore, so the menu ends here.
    if (!state.hasSelection)
        return;
    menu->addSeparator();
    QAction *add = menu->addAction(tr("Add \"%1\" to Personal Word List").arg(m_contextWord));
    connect(add, &QAction::triggered, this, &SpellLineEdit::addToDictionary);
    QAction *ignore = menu->addAction(tr("Ignore \"%1\"").arg(m_contextWord));
    connect(ignore, &QAction::triggered, this, &SpellLineEdit::ignoreWord);
}

void SpellLineEdit::replaceWord()
{
    // One slot serves every suggestion; sender() tells which action was triggered, and its text is
    // the replacement. insert() overwrites the selection that addSpellingActions() put on the
    // word.
    auto *action = qobject_cast<QAction *>(sender());
    if (action && m_edit)
        m_edit->insert(action->text());
}

void SpellLineEdit::addToDictionary()
{
    if (m_checker)
        m_checker->addWord(m_contextWord);
    // Writes the word back over its own selection: the text reads the same, but the selection is
    // gone and the caret stands behind the word.
    if (m_edit)
        m_edit->insert(m_contextWord);
}

void SpellLineEdit::ignoreWord()
{
    if (m_checker)
        m_checker->ignoreWord(m_contextWord);
}

std::pair<QVariant, SpellCheckChunk *> SpellLineEdit::nextChunk(const QVariant &jobPosition)
{
    // Position 0 means the chunk is still to come and 1 that it has been handed out. startJob()
    // gives 0, the first call returns 1 with this object, and the next returns a null chunk.
    if (jobPosition.toInt() == 1)
        return { QVariant(0), nullptr };
    return { QVariant(1), this };
}

QVariant SpellLineEdit::startJob()
{
    m_wordCount = m_edit ? countWordEnds(m_edit->text()) : 0;
    return QVariant(0);
}

void SpellLineEdit::finishJob(bool stopped)
{
    emit jobFinished(stopped);
}

QVariant SpellLineEdit::startChunk()
{
    // Keeps the user's caret and selection for finishChunk(), since the walk overwrites both. The
    // walk itself starts from a default state, caret 0 and no selection, whatever was selected
    // before.
    m_savedState = SpellLineEditState::takeFrom(m_edit);
    return SpellLineEditState().toVariant();
}

void SpellLineEdit::finishChunk(bool stopped)
{
    if (!m_edit)
        return;
    // A completed walk gives the user's caret and selection back; a stopped one leaves the edit at
    // the word it had reached.
    if (!stopped)
        m_savedState.applyTo(m_edit);
    emit chunkFinished();
}

std::pair<QVariant, QString> SpellLineEdit::nextWord(const QVariant &position)
{
    SpellLineEditState state = SpellLineEditState::fromVariant(position);
    if (!m_edit)
        return { state.toVariant(), QString() };
    state.applyTo(m_edit);
    // A selection in the position means that its word was already handed out, so the walk moves on
    // first; the starting state has none and looks at caret 0 directly. With segments 0 to 2 and 3
    // to 5, the first call selects 0 to 2, the second moves the caret to 5 and selects 3 to 5, and
    // the third returns an empty word.
    if (state.hasSelection && !state.moveToNextSegment(m_edit))
        return { state.toVariant(), QString() };
    if (!state.selectSegmentAtCursor(m_edit))
        return { state.toVariant(), QString() };
    return { state.toVariant(), m_edit->selectedText() };
}

void SpellLineEdit::selectWord(const QVariant &position)
{
    if (m_edit)
        SpellLineEditState::fromVariant(position).applyTo(m_edit);
}

QVariant SpellLineEdit::replaceAt(const QVariant &position, const QString &replacement)
{
    SpellLineEditState state = SpellLineEditState::fromVariant(position);
    if (!m_edit)
        return state.toVariant();
    state.applyTo(m_edit);
    m_edit->insert(replacement);
    // The caret goes to the end of the new text, so the next nextWord() steps past it instead of
    // offering it again. Replacing 3 characters at 4 by a word of 5 gives caret 9; the selection
    // flag stays as it was in the position.
    state.cursorPosition = state.selectionStart + replacement.size();
    return state.toVariant();
}

} // namespace Velto::SpellCheckerLib
