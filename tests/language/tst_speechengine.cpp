/*
 * Tests the speech engine on its own: choosing a voice, reporting a failed opening, and its two
 * ways to speak. tell() returns at once and calls a slot when the text is done, while say()
 * returns only after everything has been spoken. Most of the checks read the fake service's record
 * of opened voices and spoken texts. The last test takes the fake away and uses the installed
 * flite engine instead.
 */
#include "fakespeechbackend.h"
#include "language/speech/qtspeechbackend.h"
#include "language/speech/speechengine.h"

#include <QTextToSpeech>
#include <QtTest>

using namespace Velto::SpeechLib;

// Calls back like the speech controller does.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
public slots:
    // Must be a real slot, since tell() is given it by name through SLOT().
    void done() { ++calls; }
};

class TestSpeechEngine : public QObject
{
    Q_OBJECT

private slots:
    void init() { FakeSpeechBackend::install(); }
    void cleanup() { SpeechBackend::setBackendFactory(nullptr); }

    void listsTheServiceVoicesInOrder()
    {
        const VoiceList voices = SpeechEngine::voices();
        QCOMPARE(voices.size(), 2);
        QCOMPARE(voices.at(0).first, QStringLiteral("fake|en_US|anna"));
        QCOMPARE(voices.at(1).second, QStringLiteral("bert (en_GB)"));
    }

    void opensTheChosenVoiceOnlyWhenTheIdChanges()
    {
        SpeechEngine engine;
        QSignalSpy changed(&engine, &SpeechEngine::changed);
        engine.setVoiceId("fake|en_GB|bert");
        engine.setVoiceId("fake|en_GB|bert");
        QCOMPARE(changed.count(), 1);
        // The first entry is the voice opened before any id was chosen, and the second comes from
        // the first setVoiceId(). The repeated id adds neither an opening nor a changed() signal.
        QCOMPARE(FakeSpeechBackend::setup().opened, QStringList({ "fake|en_US|anna", "fake|en_GB|bert" }));
        QVERIFY(engine.hasVoice());
    }

    void anUnknownOrDamagedIdOpensTheFirstVoice_data()
    {
        // None of these ids equals a listed voice, and the fake then records its first voice as
        // the opened one.
        QTest::addColumn<QString>("id");
        QTest::newRow("no bars") << "kal16";
        QTest::newRow("engine gone") << "festival|en_US|kal";
        QTest::newRow("bars only") << "||";
    }
    void anUnknownOrDamagedIdOpensTheFirstVoice()
    {
        QFETCH(QString, id);
        SpeechEngine engine;
        engine.setVoiceId(id);
        QCOMPARE(FakeSpeechBackend::setup().opened.last(), QStringLiteral("fake|en_US|anna"));
        QVERIFY(engine.hasVoice());
    }

    void aFailedOpeningIsReportedAndRefusesSpeech()
    {
        // Set before the engine is made, so no voice has been opened when the id is chosen below.
        FakeSpeechBackend::setup().openFailure = "no sound";
        SpeechEngine engine;
        QSignalSpy messages(&engine, &SpeechEngine::message);
        engine.setVoiceId("fake|en_GB|bert");
        QVERIFY(engine.failed());
        QVERIFY(!engine.hasVoice());
        QCOMPARE(engine.failureText(), QStringLiteral("no sound"));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("SpeechEngine problem: no sound"));
        QCOMPARE(messages.at(0).at(1).toInt(), 1000);
        Receiver receiver;
        // Both calls return without throwing, and the service gets no text.
        engine.tell("Hello.", &receiver, SLOT(done()));
        engine.say("Hello.");
        QVERIFY(FakeSpeechBackend::setup().spoken.isEmpty());

        // A later opening that works clears the failure without a problem message.
        FakeSpeechBackend::setup().openFailure.clear();
        engine.setVoiceId("fake|en_US|anna");
        QVERIFY(engine.hasVoice());
        QCOMPARE(messages.count(), 1);
    }

    void tellCallsBackAndRefusesWhileSpeaking()
    {
        // Keeps the first text pending until finishPending(), so the second tell() surely meets a
        // busy engine.
        FakeSpeechBackend::setup().autoFinish = false;
        SpeechEngine engine;
        Receiver receiver;
        engine.tell("One.", &receiver, SLOT(done()));
        bool refused = false;
        try {
            engine.tell("Two.", &receiver, SLOT(done()));
        } catch (const SpeechError &error) {
            refused = error.kind == SpeechError::Call;
        }
        QVERIFY(refused);
        QCOMPARE(receiver.calls, 0);
        // Emits spoken() directly, so the callback has run when this returns and no event loop is
        // needed.
        FakeSpeechBackend::last->finishPending();
        // One call and not two: the refused tell() must leave no callback behind.
        QCOMPARE(receiver.calls, 1);
        QCOMPARE(FakeSpeechBackend::setup().spoken, QStringList({ "One." }));
    }

    void sayReturnsWhenSpokenAndCutsHugeTexts()
    {
        SpeechEngine engine;
        const QString word = QStringLiteral("word ");
        // The fake finishes each piece through a queued event, so say() has to process events
        // between pieces to get through them all.
        engine.say(word.repeated(200000)); // 1 MB without a sentence end
        const QStringList spoken = FakeSpeechBackend::setup().spoken;
        // 1,000,000 characters in at least 250 pieces is 4000 or fewer per piece on average.
        QVERIFY(spoken.size() >= 250);
        for (const QString &piece : spoken)
            QVERIFY(piece.size() <= SpeechEngine::maxPieceLength);
        // Compares lengths only: the cuts may neither drop nor repeat characters, spaces included.
        QCOMPARE(spoken.join(QString()).size(), word.size() * 200000);
    }

    // The platform's engine as installed: flite, with no audio device here (null output).
    void realFliteEngine()
    {
        // init() has installed the fake for this test too, so it must go before the voices are
        // listed.
        SpeechBackend::setBackendFactory(nullptr);
        if (!QTextToSpeech::availableEngines().contains("flite"))
            QFAIL("the flite speech engine is not installed (qtspeech5-flite-plugin)");
        const VoiceList voices = SpeechEngine::voices();
        QString fliteId;
        // Does not stop at the first match, so the last flite voice listed is used.
        for (const Voice &voice : voices)
            if (voice.first.startsWith("flite|"))
                fliteId = voice.first;
        QVERIFY2(!fliteId.isEmpty(), "no flite voice listed");
        SpeechEngine engine;
        engine.setVoiceId(fliteId);
        QVERIFY2(engine.hasVoice(), qPrintable(engine.failureText()));
        engine.say("Hi.");
        Receiver receiver;
        engine.tell("Hello there.", &receiver, SLOT(done()));
        // Real speech takes real time, hence a wait of up to 20 seconds that keeps processing
        // events.
        QTRY_COMPARE_WITH_TIMEOUT(receiver.calls, 1, 20000);
        // Whitespace only is finished at once, without the service.
        engine.tell("  \u2029 ", &receiver, SLOT(done()));
        QTRY_COMPARE(receiver.calls, 2);
    }
};

QTEST_MAIN(TestSpeechEngine)
#include "tst_speechengine.moc"
