#pragma once

#include <QHash>
#include <QOAuth1>
#include <QOAuthOobReplyHandler>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

class QTcpServer;
class QTcpSocket;

namespace Velto::ZoteroMan {

// Where the service lives and who the program is to it. Read from the installation's machine-wide
// settings, then the user's (group "Zotero": "OAuthBase", "ApiBase", "CallbackPort", "ClientKey",
// "ClientSecret"). There is no built-in registration.
struct ZoteroServiceConfig
{
    QUrl oauthBase;
    QUrl apiBase;
    int callbackPort = 8080;
    QString clientKey;
    QString clientSecret;

    static ZoteroServiceConfig load();
    bool hasClientRegistration() const { return !clientKey.isEmpty() && !clientSecret.isEmpty(); }
    // https, or plain http for a loopback host only.
    static bool isAcceptableBase(const QUrl &base);
};

// The account tokens of every connection, in a file only the user can read, one group per token
// store key ("5.8/ZoteroOAuthKeys/1"). Never part of the settings the program exports.
class ZoteroTokenStore
{
public:
    static QString filePath();
    static QVariantMap read(const QString &group);
    static bool write(const QString &group, const QVariantMap &values);
    static void remove(const QString &group);
};

// The local reply server of the account linking: takes the browser's redirect on 127.0.0.1 and
// passes its values on only when it carries the request token the linking sent.
class ZoteroReplyHandler : public QOAuthOobReplyHandler
{
    Q_OBJECT

public:
    static constexpr int maxRequestBytes = 8192;

    explicit ZoteroReplyHandler(QObject *parent = nullptr);
    ~ZoteroReplyHandler() override;

    bool listen(int port);
    void close();
    bool isListening() const;
    int port() const;
    void setExpectedToken(const QString &token) { m_expectedToken = token; }
    QString callback() const override;
    void networkReplyFinished(QNetworkReply *reply) override;

signals:
    // A token request failed or its reply held no token.
    void tokenRequestFailed(const QString &reason);

private slots:
    void acceptClient();

private:
    void readClient(QTcpSocket *socket);
    void answer(QTcpSocket *socket, int status, const QByteArray &text);

    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QString m_expectedToken;
};

// The account of one connection over OAuth 1.0a (HMAC-SHA1): the request token, the user's consent
// in the browser, the access token. A link of the same store key is reused without the browser.
class O1Zotero : public QOAuth1
{
    Q_OBJECT

public:
    static constexpr int defaultLinkTimeout = 5 * 60 * 1000;

    O1Zotero(const ZoteroServiceConfig &config, QObject *parent);
    ~O1Zotero() override;

    bool linked() const { return m_linked; }
    QVariantMap extraTokens() const { return m_extraTokens; }
    QString errorText() const { return m_errorText; }
    // The group of the token store that keeps this account's link.
    void setStoreGroup(const QString &group) { m_storeGroup = group; }
    QString storeGroup() const { return m_storeGroup; }
    void setLinkTimeout(int milliseconds) { m_timeout.setInterval(milliseconds); }
    bool isLinking() const { return m_linking; }
    // The address the browser is sent back to; empty while no linking listens.
    QString callbackUrl() const { return m_handler->isListening() ? m_handler->callback() : QString(); }

public slots:
    void link();
    void unlink();
    // Gives up a running linking; reports it as failed with `reason`.
    void abortLinking(const QString &reason);

signals:
    void linkingSucceeded();
    void linkingFailed();
    void openBrowser(const QUrl &url);

private slots:
    void handleStatusChanged(QAbstractOAuth::Status status);
    void handleTokens(const QVariantMap &tokens);
    void handleCallback(const QVariantMap &values);

private:
    void fail(const QString &reason);
    QUrl endpoint(const QString &path) const;

    ZoteroServiceConfig m_config;
    ZoteroReplyHandler *m_handler;
    QNetworkAccessManager *m_network;
    QTimer m_timeout;
    QString m_storeGroup;
    QVariantMap m_lastTokens;
    QVariantMap m_extraTokens;
    QString m_errorText;
    bool m_linked = false;
    bool m_linking = false;
};

} // namespace Velto::ZoteroMan
