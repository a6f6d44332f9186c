/*
 * Follows, edits, renders and embeds hyperlink ideas in a live document and checks the outcome
 * without showing a dialog or starting a program. init() routes message boxes, fatal exceptions
 * and opened URLs into lists of the fixture; a test then acts on an idea and reads those lists,
 * and cleanup() removes the hooks again. newLink() hands out the idea with an empty undo stack, so
 * a test that counts steps starts from zero. The hooks and the clock are global, which is why they
 * are put back after each test.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/ideanode.h"
#include "foundation/kernel/clock.h"
#include "foundation/kernel/exception.h"
#include "foundation/kernel/messagehook.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "richtext/openurl.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoCommand>
#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::UIUtil::MessageHook;

namespace {

// One message box as the hook received it. Boxes are kept in order of arrival, so a test can tell
// a first report from a second by index.
struct Box
{
    QString title;
    QString text;
};

} // namespace

// Qt Test uses one object for all the tests and calls init() before and cleanup() after each of
// them, so the fields below would carry over if init() did not reset them.
class TestIdeaHyperlink : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newUrlIsOneStepWithItsSignals();
    void emptyUrlAsksForTheEditor();
    void missingFileAndFailedLaunchAreReported();
    void relativePathLiesInTheDocumentFolder();
    void embeddedFileGoesToAFreshFolderUnderItsBareName();
    void embeddedFileWithoutNameIsRefused();
    void embeddedFileGoesToTheChosenTemporaryFolder();
    void bodyEncodesTheUrlAndEscapesTheTitle();
    void loadingTheFileEmbedsItsBytes();

private:
    // Adds a hyperlink idea to doc and returns it ready for use. The tests only borrow the pointer
    // and never delete it.
    IdeaNode *newLink(LiveDocument &doc, const QUrl &url);

    QList<Box> m_boxes;
    // Messages of exceptions given to the fatal handler, kept apart from the ordinary boxes.
    QStringList m_fatal;
    // URLs handed to the opener, including those whose launch is made to fail.
    QList<QUrl> m_opened;
    // The answer the replaced opener gives. It is read at the time of the call, so a test can
    // change it after init().
    bool m_openerSucceeds = true;
    // Folders the code under test made itself. No QTemporaryDir owns them, so cleanup() has to
    // delete them.
    QStringList m_madeFolders;
};

IdeaNode *TestIdeaHyperlink::newLink(LiveDocument &doc, const QUrl &url)
{
    IdeaNode *idea = doc.addIdea(IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
    // Central, as the consistency pass after an undo would make it.
    idea->setCentralIdea_p(0, true, false);
    idea->setURL_p(url);
    // Clearing drops the commands without undoing them: the idea and its URL stay, while the setup
    // no longer counts as steps.
    doc.undoStack()->clear();
    return idea;
}

void TestIdeaHyperlink::init()
{
    m_boxes.clear();
    m_fatal.clear();
    m_opened.clear();
    m_openerSucceeds = true;
    // Both handlers capture this, so they must be uninstalled before the fixture is destroyed;
    // cleanup() does so after each test.
    MessageHook::install(
        [this](const QString &title, const QString &text) {
            m_boxes.append({ title, text });
        },
        [this](const Velto::Util::Exception &e) { m_fatal.append(e.message()); });
    Velto::UIUtil::setUrlOpener([this](const QUrl &url) {
        m_opened.append(url);
        return m_openerSucceeds;
    });
}

void TestIdeaHyperlink::cleanup()
{
    MessageHook::install(nullptr, nullptr);
    Velto::UIUtil::setUrlOpener(nullptr);
    // Only one test fixes the clock, but a failing QCOMPARE leaves that test at once, so the reset
    // belongs here, where it runs in either case.
    Velto::Util::Clock::reset();
    for (const QString &folder : qAsConst(m_madeFolders))
        QDir(folder).removeRecursively();
    m_madeFolders.clear();
}

void TestIdeaHyperlink::newUrlIsOneStepWithItsSignals()
{
    LiveDocument doc;
    const QUrl first(QStringLiteral("https://example.org/a"));
    IdeaNode *idea = newLink(doc, first);
    const QDateTime before = idea->dateModified();
    // Setting the URL the idea already has must leave no step behind.
    idea->setURL(first);
    QCOMPARE(doc.undoStack()->count(), 0);

    // The spies are attached after the call that changes nothing, so their counts cover only the
    // change to the second URL.
    QSignalSpy url(idea, &IdeaNode::urlChanged);
    // contentsChanged exists with and without an id. qOverload picks one of the two, and each must
    // fire once.
    QSignalSpy contents(idea, qOverload<>(&Node::contentsChanged));
    QSignalSpy contentsOfId(idea, qOverload<const QUuid &>(&Node::contentsChanged));
    QSignalSpy changed(idea, &Node::nodeChanged);
    const QDateTime later(QDate(2030, 5, 6), QTime(7, 8, 9));
    // With the clock fixed, the modification date can be compared for equality instead of within a
    // tolerance.
    Velto::Util::Clock::setFixed(later);
    const QUrl second(QStringLiteral("https://example.org/b"));
    idea->setURL(second);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->command(0)->text(), QStringLiteral("change hyperlink"));
    QCOMPARE(url.count(), 1);
    QCOMPARE(url.at(0).at(0).toUrl(), second);
    QCOMPARE(contents.count(), 1);
    QCOMPARE(contentsOfId.count(), 1);
    // One emission must carry exactly this value. Using contains() lets nodeChanged fire with
    // other values as well.
    QVERIFY(changed.contains(QVariantList { 0x5040 }));
    QCOMPARE(idea->dateModified(), later);

    // The date belongs to the same step.
    doc.undoStack()->undo();
    QCOMPARE(idea->url(), first);
    QCOMPARE(idea->dateModified(), before);
}

void TestIdeaHyperlink::emptyUrlAsksForTheEditor()
{
    LiveDocument doc;
    IdeaNode *idea = newLink(doc, QUrl());
    QSignalSpy edit(idea, &IdeaNode::editActionSignal);
    const QUuid view = QUuid::createUuid();
    // With nothing to follow, doAction() emits editActionSignal instead, passing the view on as
    // the third argument. It neither complains nor calls the opener.
    idea->doAction(0, view);
    QCOMPARE(edit.count(), 1);
    QCOMPARE(edit.at(0).at(2).toUuid(), view);
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(m_opened.isEmpty());
}

void TestIdeaHyperlink::missingFileAndFailedLaunchAreReported()
{
    LiveDocument doc;
    // The random id makes it practically certain that no such file exists. Id128 writes it as 32
    // hex digits without braces or dashes, which suits a file name.
    const QString missing = QDir::tempPath()
        + QStringLiteral("/velto-no-such-file-%1.txt").arg(QUuid::createUuid().toString(QUuid::Id128));
    IdeaNode *idea = newLink(doc, QUrl::fromLocalFile(missing));
    idea->doAction(0, QUuid());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.at(0).title, QStringLiteral("Hyperlink idea file not found"));
    QCOMPARE(m_boxes.at(0).text, QStringLiteral("Failed to find file %1").arg(missing));
    // A missing local file is noticed before the opener is called, so only the box appears.
    QVERIFY(m_opened.isEmpty());

    // A web address has no file to look for, so the failure comes from the opener: the URL is
    // recorded, the opener answers false, and a second box follows the one from the missing file.
    m_openerSucceeds = false;
    const QUrl web(QStringLiteral("https://example.org/page?x=1"));
    idea->setURL_p(web);
    idea->doAction(0, QUuid());
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.at(0), web);
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(m_boxes.at(1).title, QStringLiteral("Hyperlink problem"));
    QCOMPARE(m_boxes.at(1).text, QStringLiteral("Failed to launch hyperlink 'https://example.org/page?x=1'"));
}

void TestIdeaHyperlink::relativePathLiesInTheDocumentFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("notes")));
    // The space in the name checks that a path survives being turned into a URL and back.
    QFile file(folder.filePath(QStringLiteral("notes/a b.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    LiveDocument doc;
    // map.vmp is never created here. Its path only tells the document which folder relative links
    // start from.
    doc.setFileName(folder.filePath(QStringLiteral("map.vmp")));
    IdeaNode *idea = newLink(doc, QUrl::fromLocalFile(QStringLiteral("notes/a b.txt")));
    // If the folder is /tmp/x, the link notes/a b.txt becomes /tmp/x/notes/a b.txt.
    QCOMPARE(idea->localFilePath(true), folder.path() + QStringLiteral("/notes/a b.txt"));
    idea->doAction(0, QUuid());
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(m_opened.size(), 1);
    // Canonical paths resolve symbolic links, so the comparison holds even where the temporary
    // folder is reached through one.
    QCOMPARE(QFileInfo(m_opened.at(0).toLocalFile()).canonicalFilePath(),
        QFileInfo(file.fileName()).canonicalFilePath());
}

void TestIdeaHyperlink::embeddedFileGoesToAFreshFolderUnderItsBareName()
{
    QTemporaryDir documentFolder;
    LiveDocument doc;
    doc.setFileName(documentFolder.filePath(QStringLiteral("map.vmp")));
    // A path that would climb out of any folder it is joined to.
    IdeaNode *idea = newLink(doc, QUrl::fromLocalFile(QStringLiteral("../../secret.txt")));
    // Once the idea is marked as containing its file, following it writes the stored bytes out and
    // opens that copy; the path in the URL supplies only the name.
    idea->setFileContained_p(true);
    idea->setFileBlob_p(QByteArrayLiteral("embedded bytes"));
    idea->doAction(0, QUuid());
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(m_fatal.isEmpty());
    QCOMPARE(m_opened.size(), 1);
    const QFileInfo written(m_opened.at(0).toLocalFile());
    // Noted before the checks that follow, so that cleanup() removes the folder even if one of
    // them ends the test.
    m_madeFolders.append(written.absolutePath());
    QCOMPARE(written.fileName(), QStringLiteral("secret.txt"));
    // The copy is the only entry, which shows that the folder was not already in use.
    QCOMPARE(written.dir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList { "secret.txt" });
    QVERIFY(written.absolutePath() != documentFolder.path());
    QFile file(written.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArrayLiteral("embedded bytes"));

    // Following it again never writes over the first copy.
    idea->doAction(0, QUuid());
    QCOMPARE(m_opened.size(), 2);
    m_madeFolders.append(QFileInfo(m_opened.at(1).toLocalFile()).absolutePath());
    QVERIFY(m_opened.at(1) != m_opened.at(0));
}

void TestIdeaHyperlink::embeddedFileGoesToTheChosenTemporaryFolder()
{
    QTemporaryDir chosen;
    auto *store = Velto::UIUtil::SettingsVariableContainerSingleton::instance();
    // The settings store is a singleton and outlives this test. The switch is turned off here so
    // that the folder set on the next line is the one used.
    store->setValue(QStringLiteral("usedefaultuserfolders"), QStringLiteral("usedefaultuserfolders"), false);
    store->setValue(QStringLiteral("tempfilesfolder"), QStringLiteral("tempfilesfolder"), chosen.path());
    LiveDocument doc;
    IdeaNode *idea = newLink(doc, QUrl::fromLocalFile(QStringLiteral("/elsewhere/notes.txt")));
    idea->setFileContained_p(true);
    idea->setFileBlob_p(QByteArrayLiteral("notes"));
    idea->doAction(0, QUuid());
    // Switched on again before the checks, because a failing QCOMPARE would return early and leave
    // the setting off for later tests.
    store->setValue(QStringLiteral("usedefaultuserfolders"), QStringLiteral("usedefaultuserfolders"), true);
    QCOMPARE(m_opened.size(), 1);
    const QFileInfo written(m_opened.at(0).toLocalFile());
    // The file lies at chosen/fresh folder/notes.txt. The first absolutePath() gives the fresh
    // folder and the second its parent, which must be the chosen one. The QTemporaryDir deletes
    // all of it, so m_madeFolders needs no entry.
    QCOMPARE(QFileInfo(written.absolutePath()).absolutePath(), QFileInfo(chosen.path()).absoluteFilePath());
    QCOMPARE(written.fileName(), QStringLiteral("notes.txt"));
}

void TestIdeaHyperlink::embeddedFileWithoutNameIsRefused()
{
    LiveDocument doc;
    // The path of this URL is just a slash, so there is no last part to name the copy after. The
    // idea must report that and open nothing.
    IdeaNode *idea = newLink(doc, QUrl(QStringLiteral("file:///")));
    idea->setFileContained_p(true);
    idea->doAction(0, QUuid());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.at(0).title, QStringLiteral("Hyperlink idea file name problem"));
    QCOMPARE(m_boxes.at(0).text, QStringLiteral("Filename required."));
    QVERIFY(m_opened.isEmpty());
}

void TestIdeaHyperlink::bodyEncodesTheUrlAndEscapesTheTitle()
{
    LiveDocument doc;
    // The quote and angle brackets would end the href attribute if written as they are. They must
    // come out percent-encoded: %22 for the quote, %3E and %3C for the brackets.
    IdeaNode *idea = newLink(doc, QUrl(QStringLiteral("https://example.org/?q=\"><script>x</script>")));
    idea->setTitle_p(QStringLiteral("a<b"));
    const QString body = idea->hyperlinkBodyHtml(0, false, QString());
    QVERIFY2(body.startsWith(
                 QStringLiteral("<p><a href=\"https://example.org/?q=%22%3E%3Cscript%3Ex%3C/script%3E\">")),
        qPrintable(body));
    QVERIFY(body.endsWith(QStringLiteral(">a&lt;b</a></p>")));
    QVERIFY(!idea->isHyperlinkBodyEmpty(0));

    // An idea that is not a hyperlink gives no hyperlink body at all.
    IdeaNode *text = doc.addIdea();
    QCOMPARE(text->hyperlinkBodyHtml(0, false, QString()), QString());
}

void TestIdeaHyperlink::loadingTheFileEmbedsItsBytes()
{
    LiveDocument doc;
    IdeaNode *web = newLink(doc, QUrl(QStringLiteral("https://example.org/")));
    // This must precede the call, since it announces a message still to come. Qt Test also fails
    // the test if the message never appears.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Failed to open file")));
    // A web address cannot be read as a local file, so loading returns false and records no step.
    QVERIFY(!web->loadFileBlob());
    QCOMPARE(doc.undoStack()->count(), 0);

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("data.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("12345");
    file.close();
    // newLink() clears the undo stack again, so the single step counted below is the embedding
    // itself.
    IdeaNode *local = newLink(doc, QUrl::fromLocalFile(file.fileName()));
    QVERIFY(local->loadFileBlob());
    QCOMPARE(local->fileBlob(), QByteArrayLiteral("12345"));
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->command(0)->text(), QStringLiteral("change contained file"));
}

DOCUMENT_TEST_MAIN(TestIdeaHyperlink)
#include "tst_ideahyperlink.moc"
