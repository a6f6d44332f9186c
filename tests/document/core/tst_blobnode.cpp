/*
 * Checks how blobs are stored under a document's resources node: the titles they get, the reuse of
 * equal bytes, the choice of image format, undo, and reading from XML. Most tests build a
 * LiveDocument of their own, so they share no state and can run in any order. A blob is added
 * through some node of the document, and the title that comes back is the key for later lookups of
 * the blob and its image. The count of the undo stack shows whether a call changed the document.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"
#include "foundation/io/xmltree.h"

#include "document/core/blobnode.h"
#include "document/core/canvasnode.h"
#include "document/core/documentobj.h"
#include "document/undo/blobnodeoperations.h"
#include "foundation/text/valuetext.h"

#include <QBuffer>
#include <QDomDocument>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtTest/QTest>

using namespace Velto::Document;

namespace {

// PNG keeps colours exactly, so one pixel of the single-coloured image is enough to tell which
// image the document holds.
QImage solid(Qt::GlobalColor colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A file that can't be opened gives an empty array and no error, so a caller has to make sure that
// it got something.
QByteArray readFixture(const char *name)
{
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/document/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The format is found from the bytes and not from a name, so it shows what was really encoded. The
// copy is needed because QBuffer takes a pointer to an array that isn't const.
QByteArray formatOf(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

} // namespace

class TestBlobNode : public QObject
{
    Q_OBJECT

private slots:
    void collidingTitlesGetNumbers();
    void identicalBytesReturnTheStoredTitle();
    void collisionBeforeIdenticalBytesStillCreates();
    void imageWithoutSuffixIsStoredAsPng();
    void jpegStaysJpeg();
    void undoOfSetBlobRestoresBytesAndImage();
    void equalBytesRecordNothing();
    void withoutResourcesNothingIsStored();
    void readsCompressedBase64();
    void lookupsAndDeletion();
};

// The first blob keeps the plain title. The number is put before the suffix and starts at 0, so
// the second is photo_0.png and the third photo_1.png.
void TestBlobNode::collidingTitlesGetNumbers()
{
    LiveDocument doc;
    Node *canvas = doc.canvasNode();
    QCOMPARE(BlobNode::addBlob(canvas, QStringLiteral("photo"), QStringLiteral("png"), "a"),
        QStringLiteral("photo.png"));
    QCOMPARE(BlobNode::addBlob(canvas, QStringLiteral("photo"), QStringLiteral("png"), "b"),
        QStringLiteral("photo_0.png"));
    QCOMPARE(BlobNode::addBlob(canvas, QStringLiteral("photo"), QStringLiteral("png"), "c"),
        QStringLiteral("photo_1.png"));
    QCOMPARE(doc.resourcesNode()->childNodes().size(), 3);
    // Each addition is one undo step.
    QCOMPARE(doc.undoStack()->count(), 3);
    // The text of the step names the requested title, without suffix or number, although this blob
    // was stored as photo_1.png.
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("add blob photo to resources"));
    doc.undoStack()->undo();
    QVERIFY(!BlobNode::findBlobByTitle(canvas, QStringLiteral("photo_1.png")));
    QCOMPARE(BlobNode::findBlobByTitle(canvas, QStringLiteral("photo_0.png"))->blob(), QByteArray("b"));
}

void TestBlobNode::identicalBytesReturnTheStoredTitle()
{
    LiveDocument doc;
    Node *canvas = doc.canvasNode();
    BlobNode::addBlob(canvas, QStringLiteral("one"), QStringLiteral("bin"), "same");
    const int steps = doc.undoStack()->count();
    // A caller must go on with the returned title and not the one it asked for: here "two" was
    // requested, and the bytes are found under one.bin. Neither a node nor an undo step is added.
    QCOMPARE(BlobNode::addBlob(canvas, QStringLiteral("two"), QStringLiteral("bin"), "same"),
        QStringLiteral("one.bin"));
    QCOMPARE(doc.resourcesNode()->childNodes().size(), 1);
    QCOMPARE(doc.undoStack()->count(), steps);
}

void TestBlobNode::collisionBeforeIdenticalBytesStillCreates()
{
    LiveDocument doc;
    Node *canvas = doc.canvasNode();
    BlobNode::addBlob(canvas, QStringLiteral("photo"), QStringLiteral("png"), "first");
    BlobNode::addBlob(canvas, QStringLiteral("other"), QStringLiteral("png"), "second");
    // The title collides with the first blob, which comes before the one with equal bytes.
    QCOMPARE(BlobNode::addBlob(canvas, QStringLiteral("photo"), QStringLiteral("png"), "second"),
        QStringLiteral("photo_0.png"));
    // Two of the three blobs now hold "second". The order of the stored blobs decides whether
    // equal bytes are reused, so one title for each content is not a rule to rely on.
    QCOMPARE(doc.resourcesNode()->childNodes().size(), 3);
}

void TestBlobNode::imageWithoutSuffixIsStoredAsPng()
{
    LiveDocument doc;
    const QString name = BlobNode::addImageBlob(doc.canvasNode(), QStringLiteral("chart"), solid(Qt::red));
    QCOMPARE(name, QStringLiteral("chart.png"));
    BlobNode *blob = BlobNode::findBlobByTitle(doc.canvasNode(), name);
    QCOMPARE(formatOf(blob->blob()), QByteArray("png"));
    QVERIFY(doc.hasImage(name));
    // An unknown suffix falls back to PNG as well.
    QCOMPARE(BlobNode::addImageBlob(doc.canvasNode(), QStringLiteral("chart.xyz"), solid(Qt::blue)),
        QStringLiteral("chart_0.png"));
}

void TestBlobNode::jpegStaysJpeg()
{
    const QByteArray fixture = readFixture("footer.jpg");
    QVERIFY(!fixture.isEmpty());
    QImage photo;
    QVERIFY(photo.loadFromData(fixture));

    LiveDocument doc;
    const QString name = doc.addImage(QStringLiteral("photo.jpg"), photo);
    QCOMPARE(name, QStringLiteral("photo.jpg"));
    const QByteArray stored = BlobNode::findBlobByTitle(doc.canvasNode(), name)->blob();
    // A QImage carries no encoded bytes, so the stored JPEG is a new encoding of the pixels. For
    // that reason the format is compared here and not the bytes of the fixture.
    QCOMPARE(formatOf(stored), QByteArray("jpeg"));
    QCOMPARE(doc.embeddedImageCount(), 1);

    // The suffix in capitals keeps the format too.
    QCOMPARE(BlobNode::imageFormatForName(QStringLiteral("PHOTO.JPEG")), QByteArray("JPEG"));

    // The external tool is a second opinion, independent of Qt's own detection. Where it is absent
    // the test ends as skipped, after the checks above have already run.
    const QString fileTool = QStandardPaths::findExecutable(QStringLiteral("file"));
    if (fileTool.isEmpty())
        QSKIP("file is not installed (scripts/install-deps.sh installs it)");
    QTemporaryFile written;
    QVERIFY(written.open());
    written.write(stored);
    // The bytes must leave the program's buffer before another process reads the file.
    written.flush();
    QProcess file;
    // With -b the tool leaves out the file name, so its output begins with the type, as the check
    // below expects.
    file.start(fileTool, { QStringLiteral("-b"), written.fileName() });
    QVERIFY(file.waitForFinished(30000));
    QVERIFY2(file.readAllStandardOutput().startsWith("JPEG image data"), "file does not see a JPEG");
}

void TestBlobNode::undoOfSetBlobRestoresBytesAndImage()
{
    LiveDocument doc;
    QByteArray red;
    // Both encodings are made beforehand, so that the bytes after undo and redo can be compared
    // exactly.
    Velto::UIUtil::imageToByteArray(solid(Qt::red), QStringLiteral("PNG"), red);
    QByteArray blue;
    Velto::UIUtil::imageToByteArray(solid(Qt::blue), QStringLiteral("PNG"), blue);
    const QString name
        = BlobNode::addBlob(doc.canvasNode(), QStringLiteral("swatch"), QStringLiteral("png"), red);
    BlobNode *blob = BlobNode::findBlobByTitle(doc.canvasNode(), name);
    blob->setState(Node::Live);
    QCOMPARE(doc.image(name).pixelColor(0, 0), QColor(Qt::red));

    QSignalSpy changed(blob, qOverload<const QByteArray &>(&BlobNode::blobChanged));
    blob->setBlob(blue);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("set blob"));
    QCOMPARE(doc.image(name).pixelColor(0, 0), QColor(Qt::blue));
    doc.undoStack()->undo();
    QCOMPARE(blob->blob(), red);
    QCOMPARE(doc.image(name).pixelColor(0, 0), QColor(Qt::red));
    // One signal comes from setBlob and one from the undo; the redo follows only after this count.
    QCOMPARE(changed.count(), 2);
    doc.undoStack()->redo();
    QCOMPARE(blob->blob(), blue);
}

void TestBlobNode::equalBytesRecordNothing()
{
    LiveDocument doc;
    BlobNode *blob = BlobNode::createBlob(doc.resourcesNode());
    QVERIFY(blob);
    QCOMPARE(blob->type(), 65);
    blob->setBlob("x");
    const int steps = doc.undoStack()->count();
    // The comparison is with the stored bytes, so setting the same value again must leave the
    // number of steps as it was.
    blob->setBlob("x");
    QCOMPARE(doc.undoStack()->count(), steps);
    // Bytes that are no image are kept but not entered as an image.
    QCOMPARE(blob->blob(), QByteArray("x"));
    QVERIFY(!doc.hasImage(blob->title()));
}

void TestBlobNode::withoutResourcesNothingIsStored()
{
    Node lonely;
    // A node outside a document has no resources to store in, and neither has a null pointer. Both
    // give an empty title, which callers can test for.
    QVERIFY(BlobNode::addBlob(&lonely, QStringLiteral("a"), QStringLiteral("b"), "c").isEmpty());
    QVERIFY(BlobNode::addBlob(nullptr, QStringLiteral("a"), QStringLiteral("b"), "c").isEmpty());
    QVERIFY(BlobNode::addImageBlob(&lonely, QStringLiteral("a"), QImage()).isEmpty());
}

void TestBlobNode::readsCompressedBase64()
{
    QDomDocument dom;
    QVERIFY(dom.setContent(readFixture("blobz64.xml")));
    LiveDocument doc;
    BlobNode *blob = BlobNode::createBlob(doc.resourcesNode());
    // The title is set before the bytes are read, and the image is then found in the document
    // under that title.
    blob->setTitle(QStringLiteral("footer.jpg"));
    IdPairList pairs;
    blob->readXml(Velto::Util::XmlTree::fromDom(dom).documentElement(), pairs, 0, 0, 0);
    QCOMPARE(blob->blob(), readFixture("footer.jpg"));
    QVERIFY(doc.hasImage(QStringLiteral("footer.jpg")));

    // Damaged text stores nothing bigger than it can hold and does not crash.
    QDomDocument damaged;
    QVERIFY(damaged.setContent(QByteArrayLiteral("<blob><blobz64><![CDATA[/////w==]]></blobz64></blob>")));
    // This blob belongs to no document, so reading must also work where there is nowhere to enter
    // an image.
    BlobNode other;
    other.readXml(Velto::Util::XmlTree::fromDom(damaged).documentElement(), pairs, 0, 0, 0);
    QVERIFY(other.blob().isEmpty());
}

void TestBlobNode::lookupsAndDeletion()
{
    LiveDocument doc;
    const QString name = BlobNode::addBlob(doc.canvasNode(), QStringLiteral("n"), QStringLiteral("txt"), "1");
    BlobNode *blob = BlobNode::findBlobByTitle(doc.canvasNode(), name);
    QVERIFY(blob);
    QCOMPARE(BlobNode::findBlobById(doc.rootNode(), blob->id()), blob);
    QVERIFY(!BlobNode::findBlobById(doc.rootNode(), QUuid::createUuid()));
    // The canvas has this id, but it is not a blob, so the lookup answers null just as it does for
    // an unknown id.
    QVERIFY(!BlobNode::findBlobById(doc.rootNode(), doc.canvasNode()->id()));

    NodeOpVector ops;
    blob->appendRebuildOps(ops);
    // The bytes are restored by the last operation of the list.
    QCOMPARE(ops.last()->className(), QStringLiteral("BlobNodeBlobOp"));
    // The operations were never pushed on an undo stack, so the caller owns them and deletes them
    // here.
    qDeleteAll(ops);

    doc.resourcesNode()->deleteChild(blob);
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("delete blob"));
    QVERIFY(!BlobNode::findBlobByTitle(doc.canvasNode(), name));
    doc.undoStack()->undo();
    // After deletion and undo the blob is looked up again by title; the pointer from before the
    // deletion is not used any more.
    BlobNode *back = BlobNode::findBlobByTitle(doc.canvasNode(), name);
    QVERIFY(back);
    QCOMPARE(back->blob(), QByteArray("1"));
}

DOCUMENT_TEST_MAIN(TestBlobNode)
#include "tst_blobnode.moc"
