/*
 * Runs a local service process for a test and points the user settings at it. The constructor
 * starts the process, waits for the line that names its port and then writes the settings, so a
 * test should check isRunning() before relying on base(). It then picks one of the two browser
 * behaviours before the code under test opens a page. Afterwards the opened pages and the request
 * log show what happened.
 */
#pragma once

#include "foundation/settings/settings.h"
#include "richtext/openurl.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QTest>
#include <memory>

// The fake Zotero service of tests/data/zotero, run by Debian's python3, with the program's service
// configuration pointing at it and a browser stand-in that follows the authorisation redirect.
class FakeZotero
{
public:
    // The same pair goes to the service's command line and into the program's settings, so both
    // sides agree on it.
    static constexpr const char *clientKey = "0123456789abcdef0123";
    static constexpr const char *clientSecret = "fedcba9876543210fedc";

    explicit FakeZotero(const QStringList &extraArguments = {})
    {
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments(
            QStringList { QStringLiteral(VELTO_TEST_DATA_DIR "/zotero/fakeservice.py"),
                QStringLiteral("--log"), logPath(), QStringLiteral("--client-key"), QLatin1String(clientKey),
                QStringLiteral("--client-secret"), QLatin1String(clientSecret) }
            + extraArguments);
        // Error output goes to the test's own, which leaves standard output to the port line read
        // below.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        // Each wait lasts up to 20 seconds. If the process does not start or stays silent, the
        // port remains 0, isRunning() is false and the settings are not touched.
        if (!m_process.waitForStarted(20000) || !m_process.waitForReadyRead(20000))
            return;
        // A line such as "PORT 8123" gives 8123: the number starts behind the five characters of
        // the prefix.
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("PORT "))
            m_port = line.mid(5).toInt();
        configure(base());
    }

    ~FakeZotero()
    {
        // The installed opener holds a pointer to this object, so it is removed before anything
        // else.
        Velto::UIUtil::setUrlOpener(nullptr);
        m_process.closeWriteChannel();
        // The process gets five seconds to end by itself before it is killed; the second wait
        // collects it after the kill.
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    bool isRunning() const { return m_port > 0; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString logPath() const { return m_dir.filePath(QStringLiteral("requests.log")); }

    // Every request the service saw, in order.
    QStringList requests() const
    {
        QFile file(logPath());
        // Before the first request there may be no log, which reads as an empty list.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The program's service settings: both bases at the fake, a free callback port, the registration.
    static void configure(const QString &base, bool withRegistration = true)
    {
        QSettings *user = Velto::Util::Settings::userSettings();
        user->setValue(QStringLiteral("Zotero/OAuthBase"), base);
        user->setValue(QStringLiteral("Zotero/ApiBase"), base);
        user->setValue(QStringLiteral("Zotero/CallbackPort"), 0);
        if (withRegistration) {
            user->setValue(QStringLiteral("Zotero/ClientKey"), QLatin1String(clientKey));
            user->setValue(QStringLiteral("Zotero/ClientSecret"), QLatin1String(clientSecret));
        } else {
            // Removes the values instead of skipping them, because an earlier call may have stored
            // a registration.
            user->remove(QStringLiteral("Zotero/ClientKey"));
            user->remove(QStringLiteral("Zotero/ClientSecret"));
        }
    }

    // The user consents at once: the authorisation page is fetched and its redirect followed.
    void consentInBrowser()
    {
        m_opened.clear();
        Velto::UIUtil::setUrlOpener([this](const QUrl &url) {
            m_opened.append(url);
            QNetworkRequest request(url);
            request.setAttribute(
                QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
            // The request only starts here and completes while the event loop runs, so the opener
            // returns at once, as a real browser launch would.
            QNetworkReply *reply = m_browser.get(request);
            QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
            return true;
        });
    }
    // The user never answers in the browser.
    void ignoreBrowser()
    {
        // The page is recorded and reported as opened, but no request is sent, so no redirect is
        // followed.
        m_opened.clear();
        Velto::UIUtil::setUrlOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
    }
    QList<QUrl> openedPages() const { return m_opened; }

private:
    // Declared before the process and so destroyed after it, which keeps the log's directory in
    // place while the process exists.
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QNetworkAccessManager m_browser;
    QList<QUrl> m_opened;
};
