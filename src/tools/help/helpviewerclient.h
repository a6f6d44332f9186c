#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

class QTcpSocket;

// Shows the program's help pages in the help viewer, a program of its own beside the main one. The
// client starts the viewer with "-server" on the first request, reads the port the viewer announces
// as one line on its standard output, connects to it on the local host and sends each page name as
// one line. Requests made before the connection stands replace each other; the last one is sent once
// it stands. When the viewer or the connection fails the client becomes idle again and says so
// through error(), so a help request never dies silently; the next request starts a new viewer.
class HelpViewerClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen)

public:
    // An empty folder means the viewer beside the running program.
    explicit HelpViewerClient(
        const QString &folder = QString(), QObject *parent = nullptr, const char *name = nullptr);
    ~HelpViewerClient() override;

    bool isOpen() const { return m_open; }
    QString programPath() const { return m_programPath; }
    // Whether a viewer process was started and not yet dropped.
    bool hasViewer() const { return m_process != nullptr; }

    // How long the start of the viewer may take before it counts as failed.
    static constexpr int startTimeoutMs = 1000;
    // The longest port line read, line end included.
    static constexpr int maximumPortLine = 511;

public slots:
    virtual void openHelpViewer();
    virtual void closeHelpViewer();
    virtual void showPage(const QString &page);

signals:
    void HelpViewerOpened();
    void HelpViewerClosed();
    void error(const QString &msg);

private slots:
    void socketConnected();
    void socketConnectionClosed();
    void readPort();
    void processEnded();
    void socketFailed();

private:
    void sendPage(const QString &page);
    // Drops the process (killing it when it runs) and the connection; the client is idle afterwards.
    void dropViewer();

    QTcpSocket *m_socket;
    QPointer<QProcess> m_process;
    QString m_host;
    QString m_programPath;
    QString m_pendingPage;
    bool m_open = false;
    bool m_listening = false;
};
