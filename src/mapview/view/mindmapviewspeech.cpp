#include "app/views/speechjob.h"
#include "app/views/textjob.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/view/mindmapviewimpl.h"

#include <QTextEdit>

namespace Velto::MMView {

using Document::IdeaNode;

QVariant MindmapViewImpl::start()
{
    m_speechIdeas.clear();
    for (IdeaNode *idea : walkIdeas())
        m_speechIdeas.append(idea);
    if (!m_speechEdit) {
        // Never shown: it carries a title whose idea has no title editor to read it in.
        m_speechEdit = new QTextEdit(this);
        m_speechEdit->hide();
        if (ViewMan::TextJobFactory *factory = ViewMan::textJobFactory())
            m_speechChunk = factory->createSpeechJob(m_speechEdit);
    }
    return 0;
}

QPair<QVariant, QObject *> MindmapViewImpl::next(const QVariant &position)
{
    int i = position.toInt();
    // Ideas deleted while the narration waits are skipped.
    while (i < m_speechIdeas.size()
        && (!m_speechIdeas.at(i) || m_speechIdeas.at(i)->title().trimmed().isEmpty()))
        ++i;
    if (i >= m_speechIdeas.size())
        return { i, nullptr };
    // The idea's own title editor shows the sentence being read; it closes itself when the chunk ends.
    if (CanvasIdeaNode *item = m_canvas ? m_canvas->ideaItemOf(m_speechIdeas.at(i)) : nullptr) {
        ViewMan::TextJob *job = item->openTitleEditForSpeech();
        if (dynamic_cast<SpeechLib::SpeechChunk *>(job))
            return { i + 1, job };
    }
    if (!m_speechEdit || !m_speechChunk)
        return { i, nullptr };
    m_speechEdit->setPlainText(m_speechIdeas.at(i)->title());
    return { i + 1, m_speechChunk.data() };
}

void MindmapViewImpl::finish(bool)
{
    m_speechIdeas.clear();
}

bool MindmapViewImpl::hasSpeechSelection() const
{
    return m_documentNode && m_documentNode->selectedCount() > 0;
}

} // namespace Velto::MMView
