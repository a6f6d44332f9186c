/*
 * Hosts one list view for the idea: the constructor builds it, and its anchor clicks go on to the
 * base class's members of the same name.
 */
#include "editors/windows/idealotviewsubwindowwidget.h"

#include "app/views/lineeditspell.h"
#include "editors/lists/ideanumberedlistview.h"

#include <QVBoxLayout>

namespace Velto::DocUI {

IdeaLOTViewSubWindowWidget::IdeaLOTViewSubWindowWidget(QWidget *parent, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
    : DocUISubWindowWidget(parent, idea, container, resources, title)
{
    auto *layout = new QVBoxLayout(this);
    // The window is the view's parent and so deletes it; m_editor only watches it and turns null
    // once the view is gone.
    m_editor = new IdeaLOTView(idea, this, true, 0, ViewMan::lineEditSpellFactory());
    layout->addWidget(m_editor, 0);
    // Focus given to the window lands in the list.
    setFocusProxy(m_editor);
    connect(m_editor, &IdeaLOTView::anchorClicked, this, &DocUISubWindowWidget::anchorClicked);
    connect(m_editor, &IdeaLOTView::anchorDoubleClicked, this, &DocUISubWindowWidget::anchorDoubleClicked);
    raise();
}

IdeaLOTViewSubWindowWidget::~IdeaLOTViewSubWindowWidget() = default;

void IdeaLOTViewSubWindowWidget::showWindow()
{
    show();
}

void IdeaLOTViewSubWindowWidget::closeWindow()
{ }

void IdeaLOTViewSubWindowWidget::hideWindow()
{ }

void IdeaLOTViewSubWindowWidget::setSafe()
{
    // Guards against a call after the view has been destroyed.
    if (m_editor)
        m_editor->setSafe();
}

IdeaLOTView *IdeaLOTViewSubWindowWidget::editor() const
{
    return m_editor.data();
}

} // namespace Velto::DocUI
