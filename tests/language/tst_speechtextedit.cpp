/*
 * Tests how a text edit is read aloud, with a SpeechTextEdit in either of its two roles. Passed to
 * the controller as the job, it speaks the selection, or from the caret to the end of the
 * sentence. Passed as a chunk inside a OneChunkJob, it speaks the whole text. In both roles the
 * spoken sentence is shown as the edit's selection and the edit is read-only meanwhile, so the
 * tests also check that cursor and read-only state are restored.
 */
#include "fakespeechbackend.h"
#include "language/speech/speechcontroller.h"
#include "language/speech/speechengine.h"
#include "language/speech/speechtextedit.h"

#include <QTextEdit>
#include <QtTest>

using namespace Velto::SpeechLib;

namespace {

// The sentences start at 0, 11 and 23 and the text ends at 33. The positions in the tests depend
// on this, so a change here shifts them all.
const QString threeSentences = QStringLiteral("First one. Second one. Third one.");

// The text edit's job or chunk run through a controller on the fake service.
QStringList speak(QTextEdit *edit, QObject *job)
{
    // Engine and controller are gone when this returns, so the job's finish() has been called by
    // then.
    SpeechEngine engine;
    SpeechController controller(&engine, job, nullptr);
    controller.run();
    Q_UNUSED(edit);
    return FakeSpeechBackend::setup().spoken;
}

// A job of one chunk, as the map hands a title edit to the controller.
class OneChunkJob : public QObject, public SpeechJob
{
public:
    explicit OneChunkJob(QObject *chunk)
        : m_chunk(chunk)
    { }
    QVariant start() override { return 0; }
    QPair<QVariant, QObject *> next(const QVariant &position) override
    {
        // Position 0 gives the chunk and the returned position 1 gives null, so the chunk is
        // spoken once.
        return { 1, position.toInt() == 0 ? m_chunk : nullptr };
    }
    void finish(bool) override { }

private:
    // Not owned; it must outlive the controller's run.
    QObject *m_chunk;
};

} // namespace

class TestSpeechTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void init() { FakeSpeechBackend::install(); }
    void cleanup() { SpeechBackend::setBackendFactory(nullptr); }

    void speaksTheSelectionOrTheRestOfTheSentence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("expected");
        // Characters 13 to 19 lie inside "Second one.", and only they are spoken, not the sentence
        // around them.
        QTest::newRow("selection inside a sentence")
            << threeSentences << 13 << 20 << QStringList { "cond on" };
        // The anchor lies behind the position, as when selecting backwards. The range 6 to 28 is
        // still read forwards, cut at the sentence starts 11 and 23.
        QTest::newRow("selection across sentences")
            << threeSentences << 28 << 6 << QStringList { "one. ", "Second one. ", "Third" };
        QTest::newRow("caret at a sentence start")
            << threeSentences << 11 << 11 << QStringList { "Second one. " };
        // Position 14 is the "o" in "Second", so reading starts in the middle of the word and
        // stops before 23.
        QTest::newRow("caret inside a sentence") << threeSentences << 14 << 14 << QStringList { "ond one. " };
        QTest::newRow("caret at the end") << threeSentences << 33 << 33 << QStringList {};
        QTest::newRow("empty edit") << QString() << 0 << 0 << QStringList {};
        // QTextCursor gives a paragraph break as U+2029 and not as a newline, and the break stays
        // with the paragraph it ends.
        QTest::newRow("paragraphs") << "One\nTwo." << 0 << 8 << QStringList { QString("One\u2029"), "Two." };
    }
    void speaksTheSelectionOrTheRestOfTheSentence()
    {
        QFETCH(QString, text);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QStringList, expected);
        QTextEdit edit;
        edit.setPlainText(text);
        QTextCursor cursor(edit.document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
        SpeechTextEdit speech(&edit, &edit);
        QSignalSpy jobFinished(&speech, &SpeechTextEdit::jobFinished);
        QCOMPARE(speak(&edit, &speech), expected);
        QCOMPARE(jobFinished.count(), 1);
        // Anchor and position are checked apart, so a backward selection must come back as a
        // backward one.
        QCOMPARE(edit.textCursor().anchor(), anchor);
        QCOMPARE(edit.textCursor().position(), position);
        QVERIFY(!edit.isReadOnly());
    }

    void asAChunkOfAnotherJobItSpeaksEverything()
    {
        QTextEdit edit;
        edit.setPlainText(threeSentences);
        QTextCursor cursor(edit.document());
        // The caret is in the second sentence, which would limit a job but must not limit a chunk.
        cursor.setPosition(20);
        edit.setTextCursor(cursor);
        SpeechTextEdit speech(&edit, &edit);
        OneChunkJob job(&speech);
        QCOMPARE(speak(&edit, &job), QStringList({ "First one. ", "Second one. ", "Third one." }));
        QCOMPARE(edit.textCursor().position(), 20);
    }

    void theSpokenSentenceIsSelectedAndTheEditReadOnlyMeanwhile()
    {
        FakeSpeechBackend::setup().autoFinish = false;
        QTextEdit edit;
        // Starts out read-only, to show that the end of the chunk puts back the former state
        // instead of making the edit writable.
        edit.setReadOnly(true);
        edit.setPlainText(threeSentences);
        SpeechTextEdit speech(&edit, &edit);
        OneChunkJob job(&speech);
        SpeechEngine engine;
        SpeechController controller(&engine, &job, nullptr);
        QStringList shown;
        QList<bool> readOnly;
        QTimer pump;
        QObject::connect(&pump, &QTimer::timeout, [&] {
            // The timer also fires when no sentence is pending, and such rounds must not record a
            // selection.
            if (!FakeSpeechBackend::last || !FakeSpeechBackend::last->isSpeaking())
                return;
            // Taken before finishPending(), which lets the controller move on to the next
            // sentence.
            shown << edit.textCursor().selectedText();
            readOnly << edit.isReadOnly();
            FakeSpeechBackend::last->finishPending();
        });
        // Fires from the event loop inside run(). Without it the first sentence would never end.
        pump.start(0);
        controller.run();
        QCOMPARE(shown, QStringList({ "First one. ", "Second one. ", "Third one." }));
        QVERIFY(!readOnly.contains(false));
        // It was read-only before, and stays so.
        QVERIFY(edit.isReadOnly());
    }

    void aHugeTextWithoutSentenceEndsIsSpokenInPieces()
    {
        QTextEdit edit;
        edit.setPlainText(QStringLiteral("word ").repeated(4000));
        SpeechTextEdit speech(&edit, &edit);
        OneChunkJob job(&speech);
        const QStringList spoken = speak(&edit, &job);
        // 20,000 characters in at least 5 pieces is 4000 or fewer per piece on average.
        QVERIFY(spoken.size() >= 5);
        for (const QString &piece : spoken)
            QVERIFY(piece.size() <= SpeechEngine::maxPieceLength);
        // The pieces joined give the text exactly, so the cuts lose no spaces.
        QCOMPARE(spoken.join(QString()), edit.toPlainText());
    }

    void cancellingStillRestoresTheEdit()
    {
        FakeSpeechBackend::setup().autoFinish = false;
        QTextEdit edit;
        edit.setPlainText(threeSentences);
        SpeechTextEdit speech(&edit, &edit);
        OneChunkJob job(&speech);
        SpeechEngine engine;
        QSignalSpy chunkFinished(&speech, &SpeechTextEdit::chunkFinished);
        {
            // The inner block destroys the controller before the checks, so they see the state
            // after all cleanup.
            SpeechController controller(&engine, &job, nullptr);
            // Fires while run() waits for the first sentence, which nothing else would finish.
            QTimer::singleShot(0, &controller, &SpeechController::cancel);
            controller.run();
        }
        QCOMPARE(chunkFinished.count(), 1);
        QVERIFY(!edit.isReadOnly());
    }
};

QTEST_MAIN(TestSpeechTextEdit)
#include "tst_speechtextedit.moc"
