#include "references/service/o1zotero.h"

#include "foundation/settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace Velto::ZoteroMan {

namespace {

const char oauthToken[] = "oauth_token";
const char oauthTokenSecret[] = "oauth_token_secret";
const char oauthVerifier[] = "oauth_verifier";

// The user's value, else the installation's, else the fallback.
QVariant configValue(const char *key, const QVariant &fallback)
{
    const QString name = QStringLiteral("Zotero/") + QLatin1String(key);
    if (QSettings *user = Util::Settings::userSettings(); user && user->contains(name))
        return user->value(name);
    if (QSettings *global = Util::Settings::globalSettings(); global && global->contains(name))
        return global->value(name);
    return fallback;
}

} // namespace

ZoteroServiceConfig ZoteroServiceConfig::load()
{
    ZoteroServiceConfig config;
    config.oauthBase = QUrl(configValue("OAuthBase", QStringLiteral("https://www.zotero.org")).toString());
    config.apiBase = QUrl(configValue("ApiBase", QStringLiteral("https://api.zotero.org")).toString());
    bool ok = false;
    const int port = configValue("CallbackPort", 8080).toInt(&ok);
    // Text that is no number converts to 0, which is also a valid setting (the system then picks a
    // free port), so `ok` is tested too: "abc" and "70000" give 8080, "0" stays 0.
    config.callbackPort = ok && port >= 0 && port <= 65535 ? port : 8080;
    // Trimmed so that stray blanks do not enter the signature, and a value of blanks alone counts
    // as no registration.
    config.clientKey = configValue("ClientKey", QString()).toString().trimmed();
    config.clientSecret = configValue("ClientSecret", QString()).toString().trimmed();
    return config;
}

bool ZoteroServiceConfig::isAcceptableBase(const QUrl &base)
{
    if (!base.isValid() || base.host().isEmpty())
        return false;
    const QString scheme = base.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = base.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Token store

QString ZoteroTokenStore::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/zoterotokens.ini");
}

// Replaces the whole group, so no key of an earlier link survives. False means that the file could
// not be created or that the settings reported an error.
bool ZoteroTokenStore::write(const QString &group, const QVariantMap &values)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // Made private before anything is written; rewrites keep the permissions of the file they replace.
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.setPermissions(ownerOnly);
    }
    QFile::setPermissions(path, ownerOnly);
    QSettings store(path, QSettings::IniFormat);
    // An empty group would make QSettings clear the entire store; O1Zotero tests for that before
    // it calls.
    store.remove(group);
    store.beginGroup(group);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        store.setValue(it.key(), it.value());
    store.endGroup();
    // Written out now, so that status() below reflects the result and the permissions are set on
    // the finished file.
    store.sync();
    QFile::setPermissions(path, ownerOnly);
    return store.status() == QSettings::NoError;
}

// A missing file or group gives an empty map, which link() takes as not linked.
QVariantMap ZoteroTokenStore::read(const QString &group)
{
    QVariantMap values;
    if (!QFileInfo::exists(filePath()))
        return values;
    QSettings store(filePath(), QSettings::IniFormat);
    store.beginGroup(group);
    for (const QString &key : store.childKeys())
        values.insert(key, store.value(key));
    return values;
}

void ZoteroTokenStore::remove(const QString &group)
{
    if (!QFileInfo::exists(filePath()))
        return;
    QSettings store(filePath(), QSettings::IniFormat);
    store.remove(group);
    store.sync();
    QFile::setPermissions(filePath(), QFile::ReadOwner | QFile::WriteOwner);
}

// Reply handler

ZoteroReplyHandler::ZoteroReplyHandler(QObject *parent)
    : QOAuthOobReplyHandler(parent)
{ }

ZoteroReplyHandler::~ZoteroReplyHandler()
{
    close();
}

// Starts afresh: close() drops an earlier server with its clients and also the expected token, so
// setExpectedToken() has to follow listen(). Port 0 takes a free port, which port() then reports.
bool ZoteroReplyHandler::listen(int port)
{
    close();
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &ZoteroReplyHandler::acceptClient);
    if (m_server->listen(QHostAddress::LocalHost, quint16(port)))
        return true;
    close();
    return false;
}

// Can run inside a signal of the server or of a socket, hence deleteLater(). The map is emptied at
// once, so data that still arrives for a dropped socket is ignored by readClient().
void ZoteroReplyHandler::close()
{
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        it.key()->deleteLater();
    m_pending.clear();
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    m_expectedToken.clear();
}

bool ZoteroReplyHandler::isListening() const
{
    return m_server && m_server->isListening();
}

int ZoteroReplyHandler::port() const
{
    return m_server ? int(m_server->serverPort()) : 0;
}

// Holds the server's real port, so it is meaningful only while listening. The base class sends it
// with the request for temporary credentials.
QString ZoteroReplyHandler::callback() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

// Takes the replies to both token requests. The body is form-encoded:
// "oauth_token=a&oauth_token_secret=b&userID=7" gives three entries, the last of which ends up in
// the extra tokens. The token must not be empty, while the secret need only be present.
void ZoteroReplyHandler::networkReplyFinished(QNetworkReply *reply)
{
    if (!reply)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        emit tokenRequestFailed(reply->errorString());
        return;
    }
    const QByteArray data = reply->read(64 * 1024);
    emit replyDataReceived(data);
    QVariantMap tokens;
    const QUrlQuery query(QString::fromUtf8(data));
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        tokens.insert(key, value);
    if (tokens.value(QLatin1String(oauthToken)).toString().isEmpty()
        || !tokens.contains(QLatin1String(oauthTokenSecret))) {
        emit tokenRequestFailed(QStringLiteral("no token in the reply"));
        return;
    }
    emit tokensReceived(tokens);
}

void ZoteroReplyHandler::acceptClient()
{
    // One newConnection signal may stand for several waiting clients.
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readClient(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void ZoteroReplyHandler::readClient(QTcpSocket *socket)
{
    if (!m_pending.contains(socket))
        return;
    // Refers into m_pending, and answer() removes that entry, so the buffer must not be touched
    // after an answer.
    QByteArray &buffer = m_pending[socket];
    // Reads at most one byte past the limit, enough to tell that a request is too long: with 8000
    // bytes held, up to 193 more are taken, and 8193 without a header end is refused.
    buffer += socket->read(maxRequestBytes + 1 - buffer.size());
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (buffer.size() > maxRequestBytes)
            answer(socket, 400, "Bad request");
        return;
    }
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    QVariantMap values;
    bool good = requestLine.size() == 3 && requestLine.at(0) == "GET" && requestLine.at(1).startsWith('/')
        && requestLine.at(2).startsWith("HTTP/1.");
    if (good) {
        // The request line carries only path and query; the fixed host in front makes it a full
        // URL that can be parsed.
        const QUrl target(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(requestLine.at(1)));
        const QUrlQuery query(target);
        for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
            values.insert(key, value);
        // An empty expected token refuses everything, which covers the time before the request
        // token arrives and after the one consent. A refused request, such as one for
        // "/favicon.ico", leaves the token in place, so the linking goes on waiting.
        good = target.isValid() && !m_expectedToken.isEmpty()
            && values.value(QLatin1String(oauthToken)).toString() == m_expectedToken
            && !values.value(QLatin1String(oauthVerifier)).toString().isEmpty();
    }
    if (!good) {
        answer(socket, 400, "Bad request");
        return;
    }
    answer(socket, 200,
        "<html><head><title>Zotero</title></head><body>The Zotero account is linked. "
        "You may close this page.</body></html>");
    // One consent per request token.
    m_expectedToken.clear();
    emit callbackReceived(values);
}

void ZoteroReplyHandler::answer(QTcpSocket *socket, int status, const QByteArray &text)
{
    const QByteArray reason = status == 200 ? "OK" : "Bad Request";
    QByteArray reply = "HTTP/1.0 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(text.size()) + "\r\n\r\n" + text;
    // Taken out first, so that further data from this client is ignored.
    m_pending.remove(socket);
    socket->write(reply);
    // Pending bytes are still sent before the socket closes, and its disconnected signal then
    // deletes it. A socket that is already unconnected may give no such signal, hence the test
    // below.
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

// Account

O1Zotero::O1Zotero(const ZoteroServiceConfig &config, QObject *parent)
    : QOAuth1(parent)
    , m_config(config)
    , m_handler(new ZoteroReplyHandler(this))
    , m_network(new QNetworkAccessManager(this))
{
    setNetworkAccessManager(m_network);
    setSignatureMethod(QOAuth1::SignatureMethod::Hmac_Sha1);
    setClientCredentials(config.clientKey, config.clientSecret);
    setTemporaryCredentialsUrl(endpoint(QStringLiteral("/oauth/request")));
    setAuthorizationUrl(endpoint(QStringLiteral("/oauth/authorize")));
    setTokenCredentialsUrl(endpoint(QStringLiteral("/oauth/access")));
    // Seen before the base class turns the tokens into credentials and a new status.
    connect(m_handler, &QAbstractOAuthReplyHandler::tokensReceived, this, &O1Zotero::handleTokens);
    setReplyHandler(m_handler);
    // A failed request can be reported by the handler and by the base class; the first report ends
    // the linking and fail() ignores the second.
    connect(m_handler, &ZoteroReplyHandler::tokenRequestFailed, this, &O1Zotero::fail);
    connect(m_handler, &QAbstractOAuthReplyHandler::callbackReceived, this, &O1Zotero::handleCallback);
    connect(this, &QAbstractOAuth::statusChanged, this, &O1Zotero::handleStatusChanged);
    connect(
        this, &QAbstractOAuth::requestFailed, this, [this] { fail(tr("The Zotero token request failed.")); });
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(defaultLinkTimeout);
    connect(&m_timeout, &QTimer::timeout, this, [this] { fail(tr("Zotero linking timed out.")); });
}

O1Zotero::~O1Zotero() = default;

QUrl O1Zotero::endpoint(const QString &path) const
{
    QUrl url = m_config.oauthBase;
    QString base = url.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

// The outcome comes by signal and may be emitted before this returns, for a stored link as well as
// for an early failure, so receivers must be connected first.
void O1Zotero::link()
{
    if (m_linking)
        return;
    m_errorText.clear();
    const QVariantMap stored = m_storeGroup.isEmpty() ? QVariantMap() : ZoteroTokenStore::read(m_storeGroup);
    // Tokens are valid only for the client key they were issued to, so a changed key leads to a
    // new linking.
    if (stored.value(QStringLiteral("linked")).toBool()
        && stored.value(QStringLiteral("clientKey")).toString() == m_config.clientKey
        && !stored.value(QStringLiteral("token")).toString().isEmpty()) {
        setTokenCredentials(stored.value(QStringLiteral("token")).toString(),
            stored.value(QStringLiteral("tokenSecret")).toString());
        m_extraTokens = stored.value(QStringLiteral("extra")).toMap();
        m_linked = true;
        emit linkingSucceeded();
        return;
    }
    m_linked = false;
    m_extraTokens.clear();
    m_lastTokens.clear();
    // Set before the checks below, because fail() does nothing unless a linking runs.
    m_linking = true;
    setTokenCredentials(QString(), QString());
    // The base class signals only changes of status. If an earlier attempt had stopped after its
    // request token, the next one would bring no change and the browser would not open.
    setStatus(QAbstractOAuth::Status::NotAuthenticated);
    if (!ZoteroServiceConfig::isAcceptableBase(m_config.oauthBase)) {
        fail(tr("The Zotero address %1 is not allowed.").arg(m_config.oauthBase.toDisplayString()));
        return;
    }
    // Has to listen before the request is sent, since the request names the callback address with
    // its port.
    if (!m_handler->listen(m_config.callbackPort)) {
        fail(tr("The local reply server could not listen on port %1.").arg(m_config.callbackPort));
        return;
    }
    m_timeout.start();
    QNetworkReply *reply
        = requestTemporaryCredentials(QNetworkAccessManager::PostOperation, temporaryCredentialsUrl());
    if (reply)
        connect(reply, &QNetworkReply::finished, reply, &QNetworkReply::deleteLater);
}

// Forgets the link on this side only; nothing is sent to the service. A running linking is first
// ended as failed, with an empty error text.
void O1Zotero::unlink()
{
    abortLinking(QString());
    if (!m_storeGroup.isEmpty())
        ZoteroTokenStore::remove(m_storeGroup);
    setTokenCredentials(QString(), QString());
    m_extraTokens.clear();
    m_linked = false;
}

void O1Zotero::abortLinking(const QString &reason)
{
    if (m_linking)
        fail(reason);
}

// The first reason wins, as later calls find m_linking cleared. The text is set before the signal
// because receivers read it there.
void O1Zotero::fail(const QString &reason)
{
    if (!m_linking)
        return;
    m_linking = false;
    m_timeout.stop();
    m_handler->close();
    m_errorText = reason;
    setTokenCredentials(QString(), QString());
    emit linkingFailed();
}

// Runs for the request token and again for the access token; the Granted branch uses the latter.
void O1Zotero::handleTokens(const QVariantMap &tokens)
{
    m_lastTokens = tokens;
}

void O1Zotero::handleStatusChanged(QAbstractOAuth::Status status)
{
    if (!m_linking)
        return;
    if (status == QAbstractOAuth::Status::TemporaryCredentialsReceived) {
        // Before the browser opens, as the handler refuses every redirect until it knows the
        // token.
        m_handler->setExpectedToken(token());
        QUrl address = authorizationUrl();
        QUrlQuery query;
        query.addQueryItem(QLatin1String(oauthToken), token());
        address.setQuery(query);
        emit openBrowser(address);
    } else if (status == QAbstractOAuth::Status::Granted) {
        // What remains besides the credentials, such as the userID and username that
        // ZoteroConnection reads.
        m_extraTokens = m_lastTokens;
        m_extraTokens.remove(QLatin1String(oauthToken));
        m_extraTokens.remove(QLatin1String(oauthTokenSecret));
        m_linking = false;
        m_timeout.stop();
        m_handler->close();
        m_linked = true;
        if (!m_storeGroup.isEmpty())
            ZoteroTokenStore::write(m_storeGroup,
                { { QStringLiteral("linked"), true }, { QStringLiteral("clientKey"), m_config.clientKey },
                    { QStringLiteral("token"), token() }, { QStringLiteral("tokenSecret"), tokenSecret() },
                    { QStringLiteral("extra"), m_extraTokens } });
        emit linkingSucceeded();
    }
}

void O1Zotero::handleCallback(const QVariantMap &values)
{
    // Only in this status are token() and tokenSecret() the temporary pair that has to sign the
    // exchange.
    if (!m_linking || status() != QAbstractOAuth::Status::TemporaryCredentialsReceived)
        return;
    QNetworkReply *reply = requestTokenCredentials(QNetworkAccessManager::PostOperation,
        tokenCredentialsUrl(), qMakePair(token(), tokenSecret()),
        { { QLatin1String(oauthVerifier), values.value(QLatin1String(oauthVerifier)) } });
    if (reply)
        connect(reply, &QNetworkReply::finished, reply, &QNetworkReply::deleteLater);
}

} // namespace Velto::ZoteroMan
