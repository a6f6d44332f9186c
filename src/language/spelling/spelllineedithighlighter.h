#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;

namespace Velto::SpellCheckerLib {

class SpellChecker;

// Underlines the misspelt words of a line edit. A line edit has no character formats of its own, so the
// marks reach it as the formatted ranges of an input-method event. Every pass checks the whole text; the
// word being typed at the end of the line is not judged yet. A child of the edit.
class SpellLineEditHighlighter : public QObject
{
    Q_OBJECT

public:
    SpellLineEditHighlighter(QLineEdit *edit, SpellChecker *checker);

    bool isEnabled() const { return m_enabled; }

public slots:
    void rehighlight();
    void enable();
    void disable();
    void handleCursorPositionChanged(int oldPosition, int newPosition);

private:
    struct Mark
    {
        int start;
        int length;
    };
    void handMarks(const QVector<Mark> &marks);

    QPointer<QLineEdit> m_edit;
    QPointer<SpellChecker> m_checker;
    bool m_enabled = true;
    int m_cursorPosition = 0;
};

} // namespace Velto::SpellCheckerLib
