/*
 * Tests spelling on text edits from three sides: the red underlines, the context menu, and the
 * walk that visits word after word for a spell check. Most tests build a SpellFixture, which joins
 * a QTextEdit, the shared SpellChecker and a SpellTextEdit, and then read the marks from the
 * document's layout. Two others go through installSpelling() and find the spelling attached inside
 * an editor window and a map title editor. The checker is one shared object, so cleanup() deletes
 * it after each test, and ignored or personal words do not carry over.
 */
#include "app/views/textjob.h"
#include "document/livedocument.h"
#include "foundation/kernel/clock.h"
#include "language/dictionaryfolder.h"
#include "language/spelling/spellchecker.h"
#include "language/spelling/spellinginstaller.h"
#include "language/spelling/spelltextedit.h"
#include "language/spelling/spelltextedithighlighter.h"
#include "mapview/canvas/canvascreationfade.h"
#include "mapview/canvas/canvasideatitleedit.h"
#include "mapview/canvas/canvasideatitletextedit.h"
#include "mapview/canvasitemscene.h"
#include "richtext/resourcecontainer.h"
#include "shapes/outlineshape.h"
#include "textedit/texteditmainwidget.h"
#include "textedit/texteditrc.h"

#include <QAction>
#include <QGraphicsView>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

using namespace Velto::SpellCheckerLib;

namespace {

// The texts the document shows with the red spell-check underline, in order.
QStringList markedTexts(QTextDocument *document)
{
    // A syntax highlighter puts its formats on the block's layout and leaves the character formats
    // of the document alone, so the layout is the place to look. Style and colour must both match.
    QStringList marked;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline
                && range.format.underlineColor() == QColor(Qt::red))
                marked << block.text().mid(range.start, range.length);
        }
    }
    return marked;
}

// The entries a call added to the menu, a separator as "-".
QStringList addedEntries(QMenu *menu, int before)
{
    // before is the number of actions the menu held ahead of the call, so entries that were there
    // already are not reported.
    QStringList entries;
    const QList<QAction *> actions = menu->actions();
    for (int i = before; i < actions.size(); ++i)
        entries << (actions.at(i)->isSeparator() ? QStringLiteral("-") : actions.at(i)->text());
    return entries;
}

// A point inside the character at `position`, in viewport coordinates.
QPoint pointAt(QTextEdit *edit, int position)
{
    // The caret stands in front of the character, so two pixels to its right lie inside it,
    // provided the character is wider than that.
    QTextCursor cursor(edit->document());
    cursor.setPosition(position);
    const QRect caret = edit->cursorRect(cursor);
    return QPoint(caret.right() + 2, caret.center().y());
}

// A text edit with its spelling, British English loaded.
struct SpellFixture
{
    // The dictionary is loaded before the SpellTextEdit is made, and the checker is the shared
    // instance, so whatever a test sets on it reaches other edits that use it too.
    SpellFixture()
    {
        dictionary = folder.add(QStringLiteral("en_GB"));
        checker = SpellChecker::instance();
        checker->setDictionary(dictionary);
        spell = new SpellTextEdit(&edit, checker, &edit);
        edit.resize(400, 200);
        edit.show();
    }
    // For tests that type. The window has to be active before the edit can hold the focus, hence
    // the two waits. A failed check leaves only this helper, not the test that called it.
    void focus()
    {
        edit.show();
        edit.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        edit.setFocus();
        QTRY_VERIFY(edit.hasFocus());
    }
    // Asks for the menu at a character position and returns what was added. It is not a plain
    // query: a click on a word also leaves that word selected in the edit.
    QStringList menuFor(int position, QMenu &menu)
    {
        const int before = menu.actions().size();
        spell->addSpellingActions(&menu, pointAt(&edit, position));
        return addedEntries(&menu, before);
    }

    // Members are destroyed in reverse order, so the edit goes before the folder with the
    // dictionary. The checker is not owned here; cleanup() deletes it afterwards.
    DictionaryFolder folder;
    QString dictionary;
    SpellChecker *checker = nullptr;
    QTextEdit edit;
    SpellTextEdit *spell = nullptr;
};

// Tests pick actions by this layout: index 1 is the first suggestion, the last entry is Ignore,
// and the one before it is Add.
const QStringList RecieveEntries { "-", "receive", "relieve", "reverie", "-",
    "Add \"recieve\" to Personal Word List", "Ignore \"recieve\"" };

} // namespace

class TestSpellTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void marksMisspeltSegments_data();
    void marksMisspeltSegments();
    void longTextIsCheckedWhereItIsShown();
    void editorWindowMarksTheDocumentItShows();
    void wordBeingTypedAtTheEndWaits();
    void checkerChangesRecheckEveryEdit();
    void newDocumentGetsItsOwnHighlighter();
    void contextMenuOffersTheClickedWord();
    void contextMenuLeavesOtherSelectionsImagesAndBlanks();
    void walkVisitsTheWordsWithLetters_data();
    void walkVisitsTheWordsWithLetters();
    void replacingKeepsTheWalkGoingAndTheCaretReturns();
    void goneEditMakesEverythingANoOp();
    void mapTitleEditorUnderlinesAndSuggests();
};

// Runs after each function and data row. The installed spelling is taken away while its checker
// still exists, and the next call of instance() starts with a new one.
void TestSpellTextEdit::cleanup()
{
    uninstallSpelling();
    delete SpellChecker::instance();
}

// The second column lists the marked texts in document order and with their own case, so Teh and
// teh are two entries. The word color is marked because the fixture loads British English.
void TestSpellTextEdit::marksMisspeltSegments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("one wrong word") << "recieve the colour" << QStringList { "recieve" };
    QTest::newRow("paragraphs") << "Teh cat\nsat on teh\n\nmat" << QStringList { "Teh", "teh" };
    QTest::newRow("single non-letters never") << "x + y = 3 ; ! ?" << QStringList {};
    QTest::newRow("single letter checked") << "a b" << QStringList {};
    QTest::newRow("numbers") << "In 1990 we had 42 cats" << QStringList {};
    QTest::newRow("American spelling") << "the color of it" << QStringList { "color" };
    // Pasted text without blanks: marked without asking the dictionary.
    QTest::newRow("long run") << QString(300, QLatin1Char('z'))
                              << QStringList { QString(300, QLatin1Char('z')) };
}

// No waiting is needed for a short text: the marks are there as soon as setPlainText() returns.
// The dictionary is checked first, since without one nothing would be marked and rows expecting an
// empty list would pass for no reason.
void TestSpellTextEdit::marksMisspeltSegments()
{
    QFETCH(QString, text);
    QFETCH(QStringList, marked);
    SpellFixture f;
    QVERIFY(f.checker->hasDictionary());
    f.edit.setPlainText(text);
    QCOMPARE(markedTexts(f.edit.document()), marked);
}

// A long text loaded at once: the lines in view are marked at once, the others when scrolled to.
void TestSpellTextEdit::longTextIsCheckedWhereItIsShown()
{
    SpellFixture f;
    QVERIFY(f.checker->hasDictionary());
    QStringList lines;
    // Goes 100 lines past checkInViewFrom, the size from which only lines in view are checked,
    // with one wrong word in each line.
    for (int i = 0; i < SpellTextEditHighlighter::checkInViewFrom + 100; ++i)
        lines << QStringLiteral("line %1 recieve").arg(i);
    f.edit.setPlainText(lines.join(QLatin1Char('\n')));
    QTRY_VERIFY(!markedTexts(f.edit.document()).isEmpty());
    const int marked = markedTexts(f.edit.document()).size();
    // An edit 200 pixels high shows far fewer than 100 lines, while a check of the whole text
    // would mark more than 100.
    QVERIFY(marked < 100);
    QTextBlock first = f.edit.document()->firstBlock();
    QCOMPARE(first.layout()->formats().size(), 1);

    // Scrolling is what brings the last line its check; the wait allows for marks that arrive a
    // little later.
    f.edit.verticalScrollBar()->setValue(f.edit.verticalScrollBar()->maximum());
    const QTextBlock lastBlock = f.edit.document()->lastBlock();
    QTRY_COMPARE(lastBlock.layout()->formats().size(), 1);
    QCOMPARE(lastBlock.text().mid(lastBlock.layout()->formats().first().start, 7), QStringLiteral("recieve"));
    // A paragraph out of view that changes waits for its turn too; one in view is checked at once.
    QTextCursor cursor(lastBlock);
    cursor.movePosition(QTextCursor::EndOfBlock);
    // The line is in view after the scrolling, so its second wrong word is marked as well, which
    // makes two formats.
    cursor.insertText(QStringLiteral(" wierd"));
    QTRY_COMPARE(f.edit.document()->lastBlock().layout()->formats().size(), 2);
}

// The stand-alone editor window shows a document given to it: spelling as you type marks that one.
void TestSpellTextEdit::editorWindowMarksTheDocumentItShows()
{
    DictionaryFolder folder;
    // The order matters: dictionary, then installSpelling(), then the window. The test never hands
    // the window a checker, so the spelling it gets comes from what was installed.
    SpellChecker::instance()->setDictionary(folder.add(QStringLiteral("en_GB")));
    installSpelling();
    // Declared before the window, as is the document, so both outlive it.
    Velto::UIUtil::ResourceContainer resources;
    QTextDocument document;
    Velto::TextEditUI::TextEditMainWidget window(
        &resources, &document, 16, true, true, false, false, false, QString(), true, nullptr);
    window.resize(500, 300);
    window.show();
    window.editor()->setPlainText(QStringLiteral("We recieve letters"));
    // Setting a text must leave the outside document in place; otherwise the marks would be looked
    // for in the wrong one.
    QCOMPARE(window.editor()->document(), &document);
    QTRY_COMPARE(markedTexts(&document), QStringList { "recieve" });
}

// A word at the very end may still be unfinished, so it stays unmarked until something follows it.
// Of wierd recieve only the first is marked, since a blank already follows it.
void TestSpellTextEdit::wordBeingTypedAtTheEndWaits()
{
    SpellFixture f;
    f.focus();
    QTest::keyClicks(&f.edit, QStringLiteral("wierd recieve"));
    QCOMPARE(markedTexts(f.edit.document()), QStringList { "wierd" });
    // Moving the caret alone checks nothing again.
    QTest::keyClick(&f.edit, Qt::Key_Home);
    QCOMPARE(markedTexts(f.edit.document()), QStringList { "wierd" });
    QTest::keyClick(&f.edit, Qt::Key_End);
    // The blank ends the word, and now recieve is marked too.
    QTest::keyClick(&f.edit, Qt::Key_Space);
    QCOMPARE(markedTexts(f.edit.document()), QStringList({ "wierd", "recieve" }));
    // A word typed in the middle is judged at once.
    QTest::keyClick(&f.edit, Qt::Key_Home);
    QTest::keyClicks(&f.edit, QStringLiteral("teh "));
    QCOMPARE(markedTexts(f.edit.document()), QStringList({ "teh", "wierd", "recieve" }));
}

// Two edits share one checker, and each change to it, be it on or off, an ignored word, an added
// word or no dictionary, must show in both without their text being touched.
void TestSpellTextEdit::checkerChangesRecheckEveryEdit()
{
    SpellFixture f;
    QTextEdit other;
    new SpellTextEdit(&other, f.checker, &other);
    f.edit.setPlainText(QStringLiteral("recieve the wierd colour"));
    other.setPlainText(QStringLiteral("we recieve"));

    // Switching off takes existing marks away at once and does not merely stop new ones.
    f.checker->setEnableSyntaxHighlighter(false);
    QCOMPARE(markedTexts(f.edit.document()), QStringList {});
    QCOMPARE(markedTexts(other.document()), QStringList {});
    // Text typed while it is off stays unmarked.
    other.append(QStringLiteral("wierd"));
    QCOMPARE(markedTexts(other.document()), QStringList {});
    f.checker->setEnableSyntaxHighlighter(true);
    QCOMPARE(markedTexts(f.edit.document()), QStringList({ "recieve", "wierd" }));
    QCOMPARE(markedTexts(other.document()), QStringList({ "recieve", "wierd" }));

    QMenu menu;
    QCOMPARE(f.menuFor(2, menu), RecieveEntries);
    // The last entry is Ignore. It was chosen in the menu of one edit but clears the word in the
    // other as well.
    menu.actions().last()->trigger();
    QCOMPARE(markedTexts(f.edit.document()), QStringList { "wierd" });
    QCOMPARE(markedTexts(other.document()), QStringList { "wierd" });

    // The first menu left recieve selected. Clear that, so the second click does not meet an old
    // selection.
    f.edit.setTextCursor(QTextCursor(f.edit.document()));
    QMenu second;
    // Position 14 lies inside wierd, which covers 12 to 16.
    QVERIFY(f.menuFor(14, second).contains(QStringLiteral("Add \"wierd\" to Personal Word List")));
    // The entry before the last one is Add.
    second.actions().at(second.actions().size() - 2)->trigger();
    QCOMPARE(f.checker->personalWords(), QStringList { "wierd" });
    QCOMPARE(f.edit.toPlainText(), QStringLiteral("recieve the wierd colour"));
    QCOMPARE(markedTexts(f.edit.document()), QStringList {});
    QCOMPARE(markedTexts(other.document()), QStringList {});

    // Without a dictionary nothing is marked.
    f.checker->setDictionary(QString());
    // With the personal words gone, wierd is known nowhere, and still nothing is marked, because
    // there is no dictionary to judge it.
    f.checker->setPersonalWords({});
    QCOMPARE(markedTexts(f.edit.document()), QStringList {});
}

// A highlighter is tied to one document. After setDocument() the job has to be told through
// documentReplaced(), and its highlighter must then belong to the new document.
void TestSpellTextEdit::newDocumentGetsItsOwnHighlighter()
{
    SpellFixture f;
    auto *second = new QTextDocument(&f.edit);
    second->setPlainText(QStringLiteral("teh end"));
    f.edit.setDocument(second);
    static_cast<Velto::ViewMan::TextJob *>(f.spell)->documentReplaced();
    // The toolkit highlights a document that already holds text once control returns to it.
    QCoreApplication::processEvents();
    QCOMPARE(markedTexts(second), QStringList { "teh" });
    QCOMPARE(f.spell->highlighter()->document(), second);
}

// Position 5 lies inside recieve, which covers 2 to 8. Asking for the menu selects the word, and
// the chosen suggestion replaces that selection, after which no mark is left.
void TestSpellTextEdit::contextMenuOffersTheClickedWord()
{
    SpellFixture f;
    f.edit.setPlainText(QStringLiteral("I recieve the colour"));
    QMenu menu;
    QCOMPARE(f.menuFor(5, menu), RecieveEntries);
    QCOMPARE(f.edit.textCursor().selectedText(), QStringLiteral("recieve"));
    menu.actions().at(1)->trigger();
    QCOMPARE(f.edit.toPlainText(), QStringLiteral("I receive the colour"));
    QCOMPARE(markedTexts(f.edit.document()), QStringList {});

    // A correct word gets add and ignore all the same, and the suggestions of the dictionary.
    QMenu again;
    // Position 16 lies inside colour. Only the last three entries are compared, as the suggestions
    // before them depend on the dictionary.
    const QStringList entries = f.menuFor(16, again);
    QCOMPARE(entries.mid(entries.size() - 3),
        QStringList({ "-", "Add \"colour\" to Personal Word List", "Ignore \"colour\"" }));

    // Clicking the selected word itself still offers it.
    QTextCursor receive(f.edit.document());
    receive.setPosition(2);
    // Positions 2 to 9 are exactly the word receive, the one selection that does not keep the
    // spelling entries away.
    receive.setPosition(9, QTextCursor::KeepAnchor);
    f.edit.setTextCursor(receive);
    QMenu selected;
    QCOMPARE(f.menuFor(5, selected).last(), QStringLiteral("Ignore \"receive\""));
}

void TestSpellTextEdit::contextMenuLeavesOtherSelectionsImagesAndBlanks()
{
    SpellFixture f;
    f.edit.setPlainText(QStringLiteral("   I recieve the colour "));
    QTextCursor wide(f.edit.document());
    wide.setPosition(0);
    wide.setPosition(13, QTextCursor::KeepAnchor);
    f.edit.setTextCursor(wide);
    QMenu menu;
    QCOMPARE(f.menuFor(6, menu), QStringList {});
    QCOMPARE(f.edit.textCursor().selectedText(), QStringLiteral("   I recieve "));

    // Blanks that open a line hold no word: no add or ignore, and nothing is selected.
    f.edit.setTextCursor(QTextCursor(f.edit.document()));
    QMenu blank;
    QVERIFY(!f.menuFor(1, blank).join(' ').contains(QStringLiteral("Ignore")));
    QVERIFY(!f.edit.textCursor().hasSelection());

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The image format below refers to the picture by this name, so it must be registered with the
    // document first.
    f.edit.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), picture);
    QTextCursor end(f.edit.document());
    end.movePosition(QTextCursor::End);
    QTextImageFormat image;
    image.setName(QStringLiteral("pic"));
    end.insertImage(image);
    f.edit.setTextCursor(QTextCursor(f.edit.document()));
    QMenu onImage;
    // The text is 24 characters long, so the image inserted at its end is the character at
    // position 24.
    QCOMPARE(f.menuFor(24, onImage), QStringList {});
}

// count can be larger than the number of words visited: numbers are counted but passed over, so In
// 1990 we had 42 cats gives 6 against 4. Digits in front of a word are dropped and later ones
// kept: 2nd is visited as nd, but x1 stays whole. Pure punctuation is neither counted nor visited.
void TestSpellTextEdit::walkVisitsTheWordsWithLetters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << "" << QStringList {} << 0;
    QTest::newRow("plain") << "recieve the colour" << QStringList { "recieve", "the", "colour" } << 3;
    QTest::newRow("leading blanks") << "   two  words " << QStringList { "two", "words" } << 2;
    QTest::newRow("numbers passed over")
        << "In 1990 we had 42 cats" << QStringList { "In", "we", "had", "cats" } << 6;
    QTest::newRow("digits and brackets dropped")
        << "2nd (draft) \"quoted\" [x1] 'tis" << QStringList { "nd", "draft", "quoted", "x1", "tis" } << 5;
    QTest::newRow("paragraphs") << "one\n\n  two\nthree" << QStringList { "one", "two", "three" } << 3;
    QTest::newRow("punctuation only") << "... --- !!!" << QStringList {} << 0;
}

// Runs the job the way a spell check does: startJob, nextChunk, then nextWord until an empty word
// comes back. The edit is its own single chunk, so the second nextChunk() yields null.
void TestSpellTextEdit::walkVisitsTheWordsWithLetters()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(int, count);
    SpellFixture f;
    f.edit.setPlainText(text);
    SpellCheckJob *job = f.spell;
    const QVariant start = job->startJob();
    QCOMPARE(job->wordCount(), count);
    QCOMPARE(job->chunkCount(), -1);
    const auto [position, chunk] = job->nextChunk(start);
    QCOMPARE(chunk, static_cast<SpellCheckChunk *>(f.spell));
    QVERIFY(!job->nextChunk(position).second);

    QStringList visited;
    QVariant at = chunk->startChunk();
    // The limit ends the loop if a position ever fails to move on; the comparison at the end then
    // fails instead of the test hanging.
    for (int guard = 0; guard < 50; ++guard) {
        const auto [next, word] = chunk->nextWord(at);
        if (word.isEmpty())
            break;
        // The position names exactly the word.
        chunk->selectWord(next);
        QCOMPARE(f.edit.textCursor().selectedText(), word);
        visited << word;
        at = next;
    }
    QCOMPARE(visited.join('|'), words.join('|'));
}

// A position in the walk is a QPoint with the start in x and the end in y. replaceAt() returns the
// range of the inserted text, and the walk must go on from there, or it would visit the
// replacement again.
void TestSpellTextEdit::replacingKeepsTheWalkGoingAndTheCaretReturns()
{
    SpellFixture f;
    f.edit.setPlainText(QStringLiteral("I recieve teh colour"));
    QTextCursor caret(f.edit.document());
    caret.setPosition(1);
    f.edit.setTextCursor(caret);
    QSignalSpy finished(f.spell, &Velto::ViewMan::TextJob::chunkFinished);
    QSignalSpy jobFinished(f.spell, &SpellTextEdit::jobFinished);
    SpellCheckChunk *chunk = f.spell;
    QVariant at = chunk->startChunk();
    // The first word is I; it is passed over to reach recieve.
    at = chunk->nextWord(at).first;
    auto [second, word] = chunk->nextWord(at);
    QCOMPARE(word, QStringLiteral("recieve"));
    const QVariant inserted = chunk->replaceAt(second, QStringLiteral("receive"));
    // Old and new word are both seven letters long, so the range stays 2 to 9.
    QCOMPARE(inserted.toPoint(), QPoint(2, 9));
    QCOMPARE(f.edit.toPlainText(), QStringLiteral("I receive teh colour"));
    auto [third, next] = chunk->nextWord(inserted);
    QCOMPARE(next, QStringLiteral("teh"));
    // A longer replacement: the range is the inserted text's.
    QCOMPARE(chunk->replaceAt(third, QStringLiteral("the the")).toPoint(), QPoint(10, 17));
    // The seven letters and blank of the the start at 10 and end at 17, so the next word is colour
    // and the inserted words are skipped.
    QCOMPARE(chunk->nextWord(QPoint(10, 17)).second, QStringLiteral("colour"));

    // With false the caret goes back to position 1, where it stood before the walk, and the
    // selection is gone. With true, further down, the selected word stays selected.
    chunk->finishChunk(false);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(f.edit.textCursor().position(), 1);
    QVERIFY(!f.edit.textCursor().hasSelection());
    chunk->selectWord(QPoint(2, 9));
    chunk->finishChunk(true);
    QCOMPARE(f.edit.textCursor().selectedText(), QStringLiteral("receive"));
    // The flag is passed on unchanged as the argument of jobFinished.
    f.spell->finishJob(true);
    QCOMPARE(jobFinished.count(), 1);
    QCOMPARE(jobFinished.at(0).at(0).toBool(), true);
}

void TestSpellTextEdit::goneEditMakesEverythingANoOp()
{
    DictionaryFolder folder;
    SpellChecker::instance()->setDictionary(folder.add(QStringLiteral("en_GB")));
    auto *edit = new QTextEdit;
    // Created on the stack with no owner, so it is still there after the edit is deleted.
    SpellTextEdit spell(edit, SpellChecker::instance(), nullptr);
    edit->setPlainText(QStringLiteral("recieve"));
    delete edit;
    // The spy shows that finishChunk() stays silent once there is no edit; the menu stays empty
    // and the walk ends at once.
    QSignalSpy finished(&spell, &Velto::ViewMan::TextJob::chunkFinished);
    QMenu menu;
    spell.addSpellingActions(&menu, QPoint(2, 2));
    QVERIFY(menu.actions().isEmpty());
    QVERIFY(spell.nextWord(QPoint(0, 0)).second.isEmpty());
    spell.finishChunk(false);
    QCOMPARE(finished.count(), 0);
    spell.resetHighlighter();
    QVERIFY(SpellChecker::instance()->isCorrect(QStringLiteral("the")));
    // Adding a word makes the checker recheck its edits, so this must not reach the deleted one.
    SpellChecker::instance()->addWord(QStringLiteral("zzz"));
}

// Opens the title editor of a node on the map by a real click, types a wrong word and looks at
// marks and menu. The editor makes its own spelling through installSpelling(), which therefore
// comes before the scene.
void TestSpellTextEdit::mapTitleEditorUnderlinesAndSuggests()
{
    using namespace Velto::MMView;
    DictionaryFolder folder;
    SpellChecker::instance()->setDictionary(folder.add(QStringLiteral("en_GB")));
    installSpelling();
    Velto::Util::Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    Velto::ShapeLib::ShapeRectangle rectangle;
    LiveDocument doc;
    Velto::Document::IdeaNode *idea = doc.addIdea();
    idea->setTitle_p(QStringLiteral("Idea"));
    ItemScene scene;
    CanvasIdeaNode *item = scene.add(new CanvasIdeaNode(&scene, idea));
    CanvasCreationFade *fade = CanvasCreationFade::instance();
    // Move the time past the fade of a newly created node, so that it has ended before the click.
    fade->setCurrentTime(fade->currentTime() + CanvasCreationFade::FadeMs);
    item->setShape(&rectangle);
    item->setSize(QSizeF(160, 80));
    QGraphicsView view(&scene);
    view.resize(420, 420);
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.mapFromScene(item->pos()));
    auto *edit = qobject_cast<CanvasIdeaTitleEdit *>(item->titleEdit());
    QVERIFY(edit);
    QVERIFY(qobject_cast<SpellTextEdit *>(edit->spellInterface()));
    CanvasIdeaTitleTextEdit *text = edit->textEdit();
    // The typing then replaces the title Idea and is not added to it.
    text->selectAll();
    QTest::keyClicks(view.viewport(), QStringLiteral("recieve the colour"));
    QCOMPARE(text->toPlainText(), QStringLiteral("recieve the colour"));
    // The last word has nothing after it and would wait for its check, but colour is correct, so
    // the expected marks are the same either way.
    QCOMPARE(markedTexts(text->document()), QStringList { "recieve" });

    QMenu *menu = text->createContextMenu(pointAt(text, 3));
    QVERIFY(menu);
    const QStringList entries = addedEntries(menu, 0);
    // The edit's own entries come first in this menu, so only the tail, as long as RecieveEntries,
    // is compared.
    QCOMPARE(entries.mid(entries.size() - RecieveEntries.size()), RecieveEntries);
    delete menu;
    // The fixed time is global and cleanup() does not touch it, so it is released here.
    Velto::Util::Clock::reset();
}

QTEST_MAIN(TestSpellTextEdit)
#include "tst_spelltextedit.moc"
