#include "main/container/placeholdermanagers.h"

#include "app/container/container.h"
#include "app/docwindows/documentservices.h"
#include "app/docwindows/docwindow.h"
#include "document/core/doc.h"
#include "mapview/plainviewframe.h"
#include "mapview/mindmapviewimpl.h"
#include "widgets/messageboxes.h"

namespace Velto::AnimMan {

AnimationManager::AnimationManager(int managerId, VeltoBase::Container *container)
    : VeltoApp::PlaceholderManager(
        managerId, container, QStringLiteral("AnimationManager"), GuardsDocuments | SendsMessagesToWindow)
{ }

} // namespace Velto::AnimMan

namespace Velto::VeltoApp {

ViewPlaceholderManager::ViewPlaceholderManager(int managerId, VeltoBase::Container *container,
    const QString &name, int traits, const QString &frameName, const QString &viewName)
    : PlaceholderManager(managerId, container, name, traits)
    , m_frameName(frameName)
    , m_viewName(viewName)
{ }

void ViewPlaceholderManager::setupActions(int phase, QMainWindow *)
{
    if (phase == 0 && container() && container()->docWindowManager)
        container()->docWindowManager->registerViewFrameCreator(m_frameName, this);
}

DocWindowMan::DocViewFrame *ViewPlaceholderManager::createDocViewFrame(QWidget *parent, const char *name,
    Qt::WindowFlags flags, VeltoBase::Container *container, Document::DocumentObj *)
{
    return new PlainViewFrame(parent, name, flags, container, m_viewName);
}

} // namespace Velto::VeltoApp

namespace Velto::MMView {

MindmapViewManager::MindmapViewManager(int managerId, VeltoBase::Container *container)
    : VeltoApp::ViewPlaceholderManager(managerId, container, QStringLiteral("IdeamapViewManager"), 0,
        QStringLiteral("mmview"), tr("Idea Map"))
{ }

DocWindowMan::DocViewFrame *MindmapViewManager::createDocViewFrame(QWidget *parent, const char *name,
    Qt::WindowFlags flags, VeltoBase::Container *container, Document::DocumentObj *document)
{
    return new MindmapViewImpl(parent, name, flags, container, document);
}

} // namespace Velto::MMView

namespace Velto::TView {

TextViewManager::TextViewManager(int managerId, VeltoBase::Container *container)
    : VeltoApp::ViewPlaceholderManager(managerId, container, QStringLiteral("TextViewManager"),
        GuardsDocuments | SendsMessagesToWindow, QStringLiteral("tview"), tr("Text"))
{ }

} // namespace Velto::TView

namespace Velto::DocMan {

DocumentManager::DocumentManager(int managerId, VeltoBase::Container *container)
    : VeltoApp::PlaceholderManager(managerId, container, QStringLiteral("DocumentManager"), 0)
{ }

bool DocumentManager::autoSaveDocument(DocLib::Doc *)
{
    DocumentServices *services = DocumentServices::installed();
    QMainWindow *window = container() ? container()->docWindow() : nullptr;
    return services && window && services->autoSave(window);
}

void DocumentManager::windowAttached()
{
    VeltoApp::PlaceholderManager::windowAttached();
    if (auto *window
        = qobject_cast<DocWindowMan::DocWindow *>(container() ? container()->docWindow() : nullptr))
        window->addDocWindowClient(this);
}

bool DocumentManager::canCloseDocWindow(DocWindowMan::DocWindow *window)
{
    if (!window)
        return true;
    window->finishEditing();
    DocLib::Doc *document = window->doc();
    if (!document || !document->isDirty()
        || document->containerReferenceCount(DocLib::Doc::DocumentWindow) > 1)
        return true;
    const QString text = document->fileName().isEmpty()
        ? tr("The document has changed.")
        : tr("The document \"%1\" has changed.").arg(document->fileName());
    const QMessageBox::StandardButton answer = UIUtil::questionMessage(window, window->windowTitle(), text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    // Saving comes with the document writer; until then the document stays modified and open.
    emit message(tr("Saving documents is not available in this version."), 5000);
    return !document->isDirty();
}

void DocumentManager::docWindowClosing(DocWindowMan::DocWindow *window)
{
    removeDocWindow(window);
}

} // namespace Velto::DocMan
