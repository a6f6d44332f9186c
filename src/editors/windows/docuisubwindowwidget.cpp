#include "editors/windows/docuisubwindowwidget.h"

#include "app/container/container.h"
#include "document/ideas/ideanode.h"
#include "widgets/windows/mainwindow.h"

#include <QCloseEvent>

namespace Velto::DocUI {

DocUISubWindowWidget::DocUISubWindowWidget(QWidget *parent, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
    : VeltoWidgets::SubWindowWidget(qobject_cast<VeltoWidgets::MainWindow *>(parent))
    , DocUIWidget(idea)
    , m_container(container)
    , m_resources(resources)
{
    // A parent that is no main window still owns the window.
    if (parent && !parentWidget())
        setParent(parent, windowFlags() | Qt::Tool);
    setWindowTitle(title);
    if (idea)
        connect(
            idea, qOverload<const QString &>(&Document::Node::titleChanged), this, &QWidget::setWindowTitle);
}

DocUISubWindowWidget::~DocUISubWindowWidget() = default;

bool DocUISubWindowWidget::wantsInitialSize() const
{
    return true;
}

void DocUISubWindowWidget::setSafe()
{ }

VeltoBase::Container *DocUISubWindowWidget::container() const
{
    return m_container.data();
}

UIUtil::ResourceContainer *DocUISubWindowWidget::resources() const
{
    return m_idea ? m_resources : nullptr;
}

void DocUISubWindowWidget::closeEvent(QCloseEvent *event)
{
    if (m_idea)
        setSafe();
    // Only hidden (the window is not deleted on close): the idea's item shows it again.
    SubWindowWidget::closeEvent(event);
}

} // namespace Velto::DocUI
