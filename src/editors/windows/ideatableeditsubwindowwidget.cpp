/*
 * Wraps the table editor of an idea in a sub window: the constructor builds it, lays it out for
 * the initial width and routes its anchor clicks to the base class.
 */
#include "editors/windows/ideatableeditsubwindowwidget.h"

#include "editors/tables/ideatableeditmainwidget.h"
#include "editors/text/ideatexteditwidget.h"

#include <QVBoxLayout>

namespace Velto::DocUI {

IdeaTableEditSubWindowWidget::IdeaTableEditSubWindowWidget(QWidget *parent, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
    : DocUISubWindowWidget(parent, idea, container, resources, title)
{
    auto *layout = new QVBoxLayout(this);
    // Without spacing and margins the editor reaches the window's edges.
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // As a child of this window the editor is deleted with it; the QPointer member does not own
    // it.
    m_editor = new IdeaTableEditMainWidget(idea, container, resources, this, title, -1);
    m_editor->setAutoHideToolBars(false);
    m_editor->layoutContents(initialEditorWidth());
    layout->addWidget(m_editor, 0);
    setFocusProxy(m_editor);
    connect(m_editor, &IdeaTableEditMainWidget::anchorClicked, this, &DocUISubWindowWidget::anchorClicked);
    connect(m_editor, &IdeaTableEditMainWidget::anchorDoubleClicked, this,
        &DocUISubWindowWidget::anchorDoubleClicked);
}

IdeaTableEditSubWindowWidget::~IdeaTableEditSubWindowWidget() = default;

void IdeaTableEditSubWindowWidget::showWindow()
{
    show();
}

void IdeaTableEditSubWindowWidget::closeWindow()
{ }

void IdeaTableEditSubWindowWidget::hideWindow()
{ }

IdeaTableEditMainWidget *IdeaTableEditSubWindowWidget::editor() const
{
    // Null once the editor has been destroyed, so callers must test the result.
    return m_editor.data();
}

} // namespace Velto::DocUI
