/*
 * Wraps the text editor of an idea in a sub window: the constructor builds it, lays it out for the
 * initial width and routes its anchor clicks to the base class.
 */
#include "editors/windows/ideatexteditsubwindowwidget.h"

#include "editors/text/ideatexteditmainwidget.h"
#include "editors/text/ideatexteditwidget.h"

#include <QVBoxLayout>

namespace Velto::DocUI {

IdeaTextEditSubWindowWidget::IdeaTextEditSubWindowWidget(QWidget *parent, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
    : DocUISubWindowWidget(parent, idea, container, resources, title)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editor = new IdeaTextEditMainWidget(idea, container, resources, this, title, -1);
    m_editor->setAutoHideToolBars(false);
    m_editor->layoutContents(initialEditorWidth());
    layout->addWidget(m_editor, 0);
    // Focus given to the window goes to the editor, so typing needs no extra click.
    setFocusProxy(m_editor);
    connect(m_editor, &IdeaTextEditMainWidget::anchorClicked, this, &DocUISubWindowWidget::anchorClicked);
    connect(m_editor, &IdeaTextEditMainWidget::anchorDoubleClicked, this,
        &DocUISubWindowWidget::anchorDoubleClicked);
    // An explicit minimum takes the place of the one the layout would work out from the editor,
    // whose tool bars could otherwise keep the window wide.
    setMinimumSize(10, 10);
}

IdeaTextEditSubWindowWidget::~IdeaTextEditSubWindowWidget() = default;

void IdeaTextEditSubWindowWidget::showWindow()
{
    show();
}

void IdeaTextEditSubWindowWidget::closeWindow()
{ }

void IdeaTextEditSubWindowWidget::hideWindow()
{ }

IdeaTextEditMainWidget *IdeaTextEditSubWindowWidget::editor() const
{
    return m_editor.data();
}

} // namespace Velto::DocUI
