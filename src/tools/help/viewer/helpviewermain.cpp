// The program's own help viewer, started beside the main program. With "-server" it listens on the
// loopback address, announces its port as one decimal line on standard output and shows each page
// name it receives as a line; without it, it just shows the contents page.

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QMainWindow>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>

#include <cstdio>

namespace {

// A page name is one line; anything longer is no name the program sends.
constexpr qint64 maximumLine = 1024;

QString manualFolder()
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QStringList candidates
        = { QStringLiteral("Documentation/en/Manual"), QStringLiteral("Documentation/Manual") };
    for (const QString &candidate : candidates) {
        if (QFileInfo(program.filePath(candidate)).isDir())
            return QDir::cleanPath(program.filePath(candidate));
    }
    return QDir::cleanPath(program.filePath(candidates.first()));
}

class HelpViewerWindow : public QMainWindow
{
public:
    HelpViewerWindow()
        : m_folder(manualFolder())
        , m_browser(new QTextBrowser(this))
    {
        setObjectName(QStringLiteral("HelpViewer"));
        setWindowTitle(QApplication::translate("HelpViewer", "Help"));
        m_browser->setObjectName(QStringLiteral("helpBrowser"));
        m_browser->setOpenLinks(false);
        connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewerWindow::followLink);
        setCentralWidget(m_browser);
        resize(720, 560);
    }

    // Shows the named page of the manual folder, or says there is none. Names never leave the folder.
    void showPage(const QString &name)
    {
        QString file = name.trimmed();
        if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
            file += QLatin1String(".html");
        const QString path = QDir(m_folder).filePath(file);
        const QFileInfo info(path);
        const bool inside = !file.isEmpty() && !file.contains(QLatin1Char('/'))
            && !file.contains(QLatin1Char('\\')) && info.isFile() && info.isReadable()
            && QDir::cleanPath(info.absolutePath()) == m_folder;
        if (inside) {
            m_browser->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
        } else {
            m_browser->setHtml(QStringLiteral("<html><body><p>%1</p></body></html>")
                                   .arg(QApplication::translate("HelpViewer", "No help page named %1.")
                                            .arg(name.trimmed().toHtmlEscaped())));
        }
        show();
        raise();
        activateWindow();
    }

private:
    void followLink(const QUrl &url)
    {
        if (url.isLocalFile() || url.isRelative()) {
            const QUrl resolved = m_browser->source().resolved(url);
            if (resolved.isLocalFile() && QFileInfo(resolved.toLocalFile()).absolutePath() == m_folder) {
                m_browser->setSource(resolved);
                return;
            }
        }
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    }

    QString m_folder;
    QTextBrowser *m_browser;
};

// Takes one connection at a time; the next one waits until the current one ends.
class HelpServer : public QObject
{
public:
    explicit HelpServer(HelpViewerWindow *window)
        : m_window(window)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &HelpServer::takeNext);
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }

private:
    void takeNext()
    {
        if (m_client || !m_server.hasPendingConnections())
            return;
        QTcpSocket *socket = m_server.nextPendingConnection();
        if (socket->peerAddress() != QHostAddress(QHostAddress::LocalHost)) {
            socket->abort();
            socket->deleteLater();
            takeNext();
            return;
        }
        m_client = socket;
        connect(socket, &QTcpSocket::readyRead, this, &HelpServer::readLines);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            socket->deleteLater();
            m_client = nullptr;
            takeNext();
        });
        readLines();
    }

    void readLines()
    {
        if (!m_client)
            return;
        while (m_client->canReadLine()) {
            const QByteArray line = m_client->readLine(maximumLine);
            if (!line.endsWith('\n'))
                continue; // the rest of an overlong line; dropped
            m_window->showPage(QString::fromLocal8Bit(line));
        }
        if (!m_client->canReadLine() && m_client->bytesAvailable() >= maximumLine)
            m_client->read(m_client->bytesAvailable());
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    HelpViewerWindow *m_window;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("HelpViewer"));
    HelpViewerWindow window;
    const bool server = app.arguments().contains(QStringLiteral("-server"));
    if (!server) {
        window.showPage(QStringLiteral("contents"));
        return app.exec();
    }
    HelpServer helpServer(&window);
    if (!helpServer.listen()) {
        std::fprintf(stderr, "HelpViewer: cannot listen on the loopback address\n");
        return 1;
    }
    std::printf("%u\n", unsigned(helpServer.port()));
    std::fflush(stdout);
    // The window appears with the first page asked for; closing it ends the viewer and its connection.
    QApplication::setQuitOnLastWindowClosed(true);
    return app.exec();
}
