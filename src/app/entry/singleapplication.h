#pragma once

#include <QApplication>
#include <QPointer>

class QLocalServer;

namespace Velto::UIUtil {

// The application object of a program that runs once per user and product: the first start owns a
// local channel named after the id, and a later start hands its request over that channel and ends.
// The channel is a local socket in a folder that only its owner can open (the user's runtime folder,
// else a folder of the user's own in the temporary folder); a message is a length-prefixed UTF-8 text
// that the receiver confirms with one byte. Without such a folder there is no channel and every start
// runs alone.
//
// It also guards the event loop: an exception that escapes an event handler is shown in a box and
// the loop goes on.
class SingleApplication : public QApplication
{
    Q_OBJECT
public:
    static constexpr int defaultTimeoutMs = 5000;
    // A message longer than this is refused; nothing the program sends comes near it.
    static constexpr int maximumMessageBytes = 4 * 1024 * 1024;

    SingleApplication(const QString &id, int &argc, char **argv);
    ~SingleApplication() override;

    QString id() const { return m_id; }
    // The channel this process owns or talks to, fixed at construction.
    QString channel() const { return m_channel; }
    // True when another process of the same id owns the channel; this one then does not receive.
    bool isRunning() const { return !m_listening && !m_channel.isEmpty(); }
    // Hands the message to the instance that owns the channel; true only when it confirmed receipt
    // within the time-out.
    bool sendMessage(const QString &message, int timeoutMs = defaultTimeoutMs);

    // The channel's socket path for an id: per user, the id hashed so that any text is a safe name.
    // Empty when the user has no folder that only they can open.
    static QString channelName(const QString &id);

    void setSuppressToolTips(bool suppress) { m_suppressToolTips = suppress; }
    bool suppressToolTips() const { return m_suppressToolTips; }

    // The process's single application, or null.
    static SingleApplication *singleInstance();

    bool notify(QObject *receiver, QEvent *event) override;

signals:
    void messageReceived(const QString &message);

private:
    void startListening();
    void acceptConnections();

    QString m_id;
    QString m_channel;
    QPointer<QLocalServer> m_server;
    bool m_listening = false;
    bool m_suppressToolTips = false;
};

} // namespace Velto::UIUtil
