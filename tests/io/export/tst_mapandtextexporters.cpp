/*
 * Checks the image, SVG, ODT, CSV, text and web page exporters by exporting small documents and
 * reading the results back. Documents are built in memory with LiveDocument, exporters come from
 * the factory or are constructed directly, and pictures are handed over with setPixmap or
 * setPicture before exportFile runs. The helpers at the top either make input, such as mapPicture
 * and giveImageShape, or take output apart, such as xmlText and zipMember. Tools such as xmllint
 * and python3 give a second opinion; where one is missing the test skips, but only after the
 * checks that can do without it.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"
#include "foundation/io/archiveentry.h"
#include "foundation/io/zip.h"
#include "foundation/kernel/exception.h"
#include "io/export/csvexporter.h"
#include "io/export/imageexporter.h"
#include "io/export/odtdocexporter.h"
#include "io/export/svgexporter.h"
#include "io/iofactory.h"
#include "shapes/shapeimage.h"
#include "tables/model/table.h"

#include "document/core/blobnode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest/QTest>

#include <memory>
#include <tuple>

using namespace Velto::Document;
using namespace Velto::Persistence;
using Velto::Util::Exception;

namespace {

// Type codes for addIdea() and addChildren(). The kind of an idea decides what is exported beside
// its title: the CSV test expects the body for a text idea, the address for a hyperlink, and
// nothing more for an image.
constexpr int textCode = 4873;
constexpr int hyperlinkCode = 2825;
constexpr int imageCode = 262921;
constexpr int tableCode = 66313;

// Titles that need escaping in XML, quoting in CSV, or that XML cannot hold at all.
const QStringList awkwardTitles { QStringLiteral("Fish <and> chips & \"more\""), QStringLiteral("=1+1"),
    QStringLiteral("say \"hi\""), QStringLiteral("a,b"), QStringLiteral("bell\x07 and\x0b tab") };

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The format has no alpha channel, so a pixel read back from a lossless file compares equal to the
// plain fill colour.
QImage filledImage(Qt::GlobalColor color, int width = 8, int height = 6)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The buffer writes straight into `bytes`, and PNG loses nothing, so size and colours survive the
// round trip.
QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Runs a tool; the exit code, or -1 when it is not installed or does not finish. `said` gets its
// output and errors.
int runTool(const QString &name, const QStringList &arguments, QString *said = nullptr)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return -1;
    QProcess process;
    process.start(program, arguments);
    // False when the program did not start as well as after two minutes; the destructor of
    // QProcess then kills a program that is still running.
    if (!process.waitForFinished(120000))
        return -1;
    // Output comes before errors, whatever the order in which the tool wrote them. On the early
    // returns above, `said` keeps its former value.
    if (said)
        *said = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    // The exit code of a crashed process means nothing, so a crash gives -1 too.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Lets a test skip early, because the -1 of runTool does not tell a missing tool from one that
// crashed or hung.
bool haveTool(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// The text content of an XML document, all elements together; empty with an error when it is not
// well-formed. `attributes` gets the names of all attributes.
QString xmlText(const QByteArray &xml, QString *error, QSet<QString> *attributes = nullptr)
{
    QXmlStreamReader reader(xml);
    QString text;
    // atEnd() is also true after a parse error, so broken XML ends the loop instead of spinning in
    // it.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The reader has already resolved the entities: "&lt;" arrives here as "<", so the result
        // can be compared with titles as they were typed.
        if (token == QXmlStreamReader::Characters)
            text += reader.text();
        if (token == QXmlStreamReader::StartElement && attributes) {
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                attributes->insert(attribute.qualifiedName().toString());
        }
    }
    // `error` is written only on failure. Callers test it for being empty, so they have to pass in
    // an empty string.
    if (reader.hasError()) {
        *error = reader.errorString();
        return QString();
    }
    return text;
}

// The bytes of a member of a zip file; empty when it is missing.
QByteArray zipMember(const QString &zipPath, const QString &member)
{
    Velto::Util::Zip zip(zipPath);
    if (!zip.open(QIODevice::ReadOnly))
        return QByteArray();
    const Velto::Util::ArchiveEntry *entry = zip.rootDir()->findEntry(member);
    // The cast gives null for a missing entry and for a folder of that name, so both end up as
    // empty bytes.
    const auto *file = dynamic_cast<const Velto::Util::ArchiveFile *>(entry);
    return file ? file->data() : QByteArray();
}

// The names are relative to the folder: a caller has to put "Pictures/" in front before it asks
// zipMember for one. A missing folder gives an empty list.
QStringList zipMemberNames(const QString &zipPath, const QString &folder)
{
    Velto::Util::Zip zip(zipPath);
    if (!zip.open(QIODevice::ReadOnly))
        return {};
    const auto *dir = dynamic_cast<const Velto::Util::ArchiveDirectory *>(zip.rootDir()->findEntry(folder));
    return dir ? dir->entryNames() : QStringList();
}

// Gives the idea an image shape holding the picture.
void giveImageShape(IdeaNode *idea, const QImage &image)
{
    // The shape is destroyed when this function returns, so setShape() has to take what it needs
    // during the call.
    const std::unique_ptr<Velto::ShapeLib::ShapeImage> shape(
        new Velto::ShapeLib::ShapeImage(QUuid::createUuid()));
    shape->setImage(image);
    idea->setShape(shape.get(), true);
}

// A small map picture whose bounds do not start at the origin, with every awkward title as text.
QPicture mapPicture()
{
    QPicture picture;
    QPainter painter(&picture);
    // The yellow ground covers x from 10 to 209 and y from 20 to 139, and the other items are
    // placed on it.
    painter.fillRect(QRect(10, 20, 200, 120), Qt::yellow);
    // A family from a document that tries to add an attribute to the drawing.
    painter.setFont(QFont(QStringLiteral("Evil\" onload=\"alert(1)")));
    // The five titles get baselines at 40, 60, 80, 100 and 120, which keeps them within the yellow
    // ground from top to bottom.
    int y = 40;
    for (const QString &title : awkwardTitles) {
        painter.drawText(QPoint(15, y), title);
        y += 20;
    }
    // Covers x from 150 to 157 and y from 100 to 105. It is painted after the titles and so lies
    // over them, which keeps the pixel probed later free of text.
    painter.drawImage(QPoint(150, 100), filledImage(Qt::red));
    // Moves the square drawn at the origin to x from 180 to 199 and y from 30 to 49. An exporter
    // that ignored the painter's transform would put it elsewhere.
    painter.translate(180, 30);
    painter.fillRect(QRect(0, 0, 20, 20), Qt::blue);
    // The recording has to be finished before the picture is returned, since the painter still
    // works on it until then.
    painter.end();
    return picture;
}

} // namespace

class TestMapAndTextExporters : public QObject
{
    Q_OBJECT

private slots:
    void factoryTypes_data();
    void factoryTypes();

    void imageFormatFromLastSuffix_data();
    void imageFormatFromLastSuffix();
    void imageFailuresKeepTheOldFile_data();
    void imageFailuresKeepTheOldFile();

    void svgIsValidAndRenders();
    void svgWritesOneImageFilePerImageShape();
    void svgWithoutPictureKeepsTheOldFile();
    void missingLayerWritesNothing_data();
    void missingLayerWritesNothing();
    void unwritableFileIsAnError_data();
    void unwritableFileIsAnError();

    void odtIsAValidPackage_data();
    void odtIsAValidPackage();
    void odtEmbedsOnlyTheDocumentsImages();

    void csvReadsBackFieldForField();
    void textLinesStartWithNumberOrTitle();
    void largeBodiesExportByWhatTheyHold_data();
    void largeBodiesExportByWhatTheyHold();
};

void TestMapAndTextExporters::factoryTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("pixmap");
    QTest::addColumn<bool>("exportPicture");
    QTest::newRow("image") << 8 << true << false;
    // The SVG exporter asks for the export picture, which is a query of its own:
    // exporterNeedsPicture stays false for this type too.
    QTest::newRow("svg") << 11 << false << true;
    QTest::newRow("odt") << 20 << false << false;
    QTest::newRow("odt outline") << 21 << false << false;
    QTest::newRow("csv") << 24 << false << false;
}

void TestMapAndTextExporters::factoryTypes()
{
    QFETCH(int, type);
    QFETCH(bool, pixmap);
    QFETCH(bool, exportPicture);
    // The folder need not exist, because nothing is exported here; it is only compared with what
    // the exporter reports.
    const std::unique_ptr<DocExporter> exporter(createExporter(type, QStringLiteral("/some/folder")));
    QVERIFY(exporter);
    QCOMPARE(exporterNeedsPixmap(type), pixmap);
    QCOMPARE(exporterNeedsExportPicture(type), exportPicture);
    QVERIFY(!exporterNeedsPicture(type) && !exporterNeedsText(type));
    // Among these types just the two ODT ones keep the folder they were created with, and 21
    // differs from 20 by the outline flag.
    if (auto *odt = qobject_cast<ODTDocExporter *>(exporter.get())) {
        QCOMPARE(odt->outline(), type == 21);
        QCOMPARE(odt->outputFolder(), QStringLiteral("/some/folder"));
    } else {
        QVERIFY(exporter->outputFolder().isEmpty());
    }
    // Comparing the cast with the type number checks both directions: the right number gives this
    // class, and the other rows do not.
    QCOMPARE(qobject_cast<ImageExporter *>(exporter.get()) != nullptr, type == 8);
    QCOMPARE(qobject_cast<SVGExporter *>(exporter.get()) != nullptr, type == 11);
    QCOMPARE(qobject_cast<CSVExporter *>(exporter.get()) != nullptr, type == 24);
}

void TestMapAndTextExporters::imageFormatFromLastSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    // The format is reported under its own name, so the suffix "jpg" has to come back as "jpeg".
    QTest::newRow("jpg") << "map.jpg" << QByteArray("jpeg");
    QTest::newRow("upper-case png") << "map.PNG" << QByteArray("png");
    QTest::newRow("two suffixes") << "map.old.png" << QByteArray("png");
    QTest::newRow("bmp") << "map.bmp" << QByteArray("bmp");
}

void TestMapAndTextExporters::imageFormatFromLastSuffix()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    LiveDocument doc;
    ImageExporter exporter;
    exporter.setPixmap(QPixmap::fromImage(filledImage(Qt::blue, 40, 30)));
    const QString path = dir.filePath(name);
    exporter.exportFile(path, &doc);

    QImageReader reader(path);
    // Judges the file by its bytes alone, so that its suffix cannot hide content written in
    // another format.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    const QImage read = reader.read();
    QCOMPARE(read.size(), QSize(40, 30));
    // JPEG is lossy, so the blue channel may be off by up to 7: values from 248 to 255 pass.
    QVERIFY(qAbs(read.pixelColor(20, 15).blue() - 255) < 8);
}

void TestMapAndTextExporters::imageFailuresKeepTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withPixmap");
    // A pixmap is set in this row, so the unknown suffix is the sole reason to fail; the next row
    // turns that around.
    QTest::newRow("format nobody writes") << "map.xyz" << true;
    QTest::newRow("no picture") << "map.png" << false;
}

void TestMapAndTextExporters::imageFailuresKeepTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(bool, withPixmap);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    putFile(path, "old bytes");
    LiveDocument doc;
    ImageExporter exporter;
    if (withPixmap)
        exporter.setPixmap(QPixmap::fromImage(filledImage(Qt::blue)));
    try {
        exporter.exportFile(path, &doc);
        QFAIL("no exception");
    } catch (const Exception &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Failed to write file '%1'.\n").arg(path)),
            qPrintable(e.message()));
        // The ending is pinned just for the unknown format; without a pixmap, only the common
        // first line of the message is required.
        if (withPixmap)
            QVERIFY(e.message().endsWith(QStringLiteral("Failed to write image file.")));
    }
    QCOMPARE(fileBytes(path), QByteArray("old bytes"));
    // The old file must be the single entry, hidden ones included, so no temporary file may stay
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { name });
}

void TestMapAndTextExporters::svgIsValidAndRenders()
{
    QTemporaryDir dir;
    LiveDocument doc;
    SVGExporter exporter;
    const QPicture picture = mapPicture();
    exporter.setPicture(picture);
    const QString path = dir.filePath(QStringLiteral("map.svg"));
    exporter.exportFile(path, &doc);

    const QByteArray svg = fileBytes(path);
    QString error;
    QSet<QString> attributes;
    const QString text = xmlText(svg, &error, &attributes);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The quote in the font's family has to be escaped. The whole family then stays inside one
    // font-family value, and its "onload" part does not become an attribute.
    QVERIFY(attributes.contains(QStringLiteral("font-family")));
    QVERIFY(!attributes.contains(QStringLiteral("onload")));
    QVERIFY2(text.contains(awkwardTitles.at(0)), qPrintable(text));
    // XML 1.0 allows neither of the two control characters in this title, so they are dropped
    // while the blanks beside them stay.
    QVERIFY(text.contains(QStringLiteral("bell and tab")));
    const QRect bounds = picture.boundingRect();
    // A precondition of the view box check: with bounds at the origin, an exporter that always
    // wrote "0 0" would pass as well.
    QVERIFY(bounds.topLeft() != QPoint(0, 0));
    QVERIFY2(svg.contains(QStringLiteral("viewBox=\"%1 %2 %3 %4\"")
                              .arg(bounds.x())
                              .arg(bounds.y())
                              .arg(bounds.width())
                              .arg(bounds.height())
                              .toUtf8()),
        svg.left(600).constData());

    if (!haveTool(QStringLiteral("xmllint")) || !haveTool(QStringLiteral("rsvg-convert")))
        QSKIP("xmllint or rsvg-convert is not installed");
    QString said;
    QCOMPARE(runTool(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path }, &said), 0);
    // Warnings count too, since xmllint can print one and still exit with 0.
    QCOMPARE(said, QString());
    const QString png = dir.filePath(QStringLiteral("rendered.png"));
    QCOMPARE(runTool(QStringLiteral("rsvg-convert"), { QStringLiteral("-o"), png, path }, &said), 0);
    const QImage rendered(png);
    QVERIFY(!rendered.isNull());
    // The view box starts at the picture's corner; the image and the moved square are where drawn.
    const double scale = double(rendered.width()) / bounds.width();
    // Turns a point of the picture into a pixel of the rendering. With bounds starting at (10, 20)
    // and a scale of 1, the point (12, 22) is pixel (2, 2). One scale serves both axes, so the
    // renderer has to keep the proportions.
    const auto colorAt = [&](int x, int y) {
        return rendered.pixelColor(qRound((x - bounds.x()) * scale), qRound((y - bounds.y()) * scale));
    };
    // This point lies left of the titles, which start at x = 15, and so shows the bare ground.
    QCOMPARE(colorAt(12, 22), QColor(Qt::yellow));
    QCOMPARE(colorAt(154, 103), QColor(Qt::red));
    QCOMPARE(colorAt(190, 40), QColor(Qt::blue));
}

void TestMapAndTextExporters::svgWritesOneImageFilePerImageShape()
{
    QTemporaryDir dir;
    LiveDocument doc;
    IdeaNode *red = doc.addIdea();
    // An idea without an image between the two others: it must not use up a number, so the blue
    // image gets _1 and not _2.
    doc.addIdea(textCode)->setTitle_p(QStringLiteral("plain"));
    IdeaNode *blue = doc.addIdea();
    giveImageShape(red, filledImage(Qt::red));
    giveImageShape(blue, filledImage(Qt::blue));

    SVGExporter exporter;
    exporter.setPicture(mapPicture());
    const QString path = dir.filePath(QStringLiteral("my.map.svg"));
    // Only the last suffix is cut off before the number is added: "my.map.svg" gives
    // "my.map_0.png".
    const QStringList expected { dir.filePath(QStringLiteral("my.map_0.png")),
        dir.filePath(QStringLiteral("my.map_1.png")) };
    // Asked before the export, so the list has to come from the document and not from files found
    // in the folder.
    QCOMPARE(exporter.outputFiles(path, &doc), expected);

    exporter.exportFile(path, &doc);
    QCOMPARE(QImage(expected.at(0)).pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(QImage(expected.at(1)).pixelColor(1, 1), QColor(Qt::blue));
    // The drawing and its two images, and no temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void TestMapAndTextExporters::svgWithoutPictureKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.svg"));
    putFile(path, "old bytes");
    LiveDocument doc;
    SVGExporter exporter;
    // No picture was set. The exporter has to throw rather than put an empty drawing in place of
    // the old file.
    QVERIFY_EXCEPTION_THROWN(exporter.exportFile(path, &doc), Exception);
    QCOMPARE(fileBytes(path), QByteArray("old bytes"));
    // Without a document there is nothing to do, and nothing is said.
    exporter.exportFile(path, nullptr);
    QCOMPARE(fileBytes(path), QByteArray("old bytes"));
}

void TestMapAndTextExporters::missingLayerWritesNothing_data()
{
    QTest::addColumn<int>("type");
    // CSV, type 24, is not among these, because its export is not bound to a layer: the CSV test
    // expects an idea that is visible on the second layer only.
    for (int type : { 8, 11, 20 })
        QTest::addRow("%d", type) << type;
}

void TestMapAndTextExporters::missingLayerWritesNothing()
{
    QFETCH(int, type);
    QTemporaryDir dir;
    LiveDocument doc;
    const std::unique_ptr<DocExporter> exporter(createExporter(type, dir.path()));
    // Both kinds of picture are set for each type, so that a missing one cannot be what makes the
    // export throw.
    exporter->setPixmap(QPixmap::fromImage(filledImage(Qt::blue)));
    exporter->setPicture(mapPicture());
    exporter->setLayer(doc.documentNode()->noOfLayers());
    QVERIFY_EXCEPTION_THROWN(exporter->exportFile(dir.filePath(QStringLiteral("out.file")), &doc), Exception);
    // Passing filters replaces the default ones of isEmpty(), so "." and ".." have to be left out
    // again here, or the folder would never count as empty.
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestMapAndTextExporters::unwritableFileIsAnError_data()
{
    // Takes over the rows for 8, 11 and 20; calling the function directly adds them, with the
    // column, to this test's table.
    missingLayerWritesNothing_data();
    QTest::newRow("24") << 24;
}

void TestMapAndTextExporters::unwritableFileIsAnError()
{
    QFETCH(int, type);
    QTemporaryDir dir;
    LiveDocument doc;
    const std::unique_ptr<DocExporter> exporter(createExporter(type, dir.path()));
    exporter->setPixmap(QPixmap::fromImage(filledImage(Qt::blue)));
    exporter->setPicture(mapPicture());
    // The folder "missing" is not there, so the file cannot be opened; the exporter is expected to
    // report this and not to create the folder.
    const QString path = dir.filePath(QStringLiteral("missing/out.file"));
    QVERIFY_EXCEPTION_THROWN(exporter->exportFile(path, &doc), Exception);
    QVERIFY(!QFile::exists(path));
}

void TestMapAndTextExporters::odtIsAValidPackage_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("text") << 20;
    QTest::newRow("outline") << 21;
}

void TestMapAndTextExporters::odtIsAValidPackage()
{
    QFETCH(int, type);
    QTemporaryDir dir;
    LiveDocument doc;
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    central->setTitle_p(awkwardTitles.first());
    // One child for each code. The central idea takes the first title and the four children the
    // other four, so each awkward title occurs once.
    const QList<IdeaNode *> children = doc.addChildren(central, { textCode, textCode, textCode, textCode });
    for (int i = 0; i < children.size(); ++i)
        children.at(i)->setTitle_p(awkwardTitles.at(i + 1));
    children.first()->setText_p(QStringLiteral("<p>Body &lt;words&gt; here</p>"));

    const std::unique_ptr<DocExporter> exporter(createExporter(type, dir.path()));
    const QString path = dir.filePath(QStringLiteral("doc.odt"));
    exporter->exportFile(path, &doc);

    // Compared byte for byte, so even a line end after the type would fail.
    QCOMPARE(
        zipMember(path, QStringLiteral("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
    const QByteArray content = zipMember(path, QStringLiteral("content.xml"));
    QString error;
    const QString text = xmlText(content, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The characters 7 and 11 are the control characters of the last title. They are taken out of
    // the expected text because the XML cannot hold them; the other titles are compared unchanged.
    for (const QString &title : awkwardTitles)
        QVERIFY2(text.contains(QString(title).remove(QChar(7)).remove(QChar(11))), qPrintable(title));
    // The outline, type 21, holds titles without bodies, so the body must be absent there and
    // present for type 20.
    QCOMPARE(text.contains(QStringLiteral("Body <words> here")), type == 20);

    if (!haveTool(QStringLiteral("unzip")))
        QSKIP("unzip is not installed");
    QString said;
    // The -t option unpacks each member in memory and compares its checksum, which reading two
    // members above does not do for the rest.
    QVERIFY2(runTool(QStringLiteral("unzip"), { QStringLiteral("-t"), path }, &said) == 0, qPrintable(said));
    if (!haveTool(QStringLiteral("xmllint")))
        QSKIP("xmllint is not installed");
    const QString contentPath = dir.filePath(QStringLiteral("content.xml"));
    // xmllint reads a file, so the unpacked member is laid down beside the package.
    putFile(contentPath, content);
    QVERIFY2(runTool(QStringLiteral("xmllint"), { QStringLiteral("--noout"), contentPath }, &said) == 0,
        qPrintable(said));
}

void TestMapAndTextExporters::odtEmbedsOnlyTheDocumentsImages()
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("private.png"));
    // The outside image exists and can be read, so when it is absent from the package, the
    // exporter has refused it and not merely failed to load it. Its 5 by 5 pixels tell it from the
    // 7 by 7 of the document's own image.
    putFile(outside, pngBytes(filledImage(Qt::green, 5, 5)));
    LiveDocument doc;
    BlobNode *blob = BlobNode::createBlob(doc.resourcesNode());
    // The title is the name by which the body's img element refers to the blob, so the two have to
    // match.
    blob->setTitle_p(QStringLiteral("inside.png"));
    blob->setBlob_p(pngBytes(filledImage(Qt::red, 7, 7)));
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    central->setTitle_p(QStringLiteral("Pictures"));
    central->setText_p(QStringLiteral("<p><img src=\"inside.png\"> and <img src=\"%1\"></p>").arg(outside));

    ODTDocExporter exporter(dir.path(), false);
    const QString path = dir.filePath(QStringLiteral("doc.odt"));
    exporter.exportFile(path, &doc);
    const QStringList pictures = zipMemberNames(path, QStringLiteral("Pictures"));
    // A single picture shows that one was left out, and its size below shows which one was kept.
    QCOMPARE(pictures.size(), 1);
    const QImage embedded = QImage::fromData(zipMember(path, QStringLiteral("Pictures/") + pictures.first()));
    QCOMPARE(embedded.size(), QSize(7, 7));
}

void TestMapAndTextExporters::csvReadsBackFieldForField()
{
    QTemporaryDir dir;
    LiveDocument doc;
    // The second layer has to exist before an idea can be made visible on it further down.
    doc.documentNode()->addLayer(0, true);
    QList<QStringList> expected;
    for (const QString &title : awkwardTitles) {
        doc.addIdea(imageCode)->setTitle_p(title);
        expected.append({ title });
    }
    IdeaNode *text = doc.addIdea(textCode);
    text->setTitle_p(QStringLiteral("Notes"));
    // Both paragraphs become one field on one line: a blank joins them, and each run of blanks
    // shrinks to one.
    text->setText_p(QStringLiteral("<p>first  line,</p><p>  second \"line\"</p>"));
    expected.append({ QStringLiteral("Notes"), QStringLiteral("first line, second \"line\"") });
    IdeaNode *link = doc.addIdea(hyperlinkCode);
    link->setTitle_p(QStringLiteral("Site"));
    link->setURL_p(QUrl(QStringLiteral("https://example.org/?a=1&b=2")));
    expected.append({ QStringLiteral("Site"), QStringLiteral("https://example.org/?a=1&b=2") });
    // Only on the second layer, still listed.
    IdeaNode *second = doc.addIdea(textCode);
    second->setTitle_p(QStringLiteral("Layer two"));
    second->setVisible_p(0, false);
    second->setVisible_p(1, true);
    // A text idea with no body still gets its second field, which is empty, unlike the image ideas
    // above with their single field.
    expected.append({ QStringLiteral("Layer two"), QString() });

    const std::unique_ptr<DocExporter> exporter(createExporter(24, QString()));
    // message is overloaded, so the signature has to be chosen here. The spy must be connected
    // before the export, or it would miss the signal.
    QSignalSpy messages(exporter.get(), qOverload<const QString &, int>(&DocExporter::message));
    const QString path = dir.filePath(QStringLiteral("ideas.csv"));
    exporter->exportFile(path, &doc);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Exporting as CSV file..."));

    const QByteArray bytes = fileBytes(path);
    // The byte order mark of UTF-8. The Python script opens the file as utf-8-sig, which strips
    // it; otherwise it would stick to the first title.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // This title has no comma, quote or line break, yet it must be quoted. The line breaks on both
    // sides pin the whole row and its plain "\n" ending.
    QVERIFY(bytes.contains("\n\"=1+1\"\n"));
    QVERIFY(bytes.endsWith("\n"));

    if (!haveTool(QStringLiteral("python3")))
        QSKIP("python3 is not installed");
    QString said;
    // With newline='' the csv module sees the line ends as they are written. The rows come back as
    // JSON, which keeps quotes and commas inside a field apart from those between fields.
    const QString script = QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f))))\n");
    QCOMPARE(runTool(QStringLiteral("python3"), { QStringLiteral("-c"), script, path }, &said), 0);
    const QJsonArray rows = QJsonDocument::fromJson(said.toUtf8()).array();
    // Output that is not JSON gives an empty array and fails here. Equal sizes also keep the index
    // into `expected` within its range below.
    QCOMPARE(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(rows.at(i).toVariant().toStringList(), expected.at(i));
}

DOCUMENT_TEST_MAIN(TestMapAndTextExporters)
// A central idea has no number: its line starts with its title, not with the blank after a number.
void TestMapAndTextExporters::textLinesStartWithNumberOrTitle()
{
    QTemporaryDir dir;
    LiveDocument doc;
    TextViewStyle *style = doc.documentSettings()->textViewStyle();
    // Titles and numbers are both switched on, with level limits well above the two levels used,
    // so the expected lines do not depend on the style's defaults.
    style->setIncludeIdeaTitlesInText(true);
    style->setIncludeLabelNumbersInText(true);
    style->setLabelNumbersMaxLevel(9);
    style->setIdeaTitlesMaxLevel(9);
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    central->setTitle_p(QStringLiteral("Rivers"));
    const QList<IdeaNode *> children = doc.addChildren(central, { textCode, textCode });
    children.at(0)->setTitle_p(QStringLiteral("Nile"));
    children.at(1)->setTitle_p(QStringLiteral("Amazon"));

    const std::unique_ptr<DocExporter> exporter(createExporter(9, dir.path()));
    const QString path = dir.filePath(QStringLiteral("rivers.txt"));
    exporter->exportFile(path, &doc);
    // Empty lines are dropped, so the test fixes the three lines with text but not the spacing
    // between them.
    const QStringList lines = QString::fromUtf8(fileBytes(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("Rivers"));
    QCOMPARE(lines.at(1), QStringLiteral("1 Nile"));
    QCOMPARE(lines.at(2), QStringLiteral("2 Amazon"));
}

void TestMapAndTextExporters::largeBodiesExportByWhatTheyHold_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("table");
    const QList<std::tuple<const char *, int, const char *>> exporters { { "text", 9, "txt" },
        { "odt", 20, "odt" }, { "html", 5, "html" }, { "website", 7, "html" } };
    // Each exporter gets two rows, one for each kind of body, which makes eight in all.
    for (const auto &[name, type, suffix] : exporters) {
        QTest::newRow(qPrintable(QStringLiteral("nested bold, %1").arg(QLatin1String(name))))
            << type << QString::fromLatin1(suffix) << false;
        QTest::newRow(qPrintable(QStringLiteral("sparse table, %1").arg(QLatin1String(name))))
            << type << QString::fromLatin1(suffix) << true;
    }
}

void TestMapAndTextExporters::largeBodiesExportByWhatTheyHold()
{
    // Each body once cost what its shape holds rather than its text: 100 000 nested bold elements,
    // and a table with cells at A1 and XFD1048576 (1.7e10 positions).
    QFETCH(int, type);
    QFETCH(QString, suffix);
    QFETCH(bool, table);
    QTemporaryDir dir;
    LiveDocument doc;
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    central->setTitle_p(QStringLiteral("Deep"));
    QStringList expected;
    if (table) {
        IdeaNode *idea = doc.addChildren(central, { tableCode }).first();
        idea->setTitle_p(QStringLiteral("Grid"));
        QFile fixture(QStringLiteral(VELTO_TEST_DATA_DIR "/tables/regressions/gridlimit.xml"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        idea->setTableXML_p(QString::fromUtf8(fixture.readAll()));
        // Makes sure that the fixture was read as two far-apart cells; with an empty table, the
        // size limit at the end would prove nothing.
        QCOMPARE(idea->table()->cellCount(), 2);
        expected = QStringList { QStringLiteral("first"), QStringLiteral("last") };
    } else {
        const int depth = 100000;
        central->setText_p(QStringLiteral("<p>") + QStringLiteral("<b>").repeated(depth)
            + QStringLiteral("core") + QStringLiteral("</b>").repeated(depth) + QStringLiteral(" after</p>"));
        // The words are looked for one by one, because markup may stand between them. "core" shows
        // that the innermost text survived, "after" that the export went on once the nesting was
        // closed.
        expected = QStringList { QStringLiteral("core"), QStringLiteral("after") };
    }

    const std::unique_ptr<DocExporter> exporter(createExporter(type, dir.path()));
    QVERIFY(exporter);
    const QString path = dir.filePath(QStringLiteral("deep.") + suffix);
    exporter->exportFile(path, &doc);
    QByteArray written;
    // The members of the package may be compressed, so the words are searched in the unpacked
    // content and not in the file's own bytes.
    if (type == 20) {
        written = zipMember(path, QStringLiteral("content.xml"));
    } else {
        // The website writes a page per idea beside the index.
        for (const QFileInfo &file : QDir(dir.path()).entryInfoList(QDir::Files))
            written += fileBytes(file.filePath());
    }
    for (const QString &text : qAsConst(expected))
        QVERIFY2(written.contains(text.toUtf8()), qPrintable(text));
    // Writing something for each of the 1.7e10 positions would go far beyond this limit. The bold
    // body has none, since its tags alone come to 700 000 characters.
    if (table)
        QVERIFY2(written.size() < 200000, qPrintable(QString::number(written.size())));
}

#include "tst_mapandtextexporters.moc"
