/*
 * Checks a store that keeps images and byte data under a type number plus a name, and can pass
 * lookups to an owning store. Each test builds fresh stores, fills them through the adding calls
 * and reads them back by name or by URL. The copy tests push the content into a QTextDocument and
 * ask the document for it, so they see both the names and the sizes that arrive there. Type 2 is
 * the image type of QTextDocument, and 101 is the number under which byte data is filed.
 */
#include "richtext/resourcecontainer.h"

#include <QImage>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

using Velto::UIUtil::ResourceContainer;

namespace {

QImage filled(int w, int h, QColor colour = Qt::red)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Records what reaches the virtual entry points, as the document object's overrides do.
class Recording : public ResourceContainer
{
public:
    using ResourceContainer::ResourceContainer;
    void addResource(int type, const QString &name, const QVariant &value) override
    {
        // The key is recorded before the base class stores the value, in the form type, dash,
        // name, such as "2-i".
        added << ResourceContainer::resourceKey(type, name);
        ResourceContainer::addResource(type, name, value);
    }
    QStringList added;
};

} // namespace

class TestResourceContainer : public QObject
{
    Q_OBJECT
private slots:
    void imagesAndDataAreKeptApart();
    void urlFormUsesDecodedPath();
    void dataOfImageUsesConversion();
    void addingReplaces();
    void ownerAnswersLookups();
    void helpersGoThroughVirtuals();
    void copyScalesLargeImages();
    void copyWithNullMaximumKeepsSizes();
    void copyTakesDataAndSkipsKeysWithoutDash();
};

void TestResourceContainer::imagesAndDataAreKeptApart()
{
    ResourceContainer store;
    QCOMPARE(store.addImage("pic1.png", filled(3, 4)), QString("pic1.png"));
    QVERIFY(store.hasImage("pic1.png"));
    QVERIFY(store.hasImage(QUrl("pic1.png")));
    QCOMPARE(store.image(QUrl("pic1.png")).size(), QSize(3, 4));
    QVERIFY(!store.hasData("pic1.png"));
    QVERIFY(store.data("pic1.png").isEmpty());

    QCOMPARE(store.addData("blob", QByteArray("abc")), QString("blob"));
    QVERIFY(store.hasData(QUrl("blob")));
    QCOMPARE(store.data("blob"), QByteArray("abc"));
    QVERIFY(!store.hasImage("blob"));
    QVERIFY(store.image("blob").isNull());
    QVERIFY(!store.resource(2, QString("missing")).isValid());
    QVERIFY(store.hasResource(2, QString("pic1.png")));
}

void TestResourceContainer::urlFormUsesDecodedPath()
{
    ResourceContainer store;
    store.addImage("my picture ä.png", filled(2, 2));
    // The percent codes stand for blanks and for the two UTF-8 bytes of "ä", so only the decoded
    // path equals the name stored above.
    const QUrl encoded("my%20picture%20%C3%A4.png");
    QVERIFY(store.hasImage(encoded));
    QCOMPARE(store.image(encoded).size(), QSize(2, 2));
    QVERIFY(store.hasResource(2, encoded));
    QVERIFY(store.resource(2, encoded).isValid());
}

void TestResourceContainer::dataOfImageUsesConversion()
{
    ResourceContainer store;
    // A value stored under the data type that is no byte array: converted where the toolkit can.
    store.addResource(ResourceContainer::DataType, "text", QString("hello"));
    QCOMPARE(store.data("text"), QByteArray("hello"));
    store.addResource(ResourceContainer::DataType, "image", filled(1, 1));
    // QVariant has no conversion from an image to bytes, so the answer is empty rather than
    // encoded picture data.
    QCOMPARE(store.data("image"), QByteArray());
}

void TestResourceContainer::addingReplaces()
{
    ResourceContainer store;
    store.addImage("a", filled(1, 1));
    store.addImage("a", filled(5, 6));
    QCOMPARE(store.image("a").size(), QSize(5, 6));
}

void TestResourceContainer::ownerAnswersLookups()
{
    ResourceContainer owner;
    ResourceContainer child(&owner);
    owner.addImage("only-owner", filled(1, 1));
    QVERIFY(child.hasImage("only-owner"));
    child.addImage("both", filled(2, 2));
    // Adding through the child also fills the owner, so lookups agree from both sides.
    QVERIFY(owner.hasImage("both"));

    // Only what went in through the child is copied from it.
    QTextDocument doc;
    child.copyResourcesTo(&doc, QSize());
    QVERIFY(doc.resource(2, QUrl("both")).isValid());
    QVERIFY(!doc.resource(2, QUrl("only-owner")).isValid());
}

void TestResourceContainer::helpersGoThroughVirtuals()
{
    Recording store;
    store.addImage("i", filled(1, 1));
    store.addData("d", "x");
    // Both helpers must reach the virtual addResource exactly once; a helper writing to the store
    // directly would leave its key out of this list.
    QCOMPARE(store.added, QStringList({ "2-i", "101-d" }));
}

void TestResourceContainer::copyScalesLargeImages()
{
    ResourceContainer store;
    store.addImage("wide", filled(400, 200));
    store.addImage("small", filled(50, 50));
    QTextDocument doc;
    store.copyResourcesTo(&doc, QSize(100, 100));
    // 400x200 has to fit into 100x100 with its proportions kept: both sides shrink by four, giving
    // 100x50. The 50x50 image fits already and is not enlarged.
    QCOMPARE(doc.resource(2, QUrl("wide")).value<QImage>().size(), QSize(100, 50));
    QCOMPARE(doc.resource(2, QUrl("small")).value<QImage>().size(), QSize(50, 50));
}

void TestResourceContainer::copyWithNullMaximumKeepsSizes()
{
    ResourceContainer store;
    store.addImage("wide", filled(400, 200));
    QTextDocument doc;
    // QSize(0, 0) is null yet valid, unlike the default QSize() of -1 by -1, and it must mean no
    // limit instead of shrinking images to nothing.
    store.copyResourcesTo(&doc, QSize(0, 0));
    QCOMPARE(doc.resource(2, QUrl("wide")).value<QImage>().size(), QSize(400, 200));
}

void TestResourceContainer::copyTakesDataAndSkipsKeysWithoutDash()
{
    ResourceContainer store;
    store.addData("raw-part.bin", "xyz");
    store.addResource(2, "with space.png", filled(4, 4));
    QTextDocument doc;
    store.copyResourcesTo(&doc, QSize(2, 2));
    // The name after the first dash keeps its own dashes.
    QCOMPARE(doc.resource(101, QUrl("raw-part.bin")).toByteArray(), QByteArray("xyz"));
    QCOMPARE(doc.resource(2, QUrl("with space.png", QUrl::TolerantMode)).value<QImage>().size(), QSize(2, 2));
    // No result to compare here: the call passes if it returns without touching the null document.
    store.copyResourcesTo(nullptr, QSize());
}

// The Q_OBJECT class is defined in this source file, so its generated moc code is included after
// it.
QTEST_MAIN(TestResourceContainer)
#include "tst_resourcecontainer.moc"
