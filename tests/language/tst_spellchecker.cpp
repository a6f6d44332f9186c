/*
 * Tests the spelling engine without an editor: how it starts, restarts and fails on real
 * dictionary files, how its word lists last, and whether it agrees with the hunspell command.
 * Tests set a dictionary path or word lists on the shared instance and then read hasDictionary(),
 * lastError(), the changed and message signals and the answers for chosen words. Without a
 * dictionary each word counts as correct, so a positive answer proves something only once a
 * dictionary is known to be loaded. cleanup() deletes the instance, so nothing carries over.
 */
#include "language/dictionaryfolder.h"
#include "language/spelling/spellchecker.h"

#include <QSignalSpy>
#include <QtTest>

using Velto::SpellCheckerLib::SpellChecker;

namespace {
// Compared literally with lastError(), so a change of the checker's wording has to be made here as
// well.
const QString NoDictionary = QStringLiteral("Failed to start spellchecker, no dictionary selected.");
// One text covers a file that is absent, too large or really a folder.
const QString NoFiles
    = QStringLiteral("Failed to start spellchecker, could not find dictionary and/or affix file.");
} // namespace

class TestSpellChecker : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void withoutDictionaryEveryWordIsCorrect();
    void restartsOnlyForNewValues();
    void missingOrOversizedFilesFailEachRestart_data();
    void missingOrOversizedFilesFailEachRestart();
    void addedAndIgnoredWordsOutliveRestarts();
    void answersAsTheHunspellCommand_data();
    void answersAsTheHunspellCommand();
    void longRunsAreMisspeltWithoutAsking();
    void wordsTravelInTheDictionaryEncoding();
    void unknownEncodingIsAStartFailure();
    void damagedDictionariesNeverCrash();
    void underliningSwitchIsRelayed();
};

// QtTest calls this after each test function and also after each data row. A pointer got from
// instance() is dead from here on, so tests fetch their own.
void TestSpellChecker::cleanup()
{
    // Each test starts from a new checker, as a new process would.
    delete SpellChecker::instance();
}

void TestSpellChecker::withoutDictionaryEveryWordIsCorrect()
{
    SpellChecker *checker = SpellChecker::instance();
    QVERIFY(!checker->hasDictionary());
    QVERIFY(checker->lastError().isEmpty());
    QSignalSpy changed(checker, &SpellChecker::changed);
    // The path is empty already: nothing restarts and no failure appears.
    checker->setDictionary(QString());
    QCOMPARE(changed.count(), 0);
    QVERIFY(checker->lastError().isEmpty());
    // Misspelt on purpose: with no dictionary to judge by, the word passes and there is nothing to
    // suggest.
    QVERIFY(checker->isCorrect(QStringLiteral("recieve")));
    QVERIFY(checker->suggestions(QStringLiteral("recieve")).isEmpty());
}

void TestSpellChecker::restartsOnlyForNewValues()
{
    DictionaryFolder folder;
    const QString gb = folder.add(QStringLiteral("en_GB"));
    QVERIFY(!gb.isEmpty());
    SpellChecker *checker = SpellChecker::instance();
    // Serves as the restart counter: 1 for the dictionary, 2 for the personal words, 3 for their
    // new order, 4 for the subject words and 5 for the emptied path.
    QSignalSpy changed(checker, &SpellChecker::changed);
    QSignalSpy message(checker, &SpellChecker::message);

    // Redundant separators and dot steps are cleaned away.
    checker->setDictionary(folder.path() + QStringLiteral("//en_GB/./en_GB"));
    QVERIFY(checker->hasDictionary());
    QVERIFY(checker->lastError().isEmpty());
    QCOMPARE(changed.count(), 1);
    // A misspelling that is refused proves that the dictionary is in use, as without one the
    // answer would be true.
    QVERIFY(!checker->isCorrect(QStringLiteral("recieve")));

    checker->setDictionary(folder.path() + QStringLiteral("//en_GB/./en_GB"));
    checker->setPersonalWords({});
    // Neither list has been set yet, so an empty one is no new value, and the count stays at 1
    // after all three calls.
    checker->setSubjectWords({});
    QCOMPARE(changed.count(), 1);

    checker->setPersonalWords({ QStringLiteral("Velto"), QStringLiteral("mindmap") });
    checker->setPersonalWords({ QStringLiteral("Velto"), QStringLiteral("mindmap") });
    QCOMPARE(changed.count(), 2);
    QVERIFY(checker->isCorrect(QStringLiteral("mindmap")));
    // The same words in another order do count as a new value, because the lists are compared
    // entry by entry.
    checker->setPersonalWords({ QStringLiteral("mindmap"), QStringLiteral("Velto") });
    QCOMPARE(changed.count(), 3);
    checker->setSubjectWords({ QStringLiteral("photosynth") });
    QCOMPARE(changed.count(), 4);
    QVERIFY(checker->isCorrect(QStringLiteral("photosynth")));

    // Changing to no dictionary fails quietly: the spell manager shows the error itself.
    checker->setDictionary(QString());
    // Losing the dictionary is reported as a change too, although nothing is loaded afterwards.
    QCOMPARE(changed.count(), 5);
    QVERIFY(!checker->hasDictionary());
    QCOMPARE(checker->lastError(), NoDictionary);
    QCOMPARE(message.count(), 0);
    QVERIFY(checker->isCorrect(QStringLiteral("recieve")));
    // The lists are kept for the next start.
    checker->setDictionary(gb);
    QVERIFY(checker->lastError().isEmpty());
    QVERIFY(checker->isCorrect(QStringLiteral("photosynth")));
    QVERIFY(checker->isCorrect(QStringLiteral("Velto")));
}

void TestSpellChecker::missingOrOversizedFilesFailEachRestart_data()
{
    // A row holds an action and a file suffix with one blank between them.
    QTest::addColumn<QString>("damage");
    QTest::newRow("no affix file") << "remove .aff";
    QTest::newRow("no dictionary file") << "remove .dic";
    QTest::newRow("huge dictionary file") << "grow .dic";
    QTest::newRow("huge affix file") << "grow .aff";
    QTest::newRow("folder in place of a file") << "folder .dic";
}

void TestSpellChecker::missingOrOversizedFilesFailEachRestart()
{
    QFETCH(QString, damage);
    DictionaryFolder folder;
    const QString base = folder.addTestDictionary(QStringLiteral("latin1"));
    QVERIFY(!base.isEmpty());
    // Splits the row at its blank: "grow .dic" gives the action "grow" and the file made of the
    // base path and ".dic".
    const QString action = damage.section(' ', 0, 0);
    const QString file = base + damage.section(' ', 1, 1);
    if (action == QLatin1String("remove")) {
        QVERIFY(QFile::remove(file));
    } else if (action == QLatin1String("grow")) {
        QFile f(file);
        // Opening for writing alone would empty the file. With ReadWrite the contents stay and the
        // file only grows to one byte above the limit, so its size is the one thing wrong with it.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Sparse: the size counts, not the disk it takes.
        QVERIFY(f.resize(SpellChecker::LargestDictionaryFile + 1));
    } else {
        // The remaining action, "folder": the file has to go first, since a folder cannot be made
        // under a name that is taken. The path then exists but is not a file.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));
    }
    SpellChecker *checker = SpellChecker::instance();
    // Made before the path is set, because the failure is reported during that call.
    QSignalSpy message(checker, &SpellChecker::message);
    checker->setDictionary(base);
    QVERIFY(!checker->hasDictionary());
    QCOMPARE(checker->lastError(), NoFiles);
    QCOMPARE(message.count(), 1);
    QCOMPARE(message.at(0).at(0).toString(), NoFiles);
    QCOMPARE(message.at(0).at(1).toInt(), 1000);
    // The same path again does nothing; a word list change tries again and fails again.
    checker->setDictionary(base);
    QCOMPARE(message.count(), 1);
    checker->setPersonalWords({ QStringLiteral("word") });
    QCOMPARE(message.count(), 2);
    // A failed start leaves the checker without a dictionary, so even a nonsense word passes
    // instead of everything being marked.
    QVERIFY(checker->isCorrect(QStringLiteral("qqqq")));
}

void TestSpellChecker::addedAndIgnoredWordsOutliveRestarts()
{
    DictionaryFolder folder;
    const QString gb = folder.add(QStringLiteral("en_GB"));
    const QString us = folder.add(QStringLiteral("en_US"));
    // Both dictionaries are needed, since the test switches from one to the other.
    QVERIFY(!gb.isEmpty() && !us.isEmpty());
    SpellChecker *checker = SpellChecker::instance();
    QSignalSpy changed(checker, &SpellChecker::changed);

    // Kept while no dictionary is loaded, correct once one is.
    checker->addWord(QStringLiteral("Veltoist"));
    checker->ignoreWord(QStringLiteral("zorbified"));
    // Each new word is reported once, even with no dictionary to put it in.
    QCOMPARE(changed.count(), 2);
    checker->addWord(QStringLiteral("Veltoist"));
    checker->ignoreWord(QStringLiteral("zorbified"));
    // Adding or ignoring a word that is already listed does nothing, so the count stays at 2.
    QCOMPARE(changed.count(), 2);
    // Personal words are compared with their capitals, so this is a third word and not a repeat.
    checker->addWord(QStringLiteral("veltoist"));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(checker->personalWords(), QStringList({ "Veltoist", "veltoist" }));

    checker->setDictionary(gb);
    QVERIFY(checker->isCorrect(QStringLiteral("Veltoist")));
    QVERIFY(checker->isCorrect(QStringLiteral("zorbified")));
    // "colour" is right in British and wrong in American spelling, so it tells below which of the
    // two dictionaries is answering.
    QVERIFY(checker->isCorrect(QStringLiteral("colour")));
    // Added while a dictionary is loaded, the word must be known at once, without setting the
    // dictionary again.
    checker->addWord(QStringLiteral("blorptastic"));
    QVERIFY(checker->isCorrect(QStringLiteral("blorptastic")));

    // A new dictionary gets all three lists again; replacing the personal words drops the added ones
    // but never the ignored ones.
    checker->setDictionary(us);
    QVERIFY(!checker->isCorrect(QStringLiteral("colour")));
    QVERIFY(checker->isCorrect(QStringLiteral("blorptastic")));
    QVERIFY(checker->isCorrect(QStringLiteral("zorbified")));
    // Added words live in the personal list, so setting that list to empty removes "blorptastic",
    // while ignored words are held apart from it.
    checker->setPersonalWords({});
    QVERIFY(!checker->isCorrect(QStringLiteral("blorptastic")));
    QVERIFY(checker->isCorrect(QStringLiteral("zorbified")));
}

void TestSpellChecker::answersAsTheHunspellCommand_data()
{
    QTest::addColumn<QString>("word");
    // Regional spellings, capitals, plurals, digits, a single letter and plain mistakes are mixed.
    // Each word is also the name of its row, so a failure tells which word it was.
    for (const char *word : { "colour", "color", "recieve", "organisation", "organization", "teh", "London",
             "london", "LONDON", "Ireland", "unbelievable", "definately", "accomodate", "seperate", "cats",
             "running", "xylophonic", "neighbour", "a", "qwrtp", "1990s", "mindmap", "wierd" })
        QTest::newRow(word) << QString::fromLatin1(word);
}

void TestSpellChecker::answersAsTheHunspellCommand()
{
    QFETCH(QString, word);
    DictionaryFolder folder;
    const QString gb = folder.add(QStringLiteral("en_GB"));
    QVERIFY(!gb.isEmpty());
    // The command gets the same base path as the checker below, so both answer from the same files
    // and a difference can only come from how they are asked.
    const QList<HunspellAnswer> answers = askHunspell(gb, { word });
    // Guards the at(0) calls below: one word must bring exactly one answer.
    QCOMPARE(answers.size(), 1);
    SpellChecker *checker = SpellChecker::instance();
    checker->setDictionary(gb);
    QCOMPARE(checker->isCorrect(word), answers.at(0).correct);
    // Suggestions are compared for misspelt words only, and as whole lists, so their order has to
    // agree as well.
    if (!answers.at(0).correct)
        QCOMPARE(checker->suggestions(word), answers.at(0).suggestions);
}

void TestSpellChecker::longRunsAreMisspeltWithoutAsking()
{
    DictionaryFolder folder;
    SpellChecker *checker = SpellChecker::instance();
    checker->setDictionary(folder.add(QStringLiteral("en_GB")));
    // Needed here because without a dictionary the long runs would count as correct.
    QVERIFY(checker->hasDictionary());
    // A word of exactly the longest length, followed below by a run of 1,048,576 letters far
    // beyond it. Both must count as misspelt.
    const QString longest = QString(SpellChecker::LongestWord, QLatin1Char('a'));
    QVERIFY(!checker->isCorrect(longest));
    const QString run = QString(1 << 20, QLatin1Char('a'));
    QVERIFY(!checker->isCorrect(run));
    QVERIFY(checker->suggestions(run).isEmpty());
    // Adding such a run keeps it in the list but cannot make Hunspell choke on it.
    checker->addWord(run);
    QVERIFY(checker->personalWords().contains(run));
}

void TestSpellChecker::wordsTravelInTheDictionaryEncoding()
{
    DictionaryFolder folder;
    SpellChecker *checker = SpellChecker::instance();
    checker->setDictionary(folder.addTestDictionary(QStringLiteral("latin1")));
    // Prints the checker's own error when the start fails, which says more than a false value.
    QVERIFY2(checker->hasDictionary(), qPrintable(checker->lastError()));
    // An accented letter is one byte in Latin-1 but two in UTF-8, so these words are found only if
    // they are converted to the encoding the dictionary declares.
    QVERIFY(checker->isCorrect(QStringLiteral("cafés")));
    QVERIFY(checker->isCorrect(QStringLiteral("naïve")));
    QVERIFY(checker->isCorrect(QStringLiteral("façades")));
    QVERIFY(!checker->isCorrect(QStringLiteral("naive")));
    // Suggestions make the way back: the dictionary's bytes must be decoded again to give "naïve"
    // with its accent.
    QCOMPARE(checker->suggestions(QStringLiteral("naive")), QStringList { QStringLiteral("naïve") });
    QCOMPARE(checker->suggestions(QStringLiteral("resume")), QStringList { QStringLiteral("résumé") });
    // Added words go through the codec too.
    checker->addWord(QStringLiteral("crème"));
    QVERIFY(checker->isCorrect(QStringLiteral("crème")));
    // Characters Latin-1 lacks become the codec's replacement; the dictionary answers for those.
    QVERIFY(!checker->isCorrect(QStringLiteral("жук")));
}

void TestSpellChecker::unknownEncodingIsAStartFailure()
{
    DictionaryFolder folder;
    const QString base = folder.addTestDictionary(QStringLiteral("latin1"));
    QFile aff(base + QStringLiteral(".aff"));
    QVERIFY(aff.open(QIODevice::ReadOnly));
    QByteArray text = aff.readAll();
    aff.close();
    // Relies on the test dictionary holding exactly this SET line. Were it written differently,
    // nothing would be replaced and the start would succeed.
    text.replace("SET ISO8859-1", "SET X-NO-SUCH-CODEC");
    QVERIFY(aff.open(QIODevice::WriteOnly | QIODevice::Truncate));
    aff.write(text);
    // Closing flushes the text to disk before the checker opens the file by its path.
    aff.close();
    SpellChecker *checker = SpellChecker::instance();
    QSignalSpy message(checker, &SpellChecker::message);
    checker->setDictionary(base);
    QVERIFY(!checker->hasDictionary());
    // The text names the encoding as written in the affix file, so a user can see what the
    // dictionary asks for.
    QCOMPARE(checker->lastError(),
        QStringLiteral("Failed to start spellchecker, unknown dictionary encoding X-NO-SUCH-CODEC."));
    QCOMPARE(message.count(), 1);
    QVERIFY(checker->isCorrect(QStringLiteral("naive")));
}

// No answers are compared here; the test passes by reaching its end.
void TestSpellChecker::damagedDictionariesNeverCrash()
{
    DictionaryFolder folder;
    const QString base = folder.addTestDictionary(QStringLiteral("latin1"));
    // The intact contents of both files, from which the variants are made and which are written
    // back after each pass.
    QByteArray original[2];
    const QString files[2] = { base + QStringLiteral(".aff"), base + QStringLiteral(".dic") };
    for (int i = 0; i < 2; ++i) {
        QFile f(files[i]);
        QVERIFY(f.open(QIODevice::ReadOnly));
        original[i] = f.readAll();
    }
    // True only if all bytes were accepted. The file is closed when the lambda returns.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    SpellChecker *checker = SpellChecker::instance();
    // Damages one file at a time while the other stays intact.
    for (int which = 0; which < 2; ++which) {
        const QByteArray &bytes = original[which];
        QList<QByteArray> variants;
        // Cuts the file short at each third byte, beginning with an empty file: ten bytes would
        // give lengths 0, 3, 6 and 9.
        for (int cut = 0; cut < bytes.size(); cut += 3)
            variants.append(bytes.left(cut));
        for (int at = 0; at < bytes.size(); ++at) {
            // Puts each of five values at each position in turn, so ten bytes would give fifty
            // variants. The newline and the slash are separators in Hunspell's files, so they
            // shift where entries and their flags end.
            for (const char flip : { char(0xff), char(0x00), char('\n'), char('/'), char('9') }) {
                QByteArray damaged = bytes;
                damaged[at] = flip;
                variants.append(damaged);
            }
        }
        for (const QByteArray &variant : qAsConst(variants)) {
            QVERIFY(write(files[which], variant));
            // Another spelling of the same path first, so the checker really restarts.
            checker->setDictionary(base + QStringLiteral("/."));
            checker->setDictionary(base);
            for (const char *word : { "café", "naive", "résumés", "zzz" }) {
                checker->isCorrect(QString::fromUtf8(word));
                checker->suggestions(QString::fromUtf8(word));
            }
        }
        // Without this the second pass would run with the last variant of the first file still in
        // place.
        QVERIFY(write(files[which], bytes));
    }
}

void TestSpellChecker::underliningSwitchIsRelayed()
{
    SpellChecker *checker = SpellChecker::instance();
    // One list for all three signals, since separate spies could count them but not show their
    // order.
    QStringList order;
    // The lambdas write to a local list, so the switch must not be used after this function
    // returns. The connections end when cleanup() deletes the checker.
    connect(checker, &SpellChecker::enableSyntaxHighlighter, this, [&] { order << "enable"; });
    connect(checker, &SpellChecker::disableSyntaxHighlighter, this, [&] { order << "disable"; });
    connect(checker, &SpellChecker::syntaxHighlighterEnabledToggled, this,
        [&](bool on) { order << (on ? "toggled on" : "toggled off"); });
    checker->setEnableSyntaxHighlighter(false);
    checker->setEnableSyntaxHighlighter(true);
    // The order to act comes before the news of the new state, in both directions.
    QCOMPARE(order, QStringList({ "disable", "toggled off", "enable", "toggled on" }));
}

QTEST_MAIN(TestSpellChecker)
#include "tst_spellchecker.moc"
