// The rich-text table editor: how clicks on links, images and notes are reported, the paste rules,
// images kept in the resource store, the note input and spelling in the cell bar.
#include "app/views/lineeditspell.h"
#include "richtext/imgtag.h"
#include "richtext/resourcecontainer.h"
#include "tables/editor/tableeditrc.h"
#include "tables/editor/tableeditrcspell.h"
#include "tables/model/table.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

using namespace Velto::TableLib;
using Velto::TableEditUI::TableEditRC;
using Velto::TableEditUI::TableEditRCSpell;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::ResourceContainer;

namespace {

// Logs every click signal by name, with "@" when it carries the cell and the text it reports.
void connectLog(TableEditRC &editor, QStringList &log)
{
    using E = TableEditRC;
    // The returned lambda outlives connectLog, so it keeps the caller's list by reference and the
    // name as a copied pointer. The list must still exist whenever the editor emits, and the names
    // must be string literals.
    const auto withCell = [&](const char *name) {
        return [&log, name](TableCursor, const QString &text) {
            log.append(QStringLiteral("%1@ %2").arg(QLatin1String(name), text));
        };
    };
    const auto plain = [&](const char *name) {
        return [&log, name](const QString &text) {
            log.append(QStringLiteral("%1 %2").arg(QLatin1String(name), text));
        };
    };
    // The signals come in pairs that share one name, so qOverload has to pick the form with or
    // without the cell. Both forms are logged: one click on a web link gives "link@ url" and "link
    // url", in the order the editor emits them.
    QObject::connect(&editor, qOverload<TableCursor, const QString &>(&E::anchorClicked), withCell("anchor"));
    QObject::connect(&editor, qOverload<const QString &>(&E::anchorClicked), plain("anchor"));
    QObject::connect(
        &editor, qOverload<TableCursor, const QString &>(&E::anchorDoubleClicked), withCell("anchor2"));
    QObject::connect(&editor, qOverload<const QString &>(&E::anchorDoubleClicked), plain("anchor2"));
    QObject::connect(
        &editor, qOverload<TableCursor, const QString &>(&E::hyperlinkClicked), withCell("link"));
    QObject::connect(&editor, qOverload<const QString &>(&E::hyperlinkClicked), plain("link"));
    QObject::connect(
        &editor, qOverload<TableCursor, const QString &>(&E::hyperlinkDoubleClicked), withCell("link2"));
    QObject::connect(&editor, qOverload<const QString &>(&E::hyperlinkDoubleClicked), plain("link2"));
    QObject::connect(&editor, qOverload<TableCursor, const QString &>(&E::imageClicked), withCell("image"));
    QObject::connect(&editor, qOverload<const QString &>(&E::imageClicked), plain("image"));
    QObject::connect(
        &editor, qOverload<TableCursor, const QString &>(&E::imageDoubleClicked), withCell("image2"));
    QObject::connect(&editor, qOverload<const QString &>(&E::imageDoubleClicked), plain("image2"));
    QObject::connect(&editor, qOverload<TableCursor, const QString &>(&E::noteClicked), withCell("note"));
    QObject::connect(&editor, qOverload<const QString &>(&E::noteClicked), plain("note"));
    QObject::connect(
        &editor, qOverload<TableCursor, const QString &>(&E::noteDoubleClicked), withCell("note2"));
    QObject::connect(&editor, qOverload<const QString &>(&E::noteDoubleClicked), plain("note2"));
    // These two signals carry a cell but no text, so the log gets the bare word.
    QObject::connect(&editor, &E::clicked, [&log](TableCursor) { log.append(QStringLiteral("clicked")); });
    QObject::connect(
        &editor, &E::doubleClicked, [&log](TableCursor) { log.append(QStringLiteral("doubleClicked")); });
}

// Replaces the two places where notes touch the table: reading a cell's image tag and inserting a
// note. A test sets the tag by hand and reads back what would have been inserted, so no cell
// content is needed.
class NoteEditor : public TableEditRC
{
public:
    NoteEditor()
        : TableEditRC(nullptr, nullptr, true)
    { }
    QString imageTagAt(const TableCursor &) override { return tag; }
    void insertNoteAt(const QString &text, const TableCursor &) override { inserted.append(text); }
    QString tag;
    QStringList inserted;
};

// Gives each line edit a bare QObject as its child. Qt deletes it with the edit, and its parent
// shows which edit the factory was called for.
class CountingSpellFactory : public Velto::ViewMan::LineEditSpellFactory
{
public:
    QObject *createSpellLineEdit(QLineEdit *edit) override
    {
        auto *helper = new QObject(edit);
        helper->setObjectName(QStringLiteral("spelling"));
        return helper;
    }
};

// Cell text as the table takes it from the clipboard.
QMimeData *textData(const QString &text)
{
    // The object has no parent. It is meant to go straight to QClipboard::setMimeData, which takes
    // ownership.
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/csv"), text.toUtf8());
    return data;
}

} // namespace

// Qt Test runs the private slots in declared order, calls clicksAreRouted once for each row of its
// _data slot, and calls cleanup after each test or row.
class TestTableEditRC : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void clicksAreRouted_data();
    void clicksAreRouted();
    void pasteRefusesFilesPicturesAndReadOnly();
    void imagesTakeTheFirstFreeName();
    void notesAreAskedForAndRead();
    void spellingNeedsOwnerAndFactory();
};

void TestTableEditRC::cleanup()
{
    // The clipboard and the spelling factory are shared by the whole process. The factory used in
    // the spelling test is a local variable, so its pointer must not stay registered for later
    // tests.
    QApplication::clipboard()->clear();
    Velto::ViewMan::setLineEditSpellFactory(nullptr);
}

void TestTableEditRC::clicksAreRouted_data()
{
    // The slot column holds a method name that is invoked by string. The target is the clicked
    // anchor; the clicked image and note are the same in all rows, "pic" and "memo". The pending
    // columns are the double-click flag before and after the call.
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("pendingAfter");
    const QString idea = QStringLiteral("#{6f0c1a5e-0000-4000-8000-000000000001}");
    QTest::newRow("idea link") << "emitAnchorClicked" << idea << false
                               << QStringList({ "anchor@ " + idea, "anchor " + idea }) << false;
    // A "#" further along does not make an anchor: this target has a fragment but is reported as a
    // hyperlink, unlike the idea link, which starts with "#".
    QTest::newRow("web link") << "emitAnchorClicked"
                              << "https://example.org/#top" << false
                              << QStringList(
                                     { "link@ https://example.org/#top", "link https://example.org/#top" })
                              << false;
    // With an empty target the log pattern still writes its blank, so the expected entries end in
    // a space.
    QTest::newRow("empty target is a hyperlink")
        << "emitAnchorClicked"
        << "" << false << QStringList({ "link@ ", "link " }) << false;
    // A single click that arrives while a double click is pending is swallowed, and the flag stays
    // set.
    QTest::newRow("link while pending") << "emitAnchorClicked" << idea << true << QStringList() << true;
    // The emit method reports the double click and leaves the flag alone. The handle method in the
    // next row reports it and clears the flag.
    QTest::newRow("anchor double while pending")
        << "emitAnchorDoubleClicked" << idea << true << QStringList({ "anchor2@ " + idea, "anchor2 " + idea })
        << true;
    QTest::newRow("handled anchor double") << "handleAnchorDoubleClicked"
                                           << "x" << true << QStringList({ "link2@ x", "link2 x" }) << false;
    QTest::newRow("click") << "emitClicked"
                           << "" << false << QStringList({ "clicked" }) << false;
    QTest::newRow("click while pending") << "emitClicked"
                                         << "" << true << QStringList() << true;
    // For cells the emit method itself clears the flag, unlike emitAnchorDoubleClicked above.
    QTest::newRow("double click clears pending") << "emitDoubleClicked"
                                                 << "" << true << QStringList({ "doubleClicked" }) << false;
    QTest::newRow("image") << "emitImageClicked"
                           << "" << false << QStringList({ "image@ pic", "image pic" }) << false;
    QTest::newRow("image while pending") << "emitImageClicked"
                                         << "" << true << QStringList() << true;
    QTest::newRow("image double") << "handleImageDoubleClicked"
                                  << "" << true << QStringList({ "image2@ pic", "image2 pic" }) << false;
    QTest::newRow("note") << "emitNoteClicked"
                          << "" << false << QStringList({ "note@ memo", "note memo" }) << false;
    QTest::newRow("note while pending") << "emitNoteClicked"
                                        << "" << true << QStringList() << true;
    QTest::newRow("note double") << "handleNoteDoubleClicked"
                                 << "" << true << QStringList({ "note2@ memo", "note2 memo" }) << false;
}

void TestTableEditRC::clicksAreRouted()
{
    QFETCH(QString, slot);
    QFETCH(QString, target);
    QFETCH(bool, pending);
    QFETCH(QStringList, expected);
    QFETCH(bool, pendingAfter);
    TableEditRC editor(nullptr, nullptr, true);
    QStringList log;
    connectLog(editor, log);
    // The cell, anchor, image and note are set for all rows, whichever slot runs, so a signal of
    // the wrong kind would have text to report and would show up in the log.
    editor.setClickedCell(TableCursor(editor.table(), TableSelection(QStringLiteral("B2"))));
    editor.setClickedAnchor(target);
    editor.setClickedImage(QStringLiteral("pic"));
    editor.setClickedNote(QStringLiteral("memo"));
    editor.setDoubleClickPending(pending);
    // Invoking by name reaches a slot whatever its C++ access. The call returns false when no such
    // slot exists, so a misspelt name in the table fails here and not as an empty log.
    QVERIFY(QMetaObject::invokeMethod(&editor, slot.toLatin1().constData()));
    // The lists are compared with their order, which fixes that the signal with the cell comes
    // before the plain one.
    QCOMPARE(log, expected);
    QCOMPARE(editor.isDoubleClickPending(), pendingAfter);
}

void TestTableEditRC::pasteRefusesFilesPicturesAndReadOnly()
{
    TableEditRC editor(nullptr, nullptr, true);
    // Pasting goes to the selection, so whether a cell exists at row 0, column 0 tells below if a
    // paste took place.
    editor.setSelection(TableSelection(QStringLiteral("A1")));
    QApplication::clipboard()->setMimeData(textData(QStringLiteral("plain")));
    QVERIFY(editor.canPasteFromClipboard());

    // The data holds usable CSV text as well as a file URL, so the refusal comes from the URL and
    // not from a lack of text.
    QMimeData *withUrl = textData(QStringLiteral("file"));
    withUrl->setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")) });
    QApplication::clipboard()->setMimeData(withUrl);
    QVERIFY(!editor.canPasteFromClipboard());
    // The paste is called directly although it was just reported as impossible, to show that the
    // command refuses by itself and does not rely on a disabled button.
    editor.editPaste();
    QVERIFY(!editor.table()->cellAt(CellCoords(0, 0)));

    QMimeData *withImage = textData(QStringLiteral("picture"));
    withImage->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(withImage);
    QVERIFY(!editor.canPasteFromClipboard());

    // Plain cell text again, which was accepted at the start, so read-only is the one reason left
    // to refuse.
    QApplication::clipboard()->setMimeData(textData(QStringLiteral("plain")));
    editor.setReadOnly(true);
    QVERIFY(!editor.canPasteFromClipboard());
    editor.editPaste();
    QVERIFY(!editor.table()->cellAt(CellCoords(0, 0)));
    // Clipboard and selection are unchanged. The paste that now succeeds proves that the refusals
    // above were not caused by a bad setup.
    editor.setReadOnly(false);
    editor.editPaste();
    QVERIFY(editor.table()->cellAt(CellCoords(0, 0)));
}

void TestTableEditRC::imagesTakeTheFirstFreeName()
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ResourceContainer store;
    // The names "image", "image (1)" and "image (3)" are taken. The search starts at the plain
    // name and counts up, so it has to stop at the gap, "image (2)", and not go on to "image (4)".
    store.addImage(QStringLiteral("image"), picture);
    store.addImage(QStringLiteral("image (1)"), picture);
    store.addImage(QStringLiteral("image (3)"), picture);
    TableEditRC editor(nullptr, &store, true);
    editor.insertImage(picture);
    QVERIFY(store.hasImage(QStringLiteral("image (2)")));
    // A name given by the caller is used as it stands when it is free, without the numbered
    // series.
    editor.insertImage(picture, editor.tableCursor(), QStringLiteral("photo"));
    QVERIFY(store.hasImage(QStringLiteral("photo")));
    QVERIFY(!store.hasImage(QStringLiteral("image (4)")));
    // Nothing goes into a cell.
    QVERIFY(!editor.canUndo());
    // QImage compares by content, so this checks that the stored pixels come back and not merely
    // that the name is known.
    QCOMPARE(editor.loadResource(ResourceContainer::ImageType, QUrl(QStringLiteral("photo"))).value<QImage>(),
        picture);
    // An unknown name gives an invalid QVariant, which callers can tell from an image.
    QVERIFY(!editor.loadResource(ResourceContainer::ImageType, QUrl(QStringLiteral("none"))).isValid());

    editor.setReadOnly(true);
    editor.insertImage(picture, editor.tableCursor(), QStringLiteral("read-only"));
    QVERIFY(!store.hasImage(QStringLiteral("read-only")));
    editor.setReadOnly(false);

    // A picture over the size limit is refused with a warning and the store is left alone.
    DialogScript script;
    script.answer(QMessageBox::Ok);
    // One column more than 8192 by 8192. The one-bit format keeps the test picture near 8 MB,
    // where 32 bits a pixel would need about 268 MB.
    editor.insertImage(QImage(8193, 8192, QImage::Format_Mono), editor.tableCursor(), QStringLiteral("huge"));
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().at(0).icon, QMessageBox::Warning);
    QVERIFY(!store.hasImage(QStringLiteral("huge")));

    // An editor without a store accepts the call, keeps nothing and finds nothing afterwards.
    TableEditRC without(nullptr, nullptr, true);
    without.insertImage(picture);
    QVERIFY(!without.loadResource(ResourceContainer::ImageType, QUrl(QStringLiteral("image"))).isValid());
}

void TestTableEditRC::notesAreAskedForAndRead()
{
    NoteEditor editor;
    // Without further setup the editor offers notes but neither images nor anchors.
    QVERIFY(editor.canEditNotes());
    QVERIFY(!editor.canEditImages());
    QVERIFY(!editor.canEditAnchors());
    QCOMPARE(editor.linkToolTip(QStringLiteral("#x")), QStringLiteral("#x"));
    QCOMPARE(editor.noteAt(editor.tableCursor()), QString());
    Velto::UIUtil::ImgTag note;
    // The note text travels inside the source name of an image tag. The ampersand and angle
    // brackets would break the tag if they were not encoded on the way in and decoded by noteAt.
    note.setSrc(Velto::UIUtil::noteImageName(QStringLiteral("a & b <c>")));
    editor.tag = note.toString();
    QCOMPARE(editor.noteAt(editor.tableCursor()), QStringLiteral("a & b <c>"));

    DialogScript script;
    // The answers are used up in order: the cancel keeps "old", "new" replaces it, the empty text
    // makes the first insert do nothing, and "add" reaches insertNoteAt through the second.
    script.cancelInput()
        .enterText(QStringLiteral("new"))
        .enterText(QString())
        .enterText(QStringLiteral("add"));
    QCOMPARE(editor.editNote(QStringLiteral("old")), QStringLiteral("old"));
    QCOMPARE(editor.editNote(QStringLiteral("old")), QStringLiteral("new"));
    // Entry 0 is the request that was cancelled; the script records it all the same.
    QCOMPARE(script.textInputs().at(0).title, QStringLiteral("Edit Note"));
    QCOMPARE(script.textInputs().at(0).label, QStringLiteral("Note:"));
    QCOMPARE(script.textInputs().at(0).initialText, QStringLiteral("old"));
    QVERIFY(QMetaObject::invokeMethod(&editor, "handleInsertNoteClicked"));
    QVERIFY(QMetaObject::invokeMethod(&editor, "handleInsertNoteClicked"));
    QCOMPARE(editor.inserted, QStringList({ "add" }));
}

void TestTableEditRC::spellingNeedsOwnerAndFactory()
{
    QObject owner;
    TableEditRCSpell noFactory(&owner, nullptr, nullptr, true);
    // No factory is registered yet, so having an owner is not enough.
    QVERIFY(!noFactory.contentsSpelling());

    // The factory has to be registered before the editor is built; noFactory above is not given a
    // helper later.
    CountingSpellFactory factory;
    Velto::ViewMan::setLineEditSpellFactory(&factory);
    TableEditRCSpell spelled(&owner, nullptr, nullptr, true);
    QVERIFY(spelled.contentsSpelling());
    // The helper's parent shows that the factory was handed the line edit of the cell bar.
    QCOMPARE(spelled.contentsSpelling()->parent(), spelled.contentsLine());
    // The factory is still registered here, so the missing owner alone prevents the helper.
    TableEditRCSpell noOwner(nullptr, nullptr, nullptr, true);
    QVERIFY(!noOwner.contentsSpelling());
}

// The tests need the clipboard and widgets, so the main function must create a QApplication. The
// moc file is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestTableEditRC)
#include "tst_tableeditrc.moc"
