/*
 * Drops files, web addresses, text and copied nodes on a canvas and checks which kinds of ideas
 * come out, how they are recorded for undo and when the user is asked or the drop is refused. The
 * drops go through one helper that sends a scene event straight to the canvas, so no real drag is
 * needed. Questions are answered by a DialogScript that must be given its answer before the drop.
 * The tests share a temporary folder, which a local Python web server also serves, so the same
 * file can arrive as a file or as a download. The server and the reference readers are set up
 * once, before the first test.
 */
#include "document/ideas/ideanode.h"
#include "foundation/features/featuremanager.h"
#include "io/native/nodeclipboard.h"
#include "mapview/canvas/canvaspaste.h"
#include "mapview/mapeditfixture.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"
#include "shapes/shapeimage.h"
#include "widgets/dialogscript.h"

#include <QFile>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Velto::MMView;
using Velto::Document::IdeaNode;

namespace {

// One record per "TY  -" line, tagged by the "ID  -" line that follows.
QList<Velto::BibRefLib::BibRefStruct> readRis(const QString &text)
{
    // A small reader that is enough for these tests: it takes the tag from a record and skips the
    // other lines, such as "ER  -".
    QList<Velto::BibRefLib::BibRefStruct> records;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("TY  -"))) {
            records.append(Velto::BibRefLib::BibRefStruct());
            // The same type is set whatever the TY line says, so BOOK and JOUR records differ in
            // their tag alone.
            records.last().setRefType(1);
        } else if (line.startsWith(QLatin1String("ID  -")) && !records.isEmpty()) {
            // The first five characters are the "ID  -" mark itself, so "ID  - Ada01" leaves
            // "Ada01" after trimming. A tag before the first TY line has no record to go to and is
            // dropped.
            records.last().setFieldValue(Velto::BibRefLib::BibUtils::FieldTag, line.mid(5).trimmed());
        }
    }
    return records;
}

// A file that cannot be opened reads as an empty string, the same as an empty file; readRis then
// finds no records in it.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Hands the path back so that a call can be nested in another, and an empty string if the file
// cannot be opened for writing.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

// The sides of 16 and 12 differ so that the image test can tell which one is scaled to the wanted
// size. An empty string tells that saving failed.
QString writePng(const QString &path)
{
    QImage image(16, 12, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image.save(path, "PNG") ? path : QString();
}

} // namespace

class TestCanvasPaste : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void droppedImageFilesBecomeImageIdeas_data();
    void droppedImageFilesBecomeImageIdeas();
    void clipartImagesBecomeShapes();
    void droppedFilesByKind_data();
    void droppedFilesByKind();
    void webPageAsksForAReference_data();
    void webPageAsksForAReference();
    void oversizedDownloadsAreNotTaken();
    void picturesPastThePixelLimitAreNotAdded_data();
    void picturesPastThePixelLimitAreNotAdded();
    void pastedText_data();
    void pastedText();
    void droppedNodesAreOneSelectedStep();
    void dragEnterIsRefusedWhileEditsAre_data();
    void dragEnterIsRefusedWhileEditsAre();

private:
    // Sends a drop of the data to an empty spot and answers whether it was accepted.
    bool drop(MapEditFixture &map, QMimeData *data, const QPointF &at = QPointF(1000, 1000));
    // Counts the edit actions of ideas made from now on.
    void countEditActions(MapEditFixture &map);

    QTemporaryDir m_dir;
    QProcess m_server;
    // Ends with a slash, so a test appends a bare file name to get an address.
    QString m_base;
    // Reset by countEditActions(), since the object lives through all the rows and would otherwise
    // carry the count from one to the next.
    int m_editActions = 0;
};

void TestCanvasPaste::initTestCase()
{
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    // Checked here so that a disabled feature fails the setup at once and not some later test in a
    // way that is harder to read.
    for (int feature : { 112, 115, 152 })
        QVERIFY(Velto::FeatureMan::FeatureManager::isFeatureEnabled(feature));
    // Three readers are handed over: one reads the records of a file, one tells whether a text
    // holds records at all, and one reads them from the text.
    setBibReferenceReaders({ [](const QString &path) { return readRis(readText(path)); },
        [](const QString &text) { return text.contains(QLatin1String("TY  -")); }, &readRis });

    QVERIFY(m_dir.isValid());
    QVERIFY(!writeFile(m_dir.filePath(QStringLiteral("page.html")),
        "<html><head><title>Velto Page</title></head><body>hello</body></html>")
                 .isEmpty());
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 lets the system pick a free port, so parallel runs do not collide. With -u Python
    // does not buffer its output, and the line naming the port arrives right away.
    m_server.start(QStringLiteral("python3"),
        { QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
            QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
            m_dir.path() });
    QVERIFY(m_server.waitForStarted());
    const QRegularExpression port(QStringLiteral("port (\\d+)"));
    QString output;
    // The expression is evaluated again on each try, so output arriving in pieces adds up until
    // the port shows in it, for at most ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT((output += QString::fromUtf8(m_server.readAll())).contains(port), 10000);
    m_base = QStringLiteral("http://127.0.0.1:%1/").arg(port.match(output).captured(1));
}

// The readers go back to their empty state, and waiting after the kill makes sure the process has
// ended before its QProcess is destroyed.
void TestCanvasPaste::cleanupTestCase()
{
    setBibReferenceReaders({});
    m_server.kill();
    m_server.waitForFinished();
}

bool TestCanvasPaste::drop(MapEditFixture &map, QMimeData *data, const QPointF &at)
{
    QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
    event.setMimeData(data);
    event.setScenePos(at);
    event.setPossibleActions(Qt::CopyAction);
    event.setProposedAction(Qt::CopyAction);
    // Events start out accepted, so the flag is cleared first; a true result then has to come from
    // the canvas. The event is delivered before sendEvent() returns, so the new ideas can be
    // checked right after the call.
    event.setAccepted(false);
    QCoreApplication::sendEvent(&map.canvas, &event);
    return event.isAccepted();
}

// Must be called before the drop: it listens for nodes being registered, so ideas that are already
// in the map are not counted.
void TestCanvasPaste::countEditActions(MapEditFixture &map)
{
    m_editActions = 0;
    Velto::Document::Node *root = map.document.documentNode();
    connect(root, &Velto::Document::Node::childRegistered, this, [this, root](const QUuid &id) {
        // The registration signal carries just an id; the node is looked up by it, and nodes that
        // are not ideas are passed over.
        if (IdeaNode *idea = IdeaNode::toIdeaNode(root->childById(id)))
            connect(idea, &IdeaNode::editActionSignal, this, [this] { ++m_editActions; });
    });
}

void TestCanvasPaste::droppedImageFilesBecomeImageIdeas_data()
{
    QTest::addColumn<int>("files");
    QTest::newRow("one opens its editor") << 1;
    QTest::newRow("two at one point, no editor") << 2;
}

void TestCanvasPaste::droppedImageFilesBecomeImageIdeas()
{
    QFETCH(int, files);
    MapEditFixture map;
    // The number of steps is compared with the number of files below, so the stack has to start
    // empty.
    map.document.undoStack()->clear();
    countEditActions(map);
    QList<QUrl> urls;
    for (int i = 0; i < files; ++i)
        urls << QUrl::fromLocalFile(writePng(m_dir.filePath(QStringLiteral("photo_%1.png").arg(i))));
    QMimeData data;
    data.setUrls(urls);
    QVERIFY(drop(map, &data));

    const QList<IdeaNode *> ideas = map.ideas();
    QCOMPARE(ideas.size(), files);
    for (IdeaNode *idea : ideas) {
        QCOMPARE(idea->subtype(), int(IdeaNode::ImageIdea));
        // The files are photo_0.png and photo_1.png; the title loses the extension and the number
        // at the end, so both ideas have the same one.
        QCOMPARE(idea->title(), QStringLiteral("photo"));
        QCOMPARE(idea->xy(0), ideas.first()->xy(0));
        // The 16 x 12 picture is grown to the idea-icon size on its shorter side.
        const QSizeF size = idea->size(true);
        // The side of 12 grows to 100, a factor of about 8.3; rounding allows for a size that is
        // not quite whole.
        QCOMPARE(qRound(std::min(size.width(), size.height())), 100);
    }
    // The editor opens for a single picture; with two it would be unclear which one to edit, so
    // none opens.
    QCOMPARE(m_editActions, files == 1 ? 1 : 0);
    QCOMPARE(map.undoText(), QStringLiteral("add image"));
    // Two pictures are two steps, so the single undo that follows takes back one picture and
    // leaves the other.
    QCOMPARE(map.document.undoStack()->count(), files);
    map.document.undoStack()->undo();
    QCOMPARE(map.ideas().size(), files - 1);
}

// A picture from a clip art folder turns into a text idea whose shape is the picture, while the
// photos above became image ideas. The folder's name makes the difference.
void TestCanvasPaste::clipartImagesBecomeShapes()
{
    MapEditFixture map;
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("My ClipArt")));
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(writePng(m_dir.filePath(QStringLiteral("My ClipArt/tree.png")))) });
    QVERIFY(drop(map, &data));
    QCOMPARE(map.ideas().size(), 1);
    IdeaNode *idea = map.ideas().first();
    QCOMPARE(idea->subtype(), int(IdeaNode::TextIdea));
    QCOMPARE(idea->title(), QStringLiteral("tree"));
    QVERIFY(idea->shape());
    QCOMPARE(idea->shape()->typeName(), Velto::ShapeLib::ShapeImage().typeName());
}

void TestCanvasPaste::droppedFilesByKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Serves twice: as the number of ideas made and as the number of undo steps expected for them.
    QTest::addColumn<int>("ideas");
    QTest::addColumn<int>("subtype");
    QTest::addColumn<QString>("step");
    QTest::newRow("svg drawing") << QStringLiteral("star.svg")
                                 << QByteArray(
                                        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                        "<rect width='10' height='10'/></svg>")
                                 << 1 << int(IdeaNode::TextIdea) << QStringLiteral("add svg image");
    QTest::newRow("two RIS records") << QStringLiteral(
        "refs.ris") << QByteArray("TY  - BOOK\nID  - Ada01\nER  -\nTY  - JOUR\nID  - Bob02\nER  -\n")
                                     << 2 << int(IdeaNode::ReferenceIdea) << QStringLiteral("add references");
    // A text file without reference records falls through to the general case, a link to the file.
    QTest::newRow("plain text file") << QStringLiteral("notes.txt") << QByteArray("just words\n") << 1
                                     << int(IdeaNode::HyperlinkIdea) << QStringLiteral("add hyperlink");
}

void TestCanvasPaste::droppedFilesByKind()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, ideas);
    QFETCH(int, subtype);
    QFETCH(QString, step);
    MapEditFixture map;
    map.document.undoStack()->clear();
    QMimeData data;
    const QString path = writeFile(m_dir.filePath(name), bytes);
    data.setUrls({ QUrl::fromLocalFile(path) });
    QVERIFY(drop(map, &data));

    const QList<IdeaNode *> made = map.ideas();
    QCOMPARE(made.size(), ideas);
    for (IdeaNode *idea : made)
        QCOMPARE(idea->subtype(), subtype);
    QCOMPARE(map.undoText(), step);
    QCOMPARE(map.document.undoStack()->count(), ideas);
    if (subtype == IdeaNode::ReferenceIdea) {
        QCOMPARE(made.at(0)->title(), QStringLiteral("Ada01"));
        QCOMPARE(made.at(1)->title(), QStringLiteral("Bob02"));
        // References from one file are spread out, unlike dropped pictures, which share one point.
        QVERIFY(made.at(0)->xy(0) != made.at(1)->xy(0));
    }
    if (subtype == IdeaNode::HyperlinkIdea) {
        QCOMPARE(made.first()->title(), name);
        QCOMPARE(made.first()->url(), QUrl::fromLocalFile(path));
    }
}

void TestCanvasPaste::webPageAsksForAReference_data()
{
    QTest::addColumn<bool>("asReference");
    QTest::newRow("no: hyperlink") << false;
    QTest::newRow("yes: reference") << true;
}

void TestCanvasPaste::webPageAsksForAReference()
{
    QFETCH(bool, asReference);
    MapEditFixture map;
    const QUrl url(m_base + QStringLiteral("page.html"));
    Velto::UIUtil::DialogScript script;
    // The question comes up while drop() is still running, so its answer has to be waiting
    // beforehand.
    script.answer(asReference ? QMessageBox::Yes : QMessageBox::No);
    QMimeData data;
    data.setUrls({ url });
    QVERIFY(drop(map, &data));

    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, QStringLiteral("Paste as Bibliographic Reference?"));
    QCOMPARE(map.ideas().size(), 1);
    IdeaNode *idea = map.ideas().first();
    if (asReference) {
        Velto::BibRefLib::BibRefStruct expected;
        // The page given here has no body, unlike the one that is served, so the tag can match
        // only if it does not depend on the body.
        expected.referenceFromWebPage(url, QStringLiteral("<html><head><title>Velto Page</title></head>"));
        QCOMPARE(idea->subtype(), int(IdeaNode::ReferenceIdea));
        QCOMPARE(idea->title(), expected.displayTag());
        QCOMPARE(map.undoText(), QStringLiteral("add bibliographic reference"));
    } else {
        QCOMPARE(idea->subtype(), int(IdeaNode::HyperlinkIdea));
        // The link takes its title from the end of the address, not from the page's own title,
        // "Velto Page".
        QCOMPARE(idea->title(), QStringLiteral("page.html"));
        QCOMPARE(idea->url(), url);
        QCOMPARE(map.undoText(), QStringLiteral("add hyperlink"));
    }
}

void TestCanvasPaste::oversizedDownloadsAreNotTaken()
{
    // A picture followed by padding beyond 50 MiB: readable as an image, but too large to fetch.
    QFile big(m_dir.filePath(QStringLiteral("big.png")));
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QVERIFY(big.open(QIODevice::WriteOnly) && image.save(&big, "PNG"));
    // Growing the file leaves the picture at its front intact and makes it 53,477,376 bytes long,
    // 1 MiB past the limit.
    QVERIFY(big.resize(51LL * 1024 * 1024));
    // Closed before the drop so that the server reads the full file from disk.
    big.close();

    MapEditFixture map;
    Velto::UIUtil::DialogScript script;
    // The address of a picture that was not fetched is treated like a web page, so answering No
    // leaves a hyperlink.
    script.answer(QMessageBox::No);
    QMimeData data;
    data.setUrls({ QUrl(m_base + QStringLiteral("big.png")) });
    QVERIFY(drop(map, &data));
    QCOMPARE(map.ideas().size(), 1);
    QCOMPARE(map.ideas().first()->subtype(), int(IdeaNode::HyperlinkIdea));
    // The folder is shared by the tests, so the 51 MiB are not left lying there for the rest of
    // the run.
    QVERIFY(big.remove());
}

void TestCanvasPaste::picturesPastThePixelLimitAreNotAdded_data()
{
    QTest::addColumn<bool>("web");
    QTest::newRow("dropped file") << false;
    QTest::newRow("dropped web address") << true;
}

void TestCanvasPaste::picturesPastThePixelLimitAreNotAdded()
{
    QFETCH(bool, web);
    // A few hundred bytes whose header claims 81 megapixels: decoded, gigabytes.
    const QString picture = QStringLiteral(VELTO_TEST_DATA_DIR "/images/huge-claim.png");
    QFile source(picture);
    QVERIFY(source.open(QIODevice::ReadOnly));
    // Copied into the served folder so that both rows use the same bytes, once by path and once by
    // address.
    const QString served = writeFile(m_dir.filePath(QStringLiteral("huge.png")), source.readAll());
    QVERIFY(!served.isEmpty());

    MapEditFixture map;
    QSignalSpy messages(&map.canvas, &Canvas::message);
    Velto::UIUtil::DialogScript script;
    script.answer(QMessageBox::No);
    QMimeData data;
    data.setUrls({ web ? QUrl(m_base + QStringLiteral("huge.png")) : QUrl::fromLocalFile(served) });
    // The answer of the drop is left open on purpose, since the two rows need not agree on it;
    // what counts is that no image idea appears and that the user is told.
    drop(map, &data);
    for (IdeaNode *idea : map.ideas())
        QVERIFY(idea->subtype() != int(IdeaNode::ImageIdea));
    // For a download the message names the full address, for a file just its name without the
    // folder.
    const QString said = QStringLiteral("The picture %1 is too large and is not added.")
                             .arg(web ? m_base + QStringLiteral("huge.png") : QStringLiteral("huge.png"));
    // Other messages may be sent along the way, but this one has to come exactly once.
    QCOMPARE(std::count_if(messages.cbegin(), messages.cend(),
                 [&said](const QList<QVariant> &message) { return message.first().toString() == said; }),
        1);
}

void TestCanvasPaste::pastedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("ideas");
    QTest::addColumn<int>("kind");
    const int text = IdeaNode::TextIdea;
    // The empty line makes no idea of its own: four lines are split into three ideas.
    QTest::newRow("three lines, yes")
        << QStringLiteral("one\ntwo\n\nthree") << int(QMessageBox::Yes) << 1 << 3 << text;
    // Answering No keeps the same kind of text together in one idea.
    QTest::newRow("three lines, no") << QStringLiteral("one\ntwo\nthree") << int(QMessageBox::No) << 1 << 1
                                     << text;
    // A single line raises no question, and without a scheme the address stays plain text and does
    // not become a hyperlink.
    QTest::newRow("address without a scheme")
        << QStringLiteral("www.example.com/page") << 0 << 0 << 1 << text;
    // Reference records are not asked about line by line.
    QTest::newRow("references") << QStringLiteral("TY  - JOUR\nID  - Smi05\nTY  - BOOK\nID  - Doe99\n") << 0
                                << 0 << 2 << int(IdeaNode::ReferenceIdea);
}

void TestCanvasPaste::pastedText()
{
    QFETCH(QString, text);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(int, ideas);
    QFETCH(int, kind);
    MapEditFixture map;
    Velto::UIUtil::DialogScript script;
    // An answer of 0 stands for a row in which no question is expected, so none is prepared.
    if (answer)
        script.answer(QMessageBox::StandardButton(answer));
    QMimeData data;
    data.setText(text);
    QVERIFY(drop(map, &data));
    QCOMPARE(script.messageBoxes().size(), questions);
    if (questions)
        QCOMPARE(script.messageBoxes().first().title, QStringLiteral("Multiple ideas or single paragraph?"));
    QCOMPARE(map.ideas().size(), ideas);
    for (IdeaNode *idea : map.ideas())
        QCOMPARE(idea->subtype(), kind);
}

void TestCanvasPaste::droppedNodesAreOneSelectedStep()
{
    // The nodes come from a map of their own, so they can reach the target through the mime data
    // alone.
    MapEditFixture source;
    IdeaNode *a = source.idea(QStringLiteral("alpha"), QPointF(900, 900));
    IdeaNode *b = source.idea(QStringLiteral("beta"), QPointF(1100, 900));
    QMimeData data;
    QVERIFY(Velto::Document::NodeClipboard::writeNodes(&data, { a, b }));

    MapEditFixture map;
    // Selected beforehand to show that a paste replaces the selection: "kept" must be missing from
    // the selected titles at the end.
    map.idea(QStringLiteral("kept"), QPointF(500, 500))->setSelected(true);
    QVERIFY(drop(map, &data, QPointF(1200, 1200)));
    QCOMPARE(map.ideas().size(), 3);
    QCOMPARE(map.undoText(), QStringLiteral("paste idea nodes"));
    // The stack is not cleared in this test, so a count of 1 means that both nodes came in as one
    // step and that making "kept" added none.
    QCOMPARE(map.document.undoStack()->count(), 1);
    QStringList selected;
    for (IdeaNode *idea : map.ideas())
        if (idea->isSelected())
            selected << idea->title();
    // Sorted because the order in which the map lists its ideas is not what is tested.
    selected.sort();
    QCOMPARE(selected, QStringList({ QStringLiteral("alpha"), QStringLiteral("beta") }));
}

void TestCanvasPaste::dragEnterIsRefusedWhileEditsAre_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("normal") << 0 << false << true;
    QTest::newRow("presentation") << 6 << false << false;
    QTest::newRow("locked document") << 0 << true << false;
}

void TestCanvasPaste::dragEnterIsRefusedWhileEditsAre()
{
    QFETCH(int, mode);
    QFETCH(bool, locked);
    QFETCH(bool, accepted);
    MapEditFixture map;
    map.canvas.setMode(mode);
    map.document.setLocked(locked);
    QMimeData data;
    data.setText(QStringLiteral("words"));
    QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDragEnter);
    event.setMimeData(&data);
    event.setScenePos(QPointF(1000, 1000));
    event.setPossibleActions(Qt::CopyAction);
    event.setProposedAction(Qt::CopyAction);
    event.setAccepted(false);
    QCoreApplication::sendEvent(&map.canvas, &event);
    QCOMPARE(event.isAccepted(), accepted);
    // The drop is sent even if entering was refused, so the canvas has to refuse the drop by
    // itself too and not rely on the earlier answer.
    QCOMPARE(drop(map, &data), accepted);
    QCOMPARE(map.ideas().size(), accepted ? 1 : 0);
}

QTEST_MAIN(TestCanvasPaste)
#include "tst_canvaspaste.moc"
