/*
 * Keeps an editor's idea behind a guarded pointer and ignores layers unless a subclass overrides
 * setLayer().
 */
#include "editors/windows/docuiwidget.h"

#include "document/ideas/ideanode.h"

namespace Velto::DocUI {

DocUIWidget::DocUIWidget(Document::IdeaNode *idea)
    : m_idea(idea)
{ }

DocUIWidget::~DocUIWidget() = default;

void DocUIWidget::setLayer(int)
{ }

Document::IdeaNode *DocUIWidget::idea() const
{
    return m_idea.data();
}

} // namespace Velto::DocUI
