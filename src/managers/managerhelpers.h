#pragma once

class QObject;

namespace Velto::VeltoBase {
class Manager;
}

namespace Velto::ManagerHelpers {

// Connects the document manager's docLocked(QString) and docUnlocked(QString) to the manager's slots
// of the same names; nothing without a document manager that has them.
void connectDocLocks(VeltoBase::Manager *manager);
// Connects `sender`'s signal to `receiver`'s method, both by their normalised signatures; skipped when
// either is missing, so views connect only what they offer.
void connectByName(QObject *sender, const char *signal, QObject *receiver, const char *method);
// The focused view's selectionChanged() and stateChanged() to the manager's updateButtons().
void connectRefresh(QObject *view, VeltoBase::Manager *manager);
// The tool-bar icon size of the icon database; 22 without one.
int toolIconSize();

} // namespace Velto::ManagerHelpers
