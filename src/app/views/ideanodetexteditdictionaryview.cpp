/*
 * Looks up and replaces words in a QTextEdit that edits one idea. Reading the selection and
 * inserting a word both ask editable() first, so neither touches the editor once the idea has no
 * parent or is not a text idea.
 */
#include "app/views/ideanodetexteditdictionaryview.h"

#include "document/ideas/ideanode.h"

#include <QTextCursor>
#include <QTextEdit>

namespace Velto::SpellMan {

IdeaNodeTextEditDictionaryView::IdeaNodeTextEditDictionaryView(VeltoBase::Container *container)
    : DictionaryView(container)
{ }

IdeaNodeTextEditDictionaryView::~IdeaNodeTextEditDictionaryView() = default;

bool IdeaNodeTextEditDictionaryView::isTextIdea() const
{
    const Document::IdeaNode *idea = ideaNode();
    return idea && idea->subtype() == Document::IdeaNode::TextIdea;
}

bool IdeaNodeTextEditDictionaryView::editable() const
{
    const Document::IdeaNode *idea = ideaNode();
    return idea && idea->parentNode() && isTextIdea();
}

QString IdeaNodeTextEditDictionaryView::selectedText() const
{
    QTextEdit *edit = editable() ? textEdit() : nullptr;
    return edit ? edit->textCursor().selectedText() : QString();
}

bool IdeaNodeTextEditDictionaryView::insertWord(const QString &word)
{
    if (!editable())
        return false;
    // With no editor the answer is still true although nothing is inserted; false stands for an
    // idea that cannot be edited.
    QTextEdit *edit = textEdit();
    if (!edit)
        return true;
    QTextCursor cursor = edit->textCursor();
    // insertText() deletes the cursor's selection first, so the word replaces the text that was
    // selected.
    cursor.insertText(word);
    // textCursor() returned a copy, so its new position reaches the editor only through this call.
    edit->setTextCursor(cursor);
    wordInserted();
    return true;
}

} // namespace Velto::SpellMan
