/*
 * Runs one download at a time as a state machine around m_reply, m_file and m_status.
 * startDownload() resets the per-download state and calls begin(), which opens the target and
 * sends the request; handle_httpFinished() either ends the download or calls begin() again for a
 * redirection. Bytes go to m_file when a file name was given and to m_data otherwise. Aborting a
 * reply makes it report finished(), so cancelling and the size limit set a flag first and leave
 * the cleanup to handle_httpFinished().
 */
#include "widgets/net/httpfileloaderimpl.h"

#include "ui_httpfileloaderdialogbase.h"
#include "widgets/messageboxes.h"
#include "widgets/net/authenticationdialog.h"
#include "widgets/net/downloadsteps.h"

#include <QAuthenticator>
#include <QFile>
#include <QLocale>
#include <QNetworkRequest>

namespace Velto::UIUtil {

HttpFileLoaderImpl::HttpFileLoaderImpl(QWidget *parent)
    : QProgressDialog(parent)
{
    connect(&m_manager, &QNetworkAccessManager::authenticationRequired, this,
        &HttpFileLoaderImpl::slotAuthenticationRequired);
    connect(&m_manager, &QNetworkAccessManager::sslErrors, this, &HttpFileLoaderImpl::sslErrors);
    connect(this, &QProgressDialog::canceled, this, &HttpFileLoaderImpl::cancelDownload);
    setAutoClose(false);
    setAutoReset(false);
}

HttpFileLoaderImpl::~HttpFileLoaderImpl()
{
    // Disconnecting comes before abort(), whose signals would otherwise call slots of an object
    // being destroyed.
    m_manager.disconnect(this);
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    // A file whose download never completed is not left behind.
    if (m_status != Finished)
        discardFile();
    delete m_file;
}

bool HttpFileLoaderImpl::startDownload(const QUrl &url, const QString &fileName)
{
    // A download still running is given up for the new one.
    if (m_reply) {
        // The member is cleared and the signals are cut before abort(), so the old reply cannot be
        // taken for the end of the new download.
        QNetworkReply *previous = m_reply;
        m_reply = nullptr;
        previous->disconnect(this);
        previous->abort();
        previous->deleteLater();
        discardFile();
    }
    m_aborted = false;
    m_redirections = 0;
    return begin(url, fileName);
}

// Runs once per hop. It leaves m_aborted and m_redirections alone, because they belong to the
// whole chain.
bool HttpFileLoaderImpl::begin(const QUrl &url, const QString &fileName)
{
    m_data.clear();
    m_tooLarge = false;
    m_fileName = fileName;
    m_url = url;

    if (!m_fileName.isEmpty()) {
        if (QFile::exists(m_fileName)) {
            m_status = FileExists;
            m_message = tr("File '%1' already exists.").arg(m_fileName);
            return false;
        }
        m_file = new QFile(m_fileName);
        if (!m_file->open(QIODevice::WriteOnly)) {
            m_status = FileOpenFailed;
            m_message = tr("Failed to open '%1' for writing.").arg(m_fileName);
            delete m_file;
            m_file = nullptr;
            return false;
        }
    }

    setWindowTitle(tr("Download Progress"));
    setLabelText(labelText.isEmpty() ? tr("Downloading %1.").arg(m_url.toDisplayString()) : labelText);

    m_reply = m_manager.get(DownloadSteps::request(m_url));
    connect(m_reply, &QNetworkReply::finished, this, &HttpFileLoaderImpl::handle_httpFinished);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &HttpFileLoaderImpl::handle_httpError);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpFileLoaderImpl::handle_httpReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpFileLoaderImpl::handle_downloadProgress);

    m_status = Running;
    show();
    return true;
}

void HttpFileLoaderImpl::handle_httpReadyRead()
{
    if (!m_reply)
        return;
    // An error page is no part of the download.
    const int code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Redirection bodies are drained here too, so they reach neither the file nor m_data.
    if (code >= 300) {
        m_reply->readAll();
        return;
    }
    if (m_file) {
        m_file->write(m_reply->readAll());
        return;
    }
    // The waiting bytes are counted before they are read, so m_data does not grow past the limit.
    // The flag is set before abort() so that the finish handler can tell this from a network
    // error.
    if (m_data.size() + m_reply->bytesAvailable() > maximumMemoryBytes) {
        m_tooLarge = true;
        m_data.clear();
        m_reply->abort();
        return;
    }
    m_data.append(m_reply->readAll());
}

void HttpFileLoaderImpl::handle_downloadProgress(qint64 received, qint64 total)
{
    if (m_aborted)
        return;
    DownloadSteps::showProgress(this, received, total);
}

void HttpFileLoaderImpl::discardFile()
{
    if (!m_file)
        return;
    m_file->close();
    m_file->remove();
    delete m_file;
    m_file = nullptr;
}

// Keeps no partial result, neither on disk nor in memory. The status changes last, because a
// caller polling isFinished() may act on it.
void HttpFileLoaderImpl::fail(const QString &reason)
{
    discardFile();
    m_data.clear();
    m_message = tr("Download failed: %1.").arg(reason);
    m_status = Failed;
}

void HttpFileLoaderImpl::handle_httpFinished()
{
    // Taking the reply out of the member first lets begin() store the next one there.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();

    // Tested before the reply's error, since an aborted reply carries an error that would turn a
    // cancellation into a failure.
    if (m_aborted) {
        discardFile();
        hide();
        m_status = Cancelled;
        return;
    }

    hide();
    if (m_file) {
        m_file->flush();
        m_file->close();
    }

    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    // The size limit also ends in an abort, so it must be tested before the error for the message
    // to name the real cause.
    if (m_tooLarge) {
        fail(tr("the file is larger than %1").arg(QLocale::c().formattedDataSize(maximumMemoryBytes, 0)));
    } else if (reply->error() != QNetworkReply::NoError) {
        fail(reply->errorString());
    } else if (target.isValid()) {
        // The file opened for this hop has to go, or begin() would find it and stop with
        // FileExists.
        discardFile();
        QString refusal;
        const QUrl next = DownloadSteps::redirectionTarget(m_url, target.toUrl(), &m_redirections, &refusal);
        if (!next.isValid()) {
            fail(refusal);
        } else {
            // If begin() cannot open the file it has set status and message itself. Returning here
            // matters: m_file now belongs to the next hop and must not be deleted below.
            begin(next, m_fileName);
            return;
        }
    } else {
        m_message = m_fileName.isEmpty()
            ? tr("Download of %1 finished.").arg(m_url.toDisplayString())
            : tr("Downloaded %1 to %2.").arg(m_url.toDisplayString(), m_fileName);
        setLabelText(m_message);
        m_status = Finished;
    }
    delete m_file;
    m_file = nullptr;
}

void HttpFileLoaderImpl::handle_httpError(QNetworkReply::NetworkError)
{
    // Cancelling aborts the reply, which reports an error of its own. The download ends when the reply
    // finishes, so that a partly written file is removed before anyone sees the end.
    if (m_aborted || !m_reply)
        return;
    m_message = tr("Download error %1").arg(m_reply->errorString());
}

void HttpFileLoaderImpl::cancelDownload()
{
    m_message = tr("Download cancelled.");
    m_aborted = true;
    // With a reply running, the finish handler removes the file; without one, no such signal will
    // come.
    if (m_reply)
        m_reply->abort();
    else
        discardFile();
    m_status = Cancelled;
}

void HttpFileLoaderImpl::slotAuthenticationRequired(QNetworkReply *, QAuthenticator *authenticator)
{
    QDialog dialog;
    Ui::HttpFileLoaderDialogBase form;
    form.setupUi(&dialog);
    dialog.adjustSize();
    runAuthenticationPrompt(
        &dialog, form.siteDescription, form.usernameLE, form.passwordLE, m_url, authenticator);
}

void HttpFileLoaderImpl::sslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    QStringList texts;
    for (const QSslError &error : errors)
        texts.append(error.errorString());
    const QMessageBox::StandardButton answer = warningMessage(this, tr("HTTP"),
        tr("One or more SSL errors has occurred: %1").arg(texts.join(QStringLiteral(", "))),
        QMessageBox::StandardButtons(QMessageBox::Ignore | QMessageBox::Abort), QMessageBox::Abort);
    // The message box runs its own event loop, during which the download may have ended or been
    // replaced. Comparing pointers first avoids touching a reply that is no longer current.
    if (answer == QMessageBox::Ignore && reply == m_reply)
        reply->ignoreSslErrors();
}

} // namespace Velto::UIUtil
