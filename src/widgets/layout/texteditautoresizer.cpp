/*
 * Measures an editor's document and turns the result into size limits on a frame. The constructor
 * resolves the editor to one of two guarded pointers and connects cursor, content and layout
 * signals to one slot, textEditChanged, which computes both sizes afresh and sets just the limits
 * that were asked for.
 */
#include "widgets/layout/texteditautoresizer.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace Velto::UIUtil {

TextEditAutoResizer::TextEditAutoResizer(QWidget *editor, QFrame *target, bool setMinimumWidth,
    bool setMinimumHeight, bool setMaximumWidth, bool setMaximumHeight, int leastHeight, int leastWidth,
    const QString &objectName)
    : QObject(editor)
    , m_plainEditor(qobject_cast<QPlainTextEdit *>(editor))
    , m_richEditor(qobject_cast<QTextEdit *>(editor))
    , m_target(target)
    , m_setMinimumWidth(setMinimumWidth)
    , m_setMinimumHeight(setMinimumHeight)
    , m_setMaximumWidth(setMaximumWidth)
    , m_setMaximumHeight(setMaximumHeight)
    , m_leastHeight(leastHeight)
    , m_leastWidth(leastWidth)
{
    setObjectName(objectName);
    QTextDocument *document = nullptr;
    if (m_plainEditor) {
        document = m_plainEditor->document();
        connect(m_plainEditor, &QPlainTextEdit::cursorPositionChanged, this,
            &TextEditAutoResizer::textEditChanged);
    } else if (m_richEditor) {
        document = m_richEditor->document();
        connect(m_richEditor, &QTextEdit::cursorPositionChanged, this, &TextEditAutoResizer::textEditChanged);
    }
    if (document) {
        connect(document, &QTextDocument::contentsChanged, this, &TextEditAutoResizer::textEditChanged);
        connect(document, &QTextDocument::documentLayoutChanged, this, &TextEditAutoResizer::textEditChanged);
    }
    // Does nothing while the editor is still hidden; sizing then waits for the next cursor move or
    // document change.
    textEditChanged();
}

void TextEditAutoResizer::textEditChanged()
{
    QWidget *editor = m_plainEditor ? static_cast<QWidget *>(m_plainEditor.data()) : m_richEditor.data();
    if (!m_target || !editor || !editor->isVisible() || editor->width() == 0)
        return;
    QTextDocument *document = m_plainEditor ? m_plainEditor->document() : m_richEditor->document();
    if (!document)
        return;

    const QSize documentSize = document->size().toSize();
    const QRect frame = m_target->frameRect();
    const QRect contents = m_target->contentsRect();
    // With a frame 104 high around contents 100 high, borderHeight is 104 - 100 - 1 = 3. A
    // document 40 high then asks for 43, which a leastHeight of 60 raises to 60.
    const int borderWidth = frame.width() - contents.width() - 1;
    const int borderHeight = frame.height() - contents.height() - 1;
    const int width = std::max(m_leastWidth, documentSize.width() + borderWidth);
    const int height = std::max(m_leastHeight, documentSize.height() + borderHeight);

    // With both the minimum and the maximum flag on, the height is fixed at the computed value.
    if (m_setMinimumHeight)
        m_target->setMinimumHeight(height);
    if (m_setMinimumWidth)
        m_target->setMinimumWidth(width);
    if (m_setMaximumHeight)
        m_target->setMaximumHeight(height);
    if (m_setMaximumWidth)
        m_target->setMaximumWidth(width);
}

} // namespace Velto::UIUtil
