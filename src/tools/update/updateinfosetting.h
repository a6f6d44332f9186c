#pragma once

#include "foundation/kernel/singleton.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

namespace Velto::Util {
class SingleShotTimer;
}

namespace Velto::UpdateInfoUI {

// The update check of the running product: asks the configured update service whether a newer
// version exists, turns its answer into an HTML page and message texts, remembers that an update is
// available and decides when the next check or reminder is due. The state lives in six plain values
// of the settings stores ("UpdateInfo..."), read from the global then the user store and written to
// the user store. Without an update service address in the machine-wide settings the check counts as
// switched off.
class UpdateInfoSetting : public QObject, public Util::SingletonOf<UpdateInfoSetting>
{
    Q_OBJECT
    friend class Util::SingletonOf<UpdateInfoSetting>;

public:
    // Largest reply body taken; a longer one is refused with an error.
    static constexpr qint64 maximumReplySize = 64 * 1024;
    // Redirections followed per request.
    static constexpr int maximumRedirections = 5;

    // Made on first use; reads the settings once.
    static UpdateInfoSetting *instance();
    ~UpdateInfoSetting() override;

    virtual void readSettings();
    void writeSettings();
    void cleanUp() override { writeSettings(); }

    bool checkNetwork();
    // Sends the request; false when it cannot be sent. A disabled check sends nothing and says true.
    bool startRequest(int timeoutSecs);
    // Drops the request in flight; emits nothing.
    void abortRequest();
    bool isCheckDue() const;
    bool isReminderDue() const;
    void markChecked();
    void markReminded();
    void setCheckInterval(int code);
    void setRemindInterval(int code);

    // The request of the running program against the service address; empty without an address.
    QUrl requestUrl() const;
    // Reads a reply body into the page, the messages and the flag, as a successful reply does.
    void takeReplyBody(const QByteArray &body);

    bool checkDisabled() const { return m_checkDisabled; }
    bool updateAvailable() const { return m_updateAvailable; }
    int checkInterval() const { return m_checkInterval; }
    int remindInterval() const { return m_remindInterval; }
    QDateTime lastChecked() const { return m_lastChecked; }
    QDateTime lastReminded() const { return m_lastReminded; }
    bool hasError() const { return m_hasError; }
    int errorCode() const { return m_errorCode; }
    QString errorText() const { return m_errorText; }
    QString updateInfoHtml() const { return m_updateInfoHtml; }
    bool requestPending() const { return m_requestPending; }
    QString criticalMessage() const { return m_criticalMessage; }
    QString warningMessage() const { return m_warningMessage; }
    QString infoMessage() const { return m_infoMessage; }

    // The service address of the machine-wide settings ("UpdateServiceAddress"), empty when none.
    static QString serviceAddress();
    // The running version's query: program, lang, os, major, minor, patchlevel, in that order.
    static QString versionQuery();

public slots:
    void onHttpFinished(QNetworkReply *reply);
    void onTimeout();

signals:
    void finished();

private:
    UpdateInfoSetting();
    void sendRequest(const QUrl &url);
    void endRequest();
    void fail(int code, const QString &text);

    bool m_checkDisabled = false;
    bool m_updateAvailable = false;
    int m_checkInterval = 2;
    int m_remindInterval = 1;
    QDateTime m_lastChecked;
    QDateTime m_lastReminded;
    bool m_hasError = false;
    int m_errorCode = 0;
    QString m_errorText;
    QString m_updateInfoHtml;
    bool m_requestPending = false;
    QString m_warningMessage;
    QString m_infoMessage;
    QString m_criticalMessage;
    QPointer<QNetworkAccessManager> m_networkManager;
    QPointer<QNetworkReply> m_reply;
    Util::SingleShotTimer *m_timeout;
    int m_redirections = 0;
};

bool isUpdateCheckDisabled();
bool isUpdateAvailable();
bool isUpdateCheckDue();
// Whether a reminder is due; the caller stamps it (markReminded) when it shows one.
bool isUpdateReminderDue();
bool isNetworkReady();
void showUpdateInfoDialog(QWidget *parent, bool checkNow, bool closeWhenNoUpdate);

} // namespace Velto::UpdateInfoUI
