/*
 * Runs a speech controller through whole narrations on the fake service and checks what is spoken,
 * which signals come and what the job sees. A ListJob hands out ListChunks by position, and each
 * chunk hands out its sentences the same way. Both write into one log held by the job, so the log
 * shows the order of calls across chunks. run() comes back only when the narration is over, so the
 * tests compare right after it. The job's finish() comes with the deletion of the controller, not
 * at the end of run().
 */
#include "app/views/speechjob.h"
#include "fakespeechbackend.h"
#include "language/speech/speechcontroller.h"
#include "language/speech/speechengine.h"
#include "widgets/dialogscript.h"

#include <QWidget>
#include <QtTest>

using namespace Velto::SpeechLib;
using Velto::UIUtil::DialogScript;

namespace {

// A chunk of fixed sentences that logs what the controller does with it.
class ListChunk : public QObject, public SpeechChunk
{
public:
    ListChunk(const QString &name, const QStringList &sentences, QStringList *log, QObject *parent)
        : QObject(parent)
        , m_name(name)
        , m_sentences(sentences)
        , m_log(log)
    { }
    QVariant begin() override
    {
        *m_log << m_name + ":begin";
        return 0;
    }
    void end() override { *m_log << m_name + ":end"; }
    // The position is the index of the sentence to fetch. Past the end value() gives an empty
    // string, and that empty text ends the chunk: with two sentences, positions 0 and 1 give text
    // and position 2 gives none.
    QPair<QVariant, QString> nextSentence(const QVariant &position) override
    {
        const int i = position.toInt();
        return { i + 1, m_sentences.value(i) };
    }
    // Gets the position that nextSentence() returned with the text, which is already one further,
    // so the first sentence logs show1 and not show0.
    void highlight(const QVariant &position) override { *m_log << m_name + ":show" + position.toString(); }

private:
    QString m_name;
    QStringList m_sentences;
    // Not owned: this is the log of the job, shared so that entries of different chunks stand in
    // call order.
    QStringList *m_log;
};

class ListJob : public QObject, public SpeechJob
{
public:
    QList<ListChunk *> chunks;
    QStringList log;
    QVariant start() override { return 0; }
    // A null chunk ends the job, so an empty list ends it on the first call.
    QPair<QVariant, QObject *> next(const QVariant &position) override
    {
        const int i = position.toInt();
        return { i + 1, i < chunks.size() ? chunks.at(i) : nullptr };
    }
    // arg() writes the bool as a number: finish:0 after a full run, finish:1 after a cancelled
    // one.
    void finish(bool cancelled) override { log << QStringLiteral("finish:%1").arg(cancelled); }
    ListChunk *add(const QString &name, const QStringList &sentences)
    {
        // The job becomes the chunk's parent and deletes it.
        chunks << new ListChunk(name, sentences, &log, this);
        return chunks.last();
    }
};

} // namespace

class TestSpeechController : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so the fake's counters and failure switches start
    // from their defaults.
    void init() { FakeSpeechBackend::install(); }
    void cleanup() { SpeechBackend::setBackendFactory(nullptr); }

    void speaksEveryChunkInOrder()
    {
        SpeechEngine engine;
        QWidget window;
        ListJob job;
        job.add("a", { "One.", "Two." });
        job.add("b", {});
        job.add("c", { "Three." });
        // On the heap, so that the test can delete it and look at the job's log afterwards.
        auto *controller = new SpeechController(&engine, &job, &window);
        QSignalSpy started(&engine, &SpeechEngine::started);
        QSignalSpy finished(controller, &SpeechController::finished);
        QSignalSpy messages(controller, &SpeechController::message);
        controller->run();
        QCOMPARE(FakeSpeechBackend::setup().spoken, QStringList({ "One.", "Two.", "Three." }));
        // Chunk b has no sentences, yet it is still begun and ended, without a show entry. No
        // finish entry is there while the controller lives.
        QCOMPARE(job.log,
            QStringList({ "a:begin", "a:show1", "a:show2", "a:end", "b:begin", "b:end", "c:begin", "c:show1",
                "c:end" }));
        QCOMPARE(started.count(), 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Text-to-Speech running..."));
        QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("Text-to-Speech finished."));
        QCOMPARE(messages.at(1).at(1).toInt(), 1000);
        delete controller;
        QCOMPARE(job.log.last(), QStringLiteral("finish:0"));
    }

    // The engine's started and finished signals stay paired even when there is nothing to speak.
    void aJobWithoutChunksStillStartsAndFinishes()
    {
        SpeechEngine engine;
        ListJob job;
        SpeechController controller(&engine, &job, nullptr);
        QSignalSpy started(&engine, &SpeechEngine::started);
        QSignalSpy engineFinished(&engine, &SpeechEngine::finished);
        QSignalSpy finished(&controller, &SpeechController::finished);
        controller.run();
        QCOMPARE(started.count(), 1);
        QCOMPARE(engineFinished.count(), 1);
        QCOMPARE(finished.count(), 1);
    }

    void doesNothingWithoutAVoice()
    {
        // Set before the engine exists, so that any opening it makes fails.
        FakeSpeechBackend::setup().openFailure = "none";
        SpeechEngine engine;
        ListJob job;
        job.add("a", { "One." });
        SpeechController controller(&engine, &job, nullptr);
        QSignalSpy started(&engine, &SpeechEngine::started);
        QSignalSpy messages(&controller, &SpeechController::message);
        controller.run();
        QCOMPARE(started.count(), 0);
        QCOMPARE(messages.count(), 0);
        // Not even begin() is called on the chunk.
        QVERIFY(job.log.isEmpty());
    }

    // Any finished() of the shared engine (another window aborting) cancels the running narration at once.
    void cancelEndsTheWaitAtOnce()
    {
        // Without automatic finishing the first sentence stays pending, so only the timer below
        // can end run().
        FakeSpeechBackend::setup().autoFinish = false;
        SpeechEngine engine;
        ListJob job;
        job.add("a", { "One.", "Two." });
        job.add("b", { "Three." });
        auto *controller = new SpeechController(&engine, &job, nullptr);
        // A zero timer fires once run() processes events, that is, while it waits for the first
        // sentence.
        QTimer::singleShot(0, &engine, [&engine] { emit engine.finished(); });
        controller->run();
        QCOMPARE(FakeSpeechBackend::setup().spoken, QStringList({ "One." }));
        // The chunk that was begun is still ended, but "Two." is not fetched for showing and chunk
        // b is never begun.
        QCOMPARE(job.log, QStringList({ "a:begin", "a:show1", "a:end" }));
        delete controller;
        QCOMPARE(job.log.last(), QStringLiteral("finish:1"));
    }

    void failuresAreReportedAndTheJobStillEnds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("init") << int(SpeechError::Init) << "Speech Init Error"
                              << "service failed";
        QTest::newRow("call") << int(SpeechError::Call) << "Speech Logic Error"
                              << "service failed";
        QTest::newRow("close") << int(SpeechError::Close) << "Speech Close Error"
                               << "service failed";
        // With -1 the fake throws a plain int, which carries no text, so title and text are both
        // the controller's own words.
        QTest::newRow("other") << -1 << "Unknown Speech Error"
                               << "Unknown Speech Error";
    }
    void failuresAreReportedAndTheJobStillEnds()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The first sentence succeeds and the second throws, so the failure hits a narration
        // already under way.
        FakeSpeechBackend::setup().failAt = 2;
        FakeSpeechBackend::setup().failKind = kind;
        SpeechEngine engine;
        QWidget window;
        ListJob job;
        job.add("a", { "One.", "Two.", "Three." });
        SpeechController controller(&engine, &job, &window);
        QSignalSpy finished(&controller, &SpeechController::finished);
        DialogScript script;
        // The answer has to be ready before run(), because the message box comes up inside it.
        script.answer(QMessageBox::Ok);
        controller.run();
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().at(0).title, title);
        QCOMPARE(script.messageBoxes().at(0).text, text);
        QCOMPARE(script.messageBoxes().at(0).icon, QMessageBox::Warning);
        // The fake records a text before it throws, so "Two." is listed although it failed.
        // "Three." shows that nothing is spoken after a failure, by its absence.
        QCOMPARE(FakeSpeechBackend::setup().spoken, QStringList({ "One.", "Two." }));
        QCOMPARE(job.log.last(), QStringLiteral("a:end"));
        QCOMPARE(finished.count(), 1);
    }
};

QTEST_MAIN(TestSpeechController)
#include "tst_speechcontroller.moc"
