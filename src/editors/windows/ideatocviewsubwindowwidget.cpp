/*
 * Hosts one contents view for the idea: the constructor builds it, and its anchor clicks go on to
 * the base class's members of the same name.
 */
#include "editors/windows/ideatocviewsubwindowwidget.h"

#include "app/views/lineeditspell.h"
#include "editors/lists/ideatocview.h"

#include <QVBoxLayout>

namespace Velto::DocUI {

IdeaTOCViewSubWindowWidget::IdeaTOCViewSubWindowWidget(QWidget *parent, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
    : DocUISubWindowWidget(parent, idea, container, resources, title)
{
    auto *layout = new QVBoxLayout(this);
    // The window is the view's parent and so deletes it; m_editor only watches it and turns null
    // once the view is gone.
    m_editor = new IdeaTOCView(idea, this, true, 0, ViewMan::lineEditSpellFactory());
    layout->addWidget(m_editor, 0);
    // Focus given to the window lands in the view.
    setFocusProxy(m_editor);
    connect(m_editor, &IdeaTOCView::anchorClicked, this, &DocUISubWindowWidget::anchorClicked);
    connect(m_editor, &IdeaTOCView::anchorDoubleClicked, this, &DocUISubWindowWidget::anchorDoubleClicked);
    raise();
}

IdeaTOCViewSubWindowWidget::~IdeaTOCViewSubWindowWidget() = default;

void IdeaTOCViewSubWindowWidget::showWindow()
{
    show();
}

void IdeaTOCViewSubWindowWidget::closeWindow()
{ }

void IdeaTOCViewSubWindowWidget::hideWindow()
{ }

void IdeaTOCViewSubWindowWidget::setSafe()
{
    // Guards against a call after the view has been destroyed.
    if (m_editor)
        m_editor->setSafe();
}

IdeaTOCView *IdeaTOCViewSubWindowWidget::editor() const
{
    return m_editor.data();
}

} // namespace Velto::DocUI
