#include "widgets/net/downloadsinglefilehandler.h"

#include "widgets/net/authenticationdialog.h"
#include "widgets/net/downloadsteps.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace Velto::UIUtil {

DownloadSingleFileHandler::DownloadSingleFileHandler(QWidget *parent)
    : QProgressDialog(parent)
{
    connect(&m_manager, &QNetworkAccessManager::authenticationRequired, this,
        &DownloadSingleFileHandler::onAuthenticationRequired);
    connect(&m_manager, &QNetworkAccessManager::finished, this, &DownloadSingleFileHandler::onHttpFinished);
    connect(this, &QProgressDialog::canceled, this, &DownloadSingleFileHandler::onCancelClicked);
    // A full bar must not close the modal dialog before the reply has finished.
    setAutoClose(false);
    setAutoReset(false);
}

DownloadSingleFileHandler::~DownloadSingleFileHandler()
{
    // Replies that die with the manager report nothing to a dialog that is going away.
    m_manager.disconnect(this);
}

void DownloadSingleFileHandler::startDownload(const QUrl &url)
{
    m_redirections = 0;
    request(url);
}

void DownloadSingleFileHandler::request(const QUrl &url)
{
    setLabelText(tr("Loading %1").arg(url.toString()));
    m_progressIgnored = false;
    m_url = url;
    QNetworkReply *reply = m_manager.get(DownloadSteps::request(url));
    connect(
        reply, &QNetworkReply::downloadProgress, this, &DownloadSingleFileHandler::onUpdateDataReadyProgress);
    m_data.clear();
}

void DownloadSingleFileHandler::onHttpFinished(QNetworkReply *reply)
{
    if (!reply)
        return;
    reply->deleteLater();

    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (reply->error() == QNetworkReply::NoError && target.isValid()) {
        // Relative targets are taken against the current address; a chain is bounded and never leaves
        // a secure address for an insecure one.
        QString refusal;
        const QUrl next = DownloadSteps::redirectionTarget(m_url, target, &m_redirections, &refusal);
        if (!next.isValid()) {
            m_data.clear();
            reject();
            return;
        }
        request(next);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // An error page is not the file that was asked for.
        m_data.clear();
        reject();
        return;
    }
    m_data.append(reply->readAll());
    accept();
}

void DownloadSingleFileHandler::onUpdateDataReadyProgress(qint64 received, qint64 total)
{
    // Everything fetched here is held in memory: larger transfers are stopped and count as failed.
    constexpr qint64 maxBytes = 50 * 1024 * 1024;
    if (received > maxBytes || total > maxBytes) {
        if (auto *reply = qobject_cast<QNetworkReply *>(sender()))
            reply->abort();
        return;
    }
    if (m_progressIgnored)
        return;
    DownloadSteps::showProgress(this, received, total);
}

void DownloadSingleFileHandler::onCancelClicked()
{
    m_progressIgnored = true;
    reject();
}

void DownloadSingleFileHandler::onAuthenticationRequired(QNetworkReply *, QAuthenticator *authenticator)
{
    AuthenticationDialog dialog;
    runAuthenticationPrompt(
        &dialog, dialog.siteDescription, dialog.usernameLE, dialog.passwordLE, m_url, authenticator);
}

QByteArray downloadSingleFile(const QUrl &url, QWidget *parent)
{
    DownloadSingleFileHandler handler(parent);
    handler.startDownload(url);
    if (handler.exec() != QDialog::Accepted)
        return QByteArray();
    return handler.data();
}

} // namespace Velto::UIUtil
