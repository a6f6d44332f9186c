/*
 * Tests a picture shape that draws an SVG and replaces a marked fill with the colour of the idea
 * it belongs to. One ShapePicture may serve many ideas, so the per-idea colour and recoloured
 * drawing live in ShapeDrawData, where applyTitleLayout() puts them in values 0 and 1 for paint()
 * to use. Most tests set a drawing, paint it with paintPicture() and read single pixels whose
 * place in the drawing is known. The rest cover the stored forms, drawings that must be refused,
 * references to outside files, embedded images and how many recoloured drawings are kept.
 */
#include "shapes/shapedrawdata.h"
#include "shapes/shapepicture.h"

#include "shapetesthelpers.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <atomic>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace Velto::ShapeLib;

namespace {

QString fixture(const QString &name)
{
    // The data directory is a string literal supplied by the build and joined to the path at
    // compile time. A file that can't be opened gives an empty string, which the caller has to
    // check for.
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/shapes/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// A 200 by 100 drawing: the left half carries the recolouring mark, the right half is blue.
QString twoHalves(const QString &mark = QStringLiteral("fill:#ff00ff"))
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'>"
                          "<rect x='0' y='0' width='100' height='100' style='%1'/>"
                          "<rect x='100' y='0' width='100' height='100' style='fill:#0000ff'/></svg>")
        .arg(mark);
}

// Sets the fill alone. Values 0 and 1 stay unset until applyTitleLayout() runs, so data fresh from
// here also stands for an idea that has not been laid out.
ShapeDrawData ideaData(const QColor &fill)
{
    ShapeDrawData d;
    d.setFillColor(fill);
    return d;
}

// Draws the picture the way the canvas does: scaled from its 256 box, centred at 148 of a 296 square.
QImage paintPicture(const ShapePicture &picture, const ShapeDrawData &data)
{
    // The margin is (296 - 256) / 2 = 20 pixels. A square drawing fills (20, 20) to (276, 276),
    // while a 2:1 drawing is 128 high and starts at y = 148 - 64 = 84.
    QImage image = ShapeTest::blankImage(296, 296);
    // Painting works on a copy, so moving the centre does not alter the caller's data between
    // paints.
    ShapeDrawData d(data);
    d.setCentre(QPointF(148, 148));
    QPainter painter(&image);
    picture.paint(&painter, QSizeF(256, 256), d, 1.0, false, false, false, false, 1.0, 0);
    return image;
}

// A 100 by 100 drawing: a blue square in the left half and whatever more is given.
QString drawing(const QString &more, const QString &prologue = QString())
{
    // The parts are joined with + and not with arg(), so a %1 inside them survives for the test to
    // fill in later. The prologue goes before the root element, where a style sheet instruction
    // belongs.
    return prologue
        + QStringLiteral(
            "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
            " viewBox='0 0 100 100'><rect x='0' y='0' width='50' height='100' style='fill:#0000ff'/>")
        + more + QStringLiteral("</svg>");
}

// An image in the right half of drawing().
QString imageElement(const QString &href)
{
    return QStringLiteral("<image x='50' y='0' width='50' height='100' xlink:href='%1'/>").arg(href);
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    // The buffer writes into the array in memory, so no image file is needed.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage redImage(int width, int height)
{
    // One bit per pixel keeps even 5000 by 5000 at about 3 MB, where 32 bits would take 100 MB.
    // Both colour table entries are red, so the image is red whatever index a pixel holds.
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({ qRgb(255, 0, 0), qRgb(255, 0, 0) });
    image.fill(0);
    return image;
}

QString dataUrl(const QByteArray &png)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

// The pixels read most often are (60, 148), which is in the left half of a drawing, and (230,
// 148), which is in the right half. In twoHalves() they fall near x = 31 and x = 164 of 200.
class TestPictureShape : public QObject
{
    Q_OBJECT

private slots:
    void newPicture()
    {
        ShapePicture picture;
        QCOMPARE(picture.name(), QStringLiteral("picture"));
        QCOMPARE(picture.typeName(), QStringLiteral("ShapePicture"));
        QVERIFY(picture.keepsAspectRatio());
        QVERIFY(!picture.isRecolourable());
        // A picture without a drawing counts as square. The data pointer may be null here, since
        // the ratio of a picture is expected to come from its drawing.
        QCOMPARE(picture.aspectRatio(nullptr), 1.0);
        QVERIFY(ShapeTest::paintedRect(paintPicture(picture, ideaData(Qt::red))).isNull());
    }

    void renderedByItsViewBox()
    {
        ShapePicture picture;
        // Green is not the recolouring mark, so the red fill passed below must have no effect.
        picture.setSvg(twoHalves(QStringLiteral("fill:#00ff00")));
        QVERIFY(!picture.isRecolourable());
        QCOMPARE(picture.aspectRatio(nullptr), 2.0);
        // 256 wide and 128 high from (-128, -64).
        const QImage image = paintPicture(picture, ideaData(Qt::red));
        QCOMPARE(ShapeTest::paintedRect(image), QRect(20, 84, 256, 128));
        // Without the mark the drawing keeps its own colours.
        QCOMPARE(image.pixelColor(60, 148), QColor(Qt::green));
        QCOMPARE(image.pixelColor(230, 148), QColor(Qt::blue));
    }

    void recolouring_data()
    {
        // The mark has to be found whatever its case, in the property name as well as in the
        // digits.
        QTest::addColumn<QString>("mark");
        QTest::newRow("lower case") << "fill:#ff00ff";
        QTest::newRow("capitals") << "FILL:#FF00FF";
    }

    void recolouring()
    {
        QFETCH(QString, mark);
        ShapePicture picture;
        picture.setSvg(twoHalves(mark));
        QVERIFY(picture.isRecolourable());
        ShapeDrawData d = ideaData(QColor(10, 120, 200));
        picture.applyTitleLayout(1.0, &d);
        // Layout records the colour it used in value 0 and the recoloured SVG text, as UTF-8, in
        // value 1. The decimal colour 10, 120, 200 is 0a, 78, c8 in hexadecimal.
        QCOMPARE(d.value(0).value<QColor>(), QColor(10, 120, 200));
        QVERIFY(QString::fromUtf8(d.value(1).toByteArray()).contains(QLatin1String("fill:#0a78c8")));
        const QImage image = paintPicture(picture, d);
        QCOMPARE(image.pixelColor(60, 148), QColor(10, 120, 200));
        // The right half has a fill of its own and must come through recolouring unchanged.
        QCOMPARE(image.pixelColor(230, 148), QColor(Qt::blue));
    }

    void recolouredCopyIsMadeOncePerColour()
    {
        ShapePicture picture;
        picture.setSvg(twoHalves());
        ShapeDrawData d = ideaData(Qt::red);
        picture.applyTitleLayout(1.0, &d);
        // This keeps the bytes of the first copy, which stay as they are when a later layout puts
        // another array in value 1.
        const QByteArray first = d.value(1).toByteArray();
        picture.applyTitleLayout(1.0, &d);
        QCOMPARE(d.value(1).toByteArray().constData(), first.constData()); // the same copy
        d.setFillColor(Qt::yellow);
        picture.applyTitleLayout(1.0, &d);
        QVERIFY(d.value(1).toByteArray() != first);
        // A fully transparent fill is written as "transparent".
        d.setFillColor(QColor(255, 0, 0, 0));
        picture.applyTitleLayout(1.0, &d);
        QVERIFY(QString::fromUtf8(d.value(1).toByteArray()).contains(QLatin1String("fill:transparent")));
    }

    void eachIdeaShowsItsOwnColour()
    {
        // One shared picture, three ideas: two laid out, one not yet. None may show another's colour.
        ShapePicture picture;
        picture.setSvg(twoHalves());
        ShapeDrawData red = ideaData(Qt::red);
        ShapeDrawData green = ideaData(Qt::green);
        const ShapeDrawData fresh = ideaData(Qt::magenta);
        // Both layouts run before any painting, so a picture that remembered just its latest
        // colour would paint the red idea green.
        picture.applyTitleLayout(1.0, &red);
        picture.applyTitleLayout(1.0, &green);
        QCOMPARE(paintPicture(picture, red).pixelColor(60, 148), QColor(Qt::red));
        QCOMPARE(paintPicture(picture, green).pixelColor(60, 148), QColor(Qt::green));
        // This data has no prepared copy, so paint() has to find the colour from the fill itself.
        QCOMPARE(paintPicture(picture, fresh).pixelColor(60, 148), QColor(Qt::magenta));
        QCOMPARE(paintPicture(picture, red).pixelColor(60, 148), QColor(Qt::red));

        // A colour changed without a new layout: the stale copy is not used.
        red.setFillColor(Qt::cyan);
        // Value 0 still says red while the fill is now cyan. That mismatch is what shows the copy
        // to be out of date.
        QCOMPARE(paintPicture(picture, red).pixelColor(60, 148), QColor(Qt::cyan));

        // A copy made by another picture is not taken for this one's.
        ShapePicture other;
        other.setSvg(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
                                    "<circle cx='50' cy='50' r='50' style='fill:#ff00ff'/></svg>"));
        // The data was laid out by the first picture and its recorded colour matches its fill, so
        // comparing colours is not enough to tell that the copy belongs to another drawing.
        QCOMPARE(paintPicture(other, green).pixelColor(148, 148), QColor(Qt::green));
        QCOMPARE(paintPicture(other, green).pixelColor(22, 22).alpha(), 0); // a circle, not halves
        // The circle has a square view box and fills the full 256 pixels, where the two halves
        // would be 128 high.
        QCOMPARE(ShapeTest::paintedRect(paintPicture(other, green)).height(), 256);
    }

    void inkscapeDrawing()
    {
        // Written by Inkscape: a recolourable cloud with a blue base.
        const QString svg = fixture(QStringLiteral("cloud.svg"));
        // An unreadable fixture arrives as an empty string and is caught here instead of failing
        // later as a missing cloud.
        QVERIFY(!svg.isEmpty());
        ShapePicture picture;
        picture.setSvg(svg);
        QVERIFY(picture.isRecolourable());
        QCOMPARE(picture.aspectRatio(nullptr), 2.0);
        ShapeDrawData d = ideaData(QColor(250, 200, 0));
        picture.applyTitleLayout(1.0, &d);
        const QImage image = paintPicture(picture, d);
        const QRect painted = ShapeTest::paintedRect(image);
        QVERIFY(QRect(20, 84, 256, 128).contains(painted));
        // Being inside the expected box would also hold for a scrap of the drawing, so a minimum
        // width is asked for too.
        QVERIFY(painted.width() > 200);
        // Inside the body (drawing coordinates 110,60) and on the base (100,93).
        QCOMPARE(image.pixelColor(20 + 110 * 256 / 200, 84 + 60 * 128 / 100), QColor(250, 200, 0));
        // Integer division rounds down: (110, 60) becomes pixel (160, 160) and (100, 93) becomes
        // (148, 203).
        QCOMPARE(image.pixelColor(20 + 100 * 256 / 200, 84 + 93 * 128 / 100), QColor(Qt::blue));
    }

    void documentAndListForms()
    {
        QDomDocument doc;
        QDomElement element = doc.createElement(QStringLiteral("shapepicture"));
        element.setAttribute(QStringLiteral("name"), QStringLiteral("Halves"));
        QDomElement child = doc.createElement(QStringLiteral("SVGXMLData"));
        // CDATA keeps the SVG as plain text, so its tags do not become child elements and the text
        // can come back character for character.
        child.appendChild(doc.createCDATASection(twoHalves()));
        element.appendChild(child);
        doc.appendChild(element);
        ShapePicture picture;
        picture.readAttributes(element);
        QCOMPARE(picture.svgXmlData(), twoHalves());
        QVERIFY(picture.isRecolourable());

        const QStringList list = picture.toStringList();
        // The picture's own entries start at index 10 of the list, a key followed by the SVG text.
        // Adding an entry ahead of them would shift this position.
        QCOMPARE(list.mid(10), QStringList({ "svg", twoHalves() }));
        ShapePicture read;
        read.fromStringList(list);
        QVERIFY(read.isEqual(&picture));
        std::unique_ptr<Shape> copy(picture.clone());
        QVERIFY(copy->isEqual(&picture));
        // Equality alone might be met by equal text. The ratio shows that the clone has also taken
        // in its drawing.
        QCOMPARE(copy->aspectRatio(nullptr), 2.0);

        ShapePicture changed;
        changed.copyFrom(picture);
        // One hexadecimal digit of the blue half changes, so isEqual() has to notice a difference
        // in the drawing text itself.
        changed.setSvg(twoHalves().replace(QLatin1String("0000ff"), QLatin1String("0000fe")));
        QVERIFY(!changed.isEqual(&picture));
    }

    void hostileDrawingsAreRefused_data()
    {
        QTest::addColumn<QString>("svg");
        QTest::addColumn<QString>("message");
        // The nested drawing is well formed, so its depth is the one thing to object to.
        QString deep = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>");
        for (int i = 0; i < 5000; ++i)
            deep += QStringLiteral("<g>");
        deep += QStringLiteral("<rect width='10' height='10'/>");
        for (int i = 0; i < 5000; ++i)
            deep += QStringLiteral("</g>");
        deep += QStringLiteral("</svg>");
        QTest::newRow("deep") << deep << "nested";
        QTest::newRow("malformed") << "<svg viewBox='0 0 10 10'>\n<rect width='10'></svg>"
                                   << "line 2, column";
        // One character over the limit, and nothing but spaces. That is not valid XML either, so
        // the expected message also shows that the length is checked before the text is parsed.
        QString huge(ShapePicture::maxSvgLength + 1, QLatin1Char(' '));
        QTest::newRow("huge") << huge << "too large";
    }

    void hostileDrawingsAreRefused()
    {
        QFETCH(QString, svg);
        QFETCH(QString, message);
        QVERIFY(ShapePicture::svgProblem(svg).contains(message));
        ShapePicture picture;
        // A good drawing goes in first, so that a refusal which left it in place would be seen as
        // a ratio of 2.0 and as painted pixels.
        picture.setSvg(twoHalves());
        // This does more than silence the warning: the test fails if no warning with this text
        // appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(message)));
        picture.setSvg(svg);
        // Nothing of the earlier drawing survives, and nothing is drawn.
        QCOMPARE(picture.aspectRatio(nullptr), 1.0);
        ShapeDrawData d = ideaData(Qt::red);
        picture.applyTitleLayout(1.0, &d);
        QVERIFY(ShapeTest::paintedRect(paintPicture(picture, d)).isNull());
    }

    void outsideFilesAreNeverRead_data()
    {
        QTest::addColumn<QString>("svg");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        // In these rows %1 stands for the temporary directory, whose path is known only when the
        // test runs. The file column names the file placed there, and its content turns something
        // red if it is ever used.
        const QByteArray png = pngOf(redImage(4, 4));
        QTest::newRow("absolute path")
            << drawing(imageElement(QStringLiteral("%1/red.png"))) << "red.png" << png;
        QTest::newRow("relative path")
            << drawing(imageElement(QStringLiteral("red.png"))) << "red.png" << png;
        QTest::newRow("file url") << drawing(imageElement(QStringLiteral("file://%1/red.png"))) << "red.png"
                                  << png;
        // The renderer takes every reference not starting with "data" for a file name.
        QTest::newRow("capital data prefix")
            << drawing(imageElement(QStringLiteral("DATA:red.png"))) << "DATA:red.png" << png;
        // The namespace prefix gives the tag another spelling for the same SVG image element, so
        // looking for a literal "<image" would miss it.
        QTest::newRow("prefixed element")
            << drawing(QStringLiteral("<s:image xmlns:s='http://www.w3.org/2000/svg' x='50' y='0' width='50'"
                                      " height='100' xlink:href='%1/red.png'/>"))
            << "red.png" << png;
        // The rectangle has no fill of its own, so it turns red only if the style sheet is read.
        QTest::newRow("style sheet") << drawing(
            QStringLiteral("<rect class='outside' x='50' y='0' width='50' height='100'/>"),
            QStringLiteral("<?xml-stylesheet type=\"text/css\" href=\"%1/style.css\"?>"))
                                     << "style.css" << QByteArray(".outside { fill: #ff0000 }");
    }

    void outsideFilesAreNeverRead()
    {
        QFETCH(QString, svg);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile out(dir.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
        // Closing writes out what is still buffered, so the file is complete before the drawing is
        // set.
        out.close();
        const QString previous = QDir::currentPath();
        // The relative names resolve against the current directory, so it stays switched through
        // both setSvg() and painting, whichever of them might read the file.
        QDir::setCurrent(dir.path());
        ShapePicture picture;
        picture.setSvg(svg.arg(dir.path()));
        const QImage image = paintPicture(picture, ideaData(Qt::white));
        // Restored before the checks, because a failing check returns at once and would leave
        // later tests in a directory that is then deleted.
        QDir::setCurrent(previous);
        // The drawing itself is drawn; nothing of the outside file is.
        QCOMPARE(image.pixelColor(70, 148), QColor(Qt::blue));
        QVERIFY(ShapeTest::colourRect(image, Qt::red).isNull());
    }

    void aFifoIsNeverOpened()
    {
        // Opening a FIFO for reading waits for a writer; a helper thread stands ready to be that writer,
        // so a drawing that opens it does not hang the test but is seen doing so.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe.png")));
        QVERIFY(mkfifo(fifo.constData(), 0600) == 0);
        std::atomic<bool> released { false };
        std::atomic<bool> openedByDrawing { false };
        // The open waits until something opens the other end for reading. If that happens while
        // released is still false, it was the drawing that did it. The thread uses the name and
        // the flags by reference, so it must be joined before they go.
        std::thread writer([&] {
            const int fd = ::open(fifo.constData(), O_WRONLY);
            openedByDrawing = !released;
            if (fd >= 0)
                ::close(fd);
        });
        ShapePicture picture;
        picture.setSvg(drawing(imageElement(QString::fromLocal8Bit(fifo))));
        const QImage image = paintPicture(picture, ideaData(Qt::white));
        // The flag must be set before the open below. In the other order the writer could wake
        // first and blame the drawing.
        released = true;
        // A non-blocking open for reading succeeds without a writer, and it lets the waiting
        // thread go on.
        const int fd = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
        // The reading end stays open until the thread has finished. Were it closed first, a thread
        // that had not yet reached its open would wait for ever.
        writer.join();
        if (fd >= 0)
            ::close(fd);
        // The checks come after the join, since an early return with the thread still joinable
        // would end the whole program.
        QVERIFY(!openedByDrawing);
        QCOMPARE(image.pixelColor(70, 148), QColor(Qt::blue));
    }

    void embeddedImages_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("drawn");
        // The second column tells whether the right half is expected to be red. 5000 by 5000 makes
        // 25 million pixels.
        QTest::newRow("small") << dataUrl(pngOf(redImage(4, 4))) << true;
        // 5000 by 5000 is over 16 M pixels, though its file is small.
        QTest::newRow("over 16 M pixels") << dataUrl(pngOf(redImage(5000, 5000))) << false;
        // Drawn by the SVG image plug-in, which would follow the inner drawing's references.
        const QByteArray inner
            = QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                                "<rect width='10' height='10' style='fill:#ff0000'/></svg>");
        // The inner drawing is harmless and also red, so it is refused for its type and not for
        // what it holds.
        QTest::newRow("drawing in a drawing")
            << QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(inner.toBase64()) << false;
        QTest::newRow("not an image") << QStringLiteral("data:image/png;base64,AAAA") << false;
    }

    void embeddedImages()
    {
        QFETCH(QString, href);
        QFETCH(bool, drawn);
        ShapePicture picture;
        picture.setSvg(drawing(imageElement(href)));
        const QImage image = paintPicture(picture, ideaData(Qt::white));
        // Refusing the image must not cost the rest of the drawing, so the blue half is expected
        // in every row.
        QCOMPARE(image.pixelColor(70, 148), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(230, 148) == QColor(Qt::red), drawn);
    }

    void recolouredDrawingsAreKeptPerColour()
    {
        ShapePicture picture;
        picture.setSvg(twoHalves());
        // Setting the drawing may load it too, so loads are counted from here on.
        const int loaded = picture.drawingLoads();
        ShapeDrawData red = ideaData(Qt::red);
        ShapeDrawData green = ideaData(Qt::green);
        picture.applyTitleLayout(1.0, &red);
        picture.applyTitleLayout(1.0, &green);
        for (int i = 0; i < 3; ++i) {
            // The colours alternate, so keeping just the latest recoloured drawing would load
            // again on each of the six paints.
            QCOMPARE(paintPicture(picture, red).pixelColor(60, 148), QColor(Qt::red));
            QCOMPARE(paintPicture(picture, green).pixelColor(60, 148), QColor(Qt::green));
        }
        // Once per colour, not once per paint.
        QCOMPARE(picture.drawingLoads() - loaded, 2);

        // Only a few colours are kept: many colours do not pile up renderers.
        for (int i = 0; i < 40; ++i)
            paintPicture(picture, ideaData(QColor(i, 0, 0)));
        // One child beyond the limit for recoloured drawings is allowed. Without a limit, the 40
        // colours above would leave far more.
        QVERIFY(picture.findChildren<QObject *>().size() <= ShapePicture::maxRecolouredDrawings + 1);
        // This colour is not among the 40, so a full store must still make way for a new one and
        // paint it correctly.
        QCOMPARE(paintPicture(picture, ideaData(QColor(0, 0, 7))).pixelColor(60, 148), QColor(0, 0, 7));
    }
};

QTEST_MAIN(TestPictureShape)
#include "tst_pictureshape.moc"
