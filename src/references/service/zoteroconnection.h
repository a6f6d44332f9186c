#pragma once

#include "references/service/o1zotero.h"
#include "references/service/zoterotreeitem.h"

#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace Velto::ZoteroMan {

// One linked Zotero account in the tree: links it over OAuth 1.0a (reusing a stored link of the same
// program version) and reads its libraries, the user's and then each group's, as JSON lists from the
// service's web API. It keeps the documents; the viewer builds the tree from them.
class ZoteroConnection : public ZoteroTreeItem
{
    Q_OBJECT

public:
    enum Status
    {
        New = 0,
        Linking = 1,
        Linked = 2,
        Reading = 3,
        Failed = 5,
    };
    // Page size of the list requests, and the bounds of what one read accepts.
    static constexpr int pageSize = 100;
    static constexpr int maxPages = 1000;
    static constexpr int maxEntries = 100000;
    static constexpr qint64 maxPageBytes = 16 * 1024 * 1024;

    ZoteroConnection(ZoteroTreeItem *parent, int id, const QString &name);
    ~ZoteroConnection() override;

    int connectionId() const { return m_id; }
    int status() const { return m_status; }
    QString errorText() const { return m_errorText; }
    QString userId() const { return m_userId; }
    bool isBusy() const { return m_refreshing; }
    O1Zotero *account() const { return m_account.data(); }
    // The token store group of this connection in the running version.
    QString storeGroup() const;
    void setLinkTimeout(int milliseconds);

    QJsonDocument collectionsDocument() const { return m_collections; }
    QJsonDocument itemsDocument() const { return m_items; }
    QJsonDocument groupsDocument() const { return m_groups; }
    QMap<QString, QJsonDocument> groupCollections() const { return m_groupCollections; }
    QMap<QString, QJsonDocument> groupItems() const { return m_groupItems; }
    void setGroupIds(const QStringList &ids) { m_groupIds = ids; }

    // Unlinks the account and deletes its stored tokens, then its children.
    void removeChildren() override;
    // Deletes the children only; the account stays linked.
    void clearTree() { ZoteroTreeItem::removeChildren(); }

signals:
    void refreshStarted(int id);
    void refreshEnded(int id, bool ok);
    void connectStarted(int id);
    void connectEnded(int id, bool ok);
    void readDataStarted(int id);
    void readDataEnded(int id, bool ok);

public slots:
    void refresh(QWidget *parent);
    void handleConnect();
    // True when every list was read.
    bool readZoteroData();
    // Reads only the collections and items of the group ids, in order; true when all were read.
    bool readGroupData();
    // Cancels a running refresh: linking or reading ends as failed with "Refresh stopped.".
    void stop();

private slots:
    void onLinkingFailed();
    void onLinkingSucceeded();
    void onOpenBrowser(const QUrl &url);

private:
    enum ReadMode
    {
        UserMode = 0,
        GroupMode = 1,
    };
    bool readGroups();
    QJsonDocument fetch(const QString &what);
    QByteArray download(const QUrl &url, bool *ok, QString *error);
    QString hideKey(QString text) const;
    void endRefresh(bool ok);
    void failWith(const QString &text);

    int m_id;
    QPointer<O1Zotero> m_account;
    QString m_userId;
    QString m_currentGroupId;
    QStringList m_groupIds;
    int m_status = New;
    QString m_errorText;
    QJsonDocument m_collections;
    QJsonDocument m_items;
    QJsonDocument m_groups;
    QPointer<QWidget> m_parentWidget;
    int m_readMode = UserMode;
    QMap<QString, QJsonDocument> m_groupCollections;
    QMap<QString, QJsonDocument> m_groupItems;
    ZoteroServiceConfig m_config;
    int m_linkTimeout = O1Zotero::defaultLinkTimeout;
    bool m_refreshing = false;
    bool m_stopRequested = false;
    bool m_reading = false;
};

} // namespace Velto::ZoteroMan
