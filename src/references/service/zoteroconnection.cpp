/*
 * Reads the collections and items of a Zotero user and of groups from the web API into JSON
 * documents held by a connection node of the tree. refresh() reads at once when the account is
 * linked; otherwise it starts the linking, whose result slots carry on, and both ways finish in
 * endRefresh(). The readers tell fetch() through m_readMode and m_currentGroupId which library to
 * address, and fetch() reports failure through m_status. Since download() runs the event loop
 * while it waits, m_refreshing and m_reading keep a second run from starting inside the first.
 */
#include "references/service/zoteroconnection.h"

#include "foundation/kernel/versionid.h"
#include "richtext/openurl.h"
#include "widgets/net/httpfileloaderimpl.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QThread>
#include <QWidget>

namespace Velto::ZoteroMan {

ZoteroConnection::ZoteroConnection(ZoteroTreeItem *parent, int id, const QString &name)
    : ZoteroTreeItem(ConnectionKind, QString::number(id), parent)
    , m_id(id)
{
    if (!name.isEmpty()) {
        setName(name);
        setData(QStringLiteral("title"), name);
    }
}

ZoteroConnection::~ZoteroConnection() = default;

// Major and minor version are part of the key, as in "5.8/ZoteroOAuthKeys/1", so another minor
// version looks for its own link while a patch release finds the same one.
QString ZoteroConnection::storeGroup() const
{
    const Util::VersionId version(QCoreApplication::applicationVersion());
    return QStringLiteral("%1.%2/ZoteroOAuthKeys/%3").arg(version.major()).arg(version.minor()).arg(m_id);
}

void ZoteroConnection::setLinkTimeout(int milliseconds)
{
    // Kept here as well, because the account is created only at the first connect and gets the
    // value then.
    m_linkTimeout = milliseconds;
    if (m_account)
        m_account->setLinkTimeout(milliseconds);
}

// With a linked account this returns after the read; otherwise it may return while the user is
// still in the browser. refreshEnded tells the end in both cases.
void ZoteroConnection::refresh(QWidget *parent)
{
    // One refresh at a time.
    if (m_refreshing)
        return;
    m_refreshing = true;
    m_stopRequested = false;
    m_parentWidget = parent;
    // The viewer names the groups anew once it has read the user's lists.
    m_groupIds.clear();
    emit refreshStarted(m_id);
    // The tree is rebuilt only from a successful read, so a failed one leaves it as it was.
    if (m_account && m_account->linked()) {
        endRefresh(readZoteroData());
        return;
    }
    handleConnect();
}

void ZoteroConnection::endRefresh(bool ok)
{
    if (!m_refreshing)
        return;
    // Cleared before the signal, so a receiver may start the next refresh. The guard above lets
    // the linking slots call this even when no refresh is running.
    m_refreshing = false;
    emit refreshEnded(m_id, ok);
}

// Only asks for the end: a running read notices the flag in download() or between pages, and a
// running linking fails with this reason and so reaches onLinkingFailed().
void ZoteroConnection::stop()
{
    if (!m_refreshing && !m_reading)
        return;
    m_stopRequested = true;
    if (m_account && m_account->isLinking())
        m_account->abortLinking(tr("Refresh stopped."));
}

void ZoteroConnection::handleConnect()
{
    m_status = Linking;
    m_errorText.clear();
    emit connectStarted(m_id);
    if (m_account && m_account->linked())
        return;
    m_config = ZoteroServiceConfig::load();
    if (!m_account) {
        m_account = new O1Zotero(m_config, this);
        // Connected before link(), which emits linkingSucceeded before it returns when a stored
        // link is found.
        connect(m_account, &O1Zotero::linkingFailed, this, &ZoteroConnection::onLinkingFailed);
        connect(m_account, &O1Zotero::linkingSucceeded, this, &ZoteroConnection::onLinkingSucceeded);
        connect(m_account, &O1Zotero::openBrowser, this, &ZoteroConnection::onOpenBrowser);
    }
    m_account->setLinkTimeout(m_linkTimeout);
    m_userId.clear();
    m_groupIds.clear();
    m_account->setStoreGroup(storeGroup());
    m_account->link();
}

void ZoteroConnection::onOpenBrowser(const QUrl &url)
{
    UIUtil::openUrl(url);
}

void ZoteroConnection::onLinkingFailed()
{
    m_status = Failed;
    m_errorText = m_account ? m_account->errorText() : QString();
    // The text is empty when unlink() ended the linking.
    if (m_errorText.isEmpty())
        m_errorText = tr("Zotero linking failed.");
    emit connectEnded(m_id, false);
    endRefresh(false);
}

void ZoteroConnection::onLinkingSucceeded()
{
    m_status = Linked;
    emit connectEnded(m_id, true);
    const QVariantMap extra = m_account ? m_account->extraTokens() : QVariantMap();
    setName(extra.value(QStringLiteral("username")).toString());
    m_userId = extra.value(QStringLiteral("userID")).toString();
    // The user ID is part of the address of the user's library, so nothing can be read without it,
    // even though the linking itself was reported as successful.
    if (m_userId.isEmpty()) {
        m_status = Failed;
        m_errorText = tr("Zotero link succeeded, but no UserID found.");
        endRefresh(false);
        return;
    }
    endRefresh(readZoteroData());
}

void ZoteroConnection::failWith(const QString &text)
{
    m_status = Failed;
    m_errorText = text;
}

// Reads the user's lists first, then the groups named in m_groupIds. refresh() empties that list,
// so unless it is filled meanwhile the group pass has nothing to do and readGroupData() fetches
// the groups later. Past the guard, each start signal gets its end signal, on failure too.
bool ZoteroConnection::readZoteroData()
{
    // Not inside a running read.
    if (m_reading)
        return false;
    m_reading = true;
    m_stopRequested = false;
    emit beginTreeChange(this);
    m_readMode = UserMode;
    m_status = Reading;
    m_errorText.clear();
    emit readDataStarted(m_id);
    bool ok = false;
    if (!m_account) {
        failWith(tr("Not Connected"));
    } else if (!m_account->linked()) {
        failWith(tr("Not Connected (connection failed)"));
    } else if (m_userId.isEmpty()) {
        failWith(tr("Connected, but no UserId"));
    } else {
        m_collections = fetch(QStringLiteral("collections"));
        if (m_status != Failed)
            m_items = fetch(QStringLiteral("items"));
        if (m_status != Failed)
            m_groups = fetch(QStringLiteral("groups"));
        ok = m_status != Failed && readGroups();
    }
    if (ok)
        m_status = Linked;
    emit readDataEnded(m_id, ok);
    emit endTreeChange(this);
    // Cleared only after the end signals, so no other read can start from within them.
    m_reading = false;
    return ok;
}

bool ZoteroConnection::readGroups()
{
    m_readMode = GroupMode;
    for (const QString &group : qAsConst(m_groupIds)) {
        m_currentGroupId = group;
        const QJsonDocument collections = fetch(QStringLiteral("collections"));
        if (m_status == Failed)
            return false;
        // Stored only after a successful fetch, so a group that fails keeps its earlier document,
        // and groups read before it keep their new ones.
        m_groupCollections.insert(group, collections);
        const QJsonDocument items = fetch(QStringLiteral("items"));
        if (m_status == Failed)
            return false;
        m_groupItems.insert(group, items);
    }
    return true;
}

// Reads the groups alone, without the tree-change signals. When it cannot start it returns false
// and emits nothing.
bool ZoteroConnection::readGroupData()
{
    if (m_reading || !m_account || !m_account->linked() || m_userId.isEmpty())
        return false;
    m_reading = true;
    m_stopRequested = false;
    m_status = Reading;
    m_errorText.clear();
    emit readDataStarted(m_id);
    const bool ok = readGroups();
    if (ok)
        m_status = Linked;
    emit readDataEnded(m_id, ok);
    m_reading = false;
    return ok;
}

// The secret is part of each request address, so text meant for the user passes through here.
QString ZoteroConnection::hideKey(QString text) const
{
    const QString key = m_account ? m_account->tokenSecret() : QString();
    // Replacing an empty text would put the mark between all characters.
    if (key.isEmpty())
        return text;
    const QString hidden = QString(QChar(0x2026));
    text.replace(key, hidden);
    // Addresses hold the encoded form: a key "a/b" appears there as "a%2Fb".
    text.replace(QString::fromLatin1(QUrl::toPercentEncoding(key)), hidden);
    return text;
}

QByteArray ZoteroConnection::download(const QUrl &url, bool *ok, QString *error)
{
    *ok = false;
    UIUtil::HttpFileLoaderImpl loader(m_parentWidget.data());
    // The last part of the path names the list: "/users/7/items" shows "items".
    loader.labelText = tr("Reading Zotero %1...").arg(url.path().section(QLatin1Char('/'), -1));
    loader.maximumMemoryBytes = maxPageBytes;
    if (loader.startDownload(url, QString())) {
        while (!loader.isFinished()) {
            // As the dialog's own cancel button does.
            if (m_stopRequested && !loader.isFinished())
                emit loader.canceled();
            // Lets the transfer and the dialog proceed; the short sleep keeps the loop from taking
            // a whole processor core.
            QCoreApplication::processEvents();
            if (!loader.isFinished())
                QThread::msleep(10);
        }
        *ok = loader.status() == UIUtil::HttpFileLoaderImpl::Finished;
    }
    // A stop wins even over a download that has just finished, and its data is dropped.
    if (m_stopRequested) {
        *ok = false;
        *error = tr("Refresh stopped.");
        return QByteArray();
    }
    if (!*ok)
        *error = hideKey(tr("Failed to download URL '%1'. %2").arg(url.toDisplayString(), loader.message()));
    return *ok ? loader.data() : QByteArray();
}

// Joins all pages of a list into one array. An empty list is a valid result, so callers must test
// m_status, not the document, for failure.
QJsonDocument ZoteroConnection::fetch(const QString &what)
{
    QString path;
    if (m_readMode == UserMode)
        path = QStringLiteral("/users/%1/%2").arg(m_userId, what);
    else if (m_readMode == GroupMode)
        path = QStringLiteral("/groups/%1/%2").arg(m_currentGroupId, what);
    const QString key = QString::fromLatin1(QUrl::toPercentEncoding(m_account->tokenSecret()));
    QJsonArray all;
    for (int page = 0;; ++page) {
        if (m_stopRequested) {
            failWith(tr("Refresh stopped."));
            return QJsonDocument();
        }
        // Ends the loop even if the server keeps sending full pages.
        if (page >= maxPages) {
            failWith(
                tr("Failed to read %1 data (error %2)").arg(what, tr("more than %1 pages").arg(maxPages)));
            return QJsonDocument();
        }
        QString apiBase = m_config.apiBase.toString(QUrl::FullyEncoded);
        while (apiBase.endsWith(QLatin1Char('/')))
            apiBase.chop(1);
        // No read mode or a base address that is not allowed leaves the URL empty, which is
        // reported below before anything is sent.
        const QUrl url = path.isEmpty() || !ZoteroServiceConfig::isAcceptableBase(m_config.apiBase)
            ? QUrl()
            : QUrl(apiBase + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"))
                    + QStringLiteral("?format=json&v=3&key=%1&limit=%2&start=%3")
                          .arg(key)
                          .arg(pageSize)
                          .arg(page * pageSize),
                QUrl::StrictMode);
        bool ok = false;
        QString error;
        QByteArray bytes;
        if (!url.isValid())
            error = tr("URL '%1' is not valid").arg(hideKey(url.toDisplayString()));
        else
            bytes = download(url, &ok, &error);
        if (!ok) {
            failWith(m_stopRequested ? error : tr("Failed to read %1 data (error %2)").arg(what, error));
            return QJsonDocument();
        }
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            failWith(tr("Zotero JSON data could not be parsed, because %1").arg(parseError.errorString()));
            return QJsonDocument();
        }
        // A reply of another shape holds no entries.
        const QJsonArray entries = document.array();
        // Tested before appending, so the array never grows past the limit.
        if (all.size() + entries.size() > maxEntries) {
            failWith(tr("Failed to read %1 data (error %2)")
                         .arg(what, tr("more than %1 entries").arg(maxEntries)));
            return QJsonDocument();
        }
        for (const QJsonValue &entry : entries)
            all.append(entry);
        // A page that is not full is the last. A list whose length is an exact multiple of
        // pageSize takes one more request, which brings no entries and ends the loop.
        if (entries.size() < pageSize)
            break;
    }
    return QJsonDocument(all);
}

void ZoteroConnection::removeChildren()
{
    stop();
    if (m_account)
        m_account->unlink();
    // Needed when no account object exists yet: a link stored in an earlier run is then still in
    // the file.
    ZoteroTokenStore::remove(storeGroup());
    ZoteroTreeItem::removeChildren();
}

} // namespace Velto::ZoteroMan
