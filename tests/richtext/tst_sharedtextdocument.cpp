#include "platform/diffmatchpatch.h"
#include "richtext/resourcecontainer.h"
#include "richtext/textdocumentrc.h"

#include <QImage>
#include <QTextCursor>
#include <QUrl>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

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

class TestSharedTextDocument : public QObject
{
    Q_OBJECT
private slots:
    void firstEditReportsPairAgainstEmptyDocument();
    void unchangedHtmlEmitsNothing();
    void undoThenRedoRestores();
    void patchesBetweenStoredTexts();
    void emptyOrBlankPatchEmitsNothing();
    void patchToCurrentHtmlOnlyPrepares();
    void unreadablePatchLeavesDocument();
    void partlyFittingPatchLeavesDocument();
    void sharedDocumentsStayInStep();
    void shareWithNullAndTwice();
    void shareTakesOtherHtmlSilently();
    void resourcesComeFromStoreOnly();
    void destroyedStoreLoadsNothing();
};

void TestSharedTextDocument::firstEditReportsPairAgainstEmptyDocument()
{
    SharedTextDocument doc;
    const QString empty = doc.toHtml(QByteArray());
    QCOMPARE(doc.lastHtml(), empty);
    QSignalSpy changed(&doc, &SharedTextDocument::htmlChanged);
    QSignalSpy patched(&doc, &SharedTextDocument::htmlPatched);
    type(doc, "Hello");
    QCOMPARE(changed.size(), 1);
    QCOMPARE(patched.size(), 1);
    const QString html = changed.first().first().toString();
    QCOMPARE(html, doc.toHtml(QByteArray()));
    QCOMPARE(doc.lastHtml(), html);
    const auto [redo, undo] = SharedTextDocument::makeHtmlPatches(empty, html);
    QCOMPARE(patched.first().at(0).toString(), redo);
    QCOMPARE(patched.first().at(1).toString(), undo);
    QVERIFY(redo.startsWith("@@ -"));
    QCOMPARE(SharedTextDocument::makeHtmlPatches(html, html), qMakePair(QString(), QString()));
}

void TestSharedTextDocument::unchangedHtmlEmitsNothing()
{
    SharedTextDocument doc;
    type(doc, "x");
    QSignalSpy changed(&doc, &SharedTextDocument::htmlChanged);
    QSignalSpy patched(&doc, &SharedTextDocument::htmlPatched);
    // A format change to the same format still raises contentsChanged but leaves the HTML.
    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(QTextCharFormat());
    emit doc.contentsChanged();
    QCOMPARE(changed.size(), 0);
    QCOMPARE(patched.size(), 0);
}

void TestSharedTextDocument::undoThenRedoRestores()
{
    SharedTextDocument doc;
    type(doc, "First line");
    QSignalSpy patched(&doc, &SharedTextDocument::htmlPatched);
    type(doc, " & <more>");
    QCOMPARE(patched.size(), 1);
    const QString after = doc.toHtml(QByteArray());
    const QString redo = patched.first().at(0).toString();
    const QString undo = patched.first().at(1).toString();

    doc.patchHtml(undo);
    QCOMPARE(doc.toPlainText(), QString("First line"));
    doc.patchHtml(redo);
    QCOMPARE(doc.toHtml(QByteArray()), after);
    QCOMPARE(doc.toPlainText(), QString("First line & <more>"));
}

void TestSharedTextDocument::patchesBetweenStoredTexts()
{
    // The ideas patch their own stored copies; surrogate pairs and long texts must survive.
    const QString oldText
        = QString("<p>") + QString::fromUcs4(U"\U0001F600 smile ") + QString(3000, 'a') + "</p>";
    QString newText = oldText;
    newText.replace(1500, 10, "changed");
    newText.insert(4, QString::fromUcs4(U"\U0001F680"));
    const auto [redo, undo] = SharedTextDocument::makeHtmlPatches(oldText, newText);
    Velto::Platform::DiffMatchPatch dmp;
    QCOMPARE(dmp.patch_apply(dmp.patch_fromText(redo), oldText).first, newText);
    QCOMPARE(dmp.patch_apply(dmp.patch_fromText(undo), newText).first, oldText);
}

void TestSharedTextDocument::emptyOrBlankPatchEmitsNothing()
{
    SharedTextDocument doc;
    QSignalSpy prepare(&doc, &SharedTextDocument::prepareHtmlChanged);
    QSignalSpy changed(&doc, &SharedTextDocument::htmlChanged);
    doc.patchHtml(QString());
    QCOMPARE(prepare.size(), 0);
    QCOMPARE(changed.size(), 0);
}

void TestSharedTextDocument::patchToCurrentHtmlOnlyPrepares()
{
    SharedTextDocument doc;
    type(doc, "abc");
    const QString reported = doc.lastHtml();
    // A silent change (as a shared copy makes): the document moves on, lastHtml stays behind.
    doc.blockSignals(true);
    type(doc, "def");
    doc.blockSignals(false);
    const QString current = doc.toHtml(QByteArray());
    QCOMPARE(doc.lastHtml(), reported);

    QSignalSpy prepare(&doc, &SharedTextDocument::prepareHtmlChanged);
    QSignalSpy changed(&doc, &SharedTextDocument::htmlChanged);
    QSignalSpy patched(&doc, &SharedTextDocument::htmlPatched);
    doc.patchHtml(SharedTextDocument::makeHtmlPatches(reported, current).first);
    QCOMPARE(prepare.size(), 1);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(patched.size(), 0);
    QCOMPARE(doc.toHtml(QByteArray()), current);
}

void TestSharedTextDocument::unreadablePatchLeavesDocument()
{
    SharedTextDocument doc;
    type(doc, "keep me");
    const QString html = doc.toHtml(QByteArray());
    QSignalSpy prepare(&doc, &SharedTextDocument::prepareHtmlChanged);
    QSignalSpy changed(&doc, &SharedTextDocument::htmlChanged);
    for (const QString &bad : { QString("garbage"), QString("@@ -1,3 +1,3 @@\n*abc\n"),
             QString("@@ -99999999999,1 +1,1 @@\n-a\n") }) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^SharedTextDocument::patchHTML"));
        doc.patchHtml(bad);
    }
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
    const QString redo = SharedTextDocument::makeHtmlPatches(base, changedText).first;

    SharedTextDocument doc;
    doc.setPlainText(base);
    const QString original = doc.toHtml(QByteArray());
    // Wipe the context of the second change in the reported HTML.
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 12);
    cursor.insertText("#$%&'()*+,-/");
    const QString before = doc.toHtml(QByteArray());
    QVERIFY(before != original);

    QSignalSpy changed(&doc, &SharedTextDocument::htmlChanged);
    QTest::ignoreMessage(QtWarningMsg, "SharedTextDocument::patchHTML Failed to apply all patches");
    doc.patchHtml(redo);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(doc.toHtml(QByteArray()), before);
    QVERIFY(doc.toPlainText().startsWith("Alpha"));
}

void TestSharedTextDocument::sharedDocumentsStayInStep()
{
    SharedTextDocument main;
    type(main, "Notes");
    SharedTextDocument editor;
    main.shareHtmlWith(&editor, false);
    QCOMPARE(editor.toPlainText(), QString("Notes"));

    QSignalSpy mainChanged(&main, &SharedTextDocument::htmlChanged);
    QSignalSpy editorChanged(&editor, &SharedTextDocument::htmlChanged);
    type(editor, " typed");
    QCOMPARE(main.toPlainText(), QString("Notes typed"));
    QCOMPARE(main.toHtml(QByteArray()), editor.toHtml(QByteArray()));
    QCOMPARE(editorChanged.size(), 1);
    QCOMPARE(mainChanged.size(), 1);

    type(main, "!");
    QCOMPARE(editor.toPlainText(), QString("Notes typed!"));
    QCOMPARE(editorChanged.size(), 2);
    QCOMPARE(mainChanged.size(), 2);

    // An undo patch applied to the main document reaches the editor.
    QSignalSpy patched(&main, &SharedTextDocument::htmlPatched);
    type(main, "?");
    main.patchHtml(patched.first().at(1).toString());
    QCOMPARE(editor.toPlainText(), QString("Notes typed!"));
}

void TestSharedTextDocument::shareWithNullAndTwice()
{
    SharedTextDocument a;
    type(a, "a");
    const QString html = a.toHtml(QByteArray());
    a.shareHtmlWith(nullptr, true);
    QCOMPARE(a.toHtml(QByteArray()), html);

    SharedTextDocument b;
    a.shareHtmlWith(&b, false);
    a.shareHtmlWith(&b, false);
    b.shareHtmlWith(&a, true);
    QSignalSpy aChanged(&a, &SharedTextDocument::htmlChanged);
    QSignalSpy bChanged(&b, &SharedTextDocument::htmlChanged);
    type(a, "b");
    QCOMPARE(aChanged.size(), 1);
    QCOMPARE(bChanged.size(), 1);
    QCOMPARE(b.toPlainText(), QString("ab"));
}

void TestSharedTextDocument::shareTakesOtherHtmlSilently()
{
    SharedTextDocument a;
    SharedTextDocument b;
    type(b, "from b");
    const QString emptyHtml = a.lastHtml();
    QSignalSpy aChanged(&a, &SharedTextDocument::htmlChanged);
    QSignalSpy aPatched(&a, &SharedTextDocument::htmlPatched);
    a.shareHtmlWith(&b, true);
    QCOMPARE(a.toPlainText(), QString("from b"));
    QCOMPARE(aChanged.size(), 0);
    QVERIFY(!a.signalsBlocked());
    QVERIFY(!b.signalsBlocked());
    // The next change is reported against the HTML a had before.
    type(a, "!");
    QCOMPARE(aPatched.size(), 1);
    QCOMPARE(aPatched.first().at(0).toString(),
        SharedTextDocument::makeHtmlPatches(emptyHtml, a.toHtml(QByteArray())).first);
}

void TestSharedTextDocument::resourcesComeFromStoreOnly()
{
    ResourceContainer store;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    store.addImage("pic 1.png", image);
    TextDocumentRC doc(&store);
    QCOMPARE(doc.loadResource(2, QUrl("pic%201.png")).value<QImage>().size(), QSize(4, 3));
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
    delete store;
    QVERIFY(!doc.loadResource(ResourceContainer::DataType, QUrl("blob")).isValid());
}

QTEST_MAIN(TestSharedTextDocument)
#include "tst_sharedtextdocument.moc"
