/*
 * Speaks text through a speech backend that is replaced whenever another voice is chosen. Both
 * ways of speaking depend on the backend's spoken() signal: say() waits for it in a local event
 * loop, piece by piece, while tell() stores a receiver and slot that backendSpoken() calls once.
 * Since callers can run again inside that loop, the backend may be deleted in the middle of a
 * say().
 */
#include "language/speech/speechengine.h"

#include <QEventLoop>

namespace Velto::SpeechLib {

SpeechEngine::SpeechEngine(QObject *parent)
    : QObject(parent)
{
    openVoice();
}

SpeechEngine::~SpeechEngine() = default;

VoiceList SpeechEngine::voices()
{
    SpeechBackend *backend = SpeechBackend::create(nullptr);
    const VoiceList list = backend ? backend->voices() : VoiceList();
    delete backend;
    return list;
}

void SpeechEngine::setVoiceId(const QString &id)
{
    if (id == m_voiceId)
        return;
    m_voiceId = id;
    openVoice();
    emit changed();
}

bool SpeechEngine::hasVoice() const
{
    return m_backend && m_open && !m_failed;
}

// Runs for the first voice and for each change of id. Deleting the old backend also ends a say()
// waiting on it, and clearing m_receiver drops a pending tell() callback. During construction
// nobody can be connected to message() yet, so a failure there is only seen through failed() and
// failureText().
void SpeechEngine::openVoice()
{
    m_failed = false;
    m_open = false;
    delete m_backend;
    m_receiver = nullptr;
    m_backend = SpeechBackend::create(this);
    if (!m_backend) {
        m_failed = true;
        m_failureText = tr("No text-to-speech engine is installed.");
    } else {
        connect(m_backend, &SpeechBackend::spoken, this, &SpeechEngine::backendSpoken);
        try {
            m_backend->open(m_voiceId);
            m_open = true;
        } catch (const SpeechError &error) {
            m_failed = true;
            m_failureText = error.message;
        }
    }
    if (m_failed)
        emit message(tr("SpeechEngine problem: %1").arg(m_failureText), 1000);
}

QStringList SpeechEngine::pieces(const QString &text)
{
    QStringList list;
    int from = 0;
    while (text.size() - from > maxPieceLength) {
        // text.at(cut) exists because more than maxPieceLength characters remain. Only the back
        // half is searched, so a piece before the last has 2001 to 4000 characters: 9000
        // characters without whitespace give 4000, 4000 and 1000. The whitespace cut at opens the
        // next piece, so nothing is lost.
        int cut = from + maxPieceLength;
        // Prefer the last whitespace of the piece, so no word is split.
        for (int i = cut; i > from + maxPieceLength / 2; --i) {
            if (text.at(i).isSpace()) {
                cut = i;
                break;
            }
        }
        list.append(text.mid(from, cut - from));
        from = cut;
    }
    list.append(text.mid(from));
    return list;
}

void SpeechEngine::say(const QString &text)
{
    if (!hasVoice())
        return;
    for (const QString &piece : pieces(text)) {
        QPointer<SpeechBackend> backend = m_backend;
        QEventLoop loop;
        // A service may report the end before speak() returns; the loop then must not wait.
        bool done = false;
        const auto end = [&done, &loop] {
            done = true;
            loop.quit();
        };
        connect(backend, &SpeechBackend::spoken, &loop, end);
        // Without this, a backend deleted while speaking would leave the loop waiting for good.
        connect(backend, &QObject::destroyed, &loop, end);
        backend->speak(piece);
        if (!done)
            loop.exec();
        if (!backend)
            return;
    }
}

void SpeechEngine::tell(const QString &text, QObject *receiver, const char *slot)
{
    if (!hasVoice())
        return;
    if (m_backend->isSpeaking())
        throw SpeechError { SpeechError::Call, tr("The text-to-speech engine is still speaking.") };
    // SLOT() puts a code digit before the signature; invokeMethod wants the bare name.
    QByteArray name(slot ? slot : "");
    if (!name.isEmpty() && name.at(0) >= '0' && name.at(0) <= '9')
        name.remove(0, 1);
    const int paren = name.indexOf('(');
    // Set before speaking: a service may report the end before speak() returns.
    m_receiver = receiver;
    // SLOT(voiceFinished()) arrives as "1voiceFinished()"; without the digit the parenthesis is at
    // 13, which leaves "voiceFinished".
    m_slot = paren >= 0 ? name.left(paren) : name;
    try {
        m_backend->speak(text.left(maxPieceLength));
    } catch (...) {
        // Otherwise the end of a later text would call the receiver of this failed one.
        m_receiver = nullptr;
        m_slot.clear();
        throw;
    }
}

void SpeechEngine::stopSpeaking()
{
    if (m_backend)
        m_backend->stop();
}

void SpeechEngine::backendSpoken()
{
    QPointer<QObject> receiver = m_receiver;
    const QByteArray slot = m_slot;
    // Cleared before the call, so the slot may start the next text with tell() without its new
    // receiver being wiped.
    m_receiver = nullptr;
    m_slot.clear();
    if (receiver && !slot.isEmpty())
        QMetaObject::invokeMethod(receiver, slot.constData(), Qt::DirectConnection);
}

} // namespace Velto::SpeechLib
