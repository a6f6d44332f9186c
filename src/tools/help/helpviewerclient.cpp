/*
 * Runs the help viewer as a child process and sends it page names over a local TCP connection. A
 * request starts the process, readPort takes the port number from its standard output, and
 * socketConnected sends the page that was waiting. m_listening is true while the port is awaited
 * and m_open while the connection stands; between the two a connection attempt is under way. Once
 * the process runs, failures and lost connections end in dropViewer, which makes the client idle
 * so that the next showPage can start again.
 */
#include "tools/help/helpviewerclient.h"

#include "app/env/appenv.h"

#include <QDebug>
#include <QDir>
#include <QProcess>
#include <QTcpSocket>

HelpViewerClient::HelpViewerClient(const QString &folder, QObject *parent, const char *name)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
    , m_host(QStringLiteral("localhost"))
{
    setObjectName(name ? QString::fromLatin1(name) : QString());
    m_programPath = folder.isEmpty() ? Velto::VeltoBase::AppEnv::instance()->helpViewerPath()
                                     : QDir::fromNativeSeparators(folder) + QLatin1String("/HelpViewer");
    connect(m_socket, &QTcpSocket::connected, this, &HelpViewerClient::socketConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &HelpViewerClient::socketConnectionClosed);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &HelpViewerClient::socketFailed);
}

HelpViewerClient::~HelpViewerClient()
{
    // Cut first, so that ending the process below calls no slot of a half-destroyed client.
    m_socket->disconnect(this);
    if (m_process) {
        m_process->disconnect();
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            m_process->kill();
            m_process->waitForFinished(startTimeoutMs);
        }
        delete m_process.data();
    }
}

void HelpViewerClient::showPage(const QString &page)
{
    if (m_open) {
        sendPage(page);
        return;
    }
    // Only the newest request waits: "contents" followed by "index" before the connection stands
    // sends just "index".
    m_pendingPage = page;
    openHelpViewer();
}

void HelpViewerClient::openHelpViewer()
{
    if (m_process)
        return;
    auto *process = new QProcess(this);
    process->setProgram(m_programPath);
    process->setArguments({ QStringLiteral("-server") });
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(QIODevice::ReadWrite);
    process->waitForStarted(startTimeoutMs);
    if (process->state() != QProcess::Running) {
        delete process;
        emit error(tr("Cannot start HelpViewer %1").arg(QDir::toNativeSeparators(m_programPath)));
        return;
    }
    m_process = process;
    m_listening = true;
    process->setReadChannel(QProcess::StandardOutput);
    connect(process, &QProcess::readyReadStandardOutput, this, &HelpViewerClient::readPort);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
        &HelpViewerClient::processEnded);
    // Output that arrived during waitForStarted may have been signalled before the connect above,
    // so it has to be fetched here.
    readPort();
}

void HelpViewerClient::closeHelpViewer()
{
    if (!m_process || !m_open)
        return;
    // Detached first, so that a wanted end is not treated as processEnded.
    m_process->disconnect(this);
    m_process->terminate();
    m_process->kill();
    m_process->waitForFinished(startTimeoutMs);
    delete m_process.data();
    // The viewer's end closes the connection, which makes the client idle.
}

void HelpViewerClient::readPort()
{
    if (!m_process || !m_listening)
        return;
    while (m_listening && m_process->canReadLine()) {
        const QByteArray line = m_process->readLine(maximumPortLine + 1);
        bool ok = false;
        // "40123" with its line feed gives port 40123; 0, text and numbers above 65535 are skipped
        // with a warning, and the next line is tried.
        const quint16 port = QString::fromLatin1(line).trimmed().toUShort(&ok);
        if (!ok || port == 0) {
            qWarning("%s", qPrintable(tr("Cannot connect to HelpViewer.")));
            continue;
        }
        // Later output of the viewer is none of the client's business.
        m_listening = false;
        m_socket->connectToHost(m_host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    }
}

void HelpViewerClient::socketConnected()
{
    m_open = true;
    if (!m_pendingPage.isEmpty())
        sendPage(m_pendingPage);
    emit HelpViewerOpened();
}

void HelpViewerClient::sendPage(const QString &page)
{
    QByteArray line = page.toLocal8Bit();
    // The line feed ends a request, so one inside the page name becomes a space and the name stays
    // a single request.
    line.replace('\n', ' ');
    line.append('\n');
    m_socket->write(line);
}

void HelpViewerClient::socketConnectionClosed()
{
    // Kept before dropViewer clears it, so HelpViewerClosed is emitted only for a viewer that had
    // been opened.
    const bool wasOpen = m_open;
    dropViewer();
    if (wasOpen)
        emit HelpViewerClosed();
}

void HelpViewerClient::processEnded()
{
    if (m_open) {
        // The user closed the viewer; its connection ends with it.
        socketConnectionClosed();
        return;
    }
    dropViewer();
    emit error(tr("HelpViewer %1 ended before it showed the help page.")
                   .arg(QDir::toNativeSeparators(m_programPath)));
}

void HelpViewerClient::socketFailed()
{
    // A connection that was open ends through disconnected(); only a failed attempt is reported here.
    if (m_open || !m_process || m_listening)
        return;
    // Read before dropViewer, whose abort may change the socket's error text.
    const QString reason = m_socket->errorString();
    dropViewer();
    emit error(tr("Cannot connect to HelpViewer: %1").arg(reason));
}

void HelpViewerClient::dropViewer()
{
    m_open = false;
    m_listening = false;
    if (m_process) {
        QProcess *process = m_process.data();
        // The process is detached here and the socket's signals are blocked below, so tearing down
        // does not lead back into processEnded or socketConnectionClosed.
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            process->kill();
            process->waitForFinished(startTimeoutMs);
        }
        delete process;
    }
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        m_socket->blockSignals(true);
        m_socket->abort();
        m_socket->blockSignals(false);
    }
}
