#pragma once

#include "foundation/settings/settingscontainer.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

namespace Velto::Util {
class VariableDef;
}

namespace Velto::ZoteroOptionsUI {

// Tells every reference-service viewer that the stored list of linked accounts changed.
class ZoteroOptionsSignaller : public QObject
{
    Q_OBJECT

public:
    ZoteroOptionsSignaller(QObject *store, QObject *parent, const QString &name);

signals:
    void zoteroConnectionsListChanged();

public slots:
    void handleVariableChanged(int containerId, const QString &name);

private:
    QPointer<QObject> m_store;
};

using ZoteroConnectionList = QList<QPair<int, QString>>;

// The reference-service settings: the linked accounts as "id;name" entries joined by ",".
class ZoteroOptionsContainer : public UIUtil::SettingsContainer
{
public:
    static constexpr int containerId = 26;

    // `store` is the settings store whose change announcements the signaller follows (may be null).
    ZoteroOptionsContainer(
        Util::VariableContainer *values, Util::VariableDefTable *definitions, QObject *store);
    ~ZoteroOptionsContainer() override;

    // Malformed entries are skipped; an id that is no number reads as 0.
    ZoteroConnectionList zoteroConnectionsList() const;
    // Names lose "," and ";"; an unchanged list is not written (and so not announced).
    void setZoteroConnectionsList(const ZoteroConnectionList &list);
    ZoteroOptionsSignaller *signaller();

    static ZoteroConnectionList parseConnections(const QString &text);
    static QString formatConnections(const ZoteroConnectionList &list);

    static const Util::VariableDef &zoteroConnectionsDef();
    static const Util::VariableDef &showZoteroViewerDef();

private:
    QPointer<QObject> m_store;
    QPointer<ZoteroOptionsSignaller> m_signaller;
};

// Enters the settings in the catalogue and lets the application environment make the container.
void registerZoteroOptions();
// The environment's container; null before registration.
ZoteroOptionsContainer *zoteroOptions();

} // namespace Velto::ZoteroOptionsUI
