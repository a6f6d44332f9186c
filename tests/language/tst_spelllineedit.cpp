/*
 * Checks the spelling of single-line fields: the red underlines, the context menu entries, the
 * walk through the text during a spell check, and the factory that gives fields their spelling.
 * QLineEdit has no text formats of its own, so SpellLineEdit sends the underlines as input-method
 * events, which MarkReader catches and turns back into words. LineFixture puts checker, edit,
 * reader and spelling object together for a test. Walk positions are passed as QVariants that
 * SpellLineEditState can read, each step taking the state returned by the one before.
 */
#include "app/views/lineeditspell.h"
#include "language/dictionaryfolder.h"
#include "language/spelling/spellchecker.h"
#include "language/spelling/spellinginstaller.h"
#include "language/spelling/spelllineedit.h"
#include "language/spelling/spelllineeditstate.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTextCharFormat>
#include <QtTest>

using namespace Velto::SpellCheckerLib;

namespace {

// Reads the marks a line edit is handed: the formatted ranges of its input-method events, made absolute
// with the caret they were counted from.
class MarkReader : public QObject
{
public:
    explicit MarkReader(QLineEdit *edit)
        : m_edit(edit)
    {
        // As an event filter it sees each event before the edit handles it, so text and caret are
        // still those the ranges were counted from.
        edit->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::InputMethod) {
            ++events;
            // Each event replaces the marks of the one before, so an event without formats leaves
            // both lists empty. That is how the tests see marks being taken away.
            marks.clear();
            relative.clear();
            const auto *im = static_cast<QInputMethodEvent *>(event);
            for (const QInputMethodEvent::Attribute &a : im->attributes()) {
                const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
                // Other attributes, such as a cursor or a different underline, are passed over:
                // only red spell-check underlines are marks.
                if (a.type != QInputMethodEvent::TextFormat
                    || format.underlineStyle() != QTextCharFormat::SpellCheckUnderline
                    || format.underlineColor() != QColor(Qt::red))
                    continue;
                // Counted from the caret, so negative for a word before it. In "teh recieve
                // colour" with the caret at 6, "teh" starts at -6 and "recieve" at -2; adding 6
                // gives their places 0 and 4 in the text.
                relative << a.start;
                marks << m_edit->text().mid(a.start + m_edit->cursorPosition(), a.length);
            }
        }
        // False lets the event go on to the edit, which still has to draw the marks.
        return false;
    }
    // Counts events without marks as well, so a test can tell that a clearing event was really
    // sent.
    int events = 0;
    QStringList marks;
    QList<int> relative;

private:
    QLineEdit *m_edit;
};

// Finds the place of a character by moving the caret before it, asking for the caret rectangle and
// moving the caret back. The two extra pixels put the point on the character after the position
// rather than on its edge.
QPoint pointAt(QLineEdit *edit, int position)
{
    const int before = edit->cursorPosition();
    edit->setCursorPosition(position);
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    edit->setCursorPosition(before);
    return QPoint(caret.right() + 2, caret.center().y());
}

struct LineFixture
{
    LineFixture()
    {
        checker = SpellChecker::instance();
        checker->setDictionary(folder.add(QStringLiteral("en_GB")));
        // The edit is the parent, so the spelling object goes when the fixture's edit does.
        spell = new SpellLineEdit(&edit, checker, &edit);
        edit.resize(400, 30);
    }
    // Returns only the entries added by this call, with "-" for a separator. The menu is the
    // caller's, so its actions can be triggered afterwards.
    QStringList menuFor(int position, QMenu &menu)
    {
        const int before = menu.actions().size();
        spell->addSpellingActions(&menu, pointAt(&edit, position));
        QStringList entries;
        for (int i = before; i < menu.actions().size(); ++i)
            entries << (menu.actions().at(i)->isSeparator() ? QStringLiteral("-")
                                                            : menu.actions().at(i)->text());
        return entries;
    }
    QStringList walk()
    {
        QStringList visited;
        QVariant at = spell->startChunk();
        // The limit of 50 steps makes a walk that never ends fail in the comparison instead of
        // hanging the test.
        for (int guard = 0; guard < 50; ++guard) {
            // An empty word is the end of the text. Otherwise the returned state is the starting
            // point of the next step.
            const auto [next, word] = spell->nextWord(at);
            if (word.isEmpty())
                break;
            visited << word;
            at = next;
        }
        return visited;
    }

    DictionaryFolder folder;
    SpellChecker *checker = nullptr;
    QLineEdit edit;
    // Must be declared after the edit: it is built from the edit's address, and members are
    // destroyed in reverse order, so the reader goes first.
    MarkReader reader { &edit };
    SpellLineEdit *spell = nullptr;
};

} // namespace

class TestSpellLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void marksTravelAsInputMethodFormats_data();
    void marksTravelAsInputMethodFormats();
    void editAtTheEndLeavesNoStaleMark();
    void underliningSwitchAndWordListsRecheck();
    void contextMenuOffersTheSegmentUnderThePointer();
    void walkVisitsEverySegment_data();
    void walkVisitsEverySegment();
    void replacingAndFinishing();
    void statesThatDoNotFitChangeAtMostTheCaret();
    void installedFactoryGivesFieldsTheirSpelling();
};

// Runs after each row too. The fixtures are local to the tests and already gone here, so no line
// edit is left using the checker when it is deleted.
void TestSpellLineEdit::cleanup()
{
    uninstallSpelling();
    delete SpellChecker::instance();
}

void TestSpellLineEdit::marksTravelAsInputMethodFormats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("caret at the start") << "recieve the colour" << 0 << QStringList { "recieve" };
    // A caret inside "recieve" does not spare the word, as only a word at the end of the text
    // counts as still being typed.
    QTest::newRow("caret inside") << "teh recieve colour" << 6 << QStringList { "teh", "recieve" };
    // The caret at 9 touches the last word, which is left unmarked so that half-typed words do not
    // flash. The blank in the next row completes the word and both are marked.
    QTest::newRow("word being typed at the end") << "teh wierd" << 9 << QStringList { "teh" };
    QTest::newRow("blank at the end") << "teh wierd " << 10 << QStringList { "teh", "wierd" };
    QTest::newRow("single non-letters") << "1 + 2 = x" << 0 << QStringList {};
    // A run of 150 letters is marked as one piece, neither skipped nor cut.
    QTest::newRow("long run") << QString(150, QLatin1Char('q')) + " fine" << 0
                              << QStringList { QString(150, QLatin1Char('q')) };
}

void TestSpellLineEdit::marksTravelAsInputMethodFormats()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QStringList, marks);
    LineFixture f;
    f.edit.setText(text);
    // setText() leaves the caret at the end, so moving it must send the marks again, counted from
    // the new place.
    f.edit.setCursorPosition(caret);
    QCOMPARE(f.reader.marks, marks);
    // Starts are counted from the caret.
    if (!marks.isEmpty())
        QCOMPARE(f.reader.relative.first(), text.indexOf(marks.first()) - caret);
}

void TestSpellLineEdit::editAtTheEndLeavesNoStaleMark()
{
    LineFixture f;
    f.edit.show();
    f.edit.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.edit));
    f.edit.setText(QStringLiteral("teh wierd"));
    f.edit.setCursorPosition(0);
    QCOMPARE(f.reader.marks, QStringList({ "teh", "wierd" }));
    // Typing over everything: the only segment is the one being typed, and the old marks must not
    // stay on the new text.
    f.edit.selectAll();
    // Comparing the counter shows that the typing itself sent an event, whatever selecting the
    // text had sent before.
    const int before = f.reader.events;
    QTest::keyClicks(&f.edit, QStringLiteral("x"));
    QCOMPARE(f.edit.text(), QStringLiteral("x"));
    QVERIFY(f.reader.events > before);
    QCOMPARE(f.reader.marks, QStringList {});
    // "teh" now ends the text and counts as being typed; the space below completes it and brings
    // the mark.
    QTest::keyClicks(&f.edit, QStringLiteral(" teh"));
    QCOMPARE(f.reader.marks, QStringList {});
    QTest::keyClick(&f.edit, Qt::Key_Space);
    QCOMPARE(f.reader.marks, QStringList { "teh" });
}

void TestSpellLineEdit::underliningSwitchAndWordListsRecheck()
{
    LineFixture f;
    f.edit.setText(QStringLiteral("recieve it"));
    QCOMPARE(f.reader.marks, QStringList { "recieve" });
    // Switching off has to take away marks already shown, not just hold back new ones.
    f.checker->setEnableSyntaxHighlighter(false);
    QCOMPARE(f.reader.marks, QStringList {});
    f.edit.setText(QStringLiteral("recieve teh it"));
    QCOMPARE(f.reader.marks, QStringList {});
    // Switching on checks the text as it is now, including "teh", which was entered while the
    // marks were off.
    f.checker->setEnableSyntaxHighlighter(true);
    QCOMPARE(f.reader.marks, QStringList({ "recieve", "teh" }));
    // A change of the word lists rechecks the field at once, without an edit to its text.
    f.checker->ignoreWord(QStringLiteral("teh"));
    QCOMPARE(f.reader.marks, QStringList { "recieve" });
}

void TestSpellLineEdit::contextMenuOffersTheSegmentUnderThePointer()
{
    LineFixture f;
    f.edit.setText(QStringLiteral("I recieve  it"));
    QMenu menu;
    // Position 4 lies inside "recieve", which takes up 2 to 8. The suggestions stand between two
    // separators, with the two word list entries last.
    QCOMPARE(f.menuFor(4, menu),
        QStringList({ "-", "receive", "relieve", "reverie", "-", "Add \"recieve\" to Personal Word List",
            "Ignore \"recieve\"" }));
    // Building the menu selects the word, which shows the user what the entries will act on.
    QCOMPARE(f.edit.selectedText(), QStringLiteral("recieve"));
    // Entry 0 is the separator, so 1 is the first suggestion, "receive".
    menu.actions().at(1)->trigger();
    QCOMPARE(f.edit.text(), QStringLiteral("I receive  it"));

    // A blank is offered too, and an earlier selection gives way to the segment under the pointer.
    f.edit.setSelection(0, 5);
    QMenu blank;
    // Position 10 is the second of two blanks, and each blank is a segment of its own. Only the
    // last two entries are compared, so the suggestions for a blank do not matter.
    const QStringList entries = f.menuFor(10, blank);
    QCOMPARE(
        entries.mid(entries.size() - 2), QStringList({ "Add \" \" to Personal Word List", "Ignore \" \"" }));
    QCOMPARE(f.edit.selectedText(), QStringLiteral(" "));

    // Add keeps the word and types it again.
    f.edit.setText(QStringLiteral("zorbify it"));
    QCOMPARE(f.reader.marks, QStringList { "zorbify" });
    QMenu add;
    f.menuFor(2, add);
    // Counted from the end because the number of suggestions before the Add entry can vary.
    add.actions().at(add.actions().size() - 2)->trigger();
    QCOMPARE(f.checker->personalWords(), QStringList { "zorbify" });
    QCOMPARE(f.edit.text(), QStringLiteral("zorbify it"));
    QCOMPARE(f.reader.marks, QStringList {});

    // The edit's own menu request shows the standard menu with the entries, without waiting.
    QCOMPARE(f.edit.contextMenuPolicy(), Qt::CustomContextMenu);
    // Stands in for a right click, as a widget with this policy asks for its menu through this
    // signal.
    emit f.edit.customContextMenuRequested(pointAt(&f.edit, 2));
    QMenu *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(shown);
    // "zorbify" is a personal word by now, so the entries are offered for correct words as well.
    QCOMPARE(shown->actions().last()->text(), QStringLiteral("Ignore \"zorbify\""));
    shown->close();
}

void TestSpellLineEdit::walkVisitsEverySegment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << "" << QStringList {} << 0;
    QTest::newRow("one word") << "recieve" << QStringList { "recieve" } << 1;
    // The walk stops at each of the four segments, but the count covers just the two words. In the
    // next row the number counts as a word, which makes two again.
    QTest::newRow("blanks and punctuation") << "teh, cat" << QStringList { "teh", ",", " ", "cat" } << 2;
    QTest::newRow("numbers") << "42 cats" << QStringList { "42", " ", "cats" } << 2;
}

void TestSpellLineEdit::walkVisitsEverySegment()
{
    QFETCH(QString, text);
    QFETCH(QStringList, segments);
    QFETCH(int, count);
    LineFixture f;
    f.edit.setText(text);
    // The job is started before the words are counted, and its state is what the chunk walk begins
    // with.
    const QVariant start = f.spell->startJob();
    QCOMPARE(f.spell->wordCount(), count);
    const auto [position, chunk] = f.spell->nextChunk(start);
    // A line edit is a single chunk, namely the spelling object itself, so the next request must
    // return null to end the job.
    QCOMPARE(chunk, static_cast<SpellCheckChunk *>(f.spell));
    QVERIFY(!f.spell->nextChunk(position).second);
    QCOMPARE(f.walk(), segments);
}

void TestSpellLineEdit::replacingAndFinishing()
{
    LineFixture f;
    f.edit.setText(QStringLiteral("I recieve teh"));
    // The caret position that finishChunk() has to bring back at the end.
    f.edit.setCursorPosition(1);
    QSignalSpy finished(f.spell, &SpellLineEdit::chunkFinished);
    QVariant at = f.spell->startChunk();
    // The state is a list of caret position, whether there is a selection, its start and its
    // length. A walk begins at 0 with nothing selected.
    QCOMPARE(at.toList(), QVariantList({ 0, false, 0, 0 }));
    // Three steps pass "I", the blank and "recieve", leaving the last one selected for
    // replacement.
    for (int i = 0; i < 3; ++i)
        at = f.spell->nextWord(at).first;
    QCOMPARE(f.edit.selectedText(), QStringLiteral("recieve"));
    at = f.spell->replaceAt(at, QStringLiteral("get"));
    QCOMPARE(f.edit.text(), QStringLiteral("I get teh"));
    // "get" starts at 2 and is three long, so the walk goes on at 5, behind the replacement, and
    // does not check it again.
    QCOMPARE(SpellLineEditState::fromVariant(at).cursorPosition, 5);
    at = f.spell->nextWord(at).first;
    const auto [last, word] = f.spell->nextWord(at);
    QCOMPARE(word, QStringLiteral("teh"));
    // A word ending the text is selected and replaced as well.
    f.spell->replaceAt(last, QStringLiteral("the"));
    QCOMPARE(f.edit.text(), QStringLiteral("I get the"));
    // The state was taken before the replacement but still fits, because "the" is as long as
    // "teh". It stands at the end, so no word follows.
    QVERIFY(f.spell->nextWord(last).second.isEmpty());

    f.spell->finishChunk(false);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(f.edit.cursorPosition(), 1);
    QVERIFY(!f.edit.hasSelectedText());
}

void TestSpellLineEdit::statesThatDoNotFitChangeAtMostTheCaret()
{
    QLineEdit edit(QStringLiteral("some text"));
    const auto fits
        = [](const SpellLineEditState &state, QLineEdit *target) { return state.applyTo(target); };
    // A short list reads as zeros.
    const SpellLineEditState shortList = SpellLineEditState::fromVariant(QVariantList { 5, true });
    // Two of the four entries are not enough, so even the 5 that was given is dropped.
    QCOMPARE(shortList.cursorPosition, 0);
    QVERIFY(!shortList.hasSelection);
    // The text has nine characters, so caret positions 0 to 9 fit and 10 is already outside.
    QVERIFY(!fits({ 10, false, 0, 0 }, &edit));
    QVERIFY(!fits({ -1, false, 0, 0 }, &edit));
    QVERIFY(fits({ 9, false, 0, 0 }, &edit));
    QCOMPARE(edit.cursorPosition(), 9);
    // A selection from 5 with length 5 would end at 10, past the text. The caret is set before the
    // selection is checked, so it has moved to 2 although the result is false.
    QVERIFY(!fits({ 2, true, 5, 5 }, &edit));
    QCOMPARE(edit.cursorPosition(), 2);
    // Position 9 is a valid caret but has no character after it to select, and a selection of
    // length 0 is refused too.
    QVERIFY(!fits({ 2, true, 9, 1 }, &edit));
    QVERIFY(!fits({ 2, true, 1, 0 }, &edit));
    // Start 5 and length 4 end exactly at 9, the longest selection that fits from there.
    QVERIFY(fits({ 2, true, 5, 4 }, &edit));
    QCOMPARE(edit.selectedText(), QStringLiteral("text"));
    QVERIFY(!fits({ 0, true, 0, 0 }, nullptr));
}

void TestSpellLineEdit::installedFactoryGivesFieldsTheirSpelling()
{
    DictionaryFolder folder;
    SpellChecker::instance()->setDictionary(folder.add(QStringLiteral("en_GB")));
    // Makes sure that the factory found below comes from installSpelling() and was not left by an
    // earlier test.
    QVERIFY(!Velto::ViewMan::lineEditSpellFactory());
    installSpelling();
    QVERIFY(Velto::ViewMan::lineEditSpellFactory());
    QLineEdit edit;
    MarkReader reader(&edit);
    // Goes through the factory as a field would, so the caller needs only a QObject and not the
    // SpellLineEdit type.
    QObject *spell = Velto::ViewMan::lineEditSpellFactory()->createSpellLineEdit(&edit);
    QVERIFY(qobject_cast<SpellLineEdit *>(spell));
    // The field owns its spelling object, so nobody else has to delete it.
    QCOMPARE(spell->parent(), &edit);
    edit.setText(QStringLiteral("the recieved colour"));
    QCOMPARE(reader.marks, QStringList { "recieved" });
    uninstallSpelling();
    QVERIFY(!Velto::ViewMan::lineEditSpellFactory());
}

QTEST_MAIN(TestSpellLineEdit)
#include "tst_spelllineedit.moc"
