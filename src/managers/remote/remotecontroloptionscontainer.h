#pragma once

#include "foundation/settings/settingscontainer.h"

#include <QString>

namespace Velto::Util {
class VariableDef;
}

namespace Velto::RemoteControlOptionsUI {

// The remote-control options: a server role (enabled, id, announcing new clients, collaborative
// brainstorming) and a client role (enabled, id, the server's host name and port, the poll interval in
// seconds). Nothing outside the options page uses them yet. The getters answer false, empty or 0
// while the role's feature is off, whatever is stored; the setters write only a change.
class RemoteControlOptionsContainer : public UIUtil::SettingsContainer
{
public:
    static constexpr int containerId = 19;
    static constexpr int masterFeature = 69;
    static constexpr int slaveFeature = 70;

    RemoteControlOptionsContainer(Util::VariableContainer *values, Util::VariableDefTable *definitions);
    ~RemoteControlOptionsContainer() override;

    // Enters the nine definitions in the catalogue. Once at start-up.
    static void registerDefinitions();
    static const Util::VariableDef &definition(const char *key);

    bool masterEnabled() const;
    void setMasterEnabled(bool on);
    QString masterId() const;
    void setMasterId(const QString &id);
    bool announceSlaves() const;
    void setAnnounceSlaves(bool on);
    bool collBrainstorm() const;
    void setCollBrainstorm(bool on);
    bool slaveEnabled() const;
    void setSlaveEnabled(bool on);
    QString slaveId() const;
    void setSlaveId(const QString &id);
    QString masterHostname() const;
    void setMasterHostname(const QString &name);
    int masterPort() const;
    void setMasterPort(int port);
    int pollInterval() const;
    void setPollInterval(int seconds);

    // The stored value whatever the features say; the options page edits these.
    QVariant storedValue(const char *key) const;
    // Writes only when the value differs from the stored one.
    void writeIfChanged(const char *key, const QVariant &value);

    // Removes every value, collaborative brainstorming too, so each reads as its default again.
    void resetToDefaults();
    // Registers the defaults again unless skip; start-up passes true.
    void addDefaults(bool skip);
};

// Enters the definitions and lets the application environment make the container.
void registerDefinitions();

} // namespace Velto::RemoteControlOptionsUI
