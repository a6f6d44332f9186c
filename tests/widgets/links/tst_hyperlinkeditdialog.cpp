/*
 * Drives the modal hyperlink dialog the way a user would and checks what reaches its client. A
 * test fills the fields of LinkClient, calls make() to build the dialog, then run(), which queues
 * a function to work the dialog while execDialog() blocks. The dialog edits its own copy of the
 * link and calls the client's setters on OK, so the write counter shows that cancelling stores
 * nothing. Message boxes and file choosers are answered by scripts that must be in force before
 * the dialog opens them.
 */
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"
#include "widgets/links/hyperlinkeditdialog.h"
#include "widgets/links/hyperlinkeditdialogclient.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using Velto::VeltoUtil::HyperlinkEditDialog;
using Velto::VeltoUtil::HyperlinkEditDialogClient;

namespace {

// The ids ascend in their first group, so the order of entries with equal text can be foretold.
const QUuid u1("{00000001-0000-0000-0000-000000000000}");
const QUuid u2("{00000002-0000-0000-0000-000000000000}");
const QUuid u3("{00000003-0000-0000-0000-000000000000}");
const QUuid u4("{00000004-0000-0000-0000-000000000000}");
const QUuid u5("{00000005-0000-0000-0000-000000000000}");

} // namespace

// The object whose signals the dialog follows.
class LinkNotifier : public QObject
{
    Q_OBJECT
signals:
    void titleChanged(const QString &title);
    void isLockedChanged(const QUuid &idea, bool locked);
};

namespace {

// A client that keeps one link and counts what the dialog writes to it.
class LinkClient : public HyperlinkEditDialogClient
{
public:
    // The public fields are the stored link itself. Tests set them before make(), or call
    // updateDialog() afterwards to have the dialog read them again.
    QWidget window;
    QString linkTitle;
    QUrl link;
    bool contained = false;
    QByteArray blob;
    QMap<QUuid, QString> ideaMap;
    bool locked = false;
    QObject *notifierObject = nullptr;
    // Goes up by one per setter call, whether or not the value changed.
    int writes = 0;

    QString title() const override { return linkTitle; }
    QUrl url() const override { return link; }
    bool fileContained() const override { return contained; }
    QByteArray fileBlob() const override { return blob; }
    QMap<QUuid, QString> ideas() const override { return ideaMap; }
    bool isLocked() const override { return locked; }
    void setTitle(const QString &title) override
    {
        linkTitle = title;
        ++writes;
    }
    void setUrl(const QUrl &url) override
    {
        link = url;
        ++writes;
    }
    void setFileContained(const bool &value) override
    {
        contained = value;
        ++writes;
    }
    void setFileBlob(const QByteArray &bytes) override
    {
        blob = bytes;
        ++writes;
    }
    QString defaultFolder() const override { return QStringLiteral("/start"); }
    QString documentFileName() const override { return QString(); }
    QObject *notifier() const override { return notifierObject; }

    // Must come before run(), as execDialog() returns 0 when there is no dialog.
    HyperlinkEditDialog *make(bool showTitle = true, bool allowFileContained = true)
    {
        createDialog(showTitle, allowFileContained, true, &window, true);
        return dialog();
    }
    // Runs the dialog; `act` works it while it is shown. A script already in force answers its boxes.
    int run(std::function<void(HyperlinkEditDialog *)> act)
    {
        // `own` has to live until execDialog() returns, because the script is needed while the
        // dialog is open. A script the test has already made is reused, so that it also records
        // the boxes this dialog opens.
        std::optional<DialogScript> own;
        DialogScript *script = DialogScript::active();
        if (!script)
            script = &own.emplace();
        script->handleDialog([act](QDialog *shown) { act(static_cast<HyperlinkEditDialog *>(shown)); });
        return execDialog();
    }
};

// Works through key events rather than setText(), so the field reports the change as a user's
// edit. No Return is sent, since in a dialog that can press the default button.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

QString currentPage(HyperlinkEditDialog *dialog)
{
    return dialog->stackedWidget->currentWidget()->objectName();
}

} // namespace

class TestHyperlinkEditDialog : public QObject
{
    Q_OBJECT

private slots:
    void listsIdeasByTextThenQUuid();
    void pickingAnIdeaTitlesTheLinkAfterIt();
    void okTakesAMissingTitleFromThePage_data();
    void okTakesAMissingTitleFromThePage();
    void okWithoutAnyTitleAsksForOne();
    void cancelCloseAndEscapeStoreNothing();
    void execWithoutADialogReturnsZero();
    void webLinksKeepTheirAddress();
    void lockedLinkCannotBeChanged();
    void embeddingChangesOnlyTheCopyUntilOk();
};

void TestHyperlinkEditDialog::listsIdeasByTextThenQUuid()
{
    LinkClient client;
    // QMap hands these over as u1 to u5. Sorted by text, "Alpha" comes before "alpha" because
    // capitals have the lower code, and the two "same" entries fall back on the id, u4 before u5.
    client.ideaMap = { { u5, "same" }, { u3, "beta" }, { u1, "alpha" }, { u2, "Alpha" }, { u4, "same" } };
    HyperlinkEditDialog *dialog = client.make();
    QStringList texts;
    QList<QUuid> ids;
    for (int i = 0; i < dialog->ideaCB->count(); ++i) {
        texts << dialog->ideaCB->itemText(i);
        ids << dialog->ideaCB->itemData(i).toUuid();
    }
    QCOMPARE(texts, QStringList({ "Alpha", "alpha", "beta", "same", "same" }));
    QCOMPARE(ids, QList<QUuid>({ u2, u1, u3, u4, u5 }));

    // Refilling lists every idea once.
    client.updateDialog();
    QCOMPARE(dialog->ideaCB->count(), 5);
    client.ideaMap.clear();
    client.updateDialog();
    QVERIFY(!dialog->ideaTypeRB->isEnabled());
}

void TestHyperlinkEditDialog::pickingAnIdeaTitlesTheLinkAfterIt()
{
    LinkClient client;
    client.linkTitle = "Old title";
    client.link = QUrl("http://example.org/");
    // Sorted by text the list is Alpha, beta. Choosing the idea kind starts on Alpha with the old
    // title kept, and one Down reaches beta, id u1; it is this change of entry that puts the
    // bracketed text in the title.
    client.ideaMap = { { u1, "beta" }, { u2, "Alpha" } };
    client.make();
    const int result = client.run([](HyperlinkEditDialog *d) {
        d->ideaTypeRB->click();
        QCOMPARE(currentPage(d), QStringLiteral("ideaPage"));
        QCOMPARE(d->titleLE->text(), QStringLiteral("Old title"));
        QVERIFY(d->titleLE->isReadOnly());
        QTest::keyClick(d->ideaCB, Qt::Key_Down);
        QCOMPARE(d->titleLE->text(), QStringLiteral("[beta]"));
        d->okPB->click();
    });
    QCOMPARE(result, 1);
    QCOMPARE(client.linkTitle, QStringLiteral("[beta]"));
    // The braces of the id are percent-encoded in the URL, so it is decoded before comparing.
    QCOMPARE(QUrl::fromPercentEncoding(client.link.toEncoded()), QStringLiteral("#") + u1.toString());

    // Shown again, the idea link is on the idea page with the client's title, read-only.
    client.linkTitle = "Beta link";
    client.updateDialog();
    QCOMPARE(currentPage(client.dialog()), QStringLiteral("ideaPage"));
    QCOMPARE(client.dialog()->ideaCB->currentData().toUuid(), u1);
    QCOMPARE(client.dialog()->titleLE->text(), QStringLiteral("Beta link"));
    QVERIFY(client.dialog()->titleLE->isReadOnly());
}

// Qt Test runs this first and then the test once per row. Mail and web titles drop the scheme, a
// file gives its local path, and the ftp address is taken whole. With the title field hidden an
// empty title is accepted, even for an empty link.
void TestHyperlinkEditDialog::okTakesAMissingTitleFromThePage_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("showTitle");
    QTest::addColumn<QString>("title");
    QTest::newRow("mail") << QUrl("mailto:ann@example.org") << true << "ann@example.org";
    QTest::newRow("web") << QUrl("http://example.org/a") << true << "example.org/a";
    QTest::newRow("file") << QUrl("file:///tmp/a.txt") << true << "/tmp/a.txt";
    QTest::newRow("other") << QUrl("ftp://example.org/") << true << "ftp://example.org/";
    QTest::newRow("title hidden") << QUrl() << false << "";
}

void TestHyperlinkEditDialog::okTakesAMissingTitleFromThePage()
{
    QFETCH(QUrl, url);
    QFETCH(bool, showTitle);
    QFETCH(QString, title);
    LinkClient client;
    client.link = url;
    client.make(showTitle);
    DialogScript boxes;
    QCOMPARE(client.run([](HyperlinkEditDialog *d) { d->okPB->click(); }), 1);
    QCOMPARE(client.linkTitle, title);
    QCOMPARE(client.link, url);
    // Title, address, contained flag and bytes are written once each, though at most the title
    // differs.
    QCOMPARE(client.writes, 4);
}

void TestHyperlinkEditDialog::okWithoutAnyTitleAsksForOne()
{
    LinkClient client;
    // This address shows as empty text on the page for other links, so there is no title to derive
    // from it and OK must ask for one.
    client.link = QUrl("//");
    client.make();
    DialogScript boxes;
    const int result = client.run([&boxes](HyperlinkEditDialog *d) {
        QVERIFY(d->urlPathLE->text().isEmpty());
        d->okPB->click();
        QVERIFY(d->isVisible());
        d->cancelPB->click();
    });
    QCOMPARE(result, 0);
    QCOMPARE(client.writes, 0);
    QCOMPARE(boxes.messageBoxes().size(), 1);
    QCOMPARE(boxes.messageBoxes().first().title, QStringLiteral("Title required"));
    QCOMPARE(boxes.messageBoxes().first().text, QStringLiteral("Please enter a title for the hyperlink."));
}

void TestHyperlinkEditDialog::cancelCloseAndEscapeStoreNothing()
{
    LinkClient client;
    client.linkTitle = "Kept";
    client.link = QUrl("mailto:ann@example.org");
    client.make();
    // Each ending is tried on a dialog with a changed title and kind, so either of them reaching
    // the client would raise the counter.
    const QList<std::function<void(HyperlinkEditDialog *)>> endings {
        [](HyperlinkEditDialog *d) { d->cancelPB->click(); },
        [](HyperlinkEditDialog *d) { d->close(); },
        [](HyperlinkEditDialog *d) { QTest::keyClick(d, Qt::Key_Escape); },
    };
    for (const auto &end : endings) {
        const int result = client.run([&end](HyperlinkEditDialog *d) {
            typeInto(d->titleLE, "Changed");
            d->webTypeRB->click();
            end(d);
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(result, 0);
        QCOMPARE(client.writes, 0);
        client.updateDialog();
    }
    // Cancel puts every control back from the client.
    client.run([](HyperlinkEditDialog *d) {
        typeInto(d->titleLE, "Changed");
        d->webTypeRB->click();
        d->cancelPB->click();
        QCOMPARE(d->titleLE->text(), QStringLiteral("Kept"));
        QCOMPARE(currentPage(d), QStringLiteral("mailtoPage"));
        QCOMPARE(d->emailAddressLE->text(), QStringLiteral("ann@example.org"));
    });
}

void TestHyperlinkEditDialog::execWithoutADialogReturnsZero()
{
    LinkClient client;
    // make() is not called here, so dialog() is null and both calls must cope with that.
    QCOMPARE(client.execDialog(), 0);
    client.updateDialog();
    QVERIFY(!client.dialog());
}

void TestHyperlinkEditDialog::webLinksKeepTheirAddress()
{
    LinkClient client;
    client.linkTitle = "Site";
    client.link = QUrl("http://www.example.org/a");
    client.make();
    const int result = client.run([](HyperlinkEditDialog *d) {
        QCOMPARE(currentPage(d), QStringLiteral("httpPage"));
        QCOMPARE(d->adressLE->text(), QStringLiteral("www.example.org/a"));
        // Clicking the kind that is already chosen must not clear the field.
        d->webTypeRB->click();
        QCOMPARE(d->adressLE->text(), QStringLiteral("www.example.org/a"));
        typeInto(d->adressLE, "www.other.org/b c");
        d->okPB->click();
    });
    QCOMPARE(result, 1);
    QCOMPARE(client.link.host(), QStringLiteral("www.other.org"));
    QCOMPARE(client.link, QUrl("http://www.other.org/b%20c"));

    // An https link goes to the page that shows the address whole, as the web page displays an
    // http link without its scheme.
    client.link = QUrl("https://secure.example.org/");
    client.updateDialog();
    QCOMPARE(currentPage(client.dialog()), QStringLiteral("urlPage"));
    QCOMPARE(client.dialog()->urlPathLE->text(), QStringLiteral("https://secure.example.org/"));
}

void TestHyperlinkEditDialog::lockedLinkCannotBeChanged()
{
    LinkNotifier notifier;
    LinkClient client;
    client.notifierObject = &notifier;
    client.link = QUrl("file:///tmp/a.txt");
    client.ideaMap = { { u1, "one" } };
    client.locked = true;
    HyperlinkEditDialog *d = client.make();
    for (QLineEdit *edit : { d->titleLE, d->urlPathLE, d->fileNameLE, d->adressLE, d->emailAddressLE })
        QVERIFY2(edit->isReadOnly(), qPrintable(edit->objectName()));
    // The casts give the list one element type, without which the loop could not deduce it.
    for (QWidget *control : { static_cast<QWidget *>(d->hyperlinkTypeBG), static_cast<QWidget *>(d->ideaCB),
             static_cast<QWidget *>(d->fileContainedCB), static_cast<QWidget *>(d->saveFilePB),
             static_cast<QWidget *>(d->browseFileNamePB) })
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));

    // The client still says locked here: the dialog goes by the value in the signal. The null id
    // matches no idea and is accepted all the same.
    emit notifier.isLockedChanged(QUuid(), false);
    QVERIFY(d->hyperlinkTypeBG->isEnabled());
    QVERIFY(!d->fileNameLE->isReadOnly());
    emit notifier.titleChanged("From the idea");
    QCOMPARE(d->titleLE->text(), QStringLiteral("From the idea"));
}

void TestHyperlinkEditDialog::embeddingChangesOnlyTheCopyUntilOk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    {
        // Closed at the end of the block, so the bytes are on disk before the dialog loads them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("hello");
    }
    LinkClient client;
    client.linkTitle = "Notes";
    client.link = QUrl::fromLocalFile(path);
    client.make();
    DialogScript boxes;
    // Replies to the two load questions in turn: No leaves the box unchecked, Yes embeds the file.
    // The failed replacement adds an error box, which makes 3 in all.
    boxes.answer(QMessageBox::No).answer(QMessageBox::Yes);
    FileDialogScript files;
    files.chooseFile(dir.filePath("missing.txt"));
    const int result = client.run([&](HyperlinkEditDialog *d) {
        d->fileContainedCB->click();
        QVERIFY(!d->fileContainedCB->isChecked());
        d->fileContainedCB->click();
        QVERIFY(d->fileContainedCB->isChecked());
        QCOMPARE(d->fileNameLE->text(), QStringLiteral("notes.txt"));
        QVERIFY(d->fileNameLE->isReadOnly());
        QCOMPARE(d->browseFileNamePB->text(), QStringLiteral("&Load..."));
        QVERIFY(d->saveFilePB->isVisible());
        // Name and bytes are by now in the dialog's copy; the client gets them after OK.
        QCOMPARE(client.writes, 0);
        // A replacement that cannot be read leaves name and bytes as they were.
        d->browseFileNamePB->click();
        QCOMPARE(d->fileNameLE->text(), QStringLiteral("notes.txt"));
        d->okPB->click();
    });
    QCOMPARE(result, 1);
    QCOMPARE(boxes.messageBoxes().size(), 3);
    QCOMPARE(boxes.messageBoxes().at(0).defaultButton, QMessageBox::No);
    QCOMPARE(boxes.messageBoxes().at(2).title, QStringLiteral("Fatal Error"));
    QVERIFY(client.contained);
    QCOMPARE(client.blob, QByteArray("hello"));
    QVERIFY(client.link.isValid());
    // The link of an embedded file keeps the bare name, without the folder it was loaded from.
    QCOMPARE(client.link.path(), QStringLiteral("notes.txt"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestHyperlinkEditDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hyperlinkeditdialog.moc"
