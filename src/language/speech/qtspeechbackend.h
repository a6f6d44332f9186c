#pragma once

#include "language/speech/speechbackend.h"

#include <QPointer>

class QTextToSpeech;

namespace Velto::SpeechLib {

// The speech service on Qt's text-to-speech engines. Voice ids are "<engine>|<locale>|<voice>" since
// Qt's voices carry no id of their own; engines that report an error when made (a speech daemon that
// is not running) are left out.
class QtSpeechBackend : public SpeechBackend
{
    Q_OBJECT

public:
    explicit QtSpeechBackend(QObject *parent = nullptr);
    ~QtSpeechBackend() override;

    VoiceList voices() override;
    void open(const QString &id) override;
    void speak(const QString &text) override;
    void stop() override;
    bool isSpeaking() const override;

private slots:
    void stateChanged(int state);

private:
    QPointer<QTextToSpeech> m_speech;
    bool m_pending = false;
};

} // namespace Velto::SpeechLib
