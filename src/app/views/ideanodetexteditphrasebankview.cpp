/*
 * Puts phrases into the text of one idea through its QTextEdit and keeps the phrase path in the
 * idea itself. Inserting a phrase and reading the path need an idea that still has a parent;
 * canInsertPhrase() and setPhrasePath() ask only for a text idea.
 */
#include "app/views/ideanodetexteditphrasebankview.h"

#include "document/ideas/ideanode.h"

#include <QTextCursor>
#include <QTextEdit>

namespace Velto::PhraseBankMan {

using Document::IdeaNode;

IdeaNodeTextEditPhraseBankView::IdeaNodeTextEditPhraseBankView(VeltoBase::Container *container)
    : PhraseBankView(container)
{ }

IdeaNodeTextEditPhraseBankView::~IdeaNodeTextEditPhraseBankView() = default;

IdeaNode *IdeaNodeTextEditPhraseBankView::liveTextIdea() const
{
    IdeaNode *idea = ideaNode();
    if (!idea || !idea->parentNode() || idea->subtype() != IdeaNode::TextIdea)
        return nullptr;
    return idea;
}

bool IdeaNodeTextEditPhraseBankView::canInsertPhrase() const
{
    IdeaNode *idea = ideaNode();
    return idea && idea->subtype() == IdeaNode::TextIdea;
}

bool IdeaNodeTextEditPhraseBankView::insertPhrase(const QString &phrase, const QString &phrasePath)
{
    IdeaNode *idea = liveTextIdea();
    if (!idea)
        return false;
    if (QTextEdit *editor = textEdit()) {
        QTextCursor cursor = editor->textCursor();
        // If this were true, the cursor would stay in front of the inserted text; false moves it
        // behind the phrase, so that typing goes on after it.
        cursor.setKeepPositionOnInsert(false);
        cursor.insertText(phrase);
        editor->setTextCursor(cursor);
        phraseInserted();
    }
    // Reached without an editor too: the path is then stored and true returned, but
    // phraseInserted() is not called.
    idea->setPhrasePath(phrasePath);
    return true;
}

void IdeaNodeTextEditPhraseBankView::setPhrasePath(const QString &path)
{
    IdeaNode *idea = ideaNode();
    if (idea && idea->subtype() == IdeaNode::TextIdea)
        idea->setPhrasePath(path);
}

QString IdeaNodeTextEditPhraseBankView::phrasePath() const
{
    IdeaNode *idea = liveTextIdea();
    return idea ? idea->phrasePath() : QString();
}

} // namespace Velto::PhraseBankMan
