/*
 * Speaks text through Qt's text-to-speech engines and turns their state changes into spoken(). The
 * ids that voices() builds are taken apart again by open(), which has to succeed before speak()
 * accepts a text. m_pending is set from speak() until stateChanged() sees the engine come to rest.
 */
#include "language/speech/qtspeechbackend.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>

namespace Velto::SpeechLib {

QtSpeechBackend::QtSpeechBackend(QObject *parent)
    : SpeechBackend(parent)
{ }

QtSpeechBackend::~QtSpeechBackend() = default;

VoiceList QtSpeechBackend::voices()
{
    VoiceList list;
    for (const QString &engine : QTextToSpeech::availableEngines()) {
        QTextToSpeech speech(engine);
        if (speech.state() == QTextToSpeech::BackendError)
            continue;
        for (const QLocale &locale : speech.availableLocales()) {
            // availableVoices() lists the voices of the current locale, so the locale has to be
            // set first.
            speech.setLocale(locale);
            for (const QVoice &voice : speech.availableVoices()) {
                // Voice "anna" of engine "x" in locale de_DE gets the id "x|de_DE|anna" and the
                // name "anna (de_DE)".
                list.append({ engine + QLatin1Char('|') + locale.name() + QLatin1Char('|') + voice.name(),
                    voice.name() + QStringLiteral(" (") + locale.name() + QLatin1Char(')') });
            }
        }
    }
    return list;
}

void QtSpeechBackend::open(const QString &id)
{
    // Deleting the engine also nulls the QPointer, so if this call throws, speak() reports that no
    // voice is open.
    delete m_speech;
    m_pending = false;
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty())
        throw SpeechError { SpeechError::Init, tr("No text-to-speech engine is installed.") };
    QStringList parts = id.split(QLatin1Char('|'));
    // An empty id splits into a single part and so takes the fallback too.
    if (parts.size() != 3 || !engines.contains(parts.at(0))) {
        // A stored id from elsewhere, or of an engine that is gone: the first voice there is.
        const VoiceList all = voices();
        parts = all.isEmpty() ? QStringList { engines.first(), QString(), QString() }
                              : all.first().first.split(QLatin1Char('|'));
    }
    auto *speech = new QTextToSpeech(parts.at(0), this);
    if (speech->state() == QTextToSpeech::BackendError) {
        delete speech;
        throw SpeechError { SpeechError::Init,
            tr("The text-to-speech engine %1 reported an error.").arg(parts.at(0)) };
    }
    if (!parts.at(1).isEmpty())
        speech->setLocale(QLocale(parts.at(1)));
    // When no name matches, the engine keeps the voice it has.
    for (const QVoice &voice : speech->availableVoices()) {
        if (voice.name() == parts.value(2)) {
            speech->setVoice(voice);
            break;
        }
    }
    connect(speech, &QTextToSpeech::stateChanged, this,
        [this](QTextToSpeech::State state) { stateChanged(int(state)); });
    m_speech = speech;
}

void QtSpeechBackend::speak(const QString &text)
{
    if (!m_speech)
        throw SpeechError { SpeechError::Call, tr("No voice is open.") };
    // m_pending also covers the gap before the engine reports Speaking.
    if (m_pending || m_speech->state() == QTextToSpeech::Speaking)
        throw SpeechError { SpeechError::Call, tr("The text-to-speech engine is still speaking.") };
    QString plain = text;
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Set before say(), so that a state change during that call already counts.
    m_pending = true;
    // Blank text never reaches the engine; the queued call lets spoken() follow after speak() has
    // returned.
    if (plain.trimmed().isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] { stateChanged(QTextToSpeech::Ready); }, Qt::QueuedConnection);
        return;
    }
    m_speech->say(plain);
}

void QtSpeechBackend::stop()
{
    if (m_speech)
        m_speech->stop();
}

bool QtSpeechBackend::isSpeaking() const
{
    // Stays true after stop() until the engine's state change arrives.
    return m_pending;
}

void QtSpeechBackend::stateChanged(int state)
{
    // An error state passes this test like Ready does, so a caller waiting for spoken() is
    // released.
    if (!m_pending || state == QTextToSpeech::Speaking || state == QTextToSpeech::Paused)
        return;
    // Cleared before the signal, so a slot may start the next text.
    m_pending = false;
    emit spoken();
}

} // namespace Velto::SpeechLib
