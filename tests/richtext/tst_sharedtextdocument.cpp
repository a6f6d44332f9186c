/*
 * Checks that rich-text documents sharing one text stay in step, and how they take patches and
 * resources. Most tests link a few SharedTextDocument objects with shareHtmlWith, edit one of them
 * and compare the text or HTML of the others. The patch tests turn two texts into a redo and an
 * undo patch with makeHtmlPatches and apply them, while empty, unreadable or partly fitting
 * patches must leave the document as it was. The last two tests look up images and data through a
 * TextDocumentRC backed by a ResourceContainer. Signal spies are created after the set-up edits,
 * so their counts cover only the step under test.
 */
#include "platform/diffmatchpatch.h"
#include "richtext/resourcecontainer.h"
#include "richtext/textdocumentrc.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QtTest>

#include <functional>

using namespace Velto::UIUtil;

namespace {

// Appends text the way typing at the end does. A new cursor starts at position 0, so without the
// move the text would land in front of what is there.
void type(QTextDocument &doc, const QString &text)
{
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// The document object of the program: a QObject that is also a resource store.
class StoreObject : public QObject, public ResourceContainer
{
};

} // namespace

using Edit = std::function<void(QTextDocument &)>;
// QTest::addColumn and QFETCH pass values through QVariant, which needs std::function registered
// as a metatype. The alias stands outside the unnamed namespace because the macro has to be used
// at global scope.
Q_DECLARE_METATYPE(Edit)

class TestSharedTextDocument : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs private slots in the order they are declared. A slot ending in _data is no test
    // of its own: it fills the table for the slot of the same name, which then runs once for each
    // row.
    void editsReachEverySharingDocument_data();
    void editsReachEverySharingDocument();
    void editorUndoKeepsTheOthersInStep();
    void undoThenRedoRestores();
    void patchesBetweenStoredTexts();
    void emptyOrBlankPatchChangesNothing();
    void unreadablePatchLeavesDocument();
    void partlyFittingPatchLeavesDocument();
    void patchReachesSharingDocuments();
    void shareWithNullAndTwice();
    void shareTakesOtherHtmlSilently();
    void resourcesComeFromStoreOnly();
    void destroyedStoreLoadsNothing();
};

namespace {

// The first setPosition places the anchor and the cursor, the second moves only the cursor. With
// selected at 0 both stay together and nothing is selected, which gives a plain insertion point.
QTextCursor at(QTextDocument &doc, int position, int selected = 0)
{
    QTextCursor cursor(&doc);
    cursor.setPosition(position);
    cursor.setPosition(position + selected, QTextCursor::KeepAnchor);
    return cursor;
}

// Gives the start of the first match. The search ignores case, so "river" finds the heading
// "Rivers" at position 0 and not the bold word in the paragraph below. A text that does not occur
// gives -1, which is no valid position for at().
int positionOf(QTextDocument &doc, const QString &text)
{
    return doc.find(text).selectionStart();
}

// One sample of each structure the edits touch: heading, character formats, link, bullet list,
// centred paragraph, numbered list and table. The rows find their places by these words, so
// changing a word here can move or break an edit.
const char *const notes
    = "<h2>Rivers</h2><p>The <b>river</b> runs to the <a href=\"#x\">sea</a>.</p>"
      "<ul><li>delta</li><li>estuary</li><li>tide</li></ul>"
      "<p align=\"center\">Lakes <i>rest</i>.</p><ol><li>one</li><li>two</li></ol>"
      "<table border=\"1\"><tr><td>cell a</td><td>cell b</td></tr></table><p>After the table.</p>";

} // namespace

// Each row holds a function instead of a position, because the document it works on exists only
// once the test runs. Places are therefore looked up in the live document just before the edit.
void TestSharedTextDocument::editsReachEverySharingDocument_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("a letter") << Edit([](QTextDocument &d) { at(d, positionOf(d, "runs")).insertText("x"); });
    QTest::newRow("a letter at the end") << Edit([](QTextDocument &d) { type(d, "!"); });
    QTest::newRow("bold letter") << Edit([](QTextDocument &d) {
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        at(d, positionOf(d, "Lakes")).insertText("Big ", bold);
    });
    QTest::newRow("new paragraph") << Edit(
        [](QTextDocument &d) { at(d, positionOf(d, "runs")).insertBlock(); });
    QTest::newRow("new list item") << Edit([](QTextDocument &d) {
        // "estuary" has 7 letters, so the cursor stands at the end of that item. A block inserted
        // there takes over the list membership, which makes "lagoon" an item of the same list.
        QTextCursor cursor = at(d, positionOf(d, "estuary") + 7);
        cursor.insertBlock();
        cursor.insertText("lagoon");
    });
    // "delta" has 5 letters, so the one selected character is the separator between the two
    // blocks. Removing it merges the items into "deltaestuary".
    QTest::newRow("two items joined")
        << Edit([](QTextDocument &d) { at(d, positionOf(d, "delta") + 5, 1).removeSelectedText(); });
    QTest::newRow("across paragraphs and lists") << Edit([](QTextDocument &d) {
        // The selection runs from "sea" up to the start of "tide". It takes in the end of a
        // paragraph, two whole list items and the separators between them, so the last item is
        // joined to the paragraph.
        const int from = positionOf(d, "sea");
        at(d, from, positionOf(d, "tide") - from).removeSelectedText();
    });
    QTest::newRow("item out of its list") << Edit([](QTextDocument &d) {
        QTextBlock block = d.findBlock(positionOf(d, "estuary"));
        block.textList()->remove(block);
    });
    QTest::newRow("paragraph into a new list") << Edit(
        [](QTextDocument &d) { at(d, positionOf(d, "Lakes")).createList(QTextListFormat::ListSquare); });
    QTest::newRow("list style") << Edit([](QTextDocument &d) {
        // Only the format object shared by the list's items changes here, not a single character,
        // so a comparison of plain text would miss this edit.
        QTextList *list = d.findBlock(positionOf(d, "two")).textList();
        QTextListFormat format = list->format();
        format.setStyle(QTextListFormat::ListUpperRoman);
        list->setFormat(format);
    });
    QTest::newRow("alignment") << Edit([](QTextDocument &d) {
        QTextBlockFormat format;
        format.setAlignment(Qt::AlignRight);
        at(d, positionOf(d, "river")).mergeBlockFormat(format);
    });
    QTest::newRow("pasted list") << Edit([](QTextDocument &d) {
        at(d, positionOf(d, "runs")).insertHtml("<ul><li>pasted</li><li>items</li></ul><p>and more</p>");
    });
    QTest::newRow("image") << Edit([](QTextDocument &d) {
        QTextImageFormat image;
        image.setName("pic.png");
        image.setWidth(20);
        at(d, positionOf(d, "Lakes")).insertImage(image);
    });
    QTest::newRow("in a table cell") << Edit(
        [](QTextDocument &d) { at(d, positionOf(d, "cell b")).insertText("x"); });
    // The cursor has to stand inside a cell for currentTable() to return the table; outside of one
    // it returns null.
    QTest::newRow("a row") << Edit(
        [](QTextDocument &d) { at(d, positionOf(d, "cell a")).currentTable()->appendRows(1); });
    QTest::newRow("all gone") << Edit([](QTextDocument &d) {
        QTextCursor cursor(&d);
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
    });
    QTest::newRow("whole new text") << Edit([](QTextDocument &d) { d.setHtml("<p>fresh <u>start</u></p>"); });
}

// The idea's document and two editors: an edit in one editor reaches the idea's document and through
// it the other editor, paragraph formats and lists included.
void TestSharedTextDocument::editsReachEverySharingDocument()
{
    QFETCH(Edit, edit);
    SharedTextDocument main;
    main.setHtml(QString::fromUtf8(notes));
    // Qt reads its own HTML back a little differently the first time.
    main.setHtml(main.toHtml(QByteArray()));
    SharedTextDocument first;
    SharedTextDocument second;
    // With false the argument takes over the HTML of the calling document. With true the copy goes
    // the other way, as shareTakesOtherHtmlSilently shows.
    main.shareHtmlWith(&first, false);
    main.shareHtmlWith(&second, false);
    QCOMPARE(first.toHtml(QByteArray()), main.toHtml(QByteArray()));

    // Watches the main document, which receives the edit and does not make it. The check below
    // asks for at least one signal and not for an exact number, since a row may change the
    // document in several steps.
    QSignalSpy coming(&main, &SharedTextDocument::sharedChangeComing);
    edit(first);
    const QString html = first.toHtml(QByteArray());
    QCOMPARE(main.toHtml(QByteArray()), html);
    QCOMPARE(second.toHtml(QByteArray()), html);
    QVERIFY(!coming.isEmpty());

    // And back: what is typed in the other editor afterwards reaches both.
    type(second, " end");
    QCOMPARE(first.toHtml(QByteArray()), second.toHtml(QByteArray()));
    QCOMPARE(main.toHtml(QByteArray()), second.toHtml(QByteArray()));
}

// An editor's own undo is an edit like any other for the documents it shares with; what another
// document copied in is no step of the editor's own undo.
void TestSharedTextDocument::editorUndoKeepsTheOthersInStep()
{
    SharedTextDocument main;
    main.setHtml("<p>one</p><ul><li>two</li></ul>");
    SharedTextDocument editor;
    main.shareHtmlWith(&editor, false);
    QTextCursor cursor = at(editor, positionOf(editor, "two") + 3);
    // The edit block joins the new paragraph and its text into one undo step. Without it, the
    // single undo() below would not be sure to take back both.
    cursor.beginEditBlock();
    cursor.insertBlock();
    cursor.insertText("three");
    cursor.endEditBlock();
    QCOMPARE(main.toPlainText(), QString("one\ntwo\nthree"));
    editor.undo();
    QCOMPARE(main.toHtml(QByteArray()), editor.toHtml(QByteArray()));
    QCOMPARE(main.toPlainText(), QString("one\ntwo"));

    type(main, " more");
    QCOMPARE(editor.toPlainText(), QString("one\ntwo more"));
    // The undo above used up the editor's only step. An undo step available now could only come
    // from text that was copied in, such as " more".
    QVERIFY(!editor.isUndoAvailable());
}

// The first patch of the pair leads from the first text to the second, the other one back. The
// added text holds "&", "<" and ">", which HTML writes as entities, so the patches must carry the
// escaped forms unharmed.
void TestSharedTextDocument::undoThenRedoRestores()
{
    SharedTextDocument doc;
    type(doc, "First line");
    const QString before = doc.toHtml(QByteArray());
    type(doc, " & <more>");
    const QString after = doc.toHtml(QByteArray());
    const auto [redo, undo] = SharedTextDocument::makeHtmlPatches(before, after);
    QVERIFY(redo.startsWith("@@ -"));
    QCOMPARE(SharedTextDocument::makeHtmlPatches(after, after), qMakePair(QString(), QString()));

    // patchHtmlFrom gets the document's current HTML together with the patch. The undo patch must
    // come first, because it was made against the text that is there now.
    doc.patchHtmlFrom(doc.toHtml(QByteArray()), undo);
    QCOMPARE(doc.toPlainText(), QString("First line"));
    doc.patchHtmlFrom(doc.toHtml(QByteArray()), redo);
    QCOMPARE(doc.toHtml(QByteArray()), after);
    QCOMPARE(doc.toPlainText(), QString("First line & <more>"));
}

void TestSharedTextDocument::patchesBetweenStoredTexts()
{
    // The ideas patch their own stored copies; surrogate pairs and long texts must survive.
    const QString oldText
        = QString("<p>") + QString::fromUcs4(U"\U0001F600 smile ") + QString(3000, 'a') + "</p>";
    QString newText = oldText;
    // The replacement comes first, so that 1500 counts in the old text, where it lies among the
    // 3000 letters. Ten letters become seven.
    newText.replace(1500, 10, "changed");
    // "<p>" fills indexes 0 to 2 and the first emoji takes 3 and 4 as two UTF-16 units. Index 4
    // thus falls between its halves, and the new pair is inserted inside the old one.
    newText.insert(4, QString::fromUcs4(U"\U0001F680"));
    const auto [redo, undo] = SharedTextDocument::makeHtmlPatches(oldText, newText);
    Velto::Platform::DiffMatchPatch dmp;
    QCOMPARE(dmp.patch_apply(dmp.patch_fromText(redo), oldText).first, newText);
    QCOMPARE(dmp.patch_apply(dmp.patch_fromText(undo), newText).first, oldText);
}

void TestSharedTextDocument::emptyOrBlankPatchChangesNothing()
{
    SharedTextDocument doc;
    type(doc, "keep");
    QSignalSpy prepare(&doc, &SharedTextDocument::prepareHtmlChanged);
    QSignalSpy changed(&doc, &QTextDocument::contentsChanged);
    doc.patchHtmlFrom(doc.toHtml(QByteArray()), QString());
    QCOMPARE(prepare.size(), 0);
    QCOMPARE(changed.size(), 0);
}

void TestSharedTextDocument::unreadablePatchLeavesDocument()
{
    SharedTextDocument doc;
    type(doc, "keep me");
    const QString html = doc.toHtml(QByteArray());
    QSignalSpy prepare(&doc, &SharedTextDocument::prepareHtmlChanged);
    QSignalSpy changed(&doc, &QTextDocument::contentsChanged);
    // Three ways to be unreadable: no patch header at all, a line starting with "*" where only a
    // space, "+", "-" or "@" can stand, and a position too large for a 32-bit int.
    for (const QString &bad : { QString("garbage"), QString("@@ -1,3 +1,3 @@\n*abc\n"),
             QString("@@ -99999999999,1 +1,1 @@\n-a\n") }) {
        // One call covers one message, so it is repeated for each patch and must come before it.
        // If the warning does not appear, the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^SharedTextDocument::patchHTML"));
        doc.patchHtmlFrom(doc.toHtml(QByteArray()), bad);
    }
    // No prepareHtmlChanged either: an unreadable patch must be turned down before listeners are
    // told that a change is coming.
    QCOMPARE(prepare.size(), 0);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(doc.toHtml(QByteArray()), html);
}

void TestSharedTextDocument::partlyFittingPatchLeavesDocument()
{
    // Two far-apart changes: after the text around one of them is gone, only the other still applies.
    const QString base = "Alpha " + QString(200, '.') + " Omega";
    QString changedText = base;
    changedText.replace("Alpha", "Start").replace("Omega", "Final");
    // The patch is made from the plain texts but applied to HTML, where markup stands in front of
    // the same words. Its positions are therefore off, and the places have to be found by the text
    // around them.
    const QString redo = SharedTextDocument::makeHtmlPatches(base, changedText).first;

    SharedTextDocument doc;
    doc.setPlainText(base);
    const QString original = doc.toHtml(QByteArray());
    // Wipe the context of the second change in the reported HTML.
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    // Twelve characters back from the end are six of the dots and " Omega". The replacement also
    // has twelve characters and no dot among them, so the length stays at 212 while nothing of the
    // old context remains there.
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 12);
    cursor.insertText("#$%&'()*+,-/");
    const QString before = doc.toHtml(QByteArray());
    QVERIFY(before != original);

    QSignalSpy changed(&doc, &QTextDocument::contentsChanged);
    QTest::ignoreMessage(QtWarningMsg, "SharedTextDocument::patchHTML Failed to apply all patches");
    doc.patchHtmlFrom(doc.toHtml(QByteArray()), redo);
    // A patch is applied whole or not at all: even if one of its changes still fits, the document
    // must not take it alone.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(doc.toHtml(QByteArray()), before);
    QVERIFY(doc.toPlainText().startsWith("Alpha"));
}

void TestSharedTextDocument::patchReachesSharingDocuments()
{
    SharedTextDocument main;
    type(main, "Notes");
    SharedTextDocument editor;
    main.shareHtmlWith(&editor, false);
    QCOMPARE(editor.toPlainText(), QString("Notes"));
    // Taken before the editor types. The patch from the later HTML back to this one is the first
    // of its pair and removes " typed".
    const QString before = main.toHtml(QByteArray());
    type(editor, " typed");
    QCOMPARE(main.toPlainText(), QString("Notes typed"));

    // An undo patch applied to the main document reaches the editor.
    main.patchHtmlFrom(main.toHtml(QByteArray()),
        SharedTextDocument::makeHtmlPatches(main.toHtml(QByteArray()), before).first);
    QCOMPARE(editor.toPlainText(), QString("Notes"));
    QCOMPARE(editor.toHtml(QByteArray()), main.toHtml(QByteArray()));
}

void TestSharedTextDocument::shareWithNullAndTwice()
{
    SharedTextDocument a;
    type(a, "a");
    const QString html = a.toHtml(QByteArray());
    // Null and the document itself are no partners. Both calls must return without touching the
    // text, even with true, which asks for a copy.
    a.shareHtmlWith(nullptr, true);
    a.shareHtmlWith(&a, true);
    QCOMPARE(a.toHtml(QByteArray()), html);

    SharedTextDocument b;
    a.shareHtmlWith(&b, false);
    a.shareHtmlWith(&b, false);
    // The same link is asked for a third time, now from the other side. If every call added a
    // connection, one letter typed in a would reach b more than once and the counts below would
    // exceed 1.
    b.shareHtmlWith(&a, true);
    QSignalSpy bChanged(&b, &QTextDocument::contentsChanged);
    QSignalSpy bComing(&b, &SharedTextDocument::sharedChangeComing);
    type(a, "b");
    QCOMPARE(bChanged.size(), 1);
    QCOMPARE(bComing.size(), 1);
    QCOMPARE(b.toPlainText(), QString("ab"));
}

void TestSharedTextDocument::shareTakesOtherHtmlSilently()
{
    SharedTextDocument a;
    SharedTextDocument b;
    SharedTextDocument c;
    a.shareHtmlWith(&c, false);
    type(b, "from b");
    QSignalSpy cChanged(&c, &QTextDocument::contentsChanged);
    a.shareHtmlWith(&b, true);
    QCOMPARE(a.toPlainText(), QString("from b"));
    // The copy is no edit the documents already sharing a's text hear of.
    QCOMPARE(cChanged.size(), 0);
    QCOMPARE(c.toPlainText(), QString());
    // Signals left blocked on either document would keep its later edits from reaching the others,
    // so both must be unblocked when the call returns.
    QVERIFY(!a.signalsBlocked());
    QVERIFY(!b.signalsBlocked());
}

void TestSharedTextDocument::resourcesComeFromStoreOnly()
{
    ResourceContainer store;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    store.addImage("pic 1.png", image);
    TextDocumentRC doc(&store);
    // Type 2 is QTextDocument::ImageResource. The store knows the image as "pic 1.png", so the
    // escaped space of the URL has to be decoded before the look-up.
    QCOMPARE(doc.loadResource(2, QUrl("pic%201.png")).value<QImage>().size(), QSize(4, 3));
    // Names are looked up in the store only, so a URL to a local file must give an invalid
    // QVariant and not the content of the file.
    QVERIFY(!doc.loadResource(2, QUrl::fromLocalFile("/etc/hostname")).isValid());
    // The document's own resource lookup reaches the store too.
    doc.setHtml("<img src=\"pic 1.png\">");
    QCOMPARE(doc.resource(2, QUrl("pic 1.png")).value<QImage>().size(), QSize(4, 3));

    TextDocumentRC none(nullptr);
    QVERIFY(!none.loadResource(2, QUrl("pic 1.png")).isValid());
}

void TestSharedTextDocument::destroyedStoreLoadsNothing()
{
    auto *store = new StoreObject;
    store->addData("blob", "bytes");
    TextDocumentRC doc(store);
    QCOMPARE(doc.loadResource(ResourceContainer::DataType, QUrl("blob")).toByteArray(), QByteArray("bytes"));
    // The document does not own its store and outlives it here. It has to notice the deletion,
    // since a bare pointer kept to the store would now be dangling.
    delete store;
    QVERIFY(!doc.loadResource(ResourceContainer::DataType, QUrl("blob")).isValid());
}

// The generated .moc file is included below because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(TestSharedTextDocument)
#include "tst_sharedtextdocument.moc"
