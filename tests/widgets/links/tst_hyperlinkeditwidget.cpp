/*
 * Checks the hyperlink editor widget, which writes to its owner as the user works the controls,
 * without an OK step. LinkOwner subclasses the widget and supplies the stored link through
 * overrides. A test sets its fields, calls updateFromClient() to show them, works child controls
 * found by object name, and then looks at the fields and the write counter. Questions, error boxes
 * and file choosers are modal, so a DialogScript or FileDialogScript is set up before the click
 * that opens them.
 */
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/settingssandbox.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"
#include "widgets/links/hyperlinkeditwidget.h"
#include "widgets/namedpixmap.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using Velto::VeltoUtil::HyperlinkEditWidget;

namespace {

// ideaA sorts before ideaB, so as QMap keys they come as First, Second, and First is the entry the
// combo box starts on.
const QUuid ideaA("{11111111-0000-0000-0000-000000000001}");
const QUuid ideaB("{22222222-0000-0000-0000-000000000002}");

// An owner that keeps one link and counts what the widget writes to it.
class LinkOwner : public HyperlinkEditWidget
{
public:
    // Virtual calls made by the base constructor do not reach the overrides below, so a new owner
    // shows nothing of its fields until a test calls updateFromClient() or one of the handlers.
    LinkOwner(bool allowIdeaLinks = true)
        : HyperlinkEditWidget(true, allowIdeaLinks, true)
    { }

    QString linkTitle;
    QUrl link;
    bool contained = false;
    bool canBeContained = true;
    bool locked = false;
    QByteArray blob;
    QString folder;
    QString documentFile;
    QMap<QUuid, QString> ideaMap { { ideaA, QStringLiteral("First") }, { ideaB, QStringLiteral("Second") } };
    // Raised by the four setters; launch() has its own counter, so a test can tell that nothing
    // was stored.
    int writes = 0;
    int launches = 0;

    void setTitle(const QString &title) override
    {
        linkTitle = title;
        ++writes;
    }
    QString title() const override { return linkTitle; }
    void setUrl(const QUrl &url) override
    {
        link = url;
        ++writes;
    }
    QUrl url() const override { return link; }
    void setFileContained(bool value) override
    {
        contained = value;
        ++writes;
    }
    bool fileContained() const override { return contained; }
    bool fileCanBeContained() const override { return canBeContained; }
    bool isLocked() const override { return locked; }
    void setFileBlob(const QByteArray &bytes) override
    {
        blob = bytes;
        ++writes;
    }
    QByteArray fileBlob() const override { return blob; }
    QString defaultFolder() const override { return folder; }
    QString documentFileName() const override { return documentFile; }
    QMap<QUuid, QString> ideas() const override { return ideaMap; }
    void launch() override { ++launches; }

    // Searches the descendants by object name and type. A missing or differently typed control
    // ends the program with its name in the message, so callers can use the result without a null
    // check.
    template <class T> T *control(const char *name) const
    {
        T *found = findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QString currentPage() const
    {
        return control<QStackedWidget>("widgetStack")->currentWidget()->objectName();
    }
    QLineEdit *edit(const char *name) const { return control<QLineEdit>(name); }
};

// Replaces a field's text as the user would and leaves it with Return.
void typeInto(QLineEdit *edit, const QString &text)
{
    // Key events make the change count as the user's, which setText() does not, and Return then
    // ends the editing. After that the web and mail fields have stored their text.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // write() returns the number of bytes taken, which is 0 for an empty array, so writing an
    // empty file passes. The file closes when the function returns, before a widget reads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestHyperlinkEditWidget : public QObject
{
    Q_OBJECT

private slots:
    void showsTheLinkOnThePageOfItsKind_data();
    void showsTheLinkOnThePageOfItsKind();
    void storesTheWebFieldWithAScheme_data();
    void storesTheWebFieldWithAScheme();
    void mailLinksShowTheBareAddress();
    void otherFieldIsStoredOnlyByAKindOrSetSafe();
    void choosingTheIdeaKindStoresTheIdeaLink();
    void refillingTheIdeaListListsEveryIdeaOnce();
    void answeringNoToTheLoadQuestionLeavesTheOwnerUntouched();
    void embeddingLoadsTheFileAndLocksTheName();
    void embeddingAnEmptyFileStoresEmptyBytes();
    void embeddingRefusesWhatItCannotLoad();
    void browsingStoresTheChosenFile();
    void browsingAnUnreadableFileWhileEmbeddedKeepsNameAndBytes();
    void savingWritesTheEmbeddedBytes();
    void lockedLinkIsShownReadOnlyAndNeverWritten();
    void launchButtonLaunches();
    void buttonsShowThePicturesOfTheirNames();
};

// Each row gives a link, whether idea links are allowed, and the page, checked kind, field and
// text expected for it. Idea links are parsed in tolerant mode because of the braces in their ids.
// Where they land on the page for other links, the expected text comes from toString(), so it
// holds however QUrl writes the braces.
void TestHyperlinkEditWidget::showsTheLinkOnThePageOfItsKind_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("ideaLinks");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    const QString ideaLink = QStringLiteral("#") + ideaB.toString();
    const QString unknownIdea = QStringLiteral("#{99999999-0000-0000-0000-000000000009}");
    QTest::newRow("https is not a web link") << QUrl("https://www.example.org/a?b=1") << true << "urlPage"
                                             << "otherTypeRB"
                                             << "urlPathLE"
                                             << "https://www.example.org/a?b=1";
    QTest::newRow("http: host and path") << QUrl("http://www.example.org/path/x") << true << "httpPage"
                                         << "webTypeRB"
                                         << "adressLE"
                                         << "www.example.org/path/x";
    // Port, query and fragment stay in the field, and %20 is left encoded, so the text still
    // stands for the same address.
    QTest::newRow("http: port, query, fragment")
        << QUrl("http://example.org:8080/p?q=a%20b#top") << true << "httpPage"
        << "webTypeRB"
        << "adressLE"
        << "example.org:8080/p?q=a%20b#top";
    QTest::newRow("file") << QUrl("file:///tmp/some notes.txt") << true << "filePage"
                          << "fileTypeRB"
                          << "fileNameLE"
                          << "/tmp/some notes.txt";
    QTest::newRow("//") << QUrl("//") << true << "urlPage"
                        << "otherTypeRB"
                        << "urlPathLE"
                        << "";
    QTest::newRow("known idea") << QUrl(ideaLink, QUrl::TolerantMode) << true << "ideaPage"
                                << "ideaTypeRB"
                                << "ideaCB"
                                << "Second";
    QTest::newRow("idea links not allowed") << QUrl(ideaLink, QUrl::TolerantMode) << false << "urlPage"
                                            << "otherTypeRB"
                                            << "urlPathLE" << QUrl(ideaLink, QUrl::TolerantMode).toString();
    // This id is not a key of the owner's ideaMap, so the combo box has no entry for it and the
    // link falls back to the page for other links.
    QTest::newRow("unknown idea") << QUrl(unknownIdea, QUrl::TolerantMode) << true << "urlPage"
                                  << "otherTypeRB"
                                  << "urlPathLE" << QUrl(unknownIdea, QUrl::TolerantMode).toString();
}

void TestHyperlinkEditWidget::showsTheLinkOnThePageOfItsKind()
{
    QFETCH(QUrl, url);
    QFETCH(bool, ideaLinks);
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, text);

    LinkOwner owner(ideaLinks);
    owner.link = url;
    owner.updateFromClient();
    QCOMPARE(owner.currentPage(), page);
    QVERIFY(owner.control<QRadioButton>(qPrintable(button))->isChecked());
    if (field == QLatin1String("ideaCB"))
        QCOMPARE(owner.control<QComboBox>("ideaCB")->currentText(), text);
    else
        QCOMPARE(owner.edit(qPrintable(field))->text(), text);
    // Filling the controls must not be taken for an edit that writes the link back.
    QCOMPARE(owner.writes, 0);
}

void TestHyperlinkEditWidget::storesTheWebFieldWithAScheme_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("host and path") << "www.example.org/a b"
                                   << "http://www.example.org/a%20b";
    QTest::newRow("http kept") << "http://example.org/x"
                               << "http://example.org/x";
    QTest::newRow("https kept") << "https://example.org/x"
                                << "https://example.org/x";
    QTest::newRow("capital scheme gets a second prefix") << "HTTP://example.org"
                                                         << "http://HTTP://example.org";
}

void TestHyperlinkEditWidget::storesTheWebFieldWithAScheme()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    LinkOwner owner;
    owner.link = QUrl("http://old.example.org/");
    owner.updateFromClient();
    typeInto(owner.edit("adressLE"), typed);
    QCOMPARE(owner.link, QUrl(stored, QUrl::TolerantMode));
}

void TestHyperlinkEditWidget::mailLinksShowTheBareAddress()
{
    LinkOwner owner;
    owner.link = QUrl("mailto:ann@example.org");
    owner.updateFromClient();
    QCOMPARE(owner.edit("emailAddressLE")->text(), QStringLiteral("ann@example.org"));
    // The field leaves out mailto:, and the stored link gets it back.
    typeInto(owner.edit("emailAddressLE"), QStringLiteral("bob@example.org"));
    QCOMPARE(owner.link.toString(), QStringLiteral("mailto:bob@example.org"));
}

void TestHyperlinkEditWidget::otherFieldIsStoredOnlyByAKindOrSetSafe()
{
    LinkOwner owner;
    owner.link = QUrl("ftp://example.org/a");
    owner.updateFromClient();
    // Return alone does not store this field, unlike the web and mail fields.
    typeInto(owner.edit("urlPathLE"), QStringLiteral("ftp://example.org/b"));
    QCOMPARE(owner.writes, 0);
    // The kind is already checked, as the ftp link is shown under it, but a click still stores the
    // field.
    owner.control<QRadioButton>("otherTypeRB")->click();
    QCOMPARE(owner.link, QUrl("ftp://example.org/b"));

    // Choosing Web on a link that was not a web link stores only the scheme.
    owner.control<QRadioButton>("webTypeRB")->click();
    QCOMPARE(owner.link, QUrl("http://"));
    QCOMPARE(owner.currentPage(), QStringLiteral("httpPage"));
    QVERIFY(owner.edit("adressLE")->text().isEmpty());

    // setText() is not a user's edit, so the title waits in its field until setSafe() writes the
    // controls back.
    owner.edit("titleLE")->setText(QStringLiteral("Somewhere"));
    owner.setSafe();
    QCOMPARE(owner.linkTitle, QStringLiteral("Somewhere"));
    QCOMPARE(owner.contained, false);
}

void TestHyperlinkEditWidget::choosingTheIdeaKindStoresTheIdeaLink()
{
    LinkOwner owner;
    owner.link = QUrl("http://example.org/");
    owner.updateFromClient();
    // The combo box stands on its first entry, so choosing the kind links to ideaA without a pick.
    owner.control<QRadioButton>("ideaTypeRB")->click();
    QCOMPARE(owner.currentPage(), QStringLiteral("ideaPage"));
    QCOMPARE(QUrl::fromPercentEncoding(owner.link.toEncoded()), QStringLiteral("#") + ideaA.toString());

    QTest::keyClick(owner.control<QComboBox>("ideaCB"), Qt::Key_Down);
    // The check follows setSafe(), so it holds that the new pick is stored by then, not that the
    // key press stores it.
    owner.setSafe();
    QCOMPARE(QUrl::fromPercentEncoding(owner.link.toEncoded()), QStringLiteral("#") + ideaB.toString());
}

void TestHyperlinkEditWidget::refillingTheIdeaListListsEveryIdeaOnce()
{
    LinkOwner owner;
    owner.updateFromClient();
    // Repeated fills must leave two entries, so old entries have to go before the list is filled
    // again.
    owner.handleIdeasChanged();
    owner.handleIdeasChanged();
    auto *ideas = owner.control<QComboBox>("ideaCB");
    QCOMPARE(ideas->count(), 2);
    QCOMPARE(ideas->itemData(0).toUuid(), ideaA);
    QCOMPARE(ideas->itemText(1), QStringLiteral("Second"));
    QVERIFY(owner.control<QRadioButton>("ideaTypeRB")->isEnabled());

    // With nothing to pick, the idea kind is switched off too.
    owner.ideaMap.clear();
    owner.handleIdeasChanged();
    QCOMPARE(ideas->count(), 0);
    QVERIFY(!owner.control<QRadioButton>("ideaTypeRB")->isEnabled());
}

void TestHyperlinkEditWidget::answeringNoToTheLoadQuestionLeavesTheOwnerUntouched()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("notes.txt"), "hello");
    LinkOwner owner;
    owner.link = QUrl::fromLocalFile(path);
    owner.updateFromClient();

    DialogScript script;
    // Queued before the click, which does not return until the question is answered.
    script.answer(QMessageBox::No);
    owner.control<QCheckBox>("fileContainedCB")->click();
    QCOMPARE(script.messageBoxes().size(), 1);
    const auto &box = script.messageBoxes().first();
    QCOMPARE(box.title, QStringLiteral("Do you want to load the file?"));
    QCOMPARE(box.text, QStringLiteral("Do you want to load this file into the document (size 5 bytes)?"));
    QCOMPARE(int(box.buttons), int(QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(box.defaultButton, QMessageBox::No);
    // The click has already checked the box, so a No has to take that back.
    QVERIFY(!owner.control<QCheckBox>("fileContainedCB")->isChecked());
    QCOMPARE(owner.writes, 0);
    QCOMPARE(owner.link, QUrl::fromLocalFile(path));
}

void TestHyperlinkEditWidget::embeddingLoadsTheFileAndLocksTheName()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("my notes.txt"), "hello");
    LinkOwner owner;
    owner.link = QUrl::fromLocalFile(path);
    owner.updateFromClient();
    QCOMPARE(owner.control<QPushButton>("browseFileNamePB")->text(), QStringLiteral("&Browse..."));
    QVERIFY(!owner.edit("fileNameLE")->isReadOnly());

    DialogScript script;
    script.answer(QMessageBox::Yes);
    // Yes starts the load: bytes and flag go to the owner, and the link is cut from the full path
    // to the bare name. The name turns read-only, as it no longer says where a file lies on disk,
    // and the browse button becomes one that loads a replacement.
    owner.control<QCheckBox>("fileContainedCB")->click();
    QCOMPARE(owner.blob, QByteArray("hello"));
    QVERIFY(owner.contained);
    // The link keeps the bare name and stays a valid link to a local file.
    QVERIFY(owner.link.isValid());
    QVERIFY(owner.link.isLocalFile());
    QCOMPARE(owner.link.path(), QStringLiteral("my notes.txt"));
    QCOMPARE(owner.edit("fileNameLE")->text(), QStringLiteral("my notes.txt"));
    QVERIFY(owner.edit("fileNameLE")->isReadOnly());
    QCOMPARE(owner.control<QPushButton>("browseFileNamePB")->text(), QStringLiteral("&Load..."));
    // isVisibleTo() is asked because the owner itself is never shown, which would make isVisible()
    // false for the button.
    QVERIFY(owner.control<QPushButton>("saveFilePB")->isVisibleTo(&owner));
    QVERIFY(owner.control<QCheckBox>("fileContainedCB")->isChecked());

    // Writing everything back keeps the file embedded under the same name.
    owner.setSafe();
    QVERIFY(owner.contained);
    QVERIFY(owner.link.isValid());
    QCOMPARE(owner.link.path(), QStringLiteral("my notes.txt"));
    owner.updateFromClient();
    QCOMPARE(owner.edit("fileNameLE")->text(), QStringLiteral("my notes.txt"));

    // Without the right to embed, the Save button stays hidden.
    owner.canBeContained = false;
    // Both handlers run, since showing the address again must not bring the button back.
    owner.handleFileCanBeContainedChanged(false);
    owner.handleUrlChanged(owner.link);
    QVERIFY(!owner.control<QPushButton>("saveFilePB")->isVisibleTo(&owner));
}

void TestHyperlinkEditWidget::embeddingAnEmptyFileStoresEmptyBytes()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("empty.bin"), QByteArray());
    LinkOwner owner;
    owner.link = QUrl::fromLocalFile(path);
    // Old bytes are there first, so the test can tell a stored empty array from no write at all.
    owner.blob = "old";
    owner.updateFromClient();
    DialogScript script;
    script.answer(QMessageBox::Yes);
    owner.control<QCheckBox>("fileContainedCB")->click();
    QCOMPARE(script.messageBoxes().first().text,
        QStringLiteral("Do you want to load this file into the document (size 0 bytes)?"));
    QVERIFY(owner.contained);
    QVERIFY(owner.blob.isEmpty());
}

void TestHyperlinkEditWidget::embeddingRefusesWhatItCannotLoad()
{
    QTemporaryDir dir;
    struct Case
    {
        QUrl link;
        QString title;
        QString text;
    };
    // One row for each reason to refuse, as link, box title and box text: not local, missing, a
    // folder, too large. The paths need not exist when the list is made; big.bin is created below,
    // and gone.txt never is.
    const QList<Case> cases {
        { QUrl("http://example.org/a"), "URL is not a local file",
            "URL http://example.org/a is not a local file." },
        { QUrl::fromLocalFile(dir.filePath("gone.txt")), "File not found", "Failed to find file gone.txt." },
        { QUrl::fromLocalFile(dir.path()), "File is not a regular file",
            QStringLiteral("File %1 is not a regular file.").arg(QFileInfo(dir.path()).fileName()) },
        { QUrl::fromLocalFile(dir.filePath("big.bin")), "File is too large",
            "The file big.bin is larger than 256 MiB and cannot be embedded in the document." },
    };
    // Sparse: the size without the disk space.
    QFile big(dir.filePath("big.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // One byte more than the limit: 256 * 1024 * 1024 + 1 = 268435457.
    QVERIFY(big.resize(qint64(256) * 1024 * 1024 + 1));
    big.close();
    for (const Case &c : cases) {
        // A fresh owner per case starts the counter at 0. No reply is queued for the script,
        // because the refusal comes in place of the load question and a single box is expected.
        LinkOwner owner;
        owner.link = c.link;
        owner.updateFromClient();
        DialogScript script;
        owner.control<QCheckBox>("fileContainedCB")->click();
        QCOMPARE(script.messageBoxes().size(), 1);
        QCOMPARE(script.messageBoxes().first().title, c.title);
        QCOMPARE(script.messageBoxes().first().text, c.text);
        QVERIFY(!owner.control<QCheckBox>("fileContainedCB")->isChecked());
        QCOMPARE(owner.writes, 0);
    }
}

void TestHyperlinkEditWidget::browsingStoresTheChosenFile()
{
    LinkOwner owner;
    owner.folder = QStringLiteral("/start/here");
    // Gives a file link with an empty name, so the chooser has to start in the owner's default
    // folder.
    owner.link = QUrl("file://");
    owner.updateFromClient();
    QVERIFY(owner.edit("fileNameLE")->text().isEmpty());

    // The settings container is a singleton that later tests use too, so the value is set back at
    // the end. While it is true, the chooser's request is marked as restricted.
    Velto::UIUtil::SettingsVariableContainerSingleton::instance()->setValue(
        QStringLiteral("restrictfiledialog"), QStringLiteral("restrictfiledialog"), true);
    FileDialogScript files;
    // Replies are used in order: the first request picks b.txt, the second is cancelled.
    files.chooseFile(QStringLiteral("/data/links/b.txt")).cancel();
    owner.control<QPushButton>("browseFileNamePB")->click();
    QVERIFY(files.requests().first().kind == FileDialogScript::Open);
    QCOMPARE(files.requests().first().dir, QStringLiteral("/start/here"));
    QCOMPARE(files.requests().first().caption, QStringLiteral("Open File"));
    QCOMPARE(files.requests().first().filter, QStringLiteral("All files (*.*)"));
    QVERIFY(files.requests().first().restricted);
    QCOMPARE(owner.link, QUrl("file:///data/links/b.txt"));
    QCOMPARE(owner.edit("fileNameLE")->text(), QStringLiteral("/data/links/b.txt"));

    // An absolute name starts in its folder; a relative one in the document's folder; cancel changes nothing.
    const int writes = owner.writes;
    owner.control<QPushButton>("browseFileNamePB")->click();
    QCOMPARE(files.requests().at(1).dir, QStringLiteral("/data/links"));
    QCOMPARE(owner.writes, writes);
    owner.documentFile = QStringLiteral("/docs/map.vmp");
    // The relative name makes the folder of /docs/map.vmp the start, ahead of the default
    // /start/here.
    owner.edit("fileNameLE")->setText(QStringLiteral("rel/c.txt"));
    owner.control<QPushButton>("browseFileNamePB")->click();
    QCOMPARE(files.requests().at(2).dir, QStringLiteral("/docs"));
    Velto::UIUtil::SettingsVariableContainerSingleton::instance()->setValue(
        QStringLiteral("restrictfiledialog"), QStringLiteral("restrictfiledialog"), false);
}

void TestHyperlinkEditWidget::browsingAnUnreadableFileWhileEmbeddedKeepsNameAndBytes()
{
    QTemporaryDir dir;
    const QString replacement = writeFile(dir, QStringLiteral("new.txt"), "fresh");
    LinkOwner owner;
    // An embedded file's link has this form, a bare name after the scheme. With the flag set,
    // browsing loads new bytes instead of pointing the link at a file on disk.
    owner.link = QUrl(QStringLiteral("file:old.txt"));
    owner.contained = true;
    owner.blob = "old bytes";
    owner.updateFromClient();

    DialogScript script;
    FileDialogScript files;
    files.chooseFile(dir.filePath(QStringLiteral("missing.txt"))).chooseFile(replacement);
    owner.control<QPushButton>("browseFileNamePB")->click();
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, QStringLiteral("Fatal Error"));
    // The read has to succeed before name or bytes are touched, or the name could end up over
    // bytes of another file.
    QCOMPARE(owner.blob, QByteArray("old bytes"));
    QCOMPARE(owner.link, QUrl(QStringLiteral("file:old.txt")));
    QCOMPARE(owner.edit("fileNameLE")->text(), QStringLiteral("old.txt"));

    owner.control<QPushButton>("browseFileNamePB")->click();
    QCOMPARE(owner.blob, QByteArray("fresh"));
    QCOMPARE(owner.link.path(), QStringLiteral("new.txt"));
    QCOMPARE(owner.edit("fileNameLE")->text(), QStringLiteral("new.txt"));
}

void TestHyperlinkEditWidget::savingWritesTheEmbeddedBytes()
{
    QTemporaryDir dir;
    LinkOwner owner;
    owner.link = QUrl(QStringLiteral("file:kept.txt"));
    owner.contained = true;
    owner.blob = "embedded";
    owner.updateFromClient();

    FileDialogScript files;
    const QString target = dir.filePath(QStringLiteral("out.txt"));
    files.chooseFile(target);
    owner.control<QPushButton>("saveFilePB")->click();
    QVERIFY(files.requests().first().kind == FileDialogScript::Save);
    QCOMPARE(files.requests().first().caption, QStringLiteral("Save File As"));
    // Read from disk rather than from the owner, to see the bytes that were really written.
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("embedded"));

    DialogScript script;
    // The folder does not exist, so the target cannot be opened and the error box is shown.
    files.chooseFile(dir.filePath(QStringLiteral("no/such/folder/out.txt")));
    owner.control<QPushButton>("saveFilePB")->click();
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, QStringLiteral("Fatal Error"));
}

void TestHyperlinkEditWidget::lockedLinkIsShownReadOnlyAndNeverWritten()
{
    LinkOwner owner;
    owner.link = QUrl("file:///tmp/plain.txt");
    owner.locked = true;
    owner.updateFromClient();
    for (const char *name : { "titleLE", "fileNameLE", "adressLE", "emailAddressLE", "urlPathLE" })
        QVERIFY2(owner.edit(name)->isReadOnly(), name);
    for (const char *name : { "hyperlinkTypeBG", "fileContainedCB", "saveFilePB", "browseFileNamePB" })
        QVERIFY2(!owner.control<QWidget>(name)->isEnabled(), name);
    // Launching a link does not change it, so the lock leaves this button alone.
    QVERIFY(owner.control<QPushButton>("launchPB")->isEnabled());
    // Showing the link again while locked keeps the file field read-only.
    owner.handleUrlChanged(owner.link);
    QVERIFY(owner.edit("fileNameLE")->isReadOnly());

    // Read-only stops the user but not setText(), so the field now differs from the owner and
    // setSafe() itself must hold back the write.
    owner.edit("titleLE")->setText(QStringLiteral("changed"));
    owner.setSafe();
    QCOMPARE(owner.writes, 0);

    // Field and argument change together, so the owner and the notice agree that the lock is gone.
    owner.locked = false;
    owner.handleIsLockedChanged(QUuid(), false);
    QVERIFY(!owner.edit("fileNameLE")->isReadOnly());
    QVERIFY(owner.control<QGroupBox>("hyperlinkTypeBG")->isEnabled());
}

void TestHyperlinkEditWidget::launchButtonLaunches()
{
    LinkOwner owner;
    owner.locked = true;
    owner.updateFromClient();
    owner.control<QPushButton>("launchPB")->click();
    QCOMPARE(owner.launches, 1);
}

void TestHyperlinkEditWidget::buttonsShowThePicturesOfTheirNames()
{
    QStringList asked;
    // The buttons ask for their pictures during construction, so the lookup must be in place
    // before the owner is made.
    Velto::UIUtil::setNamedPixmapLookup([&asked](const QString &name) {
        asked << name;
        QPixmap picture(16, 16);
        picture.fill(Qt::blue);
        return picture;
    });
    LinkOwner owner;
    // The lookup stays set beyond this owner and holds a reference to the local `asked`, so it
    // must be cleared before the test returns.
    Velto::UIUtil::setNamedPixmapLookup(nullptr);
    // Sorted, since the order of asking does not matter; a name asked for twice would still fail
    // the comparison.
    asked.sort();
    QCOMPARE(asked, QStringList({ "filelink", "hyperlink", "launch", "maillink", "mindmap", "weblink" }));
    for (const char *name :
        { "fileTypeRB", "webTypeRB", "mailTypeRB", "ideaTypeRB", "otherTypeRB", "launchPB" })
        QVERIFY2(!owner.control<QAbstractButton>(name)->icon().isNull(), name);
    // Without a lookup the buttons simply have no picture.
    LinkOwner plain;
    QVERIFY(plain.control<QAbstractButton>("launchPB")->icon().isNull());
}

int main(int argc, char **argv)
{
    // Made first and so destroyed last, it spans the whole life of the application and the tests.
    SettingsSandbox sandbox;
    QApplication app(argc, argv);
    TestHyperlinkEditWidget test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hyperlinkeditwidget.moc"
