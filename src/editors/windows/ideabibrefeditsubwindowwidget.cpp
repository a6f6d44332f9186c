/*
 * Hosts the reference editor in its own window: the constructor builds it as the window's child
 * and focus proxy, and setSafe() passes store requests on to it.
 */
#include "editors/windows/ideabibrefeditsubwindowwidget.h"

#include "app/views/lineeditspell.h"
#include "editors/references/ideabibrefedit.h"

#include <QVBoxLayout>

namespace Velto::DocUI {

IdeaBibRefEditSubWindowWidget::IdeaBibRefEditSubWindowWidget(QWidget *parent, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
    : DocUISubWindowWidget(parent, idea, container, resources, title)
{
    auto *layout = new QVBoxLayout(this);
    // The window asks for the title row and spelling; createIdeaBibRefEdit() passes false and null
    // for the body.
    m_editor = new IdeaBibRefEdit(idea, this, true, ViewMan::lineEditSpellFactory());
    layout->addWidget(m_editor, 0);
    setFocusProxy(m_editor);
    raise();
}

IdeaBibRefEditSubWindowWidget::~IdeaBibRefEditSubWindowWidget() = default;

void IdeaBibRefEditSubWindowWidget::showWindow()
{
    show();
}

void IdeaBibRefEditSubWindowWidget::closeWindow()
{ }

void IdeaBibRefEditSubWindowWidget::hideWindow()
{ }

void IdeaBibRefEditSubWindowWidget::setSafe()
{
    // Only the editor is checked; closeEvent() has already made sure that the idea lives.
    if (m_editor)
        m_editor->setSafe();
}

IdeaBibRefEdit *IdeaBibRefEditSubWindowWidget::editor() const
{
    return m_editor.data();
}

} // namespace Velto::DocUI
