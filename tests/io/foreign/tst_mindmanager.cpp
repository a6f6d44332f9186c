/*
 * Imports one sample map into a shared document and checks the result from several sides: the idea
 * tree, fonts, colours, links, attachment, pictures, collapsed states and notes. initTestCase
 * fills m_document and m_reports, and the tests of the imported map only read them, so they do not
 * depend on each other's order. Ideas are found by title, so a changed title in the sample breaks
 * each test that looks it up. The picture name and file check tests call static functions of the
 * importer and use nothing of the shared import.
 */
#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "io/foreign/mindmanagerimporter.h"
#include "richtext/resourcecontainer.h"
#include "shapes/shape.h"
#include "shapes/shapeimage.h"
#include "zipmapfixture.h"

#include <QImage>
#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::Persistence::MindManagerImporter;

class TestMindManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTopicBecomesAnIdea();
    void fontsAndColours();
    void linksAndAttachments();
    void picturesAndTitleLocations();
    void collapsedIsHandedToAllDescendants();
    void notesPicturesGoIntoTheResources();
    void notesPictureNamesStayPlainFileNames_data();
    void notesPictureNamesStayPlainFileNames();
    void canImportFileNeedsTheMapRoot();

private:
    IdeaNode *idea(const QString &title) { return ZipMapFixture::idea(m_document, title); }
    DocumentObj m_document;
    // One string for each report of the import, in order, with its kind in front, such as "log:"
    // or "title:".
    QStringList m_reports;
};

void TestMindManager::initTestCase()
{
    // Qt Test runs this slot before the others, so the import happens once for all of them.
    ZipMapFixture::import(9, ZipMapFixture::path(QStringLiteral("map.mmap")), m_document, &m_reports);
}

void TestMindManager::everyTopicBecomesAnIdea()
{
    // Children stand in braces after their parent and siblings are split by commas, so one
    // comparison covers titles, nesting and order.
    QCOMPARE(InputHelpers::forestText(m_document),
        QStringLiteral("Central{unknown{Under unknown}, Styled, Coloured, Web, Local, report.txt, Pictured, "
                       "Folded{Inside{Deeper}}}"));
    QCOMPARE(idea(QStringLiteral("Central"))->subtreeLayout(0), 8);
    QCOMPARE(idea(QStringLiteral("Web"))->shape()->name(), QStringLiteral("roundedrectangle"));
    const QString file = ZipMapFixture::path(QStringLiteral("map.mmap"));
    // Entry 0 is skipped and the next four must follow each other exactly.
    QCOMPARE(m_reports.mid(1, 4),
        QStringList({ QStringLiteral("start"), QStringLiteral("title:MindManager File Importer"),
            QStringLiteral("log:Reading %1").arg(file),
            QStringLiteral("log:Extracting MindManager Document...") }));
    // For these two only the presence counts, not the place among the reports.
    QVERIFY(m_reports.contains(QStringLiteral("log:Reading image notes/a.png")));
    QVERIFY(m_reports.contains(QStringLiteral("log:Reading resource bin/report.txt")));
    QCOMPARE(m_reports.last(), QStringLiteral("message:Parsing %1 done.").arg(file));
}

void TestMindManager::fontsAndColours()
{
    IdeaNode *styled = idea(QStringLiteral("Styled"));
    QCOMPARE(styled->font().family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(styled->font().pointSizeF(), 18.5);
    // On the 0 to 99 weight scale of Qt 5, 75 is QFont::Bold.
    QCOMPARE(styled->font().weight(), 75);
    QCOMPARE(styled->textColor(), QColor(0, 0, 255));
    // A font element with only a colour keeps the default font.
    IdeaNode *coloured = idea(QStringLiteral("Coloured"));
    QCOMPARE(coloured->font(), idea(QStringLiteral("Web"))->font());
    QCOMPARE(coloured->textColor(), QColor(0, 255, 0));
    QCOMPARE(idea(QStringLiteral("Central"))->fillColor(), QColor(255, 255, 0));
}

void TestMindManager::linksAndAttachments()
{
    IdeaNode *web = idea(QStringLiteral("Web"));
    QCOMPARE(web->subtype(), int(IdeaNode::HyperlinkIdea));
    QCOMPARE(web->url(), QUrl(QStringLiteral("https://example.invalid/page")));
    IdeaNode *local = idea(QStringLiteral("Local"));
    QCOMPARE(local->url(), QUrl::fromLocalFile(QStringLiteral("C:/Work/plan.txt")));
    // The attachment comes before the topic's text: it is named after the title it had then.
    IdeaNode *report = idea(QStringLiteral("report.txt"));
    QCOMPARE(report->subtype(), int(IdeaNode::HyperlinkIdea));
    QVERIFY(report->fileContained());
    QCOMPARE(report->fileBlob(), QByteArray("Attached report\n"));
    QCOMPARE(report->url(), QUrl::fromLocalFile(QStringLiteral("unknown")));
}

void TestMindManager::picturesAndTitleLocations()
{
    IdeaNode *pictured = idea(QStringLiteral("Pictured"));
    QVERIFY(dynamic_cast<Velto::ShapeLib::ShapeImage *>(pictured->shape()));
    // The three ideas have different values, 1, 5 and 0, so giving each idea the same location
    // would fail here.
    QCOMPARE(pictured->titleLocation(), 1);
    QCOMPARE(idea(QStringLiteral("unknown"))->titleLocation(), 5);
    QCOMPARE(idea(QStringLiteral("Web"))->titleLocation(), 0);
}

void TestMindManager::collapsedIsHandedToAllDescendants()
{
    // The folded topic itself stays open. Deeper shows that the state goes past the direct
    // children, and Web that it stays inside the branch.
    QVERIFY(!idea(QStringLiteral("Folded"))->isCollapsed(0));
    QVERIFY(idea(QStringLiteral("Inside"))->isCollapsed(0));
    QVERIFY(idea(QStringLiteral("Deeper"))->isCollapsed(0));
    QVERIFY(!idea(QStringLiteral("Web"))->isCollapsed(0));
}

void TestMindManager::notesPicturesGoIntoTheResources()
{
    // Two pictures named a.png: the second is stored as a0.png, without its folder.
    const QString notes = idea(QStringLiteral("Central"))->text();
    // The quotes belong to the search: "notes/a.png" with its folder would not match "a.png" in
    // quotes.
    QVERIFY2(notes.contains(QLatin1String("\"a.png\"")) && notes.contains(QLatin1String("\"a0.png\"")),
        qPrintable(notes));
    QVERIFY(!notes.contains(QLatin1String("mmarch:")));
    // Red and green tell the pictures apart. Had the second replaced the first, a.png would be
    // green.
    QCOMPARE(m_document.image(QStringLiteral("a.png")).pixelColor(0, 0), QColor(255, 0, 0));
    QCOMPARE(m_document.image(QStringLiteral("a0.png")).pixelColor(0, 0), QColor(0, 255, 0));
}

void TestMindManager::notesPictureNamesStayPlainFileNames_data()
{
    QTest::addColumn<QString>("imageUri");
    QTest::addColumn<QString>("name");
    QTest::newRow("folder part goes") << "mmarch://pics/b.png"
                                      << "b.png";
    QTest::newRow("taken name gets a zero") << "mmarch://pics/taken.png"
                                            << "taken0.png";
    // twice.png and twice0.png are both in the store, so a second zero is added to the base.
    QTest::newRow("zeros until free") << "mmarch://x/twice.png"
                                      << "twice00.png";
    // The whole name is compared with the store: taken.v2.png is free although taken.png is not.
    QTest::newRow("base up to the first dot") << "mmarch://a/taken.v2.png"
                                              << "taken.v2.png";
    // Slashes and backslashes both end a folder part, so just the last part, evil.png, is left.
    QTest::newRow("parents and backslashes") << "mmarch://..\\..\\x/../evil.png"
                                             << "evil.png";
    QTest::newRow("nothing left") << "mmarch://../"
                                  << "image.png";
    QTest::newRow("only dots") << "mmarch://.."
                               << "image.png";
}

void TestMindManager::notesPictureNamesStayPlainFileNames()
{
    QFETCH(QString, imageUri);
    QFETCH(QString, name);
    // A new store for each row keeps the names of one row from changing the result of the next.
    Velto::UIUtil::ResourceContainer store;
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const char *taken : { "taken.png", "twice.png", "twice0.png" })
        store.addImage(QLatin1String(taken), image);
    QCOMPARE(MindManagerImporter::notesPictureName(imageUri, &store), name);
}

void TestMindManager::canImportFileNeedsTheMapRoot()
{
    QVERIFY(MindManagerImporter::canImportFile(ZipMapFixture::path(QStringLiteral("map.mmap"))));
    QVERIFY(!MindManagerImporter::canImportFile(ZipMapFixture::path(QStringLiteral("map.mgmx"))));
    // This file has the same suffix as the accepted one, so the suffix alone does not decide.
    QVERIFY(!MindManagerImporter::canImportFile(ZipMapFixture::path(QStringLiteral("lying-size.mmap"))));
}

QTEST_MAIN(TestMindManager)
#include "tst_mindmanager.moc"
