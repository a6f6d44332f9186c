#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QProgressDialog>
#include <QUrl>

class QAuthenticator;
class QNetworkReply;

namespace Velto::UIUtil {

// Downloads one address into memory while it runs as a modal progress dialog: accepted with the
// bytes when the transfer succeeded, rejected when it failed or the user cancelled.
class DownloadSingleFileHandler : public QProgressDialog
{
    Q_OBJECT

public:
    explicit DownloadSingleFileHandler(QWidget *parent = nullptr);
    ~DownloadSingleFileHandler() override;

    void startDownload(const QUrl &url);
    QByteArray data() const { return m_data; }

private slots:
    void onCancelClicked();
    void onHttpFinished(QNetworkReply *reply);
    void onUpdateDataReadyProgress(qint64 received, qint64 total);
    void onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);

private:
    void request(const QUrl &url);

    QNetworkAccessManager m_manager;
    QByteArray m_data;
    bool m_progressIgnored = true;
    QUrl m_url;
    int m_redirections = 0;
};

// The bytes at `url`, fetched under a modal progress dialog; empty when cancelled, failed or larger
// than 50 MiB.
QByteArray downloadSingleFile(const QUrl &url, QWidget *parent);

} // namespace Velto::UIUtil
