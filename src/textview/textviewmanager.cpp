/*
 * Creates the text views of document windows and keeps the buttons in step with the focused one.
 * Setup phase 0 registers the manager as the creator for "tview" frames, and createDocViewFrame
 * then picks the editable or the read-only view by feature 144. When focus moves to another text
 * view, the old one is disconnected before the new one's selectionChanged is tied to
 * updateButtons, so one view at a time drives the buttons.
 */
#include "textview/textviewmanager.h"

#include "app/container/container.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanager.h"
#include "docman/filemenu/documentmanager.h"
#include "document/core/documentobj.h"
#include "foundation/features/featuremanager.h"
#include "textview/textview.h"
#include "textview/textviewimpl.h"
#include "textview/views/texteditimpl.h"

#include <QMetaMethod>

namespace Velto::TView {

namespace {

// Ideas are edited in place in the text view.
constexpr int editTextViewFeature = 144;

} // namespace

TextViewManager::TextViewManager(int managerId, VeltoBase::Container *container)
    : VeltoBase::Manager(managerId, container)
    , DocLib::DocGuard(container, QStringLiteral("TextViewManager"))
{ }

TextViewManager::~TextViewManager() = default;

QString TextViewManager::name() const
{
    return tr("TextViewManager");
}

void TextViewManager::setupActions(int phase, QMainWindow *)
{
    // Other phases do nothing, so running through the phases registers the creator once.
    if (phase == 0 && container() && container()->docWindowManager)
        container()->docWindowManager->registerViewFrameCreator(QStringLiteral("tview"), this);
}

void TextViewManager::connectManagers()
{
    if (!container() || !container()->documentManager)
        return;
    QObject *documents = container()->documentManager;
    // These connections are matched by text, so a mistyped signature shows up only as a warning at
    // run time.
    connect(documents, SIGNAL(docLocked(QString)), this, SLOT(docLocked(QString)));
    connect(documents, SIGNAL(docUnlocked(QString)), this, SLOT(docUnlocked(QString)));
}

void TextViewManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

void TextViewManager::announce()
{
    VeltoBase::Manager::announce();
}

DocWindowMan::DocViewFrame *TextViewManager::createDocViewFrame(QWidget *parent, const char *name,
    Qt::WindowFlags flags, VeltoBase::Container *container, Document::DocumentObj *document)
{
    // The choice is made once per frame: an existing frame keeps its kind whatever the feature
    // says later.
    if (FeatureMan::FeatureManager::isFeatureEnabled(editTextViewFeature))
        return new TextEditImpl(parent, name, flags, container, document);
    return new TextViewImpl(parent, name, flags, container, document);
}

void TextViewManager::docLocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void TextViewManager::docUnlocked(const QString &owner)
{
    if (owner != name())
        updateButtons();
}

void TextViewManager::variableChanged(const QString &)
{
    auto *window = container() ? qobject_cast<DocWindowMan::DocWindow *>(container()->docWindow()) : nullptr;
    if (window) {
        window->reload();
        window->refresh();
    }
    updateButtons();
}

void TextViewManager::onObjectFocusActivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusActivated(object);
    // TextView is not a QObject, so qobject_cast cannot find it and dynamic_cast has to. Leaving
    // early for the current view keeps its signal from being connected a second time.
    if (!object || !dynamic_cast<TextView *>(object) || object == m_currentTextView.data())
        return;
    if (m_currentTextView)
        detach(m_currentTextView);
    // TextView declares no such signal, so it is looked up by name on the actual object. A view
    // without it still becomes the current one, but its selection does not update the buttons.
    const QMetaObject *meta = object->metaObject();
    const int signal = meta->indexOfSignal("selectionChanged()");
    if (signal >= 0)
        connect(object, meta->method(signal), this,
            metaObject()->method(metaObject()->indexOfSlot("updateButtons()")));
    m_currentTextView = object;
}

void TextViewManager::onObjectFocusDeactivated(QObject *object)
{
    VeltoBase::Manager::onObjectFocusDeactivated(object);
    if (!object || !dynamic_cast<TextView *>(object))
        return;
    detach(object);
    m_currentTextView = nullptr;
}

void TextViewManager::detach(QObject *object)
{
    // The null arguments cut every connection from the object to this manager, not just the one
    // for the selection.
    if (object)
        disconnect(object, nullptr, this, nullptr);
}

} // namespace Velto::TView
