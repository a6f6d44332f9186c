/*
 * Tests the shape registry from its built-in entries to files found in a user folder. A test that
 * needs a registry gets a new one bound to its own folder, so files meant for the automatic scan
 * must be written before the registry is made, while files for a direct load can be written later.
 * The results are checked through lookups, counts of listed shapes and the recorded load messages,
 * and in two tests also by painting. The registry is a single shared object, so it is deleted
 * after each test and no shape or message reaches the next one.
 */
#include "foundation/geometry/vec2dlist.h"
#include "shapes/outlineshape.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapeimage.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapepicture.h"
#include "shapes/shapepolygon.h"
#include "shapes/shapesfactory.h"

#include "shapetesthelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Velto::ShapeLib;
using Velto::UIUtil::Vec2DList;

namespace {

// The registry is a process-wide service; each test makes a fresh one on its own folder and never
// touches the user's shapes folder.
ShapesFactory *freshFactory(const QString &folder)
{
    // instance() ignores its folder while a registry exists, as builtIns checks, so the old one
    // must go first. This relies on the deletion also clearing the shared pointer; otherwise the
    // next line would hand back a dead object.
    delete ShapesFactory::instance(QString());
    return ShapesFactory::instance(folder);
}

// QVERIFY and QCOMPARE return from this helper only. After a failed write the calling test is
// marked as failed but still runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The connections go in as ready-made point elements beside the outline, and none are written by
// default. The svg prefix is used without being declared, so the reader has to accept that. The
// arguments are pasted in unescaped: an apostrophe in points would end the attribute early.
QByteArray shapeFile(const QByteArray &name, const QByteArray &points, const QByteArray &connections = "")
{
    return "<?xml version='1.0'?>\n<shape>\n  <name>" + name + "</name>\n" + connections
        + "  <outline><svg:polygon points='" + points + "'/></outline>\n</shape>\n";
}

QString fixture(const QString &name)
{
    // The directory macro must expand to a string literal, because it is joined with the next
    // literal at compile time.
    return QStringLiteral(VELTO_TEST_DATA_DIR "/shapes/") + name;
}

} // namespace

class TestShapesFactory : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and after each data row, also when a check
    // failed and the function returned early.
    void cleanup() { delete ShapesFactory::instance(QString()); }

    void builtIns()
    {
        QTemporaryDir empty;
        ShapesFactory *factory = freshFactory(empty.path());
        QCOMPARE(ShapesFactory::instance(QStringLiteral("/ignored")), factory);
        for (const char *key : { "bubble", "ellipsoid", "circle", "ellipse", "rectangle", "square", "text",
                 "image", "roundedrectangle", "roundedsquare", "roundedsquaregradient", "diamond", "star" })
            QVERIFY2(factory->shape(QLatin1String(key)), key);

        // The entry is found under the key "image" although the shape calls itself "imagedummy".
        // It is also left out of the listing, which is why 13 keys are found above but only 12
        // shapes are listed.
        Shape *image = ShapesFactory::findShape(QStringLiteral("image"));
        QVERIFY(dynamic_cast<ShapeImageDummy *>(image));
        QCOMPARE(image->name(), QStringLiteral("imagedummy"));
        const QVector<Shape *> listed = ShapesFactory::allListedShapes();
        QCOMPARE(listed.size(), 12);
        QVERIFY(!listed.contains(image));

        // Keys are lower case and the lookup does not fold the case of its argument.
        QVERIFY(!factory->shape(QStringLiteral("Circle")));
        // cloneByName also takes the lower-case type name. Clones belong to the caller, hence the
        // unique_ptr, while shape() returns the registered object itself, which must not be
        // deleted here.
        std::unique_ptr<Shape> circle(factory->cloneByName(QStringLiteral("shapecircle")));
        QVERIFY(circle);
        QCOMPARE(circle->typeName(), QStringLiteral("ShapeCircle"));
        QVERIFY(circle.get() != factory->shape(QStringLiteral("circle")));
        std::unique_ptr<Shape> byDefault(factory->cloneDefault());
        QVERIFY(byDefault->isEqual(factory->shape(QStringLiteral("circle"))));
        QVERIFY(!factory->cloneByName(QStringLiteral("nothing")));

        Shape *star = factory->shape(QStringLiteral("star"));
        QCOMPARE(ShapesFactory::findShapeByUuid(star->uuid()), star);
        QVERIFY(!factory->shapeByUuid(QUuid::createUuid()));
        QCOMPARE(static_cast<ShapePolygon *>(star)->points().count(), 10);
    }

    void listForm()
    {
        QTemporaryDir empty;
        ShapesFactory *factory = freshFactory(empty.path());
        // Both directions accept "nothing": an empty list gives no shape and a null shape gives an
        // empty list.
        QVERIFY(!factory->fromStringList({}));
        QVERIFY(factory->toStringList(nullptr).isEmpty());

        // The list starts with the type name, followed by pairs of key and value. The title
        // location must be set on a copy: the result has 2 while the registered ellipse keeps 0.
        std::unique_ptr<Shape> ellipse(
            factory->fromStringList({ "ShapeEllipse", "type", "ellipse", "txtl", "2" }));
        QVERIFY(dynamic_cast<ShapeEllipse *>(ellipse.get()));
        QCOMPARE(ellipse->titleLocation(), 2);
        QCOMPARE(factory->shape(QStringLiteral("ellipse"))->titleLocation(), 0);

        // ShapeCube is an existing class, yet its name alone gives no shape here.
        QVERIFY(!factory->fromStringList({ "ShapeCube" }));
        std::unique_ptr<Shape> polygon(factory->fromStringList({ "ShapePolygon", "txtl", "1" }));
        QVERIFY(dynamic_cast<ShapePolygon *>(polygon.get()));
        QVERIFY(!static_cast<ShapePolygon *>(polygon.get())->points().isEmpty()); // a registered one

        // Round trip of a shape that is not in the registry: the pixels have to travel inside the
        // list, since there is no entry to look them up from.
        ShapeImage image;
        QImage pixels(4, 2, QImage::Format_ARGB32);
        pixels.fill(Qt::red);
        image.setImage(pixels);
        const QStringList list = factory->toStringList(&image);
        QCOMPARE(list.first(), QStringLiteral("ShapeImage"));
        std::unique_ptr<Shape> read(factory->fromStringList(list));
        QVERIFY(read && read->isEqual(&image));
    }

    void uniqueNames()
    {
        QTemporaryDir empty;
        ShapesFactory *factory = freshFactory(empty.path());
        // The three shapes share one name on purpose. The first keeps "cloud", the second takes
        // "cloud (1)" and the third has to move on to "cloud (2)", even though the second is dead
        // by then.
        auto *first = new ShapePolygon;
        first->setName(QStringLiteral("cloud"));
        auto *second = new ShapePolygon;
        second->setName(QStringLiteral("cloud"));
        auto *third = new ShapePolygon;
        third->setName(QStringLiteral("cloud"));
        factory->addShape(first);
        factory->addShape(second);
        delete second; // a dead entry still takes its key
        factory->addShape(third);
        QCOMPARE(first->name(), QStringLiteral("cloud"));
        QCOMPARE(third->name(), QStringLiteral("cloud (2)"));
        QCOMPARE(factory->shape(QStringLiteral("cloud (2)")), third);
        // The key of the deleted shape is still taken, but looking it up gives null instead of a
        // dangling pointer. The listing drops such entries too.
        QVERIFY(!factory->shape(QStringLiteral("cloud (1)")));
        QVERIFY(!factory->listedShapes().contains(nullptr));
    }

    void titleLocationForAll()
    {
        QTemporaryDir empty;
        ShapesFactory *factory = freshFactory(empty.path());
        factory->setTitleLocationForAll(1);
        for (Shape *shape : factory->listedShapes())
            QCOMPARE(shape->titleLocation(), 1);
        // The call changes the shapes registered at that moment and is not remembered as a
        // default, so a shape added afterwards keeps its own 0.
        auto *later = new ShapePolygon;
        later->setName(QStringLiteral("later"));
        factory->addShape(later);
        QCOMPARE(later->titleLocation(), 0);
    }

    void userShapes()
    {
        // All files must be in place before the registry is made, because it reads the folder
        // then. The points of "Rect" span 10 by 20 and each axis is scaled separately, so 10,20
        // becomes 0.5,0.5; the pieces "5" and "1,2,3" are dropped. Of the connection points, "abc"
        // counts as 0, so 2,0 in an extent of 4 by 2 becomes 0,-0.5.
        QTemporaryDir folder;
        writeFile(folder.filePath("a.shape"),
            shapeFile("Rect", "0,0 10,0 10,20 0,20 5 1,2,3",
                "  <point x='0' y='0'/><point x='4' y='2'/><point x='2' y='abc'/>\n"));
        QVERIFY(QFile::copy(fixture("cloud.svg"), folder.filePath("b.svg")));
        // A file with another suffix is passed over silently; the empty message list below depends
        // on that.
        writeFile(folder.filePath("c.txt"), "not a shape");
        writeFile(folder.filePath("star.shape"), shapeFile("Star", "0,0 1,1 0,1"));
        ShapesFactory *factory = freshFactory(folder.path());
        QVERIFY(factory->loadMessages().isEmpty());

        auto *rect = dynamic_cast<ShapePolygon *>(factory->shape(QStringLiteral("rect")));
        QVERIFY(rect);
        // Each list is fitted into the unit box on its own; pieces that are no pair are skipped.
        QCOMPARE(rect->points(), Vec2DList(QStringLiteral("-0.5,-0.5 0.5,-0.5 0.5,0.5 -0.5,0.5")));
        QCOMPARE(
            rect->connections().toString(), Vec2DList(QStringLiteral("-0.5,-0.5 0.5,0.5 0,-0.5")).toString());

        auto *picture = dynamic_cast<ShapePicture *>(factory->shape(QStringLiteral("b")));
        QVERIFY(picture);
        QCOMPARE(picture->displayName(), QStringLiteral("b"));
        QVERIFY(picture->isRecolourable());
        // The user's star replaces the built-in one.
        QCOMPARE(static_cast<ShapePolygon *>(factory->shape(QStringLiteral("star")))->points().count(), 3);
        // 12 built-in shapes plus "rect" and "b". The user's star takes over an existing key and
        // adds nothing to the count.
        QCOMPARE(factory->listedShapes().size(), 14);

        // The drawing from the real SVG program draws in the idea's colour.
        ShapeDrawData d(QMatrix(), QString(), QFont(), 0);
        d.setFillColor(QColor(0, 160, 80));
        // The centre is set after the layout, because the layout can write a centre of its own
        // into the data.
        picture->applyTitleLayout(1.0, &d);
        d.setCentre(QPointF(100, 100));
        QImage image = ShapeTest::blankImage(200, 200);
        QPainter painter(&image);
        picture->paintScaled(&painter, &d, 160.0, false, false, true, false, 1.0, 0);
        painter.end();
        const QRect painted = ShapeTest::paintedRect(image);
        // A drawing twice as wide as high, scaled to 160 and centred on 100,100, covers 160 by 80
        // pixels from 20,60.
        QVERIFY(QRect(20, 60, 160, 80).contains(painted));
        QVERIFY(painted.width() > 120);
        // Point 110,60 of a 200 by 100 drawing lands on 20 + 88 and 60 + 48, that is pixel
        // 108,108, which must show the fill colour set above.
        QCOMPARE(image.pixelColor(20 + 110 * 160 / 200, 60 + 60 * 80 / 100), QColor(0, 160, 80));
    }

    void loadShapeFile()
    {
        QTemporaryDir folder;
        ShapesFactory *factory = freshFactory(folder.path());
        QVERIFY(!factory->loadShapeFile(folder.filePath("missing.shape")));
        // The content is a valid shape, so the suffix alone causes the refusal.
        writeFile(folder.filePath("x.txt"), shapeFile("x", "0,0 1,1"));
        QVERIFY(!factory->loadShapeFile(folder.filePath("x.txt")));
        // The suffix is matched in any case, and the name is the part before the first dot in
        // lower case: "Cloud.Big.SVG" gives "cloud".
        QVERIFY(QFile::copy(fixture("cloud.svg"), folder.filePath("Cloud.Big.SVG")));
        std::unique_ptr<Shape> shape(factory->loadShapeFile(folder.filePath("Cloud.Big.SVG")));
        QVERIFY(dynamic_cast<ShapePicture *>(shape.get()));
        QCOMPARE(shape->name(), QStringLiteral("cloud"));
        std::unique_ptr<Shape> arrow(factory->loadShapeFile(fixture("arrow.shape")));
        auto *polygon = dynamic_cast<ShapePolygon *>(arrow.get());
        QVERIFY(polygon);
        QCOMPARE(polygon->name(), QStringLiteral("arrow"));
        QCOMPARE(polygon->points().count(), 7);
        QCOMPARE(polygon->points().boundingRectF(), QRectF(-0.5, -0.5, 1, 1));
        // A flat extent is only centred.
        QCOMPARE(polygon->connections().toString(), Vec2DList(QStringLiteral("-0.5,0 0.5,0")).toString());
        writeFile(folder.filePath("nooutline.shape"), "<shape><name>n</name></shape>");
        QVERIFY(!factory->loadShapeFile(folder.filePath("nooutline.shape")));
        // Three loads were refused in this test, but only one of them leaves a message.
        QCOMPARE(factory->loadMessages().size(), 1);
    }

    void badFilesAreSkipped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");

        // The polygon element is never closed, so the parser first notices the mismatch at the
        // closing shape tag on the fourth line.
        QTest::newRow("malformed")
            << "bad.shape"
            << QByteArray("<shape>\n  <name>bad</name>\n  <svg:polygon points='0,0 1,1'>\n</shape>")
            << "line 4, column";
        // The nesting goes far past the limit, so the reader has to give up early instead of
        // following all 20000 levels.
        QByteArray deep = "<shape>";
        for (int i = 0; i < 20000; ++i)
            deep += "<g>";
        QTest::newRow("deep") << "deep.shape" << deep << "nested more than 64";
        // The leading pair plus maxPoints more makes exactly one point too many.
        QByteArray many = "0,0";
        for (int i = 0; i < ShapePolygon::maxPoints; ++i)
            many += " 1,1";
        QTest::newRow("many points") << "many.shape" << shapeFile("many", many) << "more than 20000 points";
        QByteArray connections;
        // The loop includes maxPoints itself, so again there is one too many; the outline is valid
        // and cannot be the cause.
        for (int i = 0; i <= ShapePolygon::maxPoints; ++i)
            connections += "<point x='1' y='1'/>";
        QTest::newRow("many connections")
            << "conn.shape" << shapeFile("conn", "0,0 1,1", connections) << "connection points";
        QTest::newRow("large") << "large.shape" << QByteArray(ShapesFactory::maxShapeFileSize + 1, ' ')
                               << "too large";
        QByteArray deepSvg = "<svg xmlns='http://www.w3.org/2000/svg'>";
        for (int i = 0; i < 20000; ++i)
            deepSvg += "<g>";
        QTest::newRow("deep drawing") << "deep.svg" << deepSvg << "nested more than 128";
        QTest::newRow("broken drawing")
            << "broken.svg" << QByteArray("<svg>\n<rect></svg>") << "line 2, column";
        // The length is given explicitly because the first byte is zero and would otherwise end
        // the array at once.
        QTest::newRow("binary drawing") << "binary.svg" << QByteArray("\x00\x01\x02\xff\xfe", 5) << "line 1";
    }

    void badFilesAreSkipped()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir folder;
        writeFile(folder.filePath(name), content);
        // A good file after the bad one still loads.
        writeFile(folder.filePath("zz.shape"), shapeFile("good", "0,0 1,0 1,1"));
        // This has to be announced before the registry is made, since the warning comes while the
        // folder is read. An announced message that never arrives fails the test. Name and message
        // are escaped so that their dots match literally.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                QRegularExpression::escape(name) + ".*" + QRegularExpression::escape(message)));
        ShapesFactory *factory = freshFactory(folder.path());
        QVERIFY(factory->shape(QStringLiteral("good")));
        // 12 built-in shapes plus the good one; the refused file adds none.
        QCOMPARE(factory->listedShapes().size(), 13);
        QCOMPARE(factory->loadMessages().size(), 1);
        QVERIFY2(
            factory->loadMessages().first().contains(message), qPrintable(factory->loadMessages().first()));
    }

    void mutatedFilesNeverCrash()
    {
        // A short fuzz run over the two file kinds: whatever the damage, a file loads or is refused.
        QTemporaryDir folder;
        ShapesFactory *factory = freshFactory(folder.path());
        // The fixed seed gives the same sequence of damage on each run, so a failure can be
        // repeated.
        QRandomGenerator random(20240611);
        // Silences the log while hundreds of damaged files are loaded; the returned handler is
        // kept so that it can be put back after the loop.
        const QtMessageHandler previous
            = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        int loaded = 0;
        for (const QString &name : { QStringLiteral("arrow.shape"), QStringLiteral("cloud.svg") }) {
            QFile source(fixture(name));
            QVERIFY(source.open(QIODevice::ReadOnly));
            const QByteArray original = source.readAll();
            for (int round = 0; round < 400; ++round) {
                QByteArray bytes = original;
                const int edits = 1 + random.bounded(8);
                // One to eight edits. Removals can use up all bytes, and then there is no position
                // left to pick, so the loop stops.
                for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
                    const int at = random.bounded(bytes.size());
                    switch (random.bounded(4)) {
                    case 0:
                        bytes[at] = char(random.bounded(256));
                        break;
                    case 1:
                        // The string has 17 characters, so the index 0 to 16 never reaches its
                        // closing zero. They are markup signs and pieces of numbers, chosen to
                        // upset both the XML and the number reading.
                        bytes.insert(at, "<>\"',& -1e308 nan"[random.bounded(17)]);
                        break;
                    case 2:
                        bytes.remove(at, random.bounded(20));
                        break;
                    default:
                        bytes.insert(at, bytes.mid(random.bounded(bytes.size()), random.bounded(60)));
                        break;
                    }
                }
                // The original suffix is kept because it selects the reader, for example
                // "m12.svg".
                const QString path
                    = folder.filePath(QStringLiteral("m%1.").arg(round) + QFileInfo(name).suffix());
                writeFile(path, bytes);
                std::unique_ptr<Shape> shape(factory->loadShapeFile(path));
                if (!shape)
                    continue;
                ++loaded;
                // A file that still loads must also survive layout and painting, since odd
                // coordinates may only matter there.
                ShapeDrawData d(QMatrix(), QStringLiteral("Title"), QFont(), 0);
                shape->applyTitleLayout(100.0, &d);
                QImage image = ShapeTest::blankImage(120, 120);
                QPainter painter(&image);
                shape->paintScaled(&painter, &d, 100.0, false, false, true, false, 0.5, 0);
            }
        }
        qInstallMessageHandler(previous);
        // Guards against a run in which each file is refused and nothing is ever painted.
        QVERIFY(loaded > 0);
    }

    void missingFolder()
    {
        // A missing folder is no error: the built-in shapes are there and no message is recorded.
        ShapesFactory *factory = freshFactory(QStringLiteral("/nonexistent/velto/shapes"));
        QCOMPARE(factory->listedShapes().size(), 12);
        QVERIFY(factory->loadMessages().isEmpty());
    }
};

// The test class is declared in a source file, so its generated meta-object code has to be
// included below.
QTEST_MAIN(TestShapesFactory)
#include "tst_shapesfactory.moc"
