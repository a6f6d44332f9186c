#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QSslError>
#include <QString>
#include <QUrl>

class QAuthenticator;
class QFile;

namespace Velto::UIUtil {

// Downloads one address into a file or into memory under a progress dialog, following redirections
// and asking for credentials and about SSL errors. The caller polls isFinished() while it processes
// events, then reads status() and message(), and data() for a download into memory.
class HttpFileLoaderImpl : public QProgressDialog
{
    Q_OBJECT

public:
    enum Status
    {
        Running = 0,
        Finished = 1,
        FileExists = 2,
        FileOpenFailed = 3,
        Cancelled = 4,
        Failed = 5
    };
    explicit HttpFileLoaderImpl(QWidget *parent = nullptr);
    ~HttpFileLoaderImpl() override;

    // Replaces the default progress label "Downloading <address>." when not empty.
    QString labelText;
    // A download into memory larger than this fails instead of filling the memory; the largest
    // document the program reads is 512 MiB.
    qint64 maximumMemoryBytes = qint64(512) * 1024 * 1024;

    // An empty file name keeps the bytes in memory. False, with the status and message set, when the
    // target file exists already or cannot be opened; nothing is sent then.
    bool startDownload(const QUrl &url, const QString &fileName);

    bool isFinished() const { return m_status != Running; }
    int status() const { return m_status; }
    QString message() const { return m_message; }
    QByteArray data() const { return m_data; }

private slots:
    void cancelDownload();
    void handle_httpFinished();
    void handle_httpError(QNetworkReply::NetworkError code);
    void handle_httpReadyRead();
    void handle_downloadProgress(qint64 received, qint64 total);
    void slotAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);
    void sslErrors(QNetworkReply *reply, const QList<QSslError> &errors);

private:
    bool begin(const QUrl &url, const QString &fileName);
    void fail(const QString &reason);
    void discardFile();

    int m_status = Running;
    QString m_message;
    QUrl m_url;
    QString m_fileName;
    QByteArray m_data;
    bool m_tooLarge = false;
    QNetworkAccessManager m_manager;
    QNetworkReply *m_reply = nullptr;
    QFile *m_file = nullptr;
    bool m_aborted = false;
    int m_redirections = 0;
};

} // namespace Velto::UIUtil
