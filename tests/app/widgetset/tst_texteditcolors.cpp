/*
 * Checks the helpers that color a QTextEdit, mark and find text in it, and recolor images. Each
 * test function builds its own editor or image, so they share no state and can run in any order.
 * Expected values are exact: style sheet text, cursor positions and channel values. Several
 * helpers are also called with a null editor, which they must accept.
 */
#include "app/widgetset/texteditcolors.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

using namespace Velto::UIUtil;

// A slot ending in _data() supplies the rows for the slot of the same name, which Qt Test then
// runs once for each row.
class TestTextEditColors : public QObject
{
    Q_OBJECT

private slots:
    void styleSheets();
    void backgroundKeepsOtherFormats();
    void highlightAllMatches_data();
    void highlightAllMatches();
    void highlightKeepsTheCursorAndReplacesMarks();
    void findInTextEdit();
    void lightenImage_data();
    void lightenImage();
    void replaceImageColorIsExact();
};

void TestTextEditColors::styleSheets()
{
    QTextEdit edit;
    // Taken before the call because only the active and inactive groups may change; the disabled
    // color has to come out as it was.
    const QColor before = edit.palette().color(QPalette::Disabled, QPalette::Base);
    setTextEditColors(&edit, QColor(255, 255, 224), Qt::blue, Qt::transparent);
    // Transparent is written as a word. QColor::name() leaves alpha out and would turn it into
    // #000000, an opaque black.
    QCOMPARE(edit.styleSheet(),
        QStringLiteral("QTextEdit { background-color: #ffffe0; selection-background-color: #0000ff; "
                       "selection-color: transparent;}"));
    QCOMPARE(edit.palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 224));
    QCOMPARE(edit.palette().color(QPalette::Inactive, QPalette::Base), QColor(255, 255, 224));
    QCOMPARE(edit.palette().color(QPalette::Disabled, QPalette::Base), before);

    setTextEditSelectionColors(&edit, Qt::red, Qt::white);
    // The new sheet replaces the old one, so background-color is gone from it. The background
    // itself survives in the palette, where the first call put it.
    QCOMPARE(edit.styleSheet(),
        QStringLiteral("QTextEdit { selection-background-color: #ff0000; selection-color: #ffffff;}"));
    QCOMPARE(edit.palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 224));
}

void TestTextEditColors::backgroundKeepsOtherFormats()
{
    QTextEdit edit;
    edit.setHtml(QStringLiteral("<b>bold</b> plain"));
    setTextBackgroundColor(&edit, Qt::yellow);
    QTextCursor cursor(edit.document());
    // charFormat() describes the character before the cursor. In "bold plain" position 2 looks at
    // the "o" of the bold word and position 8 at the "a" of the plain one.
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().background().color(), QColor(Qt::yellow));
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    cursor.setPosition(8);
    QCOMPARE(cursor.charFormat().background().color(), QColor(Qt::yellow));
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Normal));
    setTextBackgroundColor(nullptr, Qt::yellow);
}

void TestTextEditColors::highlightAllMatches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<int>("count");
    // The text searched is "Cat and category, cat.", with matches at 0, 8 and 18. Whole words drop
    // the one at 8, inside "category", and leave 2. Counting case leaves just the "Cat" at 0. An
    // empty text counts as no match, not as one at every position.
    QTest::newRow("whole words") << "cat" << false << true << 2;
    QTest::newRow("inside words too") << "cat" << false << false << 3;
    QTest::newRow("case counted") << "Cat" << true << false << 1;
    QTest::newRow("absent") << "dog" << false << false << 0;
    QTest::newRow("empty") << "" << false << false << 0;
}

void TestTextEditColors::highlightAllMatches()
{
    QFETCH(QString, text);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(int, count);
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("Cat and category, cat."));
    // The qualified name is needed: inside the class the test slot of the same name hides the
    // function brought in by the using directive.
    QCOMPARE(
        Velto::UIUtil::highlightAllMatches(&edit, text, caseSensitive, wholeWords, Qt::yellow, Qt::black),
        count);
    const QList<QTextEdit::ExtraSelection> marks = edit.extraSelections();
    QCOMPARE(marks.size(), count);
    for (const QTextEdit::ExtraSelection &mark : marks) {
        // Both sides are lowered because a search that ignores case also marks "Cat" for "cat".
        QCOMPARE(mark.cursor.selectedText().toLower(), text.toLower());
        QCOMPARE(mark.format.background().color(), QColor(Qt::yellow));
        QCOMPARE(mark.format.foreground().color(), QColor(Qt::black));
        QVERIFY(mark.format.property(QTextFormat::FullWidthSelection).toBool());
    }
    // Position 8 is where "category" starts.
    if (wholeWords)
        QVERIFY(std::none_of(marks.begin(), marks.end(),
            [](const QTextEdit::ExtraSelection &mark) { return mark.cursor.selectionStart() == 8; }));
    QCOMPARE(Velto::UIUtil::highlightAllMatches(nullptr, text, false, false, Qt::yellow, Qt::black), 0);
}

void TestTextEditColors::highlightKeepsTheCursorAndReplacesMarks()
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("one cat, two cats"));
    QTextCursor cursor = edit.textCursor();
    // Selects the "cat" at 4 to 7, itself a match, to show that marking leaves the user's
    // selection alone.
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    // Filling the editor is an edit too. The flag and undo stack are reset, and the spy attached,
    // after it, so that the checks see just what the marking did.
    edit.document()->setModified(false);
    edit.document()->clearUndoRedoStacks();
    QSignalSpy changes(edit.document(), &QTextDocument::contentsChanged);

    QCOMPARE(
        Velto::UIUtil::highlightAllMatches(&edit, QStringLiteral("cat"), false, false, Qt::yellow, Qt::black),
        2);
    // Marking is no edit: nothing to undo, nothing changed, nobody told of a change.
    QVERIFY(!edit.document()->isModified());
    QVERIFY(!edit.document()->isUndoAvailable());
    QCOMPARE(changes.count(), 0);
    // Anchor and position are compared separately, so the direction of the selection counts as
    // well.
    QCOMPARE(edit.textCursor().anchor(), 4);
    QCOMPARE(edit.textCursor().position(), 7);
    // A search without a match must still take away the two marks of the search before it.
    QCOMPARE(
        Velto::UIUtil::highlightAllMatches(&edit, QStringLiteral("dog"), false, false, Qt::yellow, Qt::black),
        0);
    QVERIFY(edit.extraSelections().isEmpty());
    QCOMPARE(edit.textCursor().anchor(), 4);
    QCOMPARE(edit.textCursor().position(), 7);

    // Puts a mark in place, so that clearing has something to remove.
    Velto::UIUtil::highlightAllMatches(&edit, QStringLiteral("two"), false, false, Qt::yellow, Qt::black);
    clearFindHighlights(&edit);
    QVERIFY(edit.extraSelections().isEmpty());
    clearFindHighlights(nullptr);
}

void TestTextEditColors::findInTextEdit()
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("cat category cat"));
    // An empty text finds nothing and leaves the cursor where it is.
    QVERIFY(!Velto::UIUtil::findInTextEdit(&edit, QString(), false, false, true));
    QCOMPARE(edit.textCursor().position(), 0);
    QVERIFY(!Velto::UIUtil::findInTextEdit(nullptr, QStringLiteral("cat"), false, false, true));

    QVERIFY(Velto::UIUtil::findInTextEdit(&edit, QStringLiteral("cat"), false, true, true));
    QCOMPARE(edit.textCursor().selectionStart(), 0);
    // Continues after the first match. The "cat" at 4 belongs to "category" and is no whole word,
    // so the next hit is at 13.
    QVERIFY(Velto::UIUtil::findInTextEdit(&edit, QStringLiteral("cat"), false, true, true));
    QCOMPARE(edit.textCursor().selectionStart(), 13);
    // No wrapping: the search fails at the end although there are matches further up.
    QVERIFY(!Velto::UIUtil::findInTextEdit(&edit, QStringLiteral("cat"), false, true, true));
    // Goes backward from the match at 13, now without whole words, and so stops at 4 in
    // "category".
    QVERIFY(Velto::UIUtil::findInTextEdit(&edit, QStringLiteral("CAT"), false, false, false));
    QCOMPARE(edit.textCursor().selectionStart(), 4);
    QVERIFY(!Velto::UIUtil::findInTextEdit(&edit, QStringLiteral("CAT"), true, false, false));
}

void TestTextEditColors::lightenImage_data()
{
    QTest::addColumn<QColor>("pixel");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QColor>("expected");
    // The rows fit a move by the fraction of the distance to 255, with decimals cut off: 0 gives
    // 127.5 and so 127, 100 gives 177, 200 gives 227.
    QTest::newRow("black halfway") << QColor(0, 0, 0) << 0.5 << QColor(127, 127, 127);
    QTest::newRow("nothing") << QColor(10, 20, 30) << 0.0 << QColor(10, 20, 30);
    QTest::newRow("white") << QColor(10, 20, 30) << 1.0 << QColor(255, 255, 255);
    QTest::newRow("alpha stays") << QColor(0, 100, 200, 80) << 0.5 << QColor(127, 177, 227, 80);
    // The results are clamped: 0 with 2.0 would be 510 and becomes 255, 10 with -1.0 would be -235
    // and becomes 0.
    QTest::newRow("beyond white stays white") << QColor(0, 0, 0) << 2.0 << QColor(255, 255, 255);
    QTest::newRow("negative never below 0") << QColor(10, 0, 0) << -1.0 << QColor(0, 0, 0);
}

void TestTextEditColors::lightenImage()
{
    QFETCH(QColor, pixel);
    QFETCH(double, fraction);
    QFETCH(QColor, expected);
    // ARGB32 is not premultiplied, so the row with alpha 80 keeps exact channels. The second pixel
    // is the one checked, which catches a loop that stops after the first.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.fill(pixel);
    const QImage result = Velto::UIUtil::lightenImage(image, fraction);
    QCOMPARE(result.format(), QImage::Format_ARGB32);
    QCOMPARE(result.pixelColor(1, 0), expected);
}

void TestTextEditColors::replaceImageColorIsExact()
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    // Same red with another alpha, then red off by one: neither equals the searched color, so both
    // stay. The replacement brings its own alpha of 100 along.
    image.setPixelColor(1, 0, QColor(255, 0, 0, 128));
    image.setPixelColor(2, 0, QColor(254, 0, 0));
    const QImage result = replaceImageColor(image, QColor(255, 0, 0), QColor(0, 255, 0, 100));
    QCOMPARE(result.pixelColor(0, 0), QColor(0, 255, 0, 100));
    QCOMPARE(result.pixel(1, 0), image.pixel(1, 0));
    QCOMPARE(result.pixelColor(2, 0), QColor(254, 0, 0));
}

QTEST_MAIN(TestTextEditColors)

#include "tst_texteditcolors.moc"
