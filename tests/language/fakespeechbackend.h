#pragma once

#include "language/speech/speechbackend.h"

#include <QMetaObject>
#include <QStringList>

// A speech service for tests: lists the voices it is given, records what it is asked to speak, and
// finishes each text through a queued event. It can be told to fail on opening or on speaking.
class FakeSpeechBackend : public Velto::SpeechLib::SpeechBackend
{
public:
    struct Setup
    {
        Velto::SpeechLib::VoiceList voices { { "fake|en_US|anna", "anna (en_US)" },
            { "fake|en_GB|bert", "bert (en_GB)" } };
        QString openFailure;
        // Speaking the n-th text (from 1) throws this kind; 0 never.
        int failAt = 0;
        int failKind = -1; // -1: not a SpeechError
        // Finish texts by themselves; otherwise finishPending() does.
        bool autoFinish = true;
        QStringList spoken;
        QStringList opened;
        int stops = 0;
    };
    static Setup &setup()
    {
        static Setup s;
        return s;
    }
    static void install()
    {
        setup() = Setup();
        setBackendFactory([](QObject *parent) { return new FakeSpeechBackend(parent); });
    }
    static FakeSpeechBackend *last;

    explicit FakeSpeechBackend(QObject *parent)
        : SpeechBackend(parent)
    {
        last = this;
    }
    ~FakeSpeechBackend() override
    {
        if (last == this)
            last = nullptr;
    }

    Velto::SpeechLib::VoiceList voices() override { return setup().voices; }
    void open(const QString &id) override
    {
        if (!setup().openFailure.isEmpty())
            throw Velto::SpeechLib::SpeechError { Velto::SpeechLib::SpeechError::Init, setup().openFailure };
        QString chosen = id;
        bool known = false;
        for (const auto &voice : setup().voices)
            known = known || voice.first == id;
        if (!known)
            chosen = setup().voices.isEmpty() ? QString() : setup().voices.first().first;
        setup().opened << chosen;
    }
    void speak(const QString &text) override
    {
        if (m_pending)
            throw Velto::SpeechLib::SpeechError { Velto::SpeechLib::SpeechError::Call, "busy" };
        if (setup().failAt == setup().spoken.size() + 1) {
            setup().spoken << text;
            if (setup().failKind < 0)
                throw 42;
            throw Velto::SpeechLib::SpeechError { Velto::SpeechLib::SpeechError::Kind(setup().failKind),
                "service failed" };
        }
        setup().spoken << text;
        m_pending = true;
        if (setup().autoFinish)
            QMetaObject::invokeMethod(
                this, [this] { finishPending(); }, Qt::QueuedConnection);
    }
    void stop() override { ++setup().stops; }
    bool isSpeaking() const override { return m_pending; }

    void finishPending()
    {
        if (!m_pending)
            return;
        m_pending = false;
        emit spoken();
    }

private:
    bool m_pending = false;
};

inline FakeSpeechBackend *FakeSpeechBackend::last = nullptr;
