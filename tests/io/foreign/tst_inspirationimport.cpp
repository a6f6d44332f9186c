/*
 * Imports sample Inspiration files into fresh documents and checks the ideas, links, shapes,
 * colours and pictures that result. Most tests first prepare a canvas of known size, because the
 * expected positions depend on it, then run the importer and look up ideas by title and links by
 * the titles of their ends. Other tests feed it missing, damaged, oversized or randomly altered
 * files, where a failed import must leave no ideas behind. The feature set has to be created
 * before the first idea, which the setup step does for all tests.
 */
#include "document/core/canvasnode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/inspirationimporter.h"
#include "io/iofactory.h"
#include "shapes/shapeimage.h"
#include "shapes/shapesfactory.h"

#include "inspirationbytes.h"
#include "io/input/inputhelpers.h"
#include "io/native/mutatedbytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Document;
using namespace Velto::Persistence;
using namespace InputHelpers;

namespace {

// Ends in a slash so that a file name can be appended directly.
const QString dataDir = QStringLiteral(VELTO_TEST_DATA_DIR "/inspiration/");

// Looks only at the direct children of the document node. The pointers refer to nodes of the given
// document, so they must not be used after it is gone.
QList<LinkNode *> linksOf(DocumentObj &doc)
{
    QList<LinkNode *> links;
    for (Node *child : doc.documentNode()->childNodes()) {
        if (LinkNode *link = LinkNode::toLinkNode(child))
            links.append(link);
    }
    return links;
}

// Direction matters: a link from B to A is not found when asked for A to B. Links that lack an end
// are passed over, and if several links match, the first one is returned. The result is null if
// none does, so callers check it before use where a missing link should fail the test cleanly.
LinkNode *linkBetween(DocumentObj &doc, const QString &from, const QString &to)
{
    for (LinkNode *link : linksOf(doc)) {
        if (link->fromIdea() && link->toIdea() && link->fromIdea()->title() == from
            && link->toIdea()->title() == to)
            return link;
    }
    return nullptr;
}

// A new document whose canvas is centred on (1500, 1000), as on a 3000 by 2000 canvas from the origin.
void prepareCanvas(DocumentObj &doc)
{
    doc.initNewDocument();
    doc.canvasNode()->setRect(0, QRectF(0, 0, 3000, 2000));
}

// Gives a null image both for a missing idea and for an idea whose shape is not a picture, so
// tests can ask isNull() to learn that no picture was set.
QImage shapeImageOf(IdeaNode *idea)
{
    const auto *shape = dynamic_cast<const Velto::ShapeLib::ShapeImage *>(idea ? idea->shape() : nullptr);
    return shape ? shape->image() : QImage();
}

int autoColourAlgorithm(DocumentObj &doc)
{
    return doc.documentSettings()->ideaMapStyle()->autoIdeaFillTextColorAlgorithm();
}

} // namespace

class TestInspirationImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Qt Test calls this once, before the first test function.
    void initTestCase()
    {
        // Ideas ask the feature set of the running variant.
        Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    }
    void factoryMakesTheImporter();
    void twoBoxesLandCentredWithTheirStyle();
    void linksTakeArrowsBendsAndSkipMissingEnds();
    void symbolsAreRecolouredPerObject();
    void failuresLeaveTheDocumentEmpty_data();
    void failuresLeaveTheDocumentEmpty();
    void invalidLayerEndsSilently();
    void mutatedFilesNeverCrash();
};

void TestInspirationImport::factoryMakesTheImporter()
{
    const std::unique_ptr<DocImporter> importer(createImporter(6));
    // The cast gives null for a null importer as well as for one of another class, so the test
    // stops here before the pointer is used.
    QVERIFY(qobject_cast<InspirationImporter *>(importer.get()));
    QCOMPARE(importer->description(), QStringLiteral("Inspiration(tm) 7 Document"));
    QCOMPARE(importer->filter(), QStringLiteral("Inspiration(tm) 7 Documents (*.isf; *.ist)"));
    QCOMPARE(importer->extensions(), QStringList({ "isf", "ist" }));
    QVERIFY(InspirationImporter::canImportFile(dataDir + "two-box.isf"));
    QVERIFY(!InspirationImporter::canImportFile(dataDir + "README.md"));
    QVERIFY(!InspirationImporter::canImportFile(dataDir + "missing.isf"));
}

void TestInspirationImport::twoBoxesLandCentredWithTheirStyle()
{
    DocumentObj doc;
    prepareCanvas(doc);
    InspirationImporter importer;
    // The recorder is attached before the import starts, since the first report is checked below.
    ReportRecorder recorder(&importer);
    const QString file = dataDir + "two-box.isf";
    importer.import(file, &doc, false);

    QCOMPARE(ideasOf(doc).size(), 2);
    IdeaNode *first = ideaTitled(doc, "First");
    // Finding the idea by this title also checks that the euro sign survives the import.
    IdeaNode *second = ideaTitled(doc, QString::fromUtf8("Sec box \u20ac"));
    QVERIFY(first && second);
    QCOMPARE(first->xy(0).x, 1145.0);
    QCOMPARE(first->xy(0).y, 725.0);
    QCOMPARE(second->xy(0).x, 1665.0);
    QCOMPARE(second->xy(0).y, 1115.0);
    QVERIFY(doc.canvasNode()->rect(0).contains(first->rect(0)));
    QVERIFY(doc.canvasNode()->rect(0).contains(second->rect(0)));
    QCOMPARE(doc.canvasNode()->color(0), QColor("#0082B0"));

    // Shapes are compared by type name, so the idea's shape need not be the same object as the one
    // the factory finds.
    QCOMPARE(first->shape()->typeName(), Velto::ShapeLib::ShapesFactory::findShape("rectangle")->typeName());
    QCOMPARE(second->shape()->typeName(), Velto::ShapeLib::ShapesFactory::findShape("ellipse")->typeName());
    // The box's proportions, height stretched by 2.3; the size then fits the title.
    QCOMPARE(first->wMatrix().m22() / first->wMatrix().m11(), 100 * 2.3 / 200);
    // The ratio above is 230 / 200 = 1.15. It compares the two scales with each other because
    // fitting the title changes the size but keeps the proportions.
    QCOMPARE(first->fillColor(), QColor("#B1FF80"));
    QCOMPARE(first->textColor(), QColor(Qt::black));
    QCOMPARE(first->font().family(), QStringLiteral("Liberation Serif"));
    // White text on the default white fill is turned into its opposite; the fill comes after.
    QCOMPARE(second->textColor(), QColor(0, 0, 0));
    QCOMPARE(second->fillColor(), QColor(Qt::white));
    // The note is stored as markup, so its angle brackets must be escaped or they would read as a
    // tag. The second box has no note and gets no text.
    QVERIFY(first->text().contains("A note &lt;with&gt; signs"));
    QVERIFY(second->text().isEmpty());

    QCOMPARE(linksOf(doc).size(), 1);
    LinkNode *link = linkBetween(doc, "First", second->title());
    QVERIFY(link);
    QCOMPARE(link->title(), QStringLiteral("causes"));
    QCOMPARE(link->arrowStyle(), 3);
    QCOMPARE(link->direction(), 2);
    QCOMPARE(link->lineWidth(), 3);
    QCOMPARE(link->lineColor(), QColor("#0000D4"));
    QCOMPARE(link->textColor(), QColor("#0000D4"));
    QCOMPARE(link->fillColor(), QColor(Qt::white));
    // The arrow size comes from the imported file: 12 here, but 3 after importing links.isf.
    QCOMPARE(doc.documentSettings()->ideaMapStyle()->defaultLinkArrowSize(), 12);
    QCOMPARE(autoColourAlgorithm(doc), 0);

    QCOMPARE(recorder.reports.first(), "message:Reading " + file + "...");
    QCOMPARE(recorder.reports.last(), QStringLiteral("done"));
    QVERIFY(recorder.reports.contains("message:Parsing " + file + " done."));
}

void TestInspirationImport::linksTakeArrowsBendsAndSkipMissingEnds()
{
    DocumentObj doc;
    prepareCanvas(doc);
    InspirationImporter importer;
    importer.import(dataDir + "links.isf", &doc, false);

    // The object without a title leaves no idea, and its link goes with it.
    QCOMPARE(ideasOf(doc).size(), 8);
    // The links form a chain from "Idea 1" to "Idea 8", so eight ideas give seven links. The loops
    // below walk it pair by pair.
    QCOMPARE(linksOf(doc).size(), 7);

    const auto title = [](int i) { return QStringLiteral("Idea %1").arg(i); };
    // Each pair is the arrow style and the direction of one link, starting with "Idea 1" to "Idea
    // 2". The direction is compared only where the style is not 0.
    const QList<QPair<int, int>> arrows { { 0, 0 }, { 3, 1 }, { 3, 2 }, { 3, 3 } };
    for (int i = 0; i < arrows.size(); ++i) {
        LinkNode *link = linkBetween(doc, title(i + 1), title(i + 2));
        QVERIFY2(link, qPrintable(title(i + 1)));
        QCOMPARE(link->arrowStyle(), arrows.at(i).first);
        if (arrows.at(i).first)
            QCOMPARE(link->direction(), arrows.at(i).second);
    }
    // The last link with an arrow decides the document's arrow size.
    QCOMPARE(doc.documentSettings()->ideaMapStyle()->defaultLinkArrowSize(), 3);

    // Twelve values give two bend points between the ends, in the link's own frame.
    LinkNode *curved = linkBetween(doc, title(5), title(6));
    QCOMPARE(curved->storedLineStyle(), 1);
    const QVector<QPointF> points = curved->bendPoints().toPolygonF();
    // Two ends and two bend points make four. In the link's frame it runs from (0, 0) to (0, 1)
    // whatever its place on the canvas, and the far end is compared with a small tolerance for
    // rounding.
    QCOMPARE(points.size(), 4);
    QCOMPARE(points.first(), QPointF(0, 0));
    QVERIFY(qAbs(points.last().x()) < 0.01 && qAbs(points.last().y() - 1) < 0.01);
    for (int i : { 6, 7 }) {
        LinkNode *straight = linkBetween(doc, title(i), title(i + 1));
        QVERIFY(straight->bendPoints().toPolygonF().isEmpty());
    }

    // Entry i - 1 belongs to "Idea i", so ideas 4 and 5 both expect an ellipse.
    const QStringList shapes { "rectangle", "roundedrectangle", "text", "ellipse", "ellipse" };
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(ideaTitled(doc, title(i))->shape()->typeName(),
            Velto::ShapeLib::ShapesFactory::findShape(shapes.at(i - 1))->typeName());
    }
    // A box of 160 by 80 gives 184 / 160 = 1.15 after the same stretch in height as in the two-box
    // test.
    const QMatrix matrix = ideaTitled(doc, title(1))->wMatrix();
    QCOMPARE(matrix.m22() / matrix.m11(), 80 * 2.3 / 160);
}

void TestInspirationImport::symbolsAreRecolouredPerObject()
{
    DocumentObj doc;
    prepareCanvas(doc);
    // A throwaway idea tells which shape a new idea gets by default. It is deleted before the
    // import so that it does not add to the count of five.
    const QString defaultShape = IdeaNode::addTextIdea(doc.documentNode(), 0, {})->shape()->typeName();
    doc.documentNode()->deleteChild(ideasOf(doc).first());
    InspirationImporter importer;
    importer.import(dataDir + "pictures.isf", &doc, false);
    QCOMPARE(ideasOf(doc).size(), 5);

    // Two objects share one picture and keep their own colours: red areas take the fill, blue lines
    // the line colour, the white surround becomes transparent.
    const QImage one = shapeImageOf(ideaTitled(doc, "Symbol 11"));
    const QImage two = shapeImageOf(ideaTitled(doc, "Symbol 12"));
    QCOMPARE(one.size(), QSize(120, 60));
    QCOMPARE(two.size(), QSize(120, 60));
    // QColor made from a pixel value drops the alpha, so these lines compare colour alone and
    // transparency is checked separately below.
    QCOMPARE(QColor(one.pixel(40, 30)), QColor("#B1FF80"));
    QCOMPARE(QColor(two.pixel(40, 30)), QColor(10, 20, 30));
    QCOMPARE(QColor(one.pixel(10, 30)), QColor("#0000D4"));
    QCOMPARE(QColor(two.pixel(10, 30)), QColor(Qt::black));
    // The corners are the first and last pixels of the 120 by 60 image, so both lie in the
    // surround.
    QCOMPARE(qAlpha(one.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(two.pixel(119, 59)), 0);
    QCOMPARE(ideaTitled(doc, "Symbol 11")->titleLocation(), 0);

    // The JPEG keeps its own colours; the picture's aspect sets the height.
    IdeaNode *jpeg = ideaTitled(doc, "Symbol 13");
    QCOMPARE(shapeImageOf(jpeg).size(), QSize(8, 8));
    // An 8 by 8 picture has an aspect of 1, so both scales are equal; the 2.3 stretch of the plain
    // boxes does not show here.
    QCOMPARE(jpeg->wMatrix().m22(), jpeg->wMatrix().m11());

    // A symbol whose picture is missing keeps the default shape but sits above its title.
    IdeaNode *missing = ideaTitled(doc, "Symbol 14");
    QVERIFY(shapeImageOf(missing).isNull());
    QCOMPARE(missing->shape()->typeName(), defaultShape);
    QCOMPARE(missing->titleLocation(), 0);
    QVERIFY(!shapeImageOf(ideaTitled(doc, "Symbol 15")).isNull());
}

void TestInspirationImport::failuresLeaveTheDocumentEmpty_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");

    const QString dir = m_dir.path() + QLatin1Char('/');
    // The files must exist before the rows run. Only "missing.isf" is never written.
    writeFile(dir + "other.isf", "PK not an idea map");
    // A complete file followed by the start of another record: the reader gets through the whole
    // fixture and then fails, so the expected message lists the records counted up to there.
    writeFile(dir + "cut.isf", InspirationFixture::fixture("two-box.isf") + "$$Reco");
    QFile large(dir + "large.isf");
    if (large.open(QIODevice::WriteOnly)) {
        large.write(InspirationFixture::header());
        // One byte over the limit is enough to be refused. Resizing gives the file its length
        // without building that much data in memory.
        large.resize(InspirationImporter::maxFileSize + 1);
    }
    QTest::newRow("missing") << dir + "missing.isf"
                             << "Failed to open file '%1'";
    QTest::newRow("not inspiration") << dir + "other.isf"
                                     << "File '%1' is not created by Inspiration";
    QTest::newRow("damaged record")
        << dir + "cut.isf"
        << "While parsing Inspiration file '%1': unknown record after HeadRec:1, EndRec:1, DataRec:11";
    QTest::newRow("too large") << dir + "large.isf"
                               << "Failed to open file '%1'\nThe file is larger than 256 MiB.";
}

void TestInspirationImport::failuresLeaveTheDocumentEmpty()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    DocumentObj doc;
    prepareCanvas(doc);
    // Both values are taken before the import, because a successful one sets them from the file.
    // Afterwards they must be unchanged.
    const int algorithm = autoColourAlgorithm(doc);
    const QColor background = doc.canvasNode()->color(0);
    InspirationImporter importer;
    try {
        importer.import(file, &doc, false);
        // Reached only if the import does not throw; QFAIL then records the failure and leaves the
        // function.
        QFAIL("no failure");
    } catch (const Velto::Util::Exception &e) {
        // The row's message holds %1 where the path belongs, so it is filled in here.
        QCOMPARE(e.message(), message.arg(file));
        QCOMPARE(e.code(), 0x80000000u);
    }
    QVERIFY(doc.documentNode());
    QVERIFY(ideasOf(doc).isEmpty());
    QVERIFY(linksOf(doc).isEmpty());
    QCOMPARE(autoColourAlgorithm(doc), algorithm);
    QCOMPARE(doc.canvasNode()->color(0), background);
}

void TestInspirationImport::invalidLayerEndsSilently()
{
    DocumentObj doc;
    InspirationImporter importer;
    ReportRecorder recorder(&importer);
    // Set before the import, which then has to return without an exception, a report or an idea,
    // even though the file itself is good. The document was not prepared here, yet its node must
    // exist afterwards.
    importer.setLayer(7);
    importer.import(dataDir + "two-box.isf", &doc, false);
    QVERIFY(doc.documentNode());
    QVERIFY(ideasOf(doc).isEmpty());
    QVERIFY(recorder.reports.isEmpty());
}

void TestInspirationImport::mutatedFilesNeverCrash()
{
    QList<QByteArray> seeds;
    for (const char *name : { "two-box.isf", "links.isf", "pictures.isf" })
        seeds.append(InspirationFixture::fixture(name));
    const QString target = m_dir.filePath("mutated.isf");
    // Inputs that once broke the reader come first.
    const QStringList kept = QDir(dataDir).entryList({ "crash-*.isf" }, QDir::Files);
    QList<QByteArray> inputs;
    for (const QString &name : kept)
        inputs.append(InspirationFixture::fixture(name));
    // The fixed seed gives the same sequence of altered files on each run, so a failure can be
    // repeated.
    QRandomGenerator random(107);
    // bounded() gives 0, 1 or 2 for the three seeds, so the index stays in range.
    for (int i = 0; i < 300; ++i)
        inputs.append(mutatedBytes(seeds.at(int(random.bounded(seeds.size()))), random, '$', '$'));
    for (const QByteArray &bytes : qAsConst(inputs)) {
        writeFile(target, bytes);
        // A new document for each input keeps ideas from an earlier successful import out of the
        // check below.
        DocumentObj doc;
        InspirationImporter importer;
        try {
            importer.import(target, &doc, false);
        } catch (const Velto::Util::Exception &) {
            // An altered file may still import, and then nothing more is checked. If it is
            // refused, it must be with this exception type and without leaving ideas; other
            // exceptions are not caught here.
            QVERIFY(ideasOf(doc).isEmpty());
        }
    }
}

QTEST_MAIN(TestInspirationImport)
#include "tst_inspirationimport.moc"
