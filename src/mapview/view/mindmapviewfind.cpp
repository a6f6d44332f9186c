// Searching the map: the find manager's searches over the titles of the ideas on the current layer,
// in document order.

#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "mapview/view/mindmapviewimpl.h"

#include <QRegularExpression>

namespace Velto::MMView {

using Document::IdeaNode;

QString MindmapViewImpl::selectedText()
{
    const QVector<IdeaNode *> selected = selectedIdeasShallowFirst(true);
    return selected.isEmpty() ? QString() : selected.first()->title();
}

bool MindmapViewImpl::canFind()
{
    return !m_documentNode.isNull();
}

int MindmapViewImpl::find(const QString &what, int how)
{
    if (!m_documentNode || what.isEmpty())
        return 0;
    QString pattern = QRegularExpression::escape(what);
    if (how & FindMan::FindWholeWords)
        pattern = QStringLiteral("\\b%1\\b").arg(pattern);
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!(how & FindMan::FindCaseSensitive))
        options |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression expression(pattern, options);

    const int layer = currentLayer();
    QVector<IdeaNode *> matches;
    int current = -1; // index among the matches of the first selected match, or of the match after it
    int afterSelection = -1;
    bool passedSelection = false;
    for (auto it = m_documentNode->childIterator(); !it.atEnd(); it.next()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(it.current());
        if (!idea || !idea->isVisible(layer))
            continue;
        const bool match = expression.match(idea->title()).hasMatch();
        if (match && idea->isSelected() && current < 0)
            current = matches.size();
        if (match && passedSelection && afterSelection < 0)
            afterSelection = matches.size();
        if (idea->isSelected())
            passedSelection = true;
        if (match)
            matches.append(idea);
    }
    if (matches.isEmpty())
        return 0;

    closeTitleEditors();
    beginChangeBatch();
    m_documentNode->clearSelection();
    if (how & FindMan::FindAll) {
        for (IdeaNode *idea : qAsConst(matches))
            idea->setSelected(true);
        endChangeBatch();
        return matches.size();
    }
    const int count = matches.size();
    int next;
    if (how & FindMan::FindFromStart)
        next = (how & FindMan::FindForward) ? 0 : count - 1;
    else if (how & FindMan::FindForward)
        next = current >= 0 ? (current + 1) % count : (afterSelection >= 0 ? afterSelection : 0);
    else if (current >= 0)
        next = (current + count - 1) % count;
    else
        next = afterSelection >= 0 ? (afterSelection + count - 1) % count : count - 1;
    IdeaNode *found = matches.at(next);
    found->setSelected(true);
    endChangeBatch();
    ensureIdeaVisible(found->id());
    return 1;
}

} // namespace Velto::MMView
