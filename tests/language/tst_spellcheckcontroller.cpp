/*
 * Runs the spell-check dialog over text in a QTextEdit and compares the words asked about, the
 * resulting text, the checker's signals and the caret with what is expected. Answers are queued on
 * a DialogScript before the run starts, and check() wraps each one so that the word shown in the
 * dialog is noted before the answer is given. The SpellChecker instance is shared by all tests
 * here and is not reset between them: initTestCase() loads its dictionary once, and a word ignored
 * or added by one test stays known to the tests after it.
 */
#include "language/dictionaryfolder.h"
#include "language/spelling/spellcheckcontroller.h"
#include "language/spelling/spellcheckdialog.h"
#include "language/spelling/spellchecker.h"
#include "language/spelling/spelltextedit.h"
#include "widgets/dialogscript.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextEdit>
#include <QtTest>

using Velto::SpellCheckerLib::SpellCheckController;
using Velto::SpellCheckerLib::SpellCheckDialog;
using Velto::SpellCheckerLib::SpellChecker;
using Velto::SpellCheckerLib::SpellTextEdit;
using Velto::UIUtil::DialogScript;

namespace {

// One answer to the dialog: the replacement to type (when not null) and the button to press.
DialogScript::DialogHandler press(const QString &button, const QString &replacement = QString())
{
    // Both strings are captured by value because the handler runs when the dialog comes up, long
    // after press() has returned.
    return [button, replacement](QDialog *dialog) {
        // Null leaves the replacement proposed by the dialog in place; an empty but non-null
        // string would be typed and clear the field.
        if (!replacement.isNull())
            dialog->findChild<QLineEdit *>(QStringLiteral("replacementWordLineEdit"))->setText(replacement);
        dialog->findChild<QPushButton *>(button)->click();
    };
}

} // namespace

class TestSpellCheckController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersChangeTheText_data();
    void answersChangeTheText();
    void ignoreAllAndAddReachTheChecker();
    void doubleClickedSuggestionReplaces();
    void closingTheDialogStopsAndRestoresTheCaret();
    void nothingToCheckShowsNothing();

private:
    // Runs a check over `text` in an editor of the window; the questions asked, in order.
    QStringList check(const QString &text, QList<DialogScript::DialogHandler> answers, QString *result);

    // Must live as long as the tests: nothingToCheckShowsNothing() sets the same dictionary path
    // again, which needs the files to be there still.
    DictionaryFolder m_folder;
    QMainWindow m_window;
    // Read after the controller is gone, so it is a guarded pointer that turns null if the dialog
    // is destroyed. Null also tells that the last run made no dialog.
    QPointer<SpellCheckDialog> m_lastDialog;
};

void TestSpellCheckController::initTestCase()
{
    // An empty path means the dictionary could not be provided. A failure in initTestCase() makes
    // QtTest skip the remaining tests, which could not tell right from wrong words without it.
    const QString gb = m_folder.add(QStringLiteral("en_GB"));
    QVERIFY(!gb.isEmpty());
    SpellChecker::instance()->setDictionary(gb);
    QVERIFY(SpellChecker::instance()->hasDictionary());
}

QStringList TestSpellCheckController::check(
    const QString &text, QList<DialogScript::DialogHandler> answers, QString *result)
{
    auto *edit = new QTextEdit(&m_window);
    edit->setPlainText(text);
    // The editor is the job's parent, so deleting the editor at the end takes the job with it.
    auto *job = new SpellTextEdit(edit, SpellChecker::instance(), edit);
    QStringList asked;
    DialogScript script;
    for (const DialogScript::DialogHandler &answer : answers) {
        // One handler is queued for each expected question. It copies the answer but refers to the
        // list, which is declared before the script and so outlives it.
        script.handleDialog([answer, &asked](QDialog *dialog) {
            // The word has to be read before the answer is given, since pressing a button may move
            // the dialog on to the next word.
            asked << dialog->findChild<QLineEdit *>(QStringLiteral("misspelledWordLineEdit"))->text();
            answer(dialog);
        });
    }
    {
        // The inner scope destroys the controller while the editor and the job it works on still
        // exist.
        SpellCheckController controller(SpellChecker::instance(), job, &m_window);
        controller.run();
        m_lastDialog = controller.dialog();
    }
    *result = edit->toPlainText();
    delete edit;
    return asked;
}

void TestSpellCheckController::answersChangeTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("replacements");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("result");

    // Both occurrences are asked about: the first is replaced, the second ignored, so only the
    // first "hav" becomes "have".
    QTest::newRow("replace once") << "I hav a cat, I hav"
                                  << QStringList { "replacePushButton", "ignorePushButton" }
                                  << QStringList { "have", QString() } << QStringList { "hav", "hav" }
                                  << "I have a cat, I hav";
    // Later occurrences in other capitals take the replacement as it stands, without a question.
    QTest::newRow("replace all") << "teh cat and Teh dog and TEH" << QStringList { "replaceAllPushButton" }
                                 << QStringList { "the" } << QStringList { "teh" }
                                 << "the cat and the dog and the";
    // Stopping at the first "wrng" ends the run, so one answer is enough for two misspellings and
    // the text stays as it was.
    QTest::newRow("stop") << "wrng and wrng again" << QStringList { "stopPushButton" }
                          << QStringList { QString() } << QStringList { "wrng" } << "wrng and wrng again";
}

void TestSpellCheckController::answersChangeTheText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, replacements);
    QFETCH(QStringList, asked);
    QFETCH(QString, result);
    QList<DialogScript::DialogHandler> answers;
    // The two lists run in parallel, so a row needs a replacement for each button, a null string
    // where nothing is typed.
    for (int i = 0; i < buttons.size(); ++i)
        answers << press(buttons.at(i), replacements.at(i));
    // The checker is shared, so the spies are made just before the run to count the signals of
    // this run alone.
    QSignalSpy started(SpellChecker::instance(), &SpellChecker::started);
    QSignalSpy finished(SpellChecker::instance(), &SpellChecker::finished);
    QString checked;
    QCOMPARE(check(text, answers, &checked), asked);
    QCOMPARE(checked, result);
    // One run gives one pair of signals, however many questions it asks and even when it is
    // stopped.
    QCOMPARE(started.size(), 1);
    QCOMPARE(finished.size(), 1);
    // The log tells what was found; the dialog is hidden after the run.
    QVERIFY(m_lastDialog);
    QVERIFY(!m_lastDialog->isVisible());
    const QString log
        = m_lastDialog->findChild<QTextBrowser *>(QStringLiteral("spellCheckLogTB"))->toPlainText();
    // What follows "Found " depends on the row, so only the fixed beginning is compared.
    QVERIFY2(log.startsWith(QStringLiteral("Spell checking started.\nFound ")), qPrintable(log));
    QCOMPARE(m_lastDialog->windowTitle(), QStringLiteral("Spell Checker"));
}

void TestSpellCheckController::ignoreAllAndAddReachTheChecker()
{
    SpellChecker *checker = SpellChecker::instance();
    QString result;
    // Three unknown words lead to two questions: ignoring "zorbling" covers "Zorbling" too, so the
    // second answer goes to "flimbaz".
    const QStringList asked = check(QStringLiteral("zorbling and Zorbling and flimbaz"),
        { press(QStringLiteral("ignoreAllPushButton")), press(QStringLiteral("addPushButton")) }, &result);
    QCOMPARE(asked, QStringList({ "zorbling", "flimbaz" }));
    QVERIFY(checker->ignoredWords().contains(QStringLiteral("zorbling")));
    QVERIFY(checker->personalWords().contains(QStringLiteral("flimbaz")));
    QVERIFY(checker->isCorrect(QStringLiteral("flimbaz")));
    QCOMPARE(result, QStringLiteral("zorbling and Zorbling and flimbaz"));
}

void TestSpellCheckController::doubleClickedSuggestionReplaces()
{
    QString chosen;
    QString result;
    check(QStringLiteral("a beautifull day"), { [&chosen](QDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("suggestionsListBox"));
        // Inside the lambda a failed QVERIFY leaves only the lambda, so the test looks at the
        // chosen word again after the run.
        QVERIFY(list->count() > 0);
        // The first suggestion is proposed as the replacement.
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("replacementWordLineEdit"))->text(),
            list->item(0)->text());
        // Taking the last entry instead of the proposed first one shows, when there are several,
        // that the double-click decides the replacement.
        QListWidgetItem *item = list->item(list->count() - 1);
        chosen = item->text();
        // What the list reports for a double-click on the item.
        emit list->itemDoubleClicked(item);
    } },
        &result);
    QVERIFY(!chosen.isEmpty());
    QCOMPARE(result, QStringLiteral("a %1 day").arg(chosen));
}

void TestSpellCheckController::closingTheDialogStopsAndRestoresTheCaret()
{
    auto *edit = new QTextEdit(&m_window);
    edit->setPlainText(QStringLiteral("one wrnog two wrnog"));
    QTextCursor cursor = edit->textCursor();
    // Position 2 lies inside "one", away from the misspellings at 4 and 14, so a caret left behind
    // by the run would be noticed.
    cursor.setPosition(2);
    edit->setTextCursor(cursor);
    auto *job = new SpellTextEdit(edit, SpellChecker::instance(), edit);
    DialogScript script;
    int questions = 0;
    // One handler for two misspellings: closing the dialog must count as stopping, or a second
    // question would follow.
    script.handleDialog([&questions](QDialog *dialog) {
        ++questions;
        dialog->close();
    });
    QSignalSpy finished(SpellChecker::instance(), &SpellChecker::finished);
    {
        SpellCheckController controller(SpellChecker::instance(), job, &m_window);
        controller.run();
        QVERIFY(controller.dialog()->isStopped());
    }
    QCOMPARE(questions, 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(edit->textCursor().position(), 2);
    QVERIFY(!edit->textCursor().hasSelection());
    delete edit;
}

void TestSpellCheckController::nothingToCheckShowsNothing()
{
    QSignalSpy started(SpellChecker::instance(), &SpellChecker::started);
    // No answers are queued, so a dialog that did appear would show up in the script's list at the
    // end.
    DialogScript script;
    QString result;
    // No words.
    check(QStringLiteral("  "), {}, &result);
    QVERIFY(!m_lastDialog);
    // No job.
    QObject notAJob;
    // A plain QObject is no spell-check job, and running the controller on it must end without a
    // dialog.
    SpellCheckController(SpellChecker::instance(), &notAJob, &m_window).run();
    // No dictionary.
    const QString path = SpellChecker::instance()->dictionary();
    // "wrnog" would be asked about if a dictionary were loaded; without one the run does not even
    // start.
    SpellChecker::instance()->setDictionary(QString());
    check(QStringLiteral("wrnog"), {}, &result);
    QVERIFY(!m_lastDialog);
    SpellChecker::instance()->setDictionary(path);
    // The count covers all three cases and both dictionary changes: started reports runs, not the
    // loading of a dictionary.
    QCOMPARE(started.size(), 0);
    QCOMPARE(script.dialogs().size(), 0);
}

QTEST_MAIN(TestSpellCheckController)
#include "tst_spellcheckcontroller.moc"
