/*
 * Hosts the hyperlink editor in its own window, which lays it out, gives it the focus and passes
 * store requests on to it.
 */
#include "editors/windows/hyperlinkideaeditsubwindowwidget.h"

#include "app/container/container.h"
#include "editors/links/hyperlinkideaedit.h"

#include <QVBoxLayout>

namespace Velto::DocUI {

HyperlinkIdeaEditSubWindowWidget::HyperlinkIdeaEditSubWindowWidget(QWidget *parent, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
    : DocUISubWindowWidget(parent, idea, container, resources, title)
{
    auto *layout = new QVBoxLayout(this);
    m_editor = new HyperlinkIdeaEdit(container, idea, this, true);
    layout->addWidget(m_editor, 0);
    setFocusProxy(m_editor);
    m_editor->show();
    // Needs the editor in the layout already; wantsInitialSize() returns false so that the opener
    // leaves this size alone.
    adjustSize();
}

HyperlinkIdeaEditSubWindowWidget::~HyperlinkIdeaEditSubWindowWidget() = default;

bool HyperlinkIdeaEditSubWindowWidget::wantsInitialSize() const
{
    return false;
}

void HyperlinkIdeaEditSubWindowWidget::showWindow()
{
    show();
}

void HyperlinkIdeaEditSubWindowWidget::closeWindow()
{
    // Goes through closeEvent(), which calls setSafe() while the idea lives; hideWindow() does not
    // take that path.
    close();
}

void HyperlinkIdeaEditSubWindowWidget::hideWindow()
{
    hide();
}

void HyperlinkIdeaEditSubWindowWidget::setSafe()
{
    // Stores nothing once the editor or the idea is gone.
    if (m_editor && idea())
        m_editor->setSafe();
}

HyperlinkIdeaEdit *HyperlinkIdeaEditSubWindowWidget::editor() const
{
    return m_editor.data();
}

} // namespace Velto::DocUI
