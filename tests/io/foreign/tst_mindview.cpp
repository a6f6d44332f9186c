/*
 * Imports a sample archive once and checks the ideas, pictures, notes and reference records made
 * from it, then the reading of month names and the refusal of an archive without map data.
 * initTestCase sets the default locale and fills m_document and m_reports, which the tests of the
 * imported map read. The reference records are reached through references(), whose sorted order
 * gives the indexes 0 to 2 used in the tests their meaning. The refusal test works on a document
 * of its own, so the shared one keeps its content.
 */
#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/mindviewimporter.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"
#include "shapes/shape.h"
#include "shapes/shapeimage.h"
#include "zipmapfixture.h"

#include <QDate>
#include <QRegularExpression>
#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::BibRefLib::BibRefStruct;
using Velto::Persistence::MindViewImporter;
namespace BibUtils = Velto::BibRefLib::BibUtils;

namespace {

// Looks the field up by name and reads its value as text. The URL and the date are read through
// fieldValue instead, to compare them as typed values.
QString fieldText(const BibRefStruct &record, const char *field)
{
    return record.fieldValue(BibUtils::fieldFromName(QLatin1String(field))).toString();
}

} // namespace

class TestMindView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void branchesDepthFirstWithTheReferenceListUnderTheLastTopIdea();
    void tipsPicturesAndRtfNotes();
    void sourcesBecomeReferenceRecords();
    void monthNamesOfTheProgramsLocale_data();
    void monthNamesOfTheProgramsLocale();
    void aZipWithoutMindViewDataIsRefused();

private:
    IdeaNode *idea(const QString &title) { return ZipMapFixture::idea(m_document, title); }
    QList<IdeaNode *> references();
    DocumentObj m_document;
    QStringList m_reports;
};

void TestMindView::initTestCase()
{
    // Month names are read in the default locale, so it is fixed before the import and for the
    // month test. On a machine set to French, "March" would otherwise not be found.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    ZipMapFixture::import(8, ZipMapFixture::path(QStringLiteral("map.mvdx")), m_document, &m_reports);
}

QList<IdeaNode *> TestMindView::references()
{
    QList<IdeaNode *> found;
    for (IdeaNode *node : InputHelpers::ideasOf(m_document)) {
        // The subtype keeps out the "Reference List" idea, which is a BibliographyIdea and only
        // the parent of the references.
        if (node->subtype() == IdeaNode::ReferenceIdea)
            found.append(node);
    }
    // Sorting by priority makes the result independent of the order in which ideasOf lists the
    // ideas, so at(0) is the first reference under the list.
    std::sort(
        found.begin(), found.end(), [](IdeaNode *a, IdeaNode *b) { return a->priority(0) < b->priority(0); });
    return found;
}

void TestMindView::branchesDepthFirstWithTheReferenceListUnderTheLastTopIdea()
{
    // An empty branch adds nothing and its sub-branch, one level deeper, hangs under the idea before;
    // a branch of blanks is a branch with an empty title.
    const QList<IdeaNode *> refs = references();
    // Checked before any at() call, because QList::at needs a valid index.
    QCOMPARE(refs.size(), 3);
    QStringList tags;
    for (IdeaNode *ref : refs)
        tags.append(ref->title());
    // The reference titles are taken from the ideas themselves and put in for %1, so this checks
    // their place and order, not their wording. The blank branch shows as the empty title between
    // the two commas after Inner.
    QCOMPARE(InputHelpers::forestText(m_document),
        QStringLiteral("Planets{Inner{Outer giants}, , Dwarfs, Reference List{%1}}")
            .arg(tags.join(QLatin1String(", "))));
    IdeaNode *list = idea(QStringLiteral("Reference List"));
    QCOMPARE(list->subtype(), int(IdeaNode::BibliographyIdea));
    // Level 2 makes the list a sibling of Inner and Dwarfs, directly under Planets.
    QCOMPARE(list->level(0), 2);
    // Ascending source ids.
    QCOMPARE(refs.at(0)->id(), QUuid(QStringLiteral("{00000000-0000-0000-0000-000000000001}")));
    QCOMPARE(refs.at(2)->id(), QUuid(QStringLiteral("{00000000-0000-0000-0000-000000000003}")));
    IdeaNode *planets = idea(QStringLiteral("Planets"));
    QCOMPARE(planets->subtreeLayout(0), 8);
    QCOMPARE(planets->fillColor(), QColor(Qt::white));
    QCOMPARE(idea(QStringLiteral("Inner"))->shape()->name(), QStringLiteral("roundedrectangle"));

    const QString file = ZipMapFixture::path(QStringLiteral("map.mvdx"));
    // The first entry is skipped; the four after it must come in this order.
    QCOMPARE(m_reports.mid(1, 4),
        QStringList({ QStringLiteral("start"), QStringLiteral("title:MindView 7 File Importer"),
            QStringLiteral("log:Reading file %1").arg(file),
            QStringLiteral("log:Analysing Bibliography...") }));
    // These lines may stand anywhere in the reports. The second argument of QVERIFY2 names the one
    // that is absent.
    for (const char *line : { "log:Analysing MindViewData...", "log:Reading picture pictures/planet.jpg",
             "log:Reading text notes/orbits.rtf", "log:Done." })
        QVERIFY2(m_reports.contains(QLatin1String(line)), line);
}

void TestMindView::tipsPicturesAndRtfNotes()
{
    IdeaNode *planets = idea(QStringLiteral("Planets"));
    QCOMPARE(planets->tip(), QStringLiteral("The eight planets"));
    QVERIFY(dynamic_cast<Velto::ShapeLib::ShapeImage *>(planets->shape()));
    const QString notes = planets->text();
    QVERIFY2(notes.contains(QLatin1String("elliptic")), qPrintable(notes));
    // The note's picture lands in the document's resources under the name the notes use.
    const QRegularExpressionMatch source
        = QRegularExpression(QStringLiteral("<img[^>]*src=\"([^\"]+)\"")).match(notes);
    // The captured src is the key for the lookup below, so a file name in the notes that differs
    // from the stored one fails the test. Without a match there would be nothing to look up.
    QVERIFY2(source.hasMatch(), qPrintable(notes));
    QCOMPARE(m_document.image(source.captured(1)).pixelColor(0, 0), QColor(10, 200, 10));
    // A picture in a folder the archive lacks reads as none.
    IdeaNode *dwarfs = idea(QStringLiteral("Dwarfs"));
    // The unreadable picture does not stop the import: the idea is there, with a shape that is no
    // image.
    QVERIFY(!dynamic_cast<Velto::ShapeLib::ShapeImage *>(dwarfs->shape()));
    QVERIFY(idea(QStringLiteral("Inner"))->tip().isEmpty());
}

void TestMindView::sourcesBecomeReferenceRecords()
{
    const QList<IdeaNode *> refs = references();
    QCOMPARE(refs.size(), 3);
    const BibRefStruct film = refs.at(0)->bibRef();
    QCOMPARE(film.refType(), BibUtils::refTypeFromName(QStringLiteral("film")));
    QCOMPARE(fieldText(film, "studio"), QStringLiteral("Studio North"));
    QCOMPARE(fieldText(film, "translator"), QStringLiteral("Lee, Kim"));
    QCOMPARE(fieldText(film, "title"), QStringLiteral("unknown author 1999"));
    // The idea's title is the tag of its record, not the title field.
    QCOMPARE(refs.at(0)->title(), fieldText(film, "tag"));

    // The later source with the same id wins.
    const BibRefStruct site = refs.at(1)->bibRef();
    QCOMPARE(site.refType(), int(BibUtils::RefTypeWebPage));
    QCOMPARE(fieldText(site, "title"), QStringLiteral("Orbits online"));
    QCOMPARE(
        site.fieldValue(BibUtils::FieldUrl).toUrl(), QUrl(QStringLiteral("https://example.invalid/orbits")));

    const BibRefStruct book = refs.at(2)->bibRef();
    QCOMPARE(book.refType(), BibUtils::refTypeFromName(QStringLiteral("book")));
    QCOMPARE(fieldText(book, "title"), QStringLiteral("Moons"));
    QCOMPARE(fieldText(book, "shorttitle"), QStringLiteral("Moons!"));
    QCOMPARE(fieldText(book, "number"), QStringLiteral("7"));
    // A semicolon parts the people and commas the pieces of one name, so these are two authors:
    // "Smith, Q, John" and "Doe, Ann".
    QCOMPARE(fieldText(book, "author"), QStringLiteral("Smith, Q, John; Doe, Ann"));
    QCOMPARE(fieldText(book, "address"), QStringLiteral("Boston, MA"));
    QCOMPARE(fieldText(book, "note"), QStringLiteral("Signed; 2nd printing"));
    // Compared as a QDate, so no date format of a locale plays a part.
    QCOMPARE(book.fieldValue(BibUtils::FieldAccessDate).toDate(), QDate(2010, 3, 5));
}

void TestMindView::monthNamesOfTheProgramsLocale_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("month");
    QTest::newRow("long") << "March" << 3;
    QTest::newRow("short") << "Dec" << 12;
    // French for March: under the English locale it is no month. A result of -1 stands for any
    // text that is not a month name, the plain number 3 and the empty text included.
    QTest::newRow("other language") << "mars" << -1;
    QTest::newRow("number") << "3" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestMindView::monthNamesOfTheProgramsLocale()
{
    QFETCH(QString, text);
    QFETCH(int, month);
    QCOMPARE(MindViewImporter::monthNumber(text), month);
}

void TestMindView::aZipWithoutMindViewDataIsRefused()
{
    const QString file = ZipMapFixture::path(QStringLiteral("no-data.mvdx"));
    // The check before the import and the import itself are tested apart, since both have to
    // refuse the file.
    QVERIFY(!MindViewImporter::canImportFile(file));
    QVERIFY(MindViewImporter::canImportFile(ZipMapFixture::path(QStringLiteral("map.mvdx"))));
    DocumentObj document;
    try {
        ZipMapFixture::import(8, file, document);
        // QFAIL leaves the function by a return and not by an exception, so the catch below does
        // not hide it.
        QFAIL("imported");
    } catch (const Velto::Util::Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("Failed to find MindViewData (is this a MindView 7.0 file?)"));
    }
    // The refusal must not leave a half-filled document behind.
    QVERIFY(InputHelpers::ideasOf(document).isEmpty());
}

QTEST_MAIN(TestMindView)
#include "tst_mindview.moc"
