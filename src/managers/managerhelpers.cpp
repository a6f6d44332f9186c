/*
 * Wires managers to document signals and views through Qt's meta-object data, matching signatures
 * at run time, so the senders' classes need not be known here.
 */
#include "managers/managerhelpers.h"

#include "app/container/container.h"
#include "app/container/manager.h"
#include "icons/icondatabase.h"

#include <QMetaMethod>

namespace Velto::ManagerHelpers {

void connectDocLocks(VeltoBase::Manager *manager)
{
    VeltoBase::Container *container = manager->container();
    QObject *documentManager = container ? container->managerObject(2) : nullptr;
    // This lookup answers for both signals: docUnlocked(QString) is connected without a check of
    // its own.
    if (!documentManager || documentManager->metaObject()->indexOfSignal("docLocked(QString)") < 0)
        return;
    QObject::connect(documentManager, SIGNAL(docLocked(QString)), manager, SLOT(docLocked(QString)));
    QObject::connect(documentManager, SIGNAL(docUnlocked(QString)), manager, SLOT(docUnlocked(QString)));
}

void connectByName(QObject *sender, const char *signal, QObject *receiver, const char *method)
{
    // A missing signature gives -1, and so does one not normalised, such as "docLocked(const
    // QString &)"; both are skipped silently.
    const int signalIndex = sender->metaObject()->indexOfSignal(signal);
    const int methodIndex = receiver->metaObject()->indexOfMethod(method);
    if (signalIndex >= 0 && methodIndex >= 0)
        QObject::connect(sender, sender->metaObject()->method(signalIndex), receiver,
            receiver->metaObject()->method(methodIndex));
}

// Connections add up: a second call for the same view makes updateButtons() run twice per signal.
void connectRefresh(QObject *view, VeltoBase::Manager *manager)
{
    connectByName(view, "selectionChanged()", manager, "updateButtons()");
    connectByName(view, "stateChanged()", manager, "updateButtons()");
}

int toolIconSize()
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->iconSize() : 22;
}

} // namespace Velto::ManagerHelpers
