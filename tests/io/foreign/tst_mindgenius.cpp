/*
 * Imports MindGenius maps and checks the resulting ideas: tree, shapes, fonts, colours, pictures,
 * links and the progress reports. One map is read once before the tests, which then look up ideas
 * by title in that shared document. The test of deep levels reads a second map into a document of
 * its own, and the last test asks only whether a file would be accepted, without importing it.
 */
#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "foundation/kernel/exception.h"
#include "io/fill/documentfill.h"
#include "io/foreign/mindgeniusimporter.h"
#include "shapes/shape.h"
#include "shapes/shapeimage.h"
#include "zipmapfixture.h"

#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::Persistence::MindGeniusImporter;

class TestMindGenius : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void titledNodesBecomeTreesLaidOutSideways();
    void shapesFallBackToBuiltInOnes_data();
    void shapesFallBackToBuiltInOnes();
    void fontsColoursPicturesAndAttachments();
    void logReportsEachPhase();
    void levelsDeeperThanTheFillStepAreReadAsItsDeepest();
    void canImportFileNeedsTheMapRootAndSoundXml_data();
    void canImportFileNeedsTheMapRootAndSoundXml();

private:
    // Filled once by initTestCase and shared by the tests that follow, so a test that changed it
    // would affect the later ones.
    DocumentObj m_document;
    QStringList m_reports;
};

void TestMindGenius::initTestCase()
{
    // QtTest calls this before the other tests. The 7 is the program version, which comes back in
    // the title of the report.
    ZipMapFixture::import(7, ZipMapFixture::path(QStringLiteral("map.mgmx")), m_document, &m_reports);
}

void TestMindGenius::titledNodesBecomeTreesLaidOutSideways()
{
    // An untitled core leaves out its titled children; an untitled node its subtree; a blank title is
    // still a title; elements other than nodes are no nodes.
    QCOMPARE(InputHelpers::forestText(m_document),
        QStringLiteral("Solar system{Mercury, Venus, Earth{Moon}, Mars, , Ceres}; Comets{Halley}"));
    IdeaNode *solar = ZipMapFixture::idea(m_document, QStringLiteral("Solar system"));
    QVERIFY(solar);
    QCOMPARE(solar->subtreeLayout(0), 8);
    QVERIFY(solar->text().contains(QLatin1String("Planets")));
    // Levels count from 1 at the root: Solar system is 1, Earth 2 and Moon 3.
    QCOMPARE(ZipMapFixture::idea(m_document, QStringLiteral("Moon"))->level(0), 3);
    // Neither idea may turn up elsewhere in the forest: leaving out a parent must not lift its
    // children to another place.
    QVERIFY(!ZipMapFixture::idea(m_document, QStringLiteral("Orphan")));
    QVERIFY(!ZipMapFixture::idea(m_document, QStringLiteral("Hidden moon")));
}

void TestMindGenius::shapesFallBackToBuiltInOnes_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shape");
    QTest::newRow("ellipse") << "Solar system"
                             << "ellipsoid";
    QTest::newRow("underline") << "Mercury"
                               << "text";
    // Two different rounded types end in the same built-in shape, as no separate one is expected
    // for each.
    QTest::newRow("rounded bead") << "Moon"
                                  << "roundedrectangle";
    QTest::newRow("rounded box") << "Comets"
                                 << "roundedrectangle";
    QTest::newRow("unknown type keeps the start") << "Mars"
                                                  << "roundedrectangle";
    QTest::newRow("diamond") << "Earth"
                             << "diamond";
    // The plain rectangle stands in when the matching user shape is not there.
    QTest::newRow("parallelogram without user shape") << "Ceres"
                                                      << "rectangle";
}

void TestMindGenius::shapesFallBackToBuiltInOnes()
{
    QFETCH(QString, title);
    QFETCH(QString, shape);
    IdeaNode *idea = ZipMapFixture::idea(m_document, title);
    QVERIFY(idea);
    QVERIFY(idea->shape());
    QCOMPARE(idea->shape()->name(), shape);
}

void TestMindGenius::fontsColoursPicturesAndAttachments()
{
    IdeaNode *solar = ZipMapFixture::idea(m_document, QStringLiteral("Solar system"));
    // QFont gives back the family that was asked for, so the font need not be installed.
    QCOMPARE(solar->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(solar->font().pointSize(), 12);
    // On QFont's scale from 0 to 99, 75 is bold and the 50 of Mercury below is normal.
    QCOMPARE(solar->font().weight(), 75);
    QVERIFY(solar->font().italic());
    QVERIFY(!solar->font().underline());
    // The font's colour colours the title; the fill stays the document's.
    QCOMPARE(solar->textColor(), QColor(255, 0, 0));
    QCOMPARE(solar->fillColor(), QColor(Qt::white));

    IdeaNode *mercury = ZipMapFixture::idea(m_document, QStringLiteral("Mercury"));
    QCOMPARE(mercury->font().family(), QStringLiteral("Arial"));
    QCOMPARE(mercury->font().weight(), 50);
    QVERIFY(!mercury->font().italic());

    IdeaNode *venus = ZipMapFixture::idea(m_document, QStringLiteral("Venus"));
    QCOMPARE(venus->textColor(), QColor(Qt::black));
    QCOMPARE(venus->textColor().alpha(), 255);
    // A picture replaces the shape of the idea; the cast gives null for another kind of shape or
    // for none.
    QVERIFY(dynamic_cast<Velto::ShapeLib::ShapeImage *>(venus->shape()));

    IdeaNode *earth = ZipMapFixture::idea(m_document, QStringLiteral("Earth"));
    // An attachment turns the idea into a hyperlink. Mars, which stays a text idea, is the
    // counterpart. The casts give both sides of the comparison the same type.
    QCOMPARE(earth->subtype(), int(IdeaNode::HyperlinkIdea));
    QCOMPARE(earth->url(), QUrl(QStringLiteral("file:///home/pupil/earth.odt")));
    QCOMPARE(ZipMapFixture::idea(m_document, QStringLiteral("Mars"))->subtype(), int(IdeaNode::TextIdea));
}

void TestMindGenius::logReportsEachPhase()
{
    const QString file = ZipMapFixture::path(QStringLiteral("map.mgmx"));
    // The order is fixed at both ends: the message comes before the start and, below, again after
    // the end. Between them only the presence of the filling phase is checked, so other lines may
    // be added there.
    QCOMPARE(m_reports.mid(0, 5),
        QStringList({ QStringLiteral("message:Reading %1...").arg(file), QStringLiteral("start"),
            QStringLiteral("title:MindGenius 7 File Importer"), QStringLiteral("log:Reading %1").arg(file),
            QStringLiteral("log:Extracting MindGenius Document...") }));
    QVERIFY(m_reports.contains(QStringLiteral("log:Filling New Document (this may take a while)...")));
    QCOMPARE(m_reports.mid(m_reports.size() - 3),
        QStringList({ QStringLiteral("log:Done."), QStringLiteral("done"),
            QStringLiteral("message:Parsing %1 done.").arg(file) }));
}

void TestMindGenius::levelsDeeperThanTheFillStepAreReadAsItsDeepest()
{
    DocumentObj document;
    ZipMapFixture::import(7, ZipMapFixture::path(QStringLiteral("deep-levels.mgmx")), document);
    const QList<IdeaNode *> ideas = InputHelpers::ideasOf(document);
    // The count shows that ideas below the limit are kept; only their level is cut to
    // maxImportedLevel.
    QCOMPARE(ideas.size(), 120);
    int deepest = 0;
    for (IdeaNode *idea : ideas)
        deepest = qMax(deepest, idea->level(0));
    QCOMPARE(deepest, maxImportedLevel);
    QCOMPARE(InputHelpers::ideaTitled(document, QStringLiteral("Level 1"))->level(0), 1);
}

void TestMindGenius::canImportFileNeedsTheMapRootAndSoundXml_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("map") << ZipMapFixture::path(QStringLiteral("map.mgmx")) << true;
    QTest::newRow("other format") << ZipMapFixture::path(QStringLiteral("map.mmap")) << false;
    // Refused by the answer false, not by an exception, as are the oversized member and the
    // missing file.
    QTest::newRow("entities") << ZipMapFixture::path(QStringLiteral("billion-laughs.mgmx")) << false;
    QTest::newRow("oversized member") << ZipMapFixture::path(QStringLiteral("bomb-member.mgmx")) << false;
    // A root without any ideas is enough to be accepted.
    QTest::newRow("root only") << QStringLiteral(VELTO_TEST_DATA_DIR "/foreign/mindgenius.mgmx") << true;
    QTest::newRow("missing") << ZipMapFixture::path(QStringLiteral("none.mgmx")) << false;
}

void TestMindGenius::canImportFileNeedsTheMapRootAndSoundXml()
{
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    QCOMPARE(MindGeniusImporter::canImportFile(file), accepted);
}

QTEST_MAIN(TestMindGenius)
#include "tst_mindgenius.moc"
