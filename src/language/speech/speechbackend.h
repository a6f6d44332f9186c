#pragma once

#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

namespace Velto::SpeechLib {

// A voice as the speech service lists it: (id, name).
using Voice = QPair<QString, QString>;
using VoiceList = QVector<Voice>;

// A failure of the speech service, thrown by value; the kind picks the title of the box that reports it.
struct SpeechError
{
    enum Kind
    {
        Init,
        Call,
        Close,
    };
    Kind kind;
    QString message;

    // The title of the box that reports the failure.
    QString title() const;
};

// The platform's speech service as the engine needs it: list voices, open one, speak a text in the
// background and report when it has been spoken. Tests install a fake through setBackendFactory().
class SpeechBackend : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<SpeechBackend *(QObject *parent)>;

    using QObject::QObject;
    ~SpeechBackend() override;

    virtual VoiceList voices() = 0;
    // Opens the voice with this id; an empty or unknown id opens the first voice there is. Throws
    // SpeechError (Init) when no voice can be opened.
    virtual void open(const QString &id) = 0;
    // Starts speaking and returns at once; spoken() follows, through the event loop, when done. Throws
    // SpeechError (Call) while an earlier text is still being spoken.
    virtual void speak(const QString &text) = 0;
    // Silences the text being spoken; its spoken() still follows.
    virtual void stop() = 0;
    virtual bool isSpeaking() const = 0;

    // The service used by every engine made afterwards; null restores the platform's.
    static void setBackendFactory(Factory factory);
    static SpeechBackend *create(QObject *parent);

signals:
    void spoken();
};

} // namespace Velto::SpeechLib
