/*
 * Exercises DocumentObj through Qt Test: building the node skeleton, turning change flags into a
 * version and a signal, batching, undo, the consistency pass, autosave and the image store. Each
 * test slot builds its own document on the stack, so the slots share no document state. Tests of
 * construction or of the change to the live state start from a plain DocumentObj, while the others
 * mostly take a LiveDocument, on which edits count at once. Changes come in either as real node
 * edits, which go through the undo stack, or as raw flags given to report(), and a QSignalSpy on
 * documentChanged shows what was announced.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/core/blobnode.h"
#include "document/core/canvasnode.h"
#include "document/core/documentmanagerdocif.h"
#include "document/core/documentobj.h"
#include "document/core/documentsettingswatcher.h"
#include "document/core/layerednode.h"
#include "document/core/rootnode.h"
#include "document/styles/documentsettings.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"

#include <QImage>
#include <QSignalSpy>
#include <QTextDocument>
#include <QUrl>
#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::Util::VersionId;

namespace {

// Stands in for the document manager and counts autosave requests. It writes nothing and always
// returns true, so only the successful path is exercised.
class AutoSaver : public QObject, public Velto::DocLib::DocumentManagerDocIF
{
public:
    void docLocked(const QString &) override { }
    void docUnlocked(const QString &) override { }
    bool autoSaveDocument(Velto::DocLib::Doc *) override
    {
        ++saves;
        return true;
    }
    int saves = 0;
};

} // namespace

class TestDocumentObj : public QObject
{
    Q_OBJECT

private slots:
    void newDocumentHasTheSkeleton();
    void turningLiveIsNoChange();
    // The _data suffix ties this slot to the one of the same name below: Qt Test runs it first for
    // the rows and does not count it as a test. Rename both together.
    void versionCountsTheFirstChangeBit_data();
    void versionCountsTheFirstChangeBit();
    void undoLowersTheVersionNeverBelowZero();
    void batchesAnnounceOnceWithTheirOwnFlags();
    void strayBatchCloseDoesNotBreakLaterBatches();
    void flagsWithoutChangeBitsAreSilent();
    void consistencyRenamesDuplicateIdsWhenIdle();
    void autoSaveFollowsUndoneWork();
    void unchangedNeedsACleanDocument();
    void embeddedImagesCountAnyCaseOfSuffix();
    void addImageAndDataEnterTheStore();
    void laterImagesAreDrawnOnceWhenFirstWanted();
    void settingsDirtyMakesTheDocumentDirty();
};

void TestDocumentObj::newDocumentHasTheSkeleton()
{
    DocumentObj doc;
    // The undo stack exists from construction on, but the node tree only comes with
    // initNewDocument().
    QVERIFY(!doc.rootNode());
    QVERIFY(doc.undoStack());
    doc.initNewDocument();

    RootNode *root = doc.root();
    QVERIFY(root);
    // The node types are compared as plain numbers here and below, so renumbering a type fails
    // this test.
    QCOMPARE(root->type(), 3);
    QCOMPARE(root->title(), QStringLiteral("root"));
    QCOMPARE(root->document(), &doc);
    QVERIFY(!root->parentNode());
    LayeredNode *document = doc.documentNode();
    QVERIFY(document);
    QCOMPARE(document->type(), 5);
    QCOMPARE(document->parentNode(), root);
    QCOMPARE(document->layerNames(), QStringList { QStringLiteral("default") });
    QVERIFY(doc.resourcesNode());
    QCOMPARE(doc.resourcesNode()->type(), 1);
    QVERIFY(doc.hasCanvas());
    QCOMPARE(doc.canvasNode()->type(), 41);
    QCOMPARE(doc.canvasNode()->parentNode(), document);
    QCOMPARE(doc.canvasNode()->noOfLayerSlots(), 1);

    // Building the skeleton must leave no trace as an edit: no undo step, version still 0.0.0, not
    // dirty.
    QCOMPARE(doc.undoStack()->count(), 0);
    QCOMPARE(doc.contentVersion(), VersionId("0.0.0"));
    QVERIFY(!doc.isDirty());
    QVERIFY(doc.documentSettings());
    QCOMPARE(doc.documentSettingsWatcher()->parent(), root);
    QCOMPARE(doc.documentSettingsWatcher()->objectName(), QStringLiteral("DocumentSettingsWatcher"));
    // The document has the single layer "default", so 0 is the only valid index; 1 is just past
    // the end and -1 just below the start.
    QVERIFY(doc.isValidLayer(0));
    QVERIFY(!doc.isValidLayer(1));
    QVERIFY(!doc.isValidLayer(-1));
    QCOMPARE(DocumentObj::asDocumentObj(&doc), &doc);
    QCOMPARE(DocumentObj::asDocumentObj(nullptr), nullptr);

    // A second call finds everything in place and builds nothing.
    const QUuid documentId = document->id();
    doc.initNewDocument();
    // The id would reveal a replaced document node, the child count below a second set of nodes
    // added beside the first.
    QCOMPARE(doc.documentNode()->id(), documentId);
    QCOMPARE(root->childNodes().size(), 2);
}

void TestDocumentObj::turningLiveIsNoChange()
{
    DocumentObj doc;
    doc.initNewDocument();
    // The spy is attached after initNewDocument(), so it sees only what the change of state emits.
    QSignalSpy changed(&doc, &DocumentObj::documentChanged);
    doc.setState(2);
    // The state set on the document has to reach the nodes too, both the root and the canvas
    // further down.
    QCOMPARE(doc.state(), 2);
    QCOMPARE(doc.root()->state(), int(Node::Live));
    QCOMPARE(doc.canvasNode()->state(), int(Node::Live));
    QCOMPARE(changed.count(), 0);
    QVERIFY(!doc.isDirty());
    QCOMPARE(doc.contentVersion(), VersionId("0.0.0"));
    QCOMPARE(doc.undoStack()->count(), 0);

    // From then on an edit counts.
    doc.resourcesNode()->setTitle(QStringLiteral("resources2"));
    QCOMPARE(doc.contentVersion(), VersionId("0.1.0"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(doc.isDirty());
}

void TestDocumentObj::versionCountsTheFirstChangeBit_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("version");
    QTest::newRow("major") << 0x1000 << "1.0.0";
    QTest::newRow("minor") << 0x2000 << "0.1.0";
    QTest::newRow("patch") << 0x4000 << "0.0.1";
    // The bits are tried in the order major, minor, patch and only the first one found counts:
    // 0x5000 gives 1.0.0, not 1.0.1.
    QTest::newRow("major and patch") << (0x1000 | 0x4000) << "1.0.0";
    QTest::newRow("minor and patch") << (0x2000 | 0x4000) << "0.1.0";
    // 0x5040 is 0x1000, 0x4000 and 0x40 together. The major bit decides, and 0x40 has no effect on
    // the version.
    QTest::newRow("idea content") << 0x5040 << "1.0.0";
}

void TestDocumentObj::versionCountsTheFirstChangeBit()
{
    QFETCH(int, flags);
    QFETCH(QString, version);
    LiveDocument doc;
    QSignalSpy changed(&doc, &DocumentObj::documentChanged);
    doc.report(flags);
    QCOMPARE(doc.contentVersion(), VersionId(version));
    QCOMPARE(changed.count(), 1);
    // The signal carries the flags exactly as reported, including bits that did not decide the
    // version.
    QCOMPARE(changed.at(0).at(0).toInt(), flags);
    QVERIFY(doc.isDirty());
}

void TestDocumentObj::undoLowersTheVersionNeverBelowZero()
{
    LiveDocument doc;
    Node *resources = doc.resourcesNode();
    resources->setTitle(QStringLiteral("a")); // 0x2840: minor
    QCOMPARE(doc.contentVersion(), VersionId("0.1.0"));
    doc.undoStack()->undo();
    QCOMPARE(doc.contentVersion(), VersionId("0.0.0"));
    doc.undoStack()->redo();
    QCOMPARE(doc.contentVersion(), VersionId("0.1.0"));

    // A major change and its undo: major back, minor and patch 0.
    doc.report(0x4000);
    QCOMPARE(doc.contentVersion(), VersionId("0.1.1"));
    // Raising a part sets the lower ones to 0, so 0.1.1 becomes 1.0.0. The undo then only takes
    // the major part back and does not restore the earlier 0.1.1.
    doc.root()->createChild(Node::NodeType, QUuid::createUuid()); // 0x1002: major
    QCOMPARE(doc.contentVersion(), VersionId("1.0.0"));
    doc.undoStack()->undo();
    QCOMPARE(doc.contentVersion(), VersionId("0.0.0"));
    // Undoing at 0 stays at 0.
    doc.undoStack()->undo();
    // This undo takes back the title change, a minor one. Minor is already 0 and is held there
    // instead of going to -1.
    QCOMPARE(doc.contentVersion(), VersionId("0.0.0"));
}

void TestDocumentObj::batchesAnnounceOnceWithTheirOwnFlags()
{
    LiveDocument doc;
    QSignalSpy changed(&doc, &DocumentObj::documentChanged);
    // A batch may open in the same report that brings a change. Version and dirty state follow at
    // once; only the signal is held back.
    doc.report(0x10000 | 0x1000);
    QCOMPARE(doc.contentVersion(), VersionId("1.0.0"));
    QVERIFY(doc.isDirty());
    // Batches nest: this second opening makes the depth 2, so the first 0x20000 below only brings
    // it to 1 and stays silent, and the second one announces.
    doc.report(0x10000);
    doc.report(0x4000 | 0x40);
    doc.report(0x20000);
    QCOMPARE(changed.count(), 0);
    doc.report(0x20000);
    QCOMPARE(changed.count(), 1);
    const int first = changed.at(0).at(0).toInt();
    QVERIFY(first & 0x1000);
    QVERIFY(first & 0x4000);
    // The opening and closing bits (0x10000 and 0x20000) are bookkeeping and must not reach the
    // listeners.
    QCOMPARE(first & 0x30000, 0);

    // The next batch carries only its own flags.
    doc.report(0x10000);
    doc.report(0x2000);
    doc.report(0x20000);
    QCOMPARE(changed.count(), 2);
    // An exact match, because anything left from the first batch, such as 0x1000 or 0x4000, would
    // show up here.
    QCOMPARE(changed.at(1).at(0).toInt(), 0x2000);

    // A batch without a change bit announces nothing.
    doc.report(0x10000);
    doc.report(0x20000);
    QCOMPARE(changed.count(), 2);
}

void TestDocumentObj::strayBatchCloseDoesNotBreakLaterBatches()
{
    LiveDocument doc;
    QSignalSpy changed(&doc, &DocumentObj::documentChanged);
    // A close with no open batch must leave the depth at 0. If it fell to -1, the next opening
    // would only bring it back to 0 and the 0x2000 would be announced at once.
    doc.report(0x20000);
    doc.report(0x10000);
    doc.report(0x2000);
    QCOMPARE(changed.count(), 0);
    doc.report(0x20000);
    QCOMPARE(changed.count(), 1);
}

void TestDocumentObj::flagsWithoutChangeBitsAreSilent()
{
    LiveDocument doc;
    QSignalSpy changed(&doc, &DocumentObj::documentChanged);
    doc.report(0x40);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!doc.isDirty());
    // A report without a change bit does not clear a dirty state that was set before it.
    doc.setDirty();
    doc.report(0x100);
    QVERIFY(doc.isDirty());
    QCOMPARE(doc.contentVersion(), VersionId("0.0.0"));
    doc.emitDocumentChanged();
    // The count of 1 belongs to the explicit emit, which announces with 0x200; neither setDirty()
    // nor the 0x100 report emitted anything.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0x200);
}

void TestDocumentObj::consistencyRenamesDuplicateIdsWhenIdle()
{
    LiveDocument doc;
    LayeredNode *document = doc.documentNode();
    const QUuid shared = QUuid::createUuid();
    // Both nodes are accepted with the same id, which leaves the duplicate for the consistency
    // pass to resolve.
    Node *first = document->createChild_p(Node::NodeType, shared);
    Node *second = document->createChild_p(Node::NodeType, shared);
    QVERIFY(first && second);

    // In the middle of an undo (depth 1) the pass waits; forced, it runs.
    Node *resources = doc.resourcesNode();
    resources->setTitle(QStringLiteral("x"));
    // Starts null, so the comparison after the undo also fails if the slot never ran.
    QUuid duringUndo;
    // Connected only after the title was set, so the undo is what triggers it. The slot then runs
    // inside the undo step, the one moment when the depth is 1.
    connect(resources, qOverload<const QString &>(&Node::titleChanged), this, [&] {
        QCOMPARE(doc.undoStack()->undoDepth(), 1);
        doc.checkConsistency(false);
        duringUndo = second->id();
    });
    doc.undoStack()->undo();
    QCOMPARE(duringUndo, shared);
    // The stack's own pass after the undo checks only what the step reached (the resources' title),
    // so the duplicate waits for a full pass.
    QCOMPARE(second->id(), shared);

    doc.checkConsistency(false);
    // The earlier child keeps the shared id and the later one gets a fresh id. Lookup by id must
    // follow the renaming, as the last two checks show.
    QCOMPARE(first->id(), shared);
    QVERIFY(second->id() != shared);
    QVERIFY(!second->id().isNull());
    QCOMPARE(document->childById(shared), first);
    QCOMPARE(document->childById(second->id()), second);
}

void TestDocumentObj::autoSaveFollowsUndoneWork()
{
    // The settings container is a process-wide singleton, so this value stays in place for the
    // slots that run later.
    Velto::UIUtil::SettingsVariableContainerSingleton::instance()->setValue(
        QStringLiteral("autosavefiles"), QStringLiteral("autosavefiles"), true);
    // Declared before the document, so it is destroyed after it and the pointer handed over stays
    // valid for the document's whole life.
    AutoSaver saver;
    LiveDocument doc(&saver);
    doc.resourcesNode()->setTitle(QStringLiteral("a"));
    doc.autoSave();
    QCOMPARE(saver.saves, 1);
    // The undo brings the version below the autosaved one; the copy is stale all the same.
    doc.undoStack()->undo();
    doc.autoSave();
    QCOMPARE(saver.saves, 2);
    doc.autoSave();
    // Nothing changed since the last autosave, so the manager is not called again.
    QCOMPARE(saver.saves, 2);
    // The same version as the first copy, reached again by a different edit.
    doc.resourcesNode()->setTitle(QStringLiteral("b"));
    QCOMPARE(doc.contentVersion(), VersionId("0.1.0"));
    doc.autoSave();
    QCOMPARE(saver.saves, 3);
}

void TestDocumentObj::unchangedNeedsACleanDocument()
{
    LiveDocument doc;
    QVERIFY(doc.isUnchanged());
    doc.resourcesNode()->setTitle(QStringLiteral("a"));
    QVERIFY(!doc.isUnchanged());
    // Cleaning is enough to count as unchanged; the edited title stays. A document without any
    // nodes counts as unchanged as well.
    doc.setClean();
    QVERIFY(doc.isUnchanged());
    DocumentObj empty;
    QVERIFY(empty.isUnchanged());
}

void TestDocumentObj::embeddedImagesCountAnyCaseOfSuffix()
{
    // Without initNewDocument() there are no nodes to search, and both figures are 0.
    DocumentObj bare;
    QCOMPARE(bare.embeddedImageCount(), 0);
    QCOMPARE(bare.embeddedImageBytes(), 0);

    LiveDocument doc;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = doc.addImage(QStringLiteral("red.png"), image);
    QCOMPARE(png, QStringLiteral("red.png"));
    image.fill(Qt::blue);
    const QString jpeg = doc.addImage(QStringLiteral("blue.JPG"), image);
    // addImage() lowers the suffix, so a title in capitals can only be had by renaming the blob
    // afterwards.
    QCOMPARE(jpeg, QStringLiteral("blue.jpg"));
    doc.addData(QStringLiteral("notes.txt"), QByteArrayLiteral("hello"));
    // A new blob goes to the end of the resources, so the last child is the text just added.
    Node *upper = doc.resourcesNode()->childNodes().last();
    QCOMPARE(upper->title(), QStringLiteral("notes.txt"));
    // A blob titled in capitals is an image all the same.
    BlobNode::findBlobByTitle(doc.canvasNode(), jpeg)->setTitle(QStringLiteral("blue.JPG"));

    // Three blobs are stored, but notes.txt has no image suffix and is left out of both the count
    // and the byte sum.
    QCOMPARE(doc.embeddedImageCount(), 2);
    const int bytes = BlobNode::findBlobByTitle(doc.canvasNode(), png)->blob().size()
        + BlobNode::findBlobByTitle(doc.canvasNode(), QStringLiteral("blue.JPG"))->blob().size();
    QCOMPARE(doc.embeddedImageBytes(), bytes);
}

void TestDocumentObj::addImageAndDataEnterTheStore()
{
    LiveDocument doc;
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::green);
    const QString name = doc.addImage(QStringLiteral("leaf"), image);
    // A name without a suffix gets .png, and the returned name is the one to look the image up by.
    QCOMPARE(name, QStringLiteral("leaf.png"));
    QVERIFY(doc.hasImage(name));
    QCOMPARE(doc.image(name).size(), QSize(3, 2));

    const QString data = doc.addData(QStringLiteral("table.csv"), QByteArrayLiteral("a;b\n"));
    QCOMPARE(data, QStringLiteral("table.csv"));
    QCOMPARE(doc.data(data), QByteArrayLiteral("a;b\n"));
    // Identical bytes under another name: the stored name comes back and nothing is added.
    const int children = doc.resourcesNode()->childNodes().size();
    QCOMPARE(doc.addData(QStringLiteral("copy.csv"), QByteArrayLiteral("a;b\n")), data);
    QCOMPARE(doc.resourcesNode()->childNodes().size(), children);

    // Only the cache: no node.
    doc.addDataToCache(QStringLiteral("cached"), QByteArrayLiteral("x"));
    QCOMPARE(doc.resourcesNode()->childNodes().size(), children);
    QCOMPARE(doc.data(QStringLiteral("cached")), QByteArrayLiteral("x"));
}

void TestDocumentObj::laterImagesAreDrawnOnceWhenFirstWanted()
{
    LiveDocument doc;
    int drawn = 0;
    // Makes a drawing function that counts its own runs. The inner lambda takes the colour by
    // value because it runs long after the reference passed to the outer one has ended.
    const auto draw = [&drawn](const QColor &colour) {
        return [&drawn, colour] {
            ++drawn;
            QImage image(2, 2, QImage::Format_RGB32);
            image.fill(colour);
            return image;
        };
    };
    doc.addImageToCacheLater(QStringLiteral("a.png"), draw(Qt::red));
    doc.addImageToCacheLater(QStringLiteral("b.png"), draw(Qt::blue));
    doc.addImageToCacheLater(QStringLiteral("c.png"), draw(Qt::blue));
    // Asking whether an image exists, by name or by URL, must not draw it.
    QVERIFY(doc.hasImage(QStringLiteral("a.png")));
    QVERIFY(doc.hasImage(QUrl(QStringLiteral("b.png"))));
    QCOMPARE(drawn, 0);

    QCOMPARE(doc.image(QStringLiteral("a.png")).pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(doc.image(QUrl(QStringLiteral("a.png"))).pixel(0, 0), qRgb(255, 0, 0));
    // Two requests, one drawing: the first result is kept and serves the URL form as well.
    QCOMPARE(drawn, 1);
    // An image added under the name takes the place of the one not yet drawn.
    QImage green(1, 1, QImage::Format_RGB32);
    green.fill(Qt::green);
    doc.addImageToCache(QStringLiteral("b.png"), green);
    QCOMPARE(doc.image(QStringLiteral("b.png")).pixel(0, 0), qRgb(0, 255, 0));
    QCOMPARE(drawn, 1);

    // A copy of the store holds every image, drawn or not.
    QTextDocument text;
    doc.copyResourcesTo(&text, QSize());
    // Only c.png is drawn by the copy, taking the count from 1 to 2: a.png was drawn earlier and
    // b.png was replaced by the green image.
    QCOMPARE(drawn, 2);
    for (const char *name : { "a.png", "b.png", "c.png" })
        QVERIFY(!text.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().isNull());
}

void TestDocumentObj::settingsDirtyMakesTheDocumentDirty()
{
    LiveDocument doc;
    QPointer<DocumentSettings> settings = doc.documentSettings();
    // The dirty state passes both ways: dirty settings make the document dirty, and cleaning the
    // document cleans its settings.
    settings->setIsDirty(true);
    QVERIFY(doc.isDirty());
    doc.setClean();
    QVERIFY(!settings->isDirty());
}

DOCUMENT_TEST_MAIN(TestDocumentObj)
#include "tst_documentobj.moc"
