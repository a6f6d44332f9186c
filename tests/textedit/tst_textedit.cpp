/*
 * Exercises the text editor widget through its public calls and simulated keys, from cached
 * formatting to key handling, height, lists and menus. Most tests load a small document, place the
 * cursor or a selection, and then compare getters or recorded signals with the expected state.
 * Positions count characters from 0, with each paragraph break counting as one. The menu test also
 * installs a global job factory, which it must remove before its local factory object goes away.
 */
#include "app/views/textjob.h"
#include "textedit/textedit.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

using Velto::TextEditUI::TextEdit;

namespace {

// A fixed family keeps the font comparisons independent of the desktop's default font.
const char family[] = "Liberation Sans";

// A job that adds one entry to the context menu.
class MenuJob : public Velto::ViewMan::TextJob
{
public:
    using TextJob::TextJob;
    void extendContextMenu(QMenu *menu, const QPoint &) override
    {
        menu->addAction(QStringLiteral("Suggestion"));
    }
};

// Hands out jobs for the editor and counts the speech jobs made, which lets the menu test tell a
// reused job from a new one.
class Jobs : public Velto::ViewMan::TextJobFactory
{
public:
    Velto::ViewMan::TextJob *createSpellJob(QTextEdit *edit) override { return new MenuJob(edit); }
    Velto::ViewMan::TextJob *createSpeechJob(QTextEdit *edit) override
    {
        ++speechJobs;
        return new Velto::ViewMan::TextJob(edit);
    }
    int speechJobs = 0;
};

// Separators become "-", so the order of entries and separators can be compared as one string
// list.
QStringList entryTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The anchor goes to from and the cursor to to, so from > to gives a backward selection and equal
// values give a plain cursor. The change is made on a copy and installed once, so the editor
// doesn't see a state in between.
void select(QTextEdit &edit, int from, int to)
{
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
}

} // namespace

class TestTextEdit : public QObject
{
    Q_OBJECT
private slots:
    void editCache_data();
    void editCache();
    void cacheSignalsOnlyOnChangeInOrder();
    void returnHitMode();
    void baseStyleAfterReturn();
    void arrowNavigation_data();
    void arrowNavigation();
    void focusAtColumn_data();
    void focusAtColumn();
    void autoFitHeight();
    void highlighterPen();
    void listStyle();
    void contextMenuEntriesAndJobs();
    void canPasteFollowsClipboard();
};

void TestTextEdit::editCache_data()
{
    // For bold and italic, 0 means off, 1 on and -1 mixed. The vertical column holds Qt's
    // alignment value, where superscript is 1, and the list column holds the list style, or 0
    // outside a list; both use -1 for mixed. A mixed size is -1 too.
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("bold");
    QTest::addColumn<int>("italic");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<int>("list");
    QTest::addColumn<bool>("fontValid");
    QTest::addColumn<bool>("colorValid");
    QTest::addColumn<int>("size");

    QTest::newRow("cursor in plain text") << "abc" << 1 << 1 << 0 << 0 << 0 << 0 << true << true << 12;
    QTest::newRow("plain selection") << "abc" << 0 << 3 << 0 << 0 << 0 << 0 << true << true << 12;
    // The text is "ab cd ef", so 0 to 8 covers it all. Mixed weight alone makes the font invalid,
    // while the size is still reported as 12.
    QTest::newRow("one bold word") << "ab <b>cd</b> ef" << 0 << 8 << -1 << 0 << 0 << 0 << false << true << 12;
    QTest::newRow("all bold") << "<b>abc</b>" << 0 << 3 << 1 << 0 << 0 << 0 << true << true << 12;
    // A cursor without a selection takes the format of the character before it, here the bold "c".
    QTest::newRow("cursor in bold") << "a<b>bcd</b>" << 3 << 3 << 1 << 0 << 0 << 0 << true << true << 12;
    // Qt reads a CSS weight as a eighth of it: 456 is 57, 504 is 63.
    QTest::newRow("weight 57 is not bold")
        << "<span style='font-weight:456'>abc</span>" << 0 << 3 << 0 << 0 << 0 << 0 << true << true << 12;
    // With the row above, this pins the limit: 57 is Medium in Qt 5 and counts as normal, 63 is
    // DemiBold and counts as bold.
    QTest::newRow("weight 63 is bold")
        << "<span style='font-weight:504'>abc</span>" << 0 << 3 << 1 << 0 << 0 << 0 << true << true << 12;
    QTest::newRow("italic mixed") << "<i>ab</i>cd" << 0 << 4 << 0 << -1 << 0 << 0 << false << true << 12;
    QTest::newRow("all superscript") << "<sup>abc</sup>" << 0 << 3 << 0 << 0 << 1 << 0 << true << true << 12;
    // Vertical alignment is not part of the font, so a mix leaves the font valid. The same holds
    // for the colour row below.
    QTest::newRow("superscript mixed")
        << "a<sup>bc</sup>" << 0 << 3 << 0 << 0 << -1 << 0 << true << true << 12;
    QTest::newRow("size mixed") << "a<span style='font-size:20pt'>bc</span>" << 0 << 3 << 0 << 0 << 0 << 0
                                << false << true << -1;
    QTest::newRow("colour mixed") << "<span style='color:#ff0000'>ab</span>cd" << 0 << 4 << 0 << 0 << 0 << 0
                                  << true << false << 12;
    QTest::newRow("in a decimal list") << "<ol><li>one</li></ol>" << 1 << 1 << 0 << 0 << 0
                                       << int(QTextListFormat::ListDecimal) << true << true << 12;
    // "one", the paragraph break and "two" make 7 characters, so the selection spans a list item
    // and a plain paragraph.
    QTest::newRow("list and paragraph")
        << "<ol><li>one</li></ol><p>two</p>" << 0 << 7 << 0 << 0 << 0 << -1 << true << true << 12;
}

void TestTextEdit::editCache()
{
    QFETCH(QString, html);
    QFETCH(int, from);
    QFETCH(int, to);
    TextEdit edit;
    // Text without a style of its own takes this font, which is where the expected size of 12
    // comes from.
    edit.setDocumentDefaultFont(QFont(family, 12));
    edit.setHtml(html);
    select(edit, from, to);

    // QTEST compares with the named column of the current row, so the expected values need no
    // QFETCH.
    QTEST(edit.editFontBold(), "bold");
    QTEST(edit.editFontItalic(), "italic");
    QTEST(edit.editVerticalAlignment(), "vertical");
    QTEST(edit.editTextListFormat(), "list");
    QTEST(edit.editFontSize(), "size");
    QCOMPARE(edit.editFontUnderline(), 0);
    QCOMPARE(edit.editFontFamily(), QString(family));
    // Starts as false, so the rows that expect true pass only if the call sets it.
    bool fontValid = false;
    const QFont font = edit.editFont(&fontValid);
    QTEST(fontValid, "fontValid");
    // A mixed selection must give a default QFont, not one filled in from part of the text.
    if (!fontValid)
        QCOMPARE(font, QFont());
    bool colorValid = false;
    const QColor color = edit.editTextColor(&colorValid);
    QTEST(colorValid, "colorValid");
    QCOMPARE(color.isValid(), colorValid);
}

void TestTextEdit::cacheSignalsOnlyOnChangeInOrder()
{
    TextEdit edit;
    edit.setDocumentDefaultFont(QFont(family, 12));
    edit.setHtml("plain text <span style='font-family:Liberation Serif; font-size:20pt; color:#ff0000'>"
                 "<b><i><u><sup>fancy</sup></u></i></b></span>");
    QStringList emitted;
    // Makes a slot that appends the given name. The slots take no arguments, so they fit signals
    // of any signature, and they share one list, which also records the order across signals.
    auto record = [&emitted](const char *name) { return [&emitted, name] { emitted << name; }; };
    connect(&edit, &TextEdit::editFontFamilyChanged, this, record("family"));
    connect(&edit, &TextEdit::editFontChanged, this, record("font"));
    connect(&edit, &TextEdit::editFontSizeChanged, this, record("size"));
    connect(&edit, &TextEdit::editTextColorChanged, this, record("color"));
    connect(&edit, &TextEdit::editFontBoldChanged, this, record("bold"));
    connect(&edit, &TextEdit::editFontItalicChanged, this, record("italic"));
    connect(&edit, &TextEdit::editFontUnderlineChanged, this, record("underline"));
    connect(&edit, &TextEdit::editVerticalAlignmentChanged, this, record("vertical"));
    connect(&edit, &TextEdit::editTextListFormatChanged, this, record("list"));
    QSignalSpy fonts(&edit, &TextEdit::editFontChanged);

    // Enters the plain text first and drops what that emitted. The next two moves stay in the same
    // format and must be silent.
    edit.setCursorPosition(2);
    emitted.clear();
    edit.setCursorPosition(4);
    edit.setCursorPosition(5);
    QCOMPARE(emitted, QStringList());

    // "plain text " is 11 characters long, so 13 lies inside "fancy". Everything but the list
    // state differs there, hence eight names and no "list".
    edit.setCursorPosition(13);
    QCOMPARE(emitted,
        QStringList({ "family", "font", "size", "color", "bold", "italic", "underline", "vertical" }));

    // A selection over both: every font attribute is mixed, and the font is reported invalid once.
    emitted.clear();
    fonts.clear();
    select(edit, 0, 16);
    QCOMPARE(edit.editFontBold(), -1);
    QCOMPARE(fonts.count(), 1);
    QCOMPARE(fonts.first().at(0).value<QFont>(), QFont());
    QCOMPARE(fonts.first().at(1).toBool(), false);
    emitted.clear();
    // Still mixed in the same way, so a different selection alone must not emit again.
    select(edit, 1, 16);
    QCOMPARE(emitted, QStringList());
}

void TestTextEdit::returnHitMode()
{
    TextEdit edit;
    edit.setReturnHitMode(true);
    edit.setPlainText("abc");
    edit.setCursorPosition(3);
    QSignalSpy hits(&edit, &TextEdit::returnHit);
    // The press alone must not report a hit. Events are processed before the check, so a signal
    // that was merely queued would be noticed as well.
    QTest::keyPress(&edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(hits.count(), 0);
    QTest::keyRelease(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Enter);
    // One hit comes from releasing Return and one from the full click on Enter. The unchanged text
    // shows that neither key inserted a line break.
    QTRY_COMPARE(hits.count(), 2);
    QCOMPARE(edit.toPlainText(), QString("abc"));
}

void TestTextEdit::baseStyleAfterReturn()
{
    TextEdit edit;
    edit.setDocumentDefaultFont(QFont(family, 12));
    const QFont base("Liberation Serif", 20);
    // Differs from the loaded text in family, size, colour and alignment, so a format carried over
    // from the old line can't pass for the base style.
    edit.setBaseStyle(base, Qt::blue);
    edit.setHtml("<span style='color:#ff0000'><sup>abc</sup></span>");
    edit.setCursorPosition(3);
    QSignalSpy hits(&edit, &TextEdit::returnHit);
    QTest::keyClick(&edit, Qt::Key_Return);
    // Return hit mode is not set here, so the key both reports the hit and starts a new block.
    // Typing waits until the hit has arrived.
    QTRY_COMPARE(hits.count(), 1);
    QTest::keyClicks(&edit, "d");
    QCOMPARE(edit.document()->blockCount(), 2);
    QTextCursor typed(edit.document()->lastBlock());
    // charFormat() describes the character before the cursor, so it has to step past the "d"
    // first.
    typed.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat format = typed.charFormat();
    QCOMPARE(format.fontFamily(), QString("Liberation Serif"));
    QCOMPARE(format.fontPointSize(), 20.0);
    QCOMPARE(format.foreground().color(), QColor(Qt::blue));
    QCOMPARE(format.verticalAlignment(), QTextCharFormat::AlignNormal);
}

void TestTextEdit::arrowNavigation_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("signals");
    QTest::addColumn<int>("lineAfter");

    QTest::newRow("up on the first line") << false << int(Qt::Key_Up) << 0 << 1 << 0;
    QTest::newRow("up on the second line moves, then signals") << false << int(Qt::Key_Up) << 1 << 1 << 0;
    QTest::newRow("up on the third line only moves") << false << int(Qt::Key_Up) << 2 << 0 << 1;
    QTest::newRow("down on the last line") << false << int(Qt::Key_Down) << 2 << 1 << 2;
    QTest::newRow("down on the first line only moves") << false << int(Qt::Key_Down) << 0 << 0 << 1;
    // When read-only, the key signals from whichever line the cursor is on, so these rows start
    // away from the edge that the key points to.
    QTest::newRow("read-only: every up") << true << int(Qt::Key_Up) << 2 << 1 << 2;
    QTest::newRow("read-only: every down") << true << int(Qt::Key_Down) << 0 << 1 << 0;
}

void TestTextEdit::arrowNavigation()
{
    QFETCH(bool, readOnly);
    QFETCH(int, key);
    QFETCH(int, line);
    TextEdit edit;
    edit.resize(300, 200);
    edit.setPlainText("first\nsecond\nthird");
    edit.setArrowNavigation(true);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTextCursor cursor(edit.document()->findBlockByNumber(line));
    // Column 2 exists in all three lines, so moving up or down can keep it.
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
    edit.setTextCursor(cursor);
    edit.setReadOnly(readOnly);
    QSignalSpy up(&edit, &TextEdit::arrowUpHitAtTop);
    QSignalSpy down(&edit, &TextEdit::arrowDownHitAtBottom);

    QTest::keyClick(&edit, Qt::Key(key));
    QSignalSpy &spy = key == Qt::Key_Up ? up : down;
    QTEST(spy.count(), "signals");
    QCOMPARE((key == Qt::Key_Up ? down : up).count(), 0);
    // The cursor's line is checked only for an editable text; the read-only rows are about the
    // signal.
    if (!readOnly)
        QTEST(edit.textCursor().blockNumber(), "lineAfter");
    // The signal carries the cursor's column after the key was handled, so it is compared with the
    // live cursor and not with a fixed number.
    if (spy.count())
        QCOMPARE(spy.first().at(0).toInt(), edit.textCursor().columnNumber());
}

void TestTextEdit::focusAtColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("lastLine");
    QTest::addColumn<int>("position");

    // In "ab\ncdefg" the second line starts at 3 and the text ends at 8. On the first line the
    // column simply counts on over the break, so 4 lands after "c", and 100 is cut to 8. On the
    // last line, 2 gives 3 + 2 = 5. A column of -1 leaves the cursor where it was.
    QTest::newRow("first line") << 1 << false << 1;
    QTest::newRow("crosses the line end") << 4 << false << 4;
    QTest::newRow("stops at the end") << 100 << false << 8;
    QTest::newRow("last line") << 2 << true << 5;
    QTest::newRow("only focus") << -1 << false << 6;
}

void TestTextEdit::focusAtColumn()
{
    QFETCH(int, column);
    QFETCH(bool, lastLine);
    TextEdit edit;
    edit.setPlainText("ab\ncdefg");
    // Position 6 is the result of no other row, so the focus-only row can tell that the cursor has
    // not moved.
    edit.setCursorPosition(6);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.focusAtColumn(column, lastLine);
    QTEST(edit.cursorPosition(), "position");
    QVERIFY(!edit.textCursor().hasSelection());
}

void TestTextEdit::autoFitHeight()
{
    TextEdit edit;
    edit.resize(300, 60);
    edit.setAutoFitHeight(true);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setPlainText("one");
    // Pixel heights depend on the font, so this one serves as the reference for the longer text
    // instead of a fixed number.
    const int oneLine = edit.minimumHeight();
    QVERIFY(oneLine > 0);
    edit.setPlainText("one\ntwo\nthree\nfour\nfive");
    QVERIFY(edit.minimumHeight() > oneLine);
    // The minimum must hold the whole document, not just grow with it.
    QVERIFY(edit.minimumHeight() >= int(edit.document()->size().height()));
}

void TestTextEdit::highlighterPen()
{
    TextEdit edit;
    edit.setPlainText("hello world");
    const QString untouched = edit.toHtml();
    // Without a selection the pen must leave the document as it is, down to the same HTML.
    edit.applyHighlighterPenColor(Qt::yellow);
    QCOMPARE(edit.toHtml(), untouched);

    select(edit, 0, 5);
    edit.applyHighlighterPenColor(Qt::yellow);
    // Applying the pen drops the selection and leaves the cursor at its end. If "hello" stayed
    // selected, the "X" typed next would replace it.
    QVERIFY(!edit.textCursor().hasSelection());
    QCOMPARE(edit.cursorPosition(), 5);
    QTextCursor probe(edit.document());
    probe.setPosition(3);
    QCOMPARE(probe.charFormat().background().color(), QColor(Qt::yellow));
    QTest::keyClicks(&edit, "X");
    // The "X" went in at 5, so a cursor at 6 reads its format. It has no brush: the pen must not
    // run on into newly typed text.
    probe.setPosition(6);
    QCOMPARE(edit.toPlainText(), QString("helloX world"));
    QCOMPARE(probe.charFormat().background().style(), Qt::NoBrush);

    // Selects backwards this time. Transparent has to remove the brush, not store a transparent
    // one, which is why the style is checked and not the colour.
    select(edit, 5, 0);
    edit.applyHighlighterPenColor(Qt::transparent);
    probe.setPosition(3);
    QCOMPARE(probe.charFormat().background().style(), Qt::NoBrush);
}

void TestTextEdit::listStyle()
{
    TextEdit edit;
    edit.setPlainText("one\ntwo");
    // 0 stands for no list. Qt's list styles are negative numbers, so it can't clash with one of
    // them.
    QCOMPARE(edit.listStyle(), 0);
    edit.setListStyle(QTextListFormat::ListDecimal);
    QCOMPARE(edit.listStyle(), int(QTextListFormat::ListDecimal));
    // The cached format has to follow the change although the cursor didn't move.
    QCOMPARE(edit.editTextListFormat(), int(QTextListFormat::ListDecimal));
    edit.setListStyle(QTextListFormat::ListSquare);
    QCOMPARE(edit.listStyle(), int(QTextListFormat::ListSquare));
    // Passing 0 takes the paragraph out of its list.
    edit.setListStyle(0);
    QCOMPARE(edit.listStyle(), 0);
}

void TestTextEdit::contextMenuEntriesAndJobs()
{
    Jobs jobs;
    Velto::ViewMan::setTextJobFactory(&jobs);
    {
        TextEdit edit;
        edit.setPlainText("text");
        QObject owner;
        auto *gone = new QObject;
        // The slot only has to exist, as the menu is built but no entry is triggered.
        edit.addContextMenuAction("Owner entry", &owner, SLOT(deleteLater()));
        edit.addContextMenuAction("Gone entry", gone, SLOT(deleteLater()));
        // The receiver dies before the menu is built, so its entry must be left out.
        delete gone;
        std::unique_ptr<QMenu> menu(edit.buildContextMenu(QPoint(2, 2)));
        QVERIFY(menu);
        const QStringList texts = entryTexts(menu.get());
        QVERIFY(texts.contains("Suggestion"));
        // The last two texts must be the separator and the entry of the living owner, with the
        // job's entry somewhere before them.
        QCOMPARE(texts.mid(texts.size() - 2), QStringList({ "-", "Owner entry" }));
        QVERIFY(texts.indexOf("Suggestion") < texts.indexOf("Owner entry"));
        QVERIFY(!texts.contains("Gone entry"));

        // Speech jobs are made on demand: building the menu makes none, and two calls share a
        // single one.
        QCOMPARE(jobs.speechJobs, 0);
        QVERIFY(edit.speechJob());
        QVERIFY(edit.speechJob());
        QCOMPARE(jobs.speechJobs, 1);
        // After the job is deleted from outside, the next call must make a new one and not return
        // the old pointer.
        delete edit.speechJob();
        QVERIFY(edit.speechJob());
        QCOMPARE(jobs.speechJobs, 2);
    }
    // The factory is a local object, so it is unregistered before it is destroyed. Without a
    // factory, both job getters return null.
    Velto::ViewMan::setTextJobFactory(nullptr);
    TextEdit plain;
    QVERIFY(!plain.spellJob());
    QVERIFY(!plain.speechJob());
}

void TestTextEdit::canPasteFollowsClipboard()
{
    TextEdit edit;
    QApplication::clipboard()->clear();
    QVERIFY(!edit.canPaste());
    QApplication::clipboard()->setText("pasted");
    QVERIFY(edit.canPaste());
    edit.editPastePlainText();
    QCOMPARE(edit.toPlainText(), QString("pasted"));
    // The clipboard still holds text, so canPaste() can turn false only because of the read-only
    // state.
    edit.setReadOnly(true);
    QVERIFY(!edit.canPaste());
}

QTEST_MAIN(TestTextEdit)
#include "tst_textedit.moc"
