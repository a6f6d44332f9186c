#pragma once

#include "language/speech/speechbackend.h"

#include <QObject>
#include <QPointer>

namespace Velto::SpeechLib {

// One open voice of the speech service, chosen by its id: speaks a text to the end or in the background,
// and records why a voice could not be opened. Texts longer than maxPieceLength are handed to the
// service in pieces, so it is never given one giant string.
class SpeechEngine : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxPieceLength = 4000;

    explicit SpeechEngine(QObject *parent = nullptr);
    ~SpeechEngine() override;

    // The voices of the service, in its order.
    static VoiceList voices();

    QString voiceId() const { return m_voiceId; }
    // Reopens the voice only when the id differs from the stored one.
    void setVoiceId(const QString &id);
    // Whether a voice is open; false after a failed opening.
    bool hasVoice() const;
    bool failed() const { return m_failed; }
    QString failureText() const { return m_failureText; }

    // Speaks the text and returns when it has been spoken; nothing without a voice.
    void say(const QString &text);
    // Starts speaking and returns at once; `slot` (a SLOT() signature) of `receiver` is called when the
    // text has been spoken. Nothing without a voice. Throws SpeechError while another text is spoken.
    void tell(const QString &text, QObject *receiver, const char *slot);
    // Silences the text being spoken.
    void stopSpeaking();

    // Cuts a text at whitespace into pieces of at most maxPieceLength characters.
    static QStringList pieces(const QString &text);

signals:
    void started();
    void finished();
    void changed();
    void message(const QString &text, int milliseconds);

private slots:
    void backendSpoken();

private:
    void openVoice();

    QPointer<SpeechBackend> m_backend;
    QString m_voiceId;
    bool m_open = false;
    bool m_failed = false;
    QString m_failureText;
    QPointer<QObject> m_receiver;
    QByteArray m_slot;
};

} // namespace Velto::SpeechLib
