/*
 * Hosts the bibliography list in its own window and passes its clicks outwards as the window's
 * signals and store requests inwards to the list.
 */
#include "editors/windows/ideabibviewsubwindowwidget.h"

#include "app/views/lineeditspell.h"
#include "editors/lists/ideabibview.h"

#include <QVBoxLayout>

namespace Velto::DocUI {

IdeaBibViewSubWindowWidget::IdeaBibViewSubWindowWidget(QWidget *parent, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
    : DocUISubWindowWidget(parent, idea, container, resources, title)
{
    auto *layout = new QVBoxLayout(this);
    m_editor = new IdeaBibView(idea, this, true, ViewMan::lineEditSpellFactory());
    layout->addWidget(m_editor, 0);
    setFocusProxy(m_editor);
    // Signal to signal, so a listener can connect to DocUISubWindowWidget for any list window
    // without knowing the view inside.
    connect(m_editor, &IdeaBibView::anchorClicked, this, &DocUISubWindowWidget::anchorClicked);
    connect(m_editor, &IdeaBibView::anchorDoubleClicked, this, &DocUISubWindowWidget::anchorDoubleClicked);
    raise();
}

IdeaBibViewSubWindowWidget::~IdeaBibViewSubWindowWidget() = default;

void IdeaBibViewSubWindowWidget::showWindow()
{
    show();
}

void IdeaBibViewSubWindowWidget::closeWindow()
{ }

void IdeaBibViewSubWindowWidget::hideWindow()
{ }

void IdeaBibViewSubWindowWidget::setSafe()
{
    // The guarded pointer is null once the view is destroyed, and there is then nothing to store.
    if (m_editor)
        m_editor->setSafe();
}

IdeaBibView *IdeaBibViewSubWindowWidget::editor() const
{
    return m_editor.data();
}

} // namespace Velto::DocUI
