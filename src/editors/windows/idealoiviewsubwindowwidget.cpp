/*
 * Hosts the list of images in its own window and passes its clicks outwards as the window's
 * signals and store requests inwards to the list.
 */
#include "editors/windows/idealoiviewsubwindowwidget.h"

#include "app/views/lineeditspell.h"
#include "editors/lists/ideanumberedlistview.h"

#include <QVBoxLayout>

namespace Velto::DocUI {

IdeaLOIViewSubWindowWidget::IdeaLOIViewSubWindowWidget(QWidget *parent, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
    : DocUISubWindowWidget(parent, idea, container, resources, title)
{
    auto *layout = new QVBoxLayout(this);
    // The 0 is the layer: the window starts with layer 0, while createIdeaLOIView() passes on the
    // layer its caller gives.
    m_editor = new IdeaLOIView(idea, this, true, 0, ViewMan::lineEditSpellFactory());
    layout->addWidget(m_editor, 0);
    setFocusProxy(m_editor);
    // Both signals leave through the base class, so listeners need not know the view.
    connect(m_editor, &IdeaLOIView::anchorClicked, this, &DocUISubWindowWidget::anchorClicked);
    connect(m_editor, &IdeaLOIView::anchorDoubleClicked, this, &DocUISubWindowWidget::anchorDoubleClicked);
    raise();
}

IdeaLOIViewSubWindowWidget::~IdeaLOIViewSubWindowWidget() = default;

void IdeaLOIViewSubWindowWidget::showWindow()
{
    show();
}

void IdeaLOIViewSubWindowWidget::closeWindow()
{ }

void IdeaLOIViewSubWindowWidget::hideWindow()
{ }

void IdeaLOIViewSubWindowWidget::setSafe()
{
    if (m_editor)
        m_editor->setSafe();
}

IdeaLOIView *IdeaLOIViewSubWindowWidget::editor() const
{
    return m_editor.data();
}

} // namespace Velto::DocUI
