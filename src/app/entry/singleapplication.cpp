/*
 * Lets one process own a local socket per application id and lets later processes send it a text.
 * The constructor derives the socket path and tries to become the listener; if another process
 * answers there, this one stays a sender. A message travels as a four-byte length and UTF-8 text,
 * is read by a ChannelReader for each connection, and is answered with one byte. sendMessage()
 * reports success on that byte alone. Separately, notify() turns exceptions from event handlers
 * into message boxes.
 */
#include "app/entry/singleapplication.h"

#include "foundation/kernel/exception.h"
#include "widgets/messageboxes.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace Velto::UIUtil {

namespace {

// The object made last; its destructor clears the pointer, so singleInstance() gives null
// afterwards.
SingleApplication *theSingleApplication = nullptr;

// Written by the reader and expected by sendMessage(); both sides must agree on it, even across
// separately built programs that share an id.
constexpr char confirmByte = '\x06';
// A connection that has not delivered its message by then is dropped.
constexpr int receiveTimeoutMs = 10000;

// Reads one length-prefixed message as it arrives and confirms it; anything malformed or too
// long closes the connection without a message.
class ChannelReader : public QObject
{
public:
    // The reader is a child of its socket, so it needs no other owner: deleting the socket after
    // it disconnects deletes the reader too.
    ChannelReader(QLocalSocket *socket, SingleApplication *app)
        : QObject(socket)
        , m_socket(socket)
        , m_app(app)
    {
        connect(socket, &QLocalSocket::readyRead, this, [this] { readAvailable(); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the timer's context object, so the call is dropped if the socket is gone
        // by then.
        QTimer::singleShot(receiveTimeoutMs, socket, [socket] { socket->abort(); });
    }

private:
    // May run several times for one message, since data can arrive in pieces; m_buffer and
    // m_expected carry the state between calls.
    void readAvailable()
    {
        m_buffer += m_socket->readAll();
        // A negative m_expected means the length has not been read yet. "show" arrives as 0, 0, 0,
        // 4 and four letters: the first four bytes set m_expected to 4 and are then removed.
        if (m_expected < 0) {
            if (m_buffer.size() < 4)
                return;
            QDataStream header(m_buffer.left(4));
            quint32 length = 0;
            header >> length;
            // Compared while still unsigned, so a huge length cannot turn into a negative int and
            // be taken for "not read yet".
            if (length > quint32(SingleApplication::maximumMessageBytes)) {
                m_socket->abort();
                return;
            }
            m_expected = int(length);
            m_buffer.remove(0, 4);
        }
        if (m_buffer.size() < m_expected)
            return;
        // A connection carries exactly one message, so surplus bytes mean a malformed one.
        if (m_buffer.size() > m_expected) {
            m_socket->abort();
            return;
        }
        const QString message = QString::fromUtf8(m_buffer);
        m_buffer.clear();
        // Confirmed and flushed before the signal, so the sender does not wait, and perhaps time
        // out, while the receivers open files.
        m_socket->write(&confirmByte, 1);
        m_socket->flush();
        emit m_app->messageReceived(message);
        m_socket->disconnectFromServer();
    }

    QLocalSocket *m_socket;
    SingleApplication *m_app;
    QByteArray m_buffer;
    int m_expected = -1;
};

// A real folder (not a link) of this user that nobody else may open.
bool isPrivateFolder(const QString &folder)
{
    // lstat() looks at a link itself rather than its target, so a link fails the folder test. The
    // mask 077 covers the rights of group and others: mode 0700 passes, 0750 does not.
    struct stat status = {};
    return ::lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::getuid() && (status.st_mode & 077) == 0;
}

// The user's runtime folder when it is private, else "velto-<uid>" in the temporary folder, made
// owner-only; whatever someone else made or opened up there is not used.
QString privateChannelFolder()
{
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("velto-%1").arg(uint(::getuid())));
    // An existing folder is acceptable at this point; the check below decides whether it is
    // usable, whoever made it.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return isPrivateFolder(folder) ? folder : QString();
}

} // namespace

SingleApplication::SingleApplication(const QString &id, int &argc, char **argv)
    : QApplication(argc, argv)
    , m_id(id)
    , m_channel(channelName(id))
{
    theSingleApplication = this;
    startListening();
}

SingleApplication::~SingleApplication()
{
    // Leaves the pointer alone if a later object has replaced it.
    if (theSingleApplication == this)
        theSingleApplication = nullptr;
}

SingleApplication *SingleApplication::singleInstance()
{
    return theSingleApplication;
}

// Both processes must compute the same path from the same id. Hashing gives a part of fixed
// length, 24 hex digits, without characters that could be taken for path separators.
QString SingleApplication::channelName(const QString &id)
{
    const QString folder = privateChannelFolder();
    if (folder.isEmpty())
        return QString();
    const QByteArray digest = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(folder).filePath(
        QStringLiteral("velto-%1-%2").arg(uint(::getuid())).arg(QString::fromLatin1(digest.left(24))));
}

void SingleApplication::startListening()
{
    const QString &name = m_channel;
    // Without a private folder there is no channel: this run neither listens nor sends, and works
    // on its own.
    if (name.isEmpty())
        return;
    // Ask first: listening with owner-only access replaces an existing socket file, which would
    // steal the channel from a live owner. A socket that nobody answers is left by a crashed run.
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        // Someone answers, so this process is not the owner; m_listening stays false, which is
        // what lets sendMessage() go ahead.
        if (probe.waitForConnected(1000)) {
            probe.abort();
            return;
        }
    }
    // Nobody answered, so a leftover socket file may go; while it exists, listen() would fail.
    QLocalServer::removeServer(name);
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        delete server;
        return;
    }
    m_server = server;
    m_listening = true;
    connect(server, &QLocalServer::newConnection, this, [this] { acceptConnections(); });
}

void SingleApplication::acceptConnections()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket *socket = m_server->nextPendingConnection())
        new ChannelReader(socket, this);
}

bool SingleApplication::sendMessage(const QString &message, int timeoutMs)
{
    // The listener owns the channel and would be sending to itself.
    if (m_listening || m_channel.isEmpty())
        return false;
    const QByteArray body = message.toUtf8();
    // The same limit as the reader's, which would drop a longer message anyway.
    if (body.size() > maximumMessageBytes)
        return false;
    QElapsedTimer clock;
    // Started before connecting, so connecting, writing and waiting share one time limit: with
    // 5000 ms allowed and 1200 used, the next wait gets at most 3800.
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(m_channel);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray packet;
    QDataStream header(&packet, QIODevice::WriteOnly);
    // The stream writes straight into the packet, so the four length bytes are there before the
    // text is appended. QDataStream uses big-endian order by default on both sides.
    header << quint32(body.size());
    packet += body;
    socket.write(packet);
    while (socket.bytesToWrite() > 0) {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !socket.waitForBytesWritten(left))
            return false;
    }
    // Having written the bytes does not prove that they were read, so the reply is awaited as
    // well.
    while (socket.bytesAvailable() < 1) {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left))
            return false;
    }
    char reply = 0;
    return socket.read(&reply, 1) == 1 && reply == confirmByte;
}

// Qt delivers events through here, and exceptions must not pass through its event loop. One thrown
// by a handler is shown to the user, the event counts as handled, and the program runs on.
bool SingleApplication::notify(QObject *receiver, QEvent *event)
{
    if (!receiver || !event)
        return true;
    // Reporting the event as handled keeps the tool tip from reaching its widget.
    if (m_suppressToolTips && event->type() == QEvent::ToolTip)
        return true;
    try {
        return QApplication::notify(receiver, event);
    } catch (const Util::Exception &exception) {
        criticalMessage(nullptr, tr("Error"), exception.message());
    } catch (...) {
        criticalMessage(nullptr, tr("Error"), tr("Fatal Exception Occured"));
    }
    return true;
}

} // namespace Velto::UIUtil
