/*
 * Exports a small document through MSDocxExporter to a recording object that plays Word, and
 * compares the recorded calls with the expected ones. ContentDocument supplies the ideas, init() a
 * fresh script, and exportCalls() runs the export and returns the calls made so far. Answers such
 * as nulls, properties and failures must be in the script before the export starts. The calls add
 * up over several exports in one test, so they are cleared in between. Tests that need tokens,
 * citation tags or log lines pass their own exporter and ask it afterwards.
 */
#include "document/livedocument.h"
#include "io/foreign/recordingautomation.h"

#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/msdocxexporter.h"
#include "io/foreign/msxmlbibliographywriter.h"
#include "io/foreign/officesupport.h"
#include "references/model/bibutils.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <QtTest>

using namespace Velto::Persistence;
using namespace Velto::BibRefLib::BibUtils;
using Velto::Document::IdeaNode;
using Velto::Global::Enums;

namespace {

// Path of the document that the export adds. Text goes in through Word.Selection, so those calls
// do not start with this path.
const QString wordDoc = QStringLiteral("Word.Documents.Add");

// Gives equal records that differ at most in their tag. An empty tag leaves the field unset, which
// is how the tests get a reference without a tag.
Velto::BibRefLib::BibRefStruct millerBook(const QString &tag)
{
    Velto::BibRefLib::BibRefStruct record;
    record.setRefType(RefTypeBook);
    record.setFieldFromString(FieldAuthor, QStringLiteral("Miller, John"));
    record.setFieldFromString(FieldYear, QStringLiteral("2001"));
    record.setFieldFromString(FieldTitle, QStringLiteral("Rivers"));
    if (!tag.isEmpty())
        record.setFieldFromString(FieldTag, tag);
    return record;
}

// A central idea with a text idea, a table idea, a reference idea and a picture.
struct ContentDocument
{
    LiveDocument doc;
    IdeaNode *central = nullptr;
    IdeaNode *notes = nullptr;
    IdeaNode *table = nullptr;
    IdeaNode *reference = nullptr;
    IdeaNode *picture = nullptr;

    // With withReference false the reference idea is still there, but has no record. The order of
    // the codes below fixes which pointer gets which child.
    explicit ContentDocument(const QString &tag = QStringLiteral("Mil01"), bool withReference = true)
    {
        central = doc.addIdea();
        central->setCentralIdea_p(0, true, false);
        central->setTitle_p(QStringLiteral("Water"));
        const QList<IdeaNode *> children = doc.addChildren(central,
            { 4873, IdeaNode::typeCodeOf(IdeaNode::TableIdea), IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea),
                262921 });
        notes = children.at(0);
        table = children.at(1);
        reference = children.at(2);
        picture = children.at(3);
        notes->setTitle_p(QStringLiteral("Notes"));
        table->setCaption_p(QStringLiteral("Levels"));
        if (withReference)
            reference->setBibRef(millerBook(tag));
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        picture->setImage_p(image);
        picture->setCaption_p(QStringLiteral("Map"));

        table->table();
    }
    // QUuid::toString() puts braces around the id, so the address reads "#{...}". The exporter
    // takes such a link as one to an idea of the document.
    static QString href(const QUuid &id) { return QStringLiteral("#") + id.toString(); }
};

// Finds the pattern anywhere in a call, so a pattern that has to start at the beginning needs its
// own ^.
QStringList matching(const QStringList &calls, const QString &pattern)
{
    return calls.filter(QRegularExpression(pattern));
}

} // namespace

// The Word export's rich text, tables, captions, citations, sources and cross references, as the
// calls they make on a recording automation object.
class TestWordContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bracketsAroundCitations_data();
    void bracketsAroundCitations();
    void textFormatsAndParagraphEnds();
    void outsideLinksKeepTheirText();
    void picturesOfTheTextComeOnlyFromTheDocument();
    void tableCellsSpansAndFonts();
    void emptyTableIsFourByFour();
    void farApartCellsMakeASmallTable();
    void sourcesAndMasterSources();
    void crossReferences_data();
    void crossReferences();
    void failures_data();
    void failures();

private:
    // The exporter is optional. A test passes one if it has to watch its signals or read its
    // tokens and tags after the export.
    QStringList exportCalls(ContentDocument &content, MSDocxExporter *exporter = nullptr);

    // Serves both as the target's folder and as the place for the exporter's temporary files.
    QTemporaryDir m_dir;
    std::shared_ptr<AutomationScript> m_script;
};

void TestWordContent::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    const QString temp = m_dir.path();
    setTempFilesFolderProvider([temp] { return temp; });
}

// Gives each test and each data row a new script, so answers changed by one do not reach the next.
void TestWordContent::init()
{
    m_script = std::make_shared<AutomationScript>();
    // A path alone is null at each call. With # and a number it is null at that call only, so
    // Next#1 concerns the first use of Next.
    m_script->nulls << QStringLiteral("Word.Documents.Item");
    // The cross-reference pass finds one word: the recording object has no end of its own.
    m_script->nulls << QStringLiteral("Word.Selection.Next#1") << QStringLiteral("Word.Selection.Next#2");
    auto script = m_script;
    // The id is ignored: whatever program is asked for, a recorder named Word answers and writes
    // to the same script.
    Velto::Platform::setAutomationFactory([script](const QString &) -> Velto::Platform::AutomationObject * {
        return new RecordingAutomation(script, QStringLiteral("Word"));
    });
}

void TestWordContent::cleanup()
{
    Velto::Platform::setAutomationFactory({});
}

// The result is a copy of the whole list, including calls of earlier exports in the same test. If
// the export throws there is no result, and the calls have to be read from m_script.
QStringList TestWordContent::exportCalls(ContentDocument &content, MSDocxExporter *exporter)
{
    MSDocxExporter own(QString(), false);
    (exporter ? exporter : &own)->exportFile(m_dir.filePath(QStringLiteral("out.docx")), &content.doc);
    return m_script->calls;
}

// The same sentence with two targets. A link to a reference becomes a citation field and loses the
// brackets around it, so "see (" turns into "see " and ")." into ".". Another link keeps its
// brackets around a token.
void TestWordContent::bracketsAroundCitations_data()
{
    QTest::addColumn<bool>("toReference");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("citation") << true
                              << QStringList { "Word.Selection.InsertAfter(see )",
                                     "Word.Selection.Fields.Add(@" + wordDoc + ".Range,96,Mil01)",
                                     "Word.Selection.InsertAfter(.)" };
    QTest::newRow("token") << false
                           << QStringList { "Word.Selection.InsertAfter(see ()", "TOKEN",
                                  "Word.Selection.InsertAfter().)" };
}

void TestWordContent::bracketsAroundCitations()
{
    QFETCH(bool, toReference);
    QFETCH(QStringList, expected);
    ContentDocument content;
    // The reference idea leads to a citation, the central idea to a token that a later pass can
    // replace by a cross reference.
    const QUuid target = toReference ? content.reference->id() : content.central->id();
    content.notes->setText_p(
        QStringLiteral("<p>see (<a href=\"%1\">Miller</a>).</p>").arg(ContentDocument::href(target)));
    MSDocxExporter exporter(QString(), false);
    const QStringList calls = exportCalls(content, &exporter);
    if (!toReference) {
        // The text has a single link, so there must be exactly one token, and firstKey() is the
        // one written. The map leads from it back to the idea's id.
        QCOMPARE(exporter.linkTokens().size(), 1);
        const QString token = exporter.linkTokens().firstKey();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(token).hasMatch());
        QCOMPARE(exporter.linkTokens().value(token), target);
        // The token differs from run to run, so the placeholder in the data row is filled in only
        // after the export.
        expected[1] = "Word.Selection.InsertAfter(" + token + ")";
    }
    // The look-ahead leaves out insertions that start with Water or contain Notes, which are the
    // headings. The first three calls left are then the pieces of the sentence.
    const QStringList written = matching(
        calls, QStringLiteral("^Word\\.Selection\\.(InsertAfter|Fields\\.Add)\\((?!Water|.*Notes)"));
    QCOMPARE(written.mid(0, 3), expected);
}

void TestWordContent::textFormatsAndParagraphEnds()
{
    ContentDocument content;
    // Three blocks: four runs with different formats, an empty paragraph, and a paragraph that
    // ends in a citation. The four runs stand side by side without spaces, so a format carried
    // over from one to the next would show.
    content.notes->setText_p(QStringLiteral("<p><b>Bold</b>Plain<i>It</i><u>Und</u></p>"
                                            "<p></p><p>cite <a href=\"%1\">M</a></p>")
                                 .arg(ContentDocument::href(content.reference->id())));
    const QStringList calls = exportCalls(content);
    const int from = calls.indexOf("Word.Selection.InsertAfter(Bold)");
    QVERIFY(from > 0);
    // Each run sets italic, underline and bold, on or off, after its text is inserted and
    // selected. Collapsing the selection and going to the end follow, so the next run is added
    // behind this one instead of to the selected text.
    QCOMPARE(calls.mid(from, 9),
        QStringList({ "Word.Selection.InsertAfter(Bold)", "Word.Selection.Select()", "Word.Selection.Font()",
            "Word.Selection.Font.SetItalic(0)", "Word.Selection.Font.SetUnderline(0)",
            "Word.Selection.Font.SetBold(1)", "Word.Selection.Font()", "Word.Selection.Collapse(1)",
            "Word.Selection.EndKey(6,0)" }));
    // Plain, italic and underlined text.
    const QString joined = calls.mid(from).join('|');
    // The calls are joined with a bar so that a run's whole sequence can be searched for as one
    // string. Adjacent literals are one string, so this list has three entries, not seven lines.
    for (const char *expected :
        { "InsertAfter(Plain)|Word.Selection.Select()|Word.Selection.Font()|"
          "Word.Selection.Font.SetItalic(0)|Word.Selection.Font.SetUnderline(0)|"
          "Word.Selection.Font.SetBold(0)",
            "InsertAfter(It)|Word.Selection.Select()|Word.Selection.Font()|Word.Selection.Font.SetItalic(1)|"
            "Word.Selection.Font.SetUnderline(0)|Word.Selection.Font.SetBold(0)",
            "InsertAfter(Und)|Word.Selection.Select()|Word.Selection.Font()|Word.Selection.Font.SetItalic(0)|"
            "Word.Selection.Font.SetUnderline(1)|Word.Selection.Font.SetBold(0)" })
        QVERIFY2(joined.contains(QLatin1String(expected)), expected);
    // One paragraph end after the first block, none for the empty one, two after the citation.
    const QStringList tail = calls.mid(from);
    // With a regular expression indexOf() wants the whole entry to match, hence the leading .* in
    // front of Fields.
    const int citation = tail.indexOf(QRegularExpression(QStringLiteral(".*Fields\\.Add\\(.*,96,Mil01\\)")));
    QVERIFY(citation > 0);
    QCOMPARE(tail.mid(citation + 1, 2),
        QStringList({ "Word.Selection.InsertParagraphAfter()", "Word.Selection.InsertParagraphAfter()" }));
    QCOMPARE(tail.mid(0, citation).filter("InsertParagraphAfter").size(), 1);
}

// A web address becomes a Word hyperlink with the link's text as its last argument. A script
// address is dropped and just its text is written.
void TestWordContent::outsideLinksKeepTheirText()
{
    ContentDocument content;
    content.notes->setText_p(QStringLiteral("<p><a href=\"https://example.org/a\">the site</a> "
                                            "<a href=\"javascript:alert(1)\">no script</a></p>"));
    const QStringList calls = exportCalls(content);
    QVERIFY(
        calls.contains(wordDoc + ".Hyperlinks.Add(@" + wordDoc + ".Range,https://example.org/a,,,the site)"));
    QVERIFY(calls.contains("Word.Selection.InsertAfter(no script)"));
    QCOMPARE(calls.filter("javascript").size(), 0);

    // Where Word makes no hyperlink, the text is written all the same.
    m_script->calls.clear();
    // Makes Word refuse the hyperlink. The export has to go on and insert the text in the ordinary
    // way.
    m_script->nulls << wordDoc + ".Hyperlinks.Add";
    ContentDocument again;
    again.notes->setText_p(QStringLiteral("<p><a href=\"https://example.org/a\">the site</a></p>"));
    QVERIFY(exportCalls(again).contains("Word.Selection.InsertAfter(the site)"));
}

void TestWordContent::picturesOfTheTextComeOnlyFromTheDocument()
{
    ContentDocument content;
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::green);
    // This is a real, readable picture. It is left out because the document does not hold it, not
    // because it could not be loaded.
    const QString outside = m_dir.filePath(QStringLiteral("outside.png"));
    QVERIFY(image.save(outside));
    content.doc.addImage(QStringLiteral("inside.png"), image);
    content.notes->setText_p(
        QStringLiteral("<p>a<img src=\"inside.png\">b<img src=\"%1\">c</p>").arg(outside));
    MSDocxExporter exporter(QString(), false);
    // logMessage is overloaded, so the version with one text is named. The spy has to be there
    // before the export runs.
    QSignalSpy log(&exporter, qOverload<const QString &>(&Velto::UIUtil::LogClient::logMessage));
    const QStringList calls = exportCalls(content, &exporter);
    // The text's own picture and the picture idea's; the outside file is left out with a log line.
    const QStringList pictures = calls.filter(QStringLiteral("InlineShapes.AddPicture("));
    QCOMPARE(pictures.size(), 2);
    QVERIFY(pictures.at(0).endsWith(QLatin1String(".png)")));
    QVERIFY(calls.join('|').contains("InsertAfter(b)"));
    QVERIFY(calls.join('|').contains("InsertAfter(c)"));
    bool reported = false;
    // The log may hold other lines as well, so it is enough that one of them contains the path of
    // the picture left out.
    for (const auto &args : log)
        reported = reported || args.at(0).toString().contains(outside);
    QVERIFY(reported);

    // Without InlineShapes the picture is left out and the text goes on.
    m_script->calls.clear();
    // Only the first request for InlineShapes fails, the one for the picture in the text. The
    // letter b after it shows that the text goes on.
    m_script->nulls << QStringLiteral("Word.Selection.InlineShapes#1");
    ContentDocument again;
    again.doc.addImage(QStringLiteral("inside.png"), image);
    again.notes->setText_p(QStringLiteral("<p>a<img src=\"inside.png\">b</p>"));
    QVERIFY(exportCalls(again).contains(QStringLiteral("Word.Selection.InsertAfter(b)")));
}

// Fills three cells of the idea's own table and follows them into Word. Positions here count from
// 0 as row and column, Word's from 1.
void TestWordContent::tableCellsSpansAndFonts()
{
    ContentDocument content;
    Velto::TableLib::Table *table = content.table->table();
    auto *wide = table->createCell(0, 0);
    wide->setValue(QStringLiteral("Wide"));
    // The cell covers columns 0 and 1 of the first row, so Word's position (1,2) must not be asked
    // for.
    wide->setColSpan(2);
    wide->setFontWeight(63);
    // Left is combined with centre here, and right with justify below. Left and right win. Left
    // causes no alignment call at all, which is why neither Wide nor Corner has one in the
    // expected list.
    wide->setAlignment(Enums::Alignment(Enums::AlignLeft | Enums::AlignHCenter));
    auto *right = table->createCell(1, 0);
    right->setValue(QStringLiteral("Right"));
    right->setAlignment(Enums::Alignment(Enums::AlignRight | Enums::AlignJustify));
    auto *corner = table->createCell(2, 3);
    corner->setValue(QStringLiteral("Corner"));
    corner->setAlignment(Enums::AlignLeft);
    const QStringList calls = exportCalls(content);
    const QString tables = wordDoc + ".Tables";
    // The furthest cell is at row 2, column 3, which makes a table of 3 rows and 4 columns.
    QVERIFY(calls.contains(tables + ".Add(@" + wordDoc + ".Range,3,4)"));
    QVERIFY(calls.contains(tables + ".Add.Style(Table Grid)"));
    // The table's caption comes first, with the label of its numbering set.
    QVERIFY(calls.indexOf("Word.Selection.InsertCaption(Table,: Levels,0,1,0)")
        < calls.indexOf(tables + ".Add(@" + wordDoc + ".Range,3,4)"));
    QVERIFY(calls.contains("Word.CaptionLabels.Item(Table)"));
    const QStringList cells = matching(calls,
        QStringLiteral("^Word\\.Documents\\.Add\\.Tables\\.Add\\.Cell\\.Range\\.(SetText|ParagraphFormat\\."
                       "Alignment|Font\\.Set)"));
    const QString range = tables + ".Add.Cell.Range.";
    // For each cell the text comes first, then an alignment if it is not left, then bold,
    // underline and italic. That gives four calls for Wide, five for Right and four for Corner.
    // The weight of 63 is enough for bold.
    QCOMPARE(cells,
        QStringList({ range + "SetText(Wide)", range + "Font.SetBold(-1)", range + "Font.SetUnderline(0)",
            range + "Font.SetItalic(0)", range + "SetText(Right)", range + "ParagraphFormat.Alignment(2)",
            range + "Font.SetBold(0)", range + "Font.SetUnderline(0)", range + "Font.SetItalic(0)",
            range + "SetText(Corner)", range + "Font.SetBold(0)", range + "Font.SetUnderline(0)",
            range + "Font.SetItalic(0)" }));
    // The covered position (1,2) is not written; the table Word answered with is filled, no Item look-up.
    const QStringList positions
        = matching(calls, QStringLiteral("^Word\\.Documents\\.Add\\.Tables\\.Add\\.Cell\\("));
    QVERIFY(!positions.join('|').contains("Cell(1,2)"));
    QVERIFY(positions.contains(tables + ".Add.Cell(1,1)") && positions.contains(tables + ".Add.Cell(3,4)"));
    QCOMPARE(calls.filter(tables + ".Item").size(), 0);
}

// A table without cells still appears in the document, as an empty grid of 4 by 4, and no position
// in it is touched.
void TestWordContent::emptyTableIsFourByFour()
{
    ContentDocument content;
    const QStringList calls = exportCalls(content);
    QVERIFY(calls.contains(wordDoc + ".Tables.Add(@" + wordDoc + ".Range,4,4)"));
    QCOMPARE(calls.filter(".Cell(").size(), 0);
}

void TestWordContent::farApartCellsMakeASmallTable()
{
    // Cells at A1 and XFD1048576: the rows and columns between are one each, not 1.7e10 positions.
    ContentDocument content;
    QFile fixture(QStringLiteral(VELTO_TEST_DATA_DIR "/tables/regressions/gridlimit.xml"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    content.table->setTableXML_p(QString::fromUtf8(fixture.readAll()));
    const QStringList calls = exportCalls(content);
    const QString tables = wordDoc + ".Tables";
    // The first cell, the gap and the last cell make three rows and three columns. The text of the
    // far cell therefore goes to (3,3).
    QVERIFY(calls.contains(tables + ".Add(@" + wordDoc + ".Range,3,3)"));
    const QStringList positions
        = matching(calls, QStringLiteral("^Word\\.Documents\\.Add\\.Tables\\.Add\\.Cell\\("));
    QVERIFY(positions.contains(tables + ".Add.Cell(1,1)") && positions.contains(tables + ".Add.Cell(3,3)"));
    QVERIFY(calls.contains(tables + ".Add.Cell.Range.SetText(last)"));
}

// Follows one record through four exports: without references, with an equal source in Word's
// master list, without such a source, and with a source that Word refuses.
void TestWordContent::sourcesAndMasterSources()
{
    // Without references Word's master list is not read.
    {
        ContentDocument content(QString(), false);
        QCOMPARE(exportCalls(content).filter("Word.Bibliography").size(), 0);
    }
    // A reference without a tag gets its display tag; the master's equal source gives XML and tag.
    m_script->calls.clear();
    QString masterXml;
    {
        QXmlStreamWriter writer(&masterXml);
        // Writes the same book under another tag. It counts as equal to the document's record
        // although the tags differ, and its tag and XML are then taken over.
        MSXmlBibliographyWriter::writeSource(millerBook(QStringLiteral("Master7")), writer);
    }
    m_script->properties.insert(QStringLiteral("Word.Bibliography.Sources.Count"), 1);
    m_script->properties.insert(QStringLiteral("Word.Bibliography.Sources.Item.XML"), masterXml);
    ContentDocument content { QString() };
    content.notes->setText_p(
        QStringLiteral("<p><a href=\"%1\">M</a></p>").arg(ContentDocument::href(content.reference->id())));
    MSDocxExporter exporter(QString(), false);
    const QStringList calls = exportCalls(content, &exporter);
    QVERIFY(calls.contains("Word.Bibliography.Sources.Item(1)"));
    // The master's XML has to arrive unchanged, and the citation must use the tag inside it. With
    // any other tag the field would point to no source of the document.
    QVERIFY(calls.contains(wordDoc + ".Bibliography.Sources.Add(" + masterXml + ")"));
    QCOMPARE(exporter.citationTag(content.reference->id()), QStringLiteral("Master7"));
    QVERIFY(calls.contains("Word.Selection.Fields.Add(@" + wordDoc + ".Range,96,Master7)"));

    // No master source: the own record with its display tag, in the bibliography namespace.
    m_script->calls.clear();
    // Without the count and the XML the master list offers no source any more.
    m_script->properties.clear();
    const QString display = millerBook(QString()).displayTag();
    MSDocxExporter second(QString(), false);
    // The same document is exported a second time. That the display tag comes out now also shows
    // that the first export did not leave Master7 in the idea's record.
    const QStringList own = exportCalls(content, &second);
    const QStringList added = own.filter(wordDoc + ".Bibliography.Sources.Add(");
    QCOMPARE(added.size(), 1);
    QVERIFY2(added.at(0).contains(
                 "<Source xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\">")
            && added.at(0).contains("<Tag>" + display + "</Tag>"),
        qPrintable(added.at(0)));
    QCOMPARE(second.citationTag(content.reference->id()), display);

    // A source Word refuses is reported, and the export goes on.
    m_script->calls.clear();
    // Here the refusal carries a reason. It has to reach the log, and the export must not throw,
    // unlike the missing objects in failures().
    m_script->nulls << wordDoc + ".Bibliography.Sources.Add";
    m_script->failures.insert(wordDoc + ".Bibliography.Sources.Add", QStringLiteral("bad source"));
    MSDocxExporter third(QString(), false);
    QSignalSpy log(&third, qOverload<const QString &>(&Velto::UIUtil::LogClient::logMessage));
    exportCalls(content, &third);
    bool reported = false;
    for (const auto &args : log)
        reported = reported || args.at(0).toString().contains(QStringLiteral("bad source"));
    QVERIFY(reported);
}

// The first column is a key into the ids in crossReferences(), the second the one call that should
// take the token's place. An empty text means that neither a cross reference nor question marks
// are inserted.
void TestWordContent::crossReferences_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    QTest::newRow("heading") << "notes"
                             << "Word.Selection.InsertCrossReference(1,-1,3,true,false)";
    QTest::newRow("table") << "table"
                           << "Word.Selection.InsertCrossReference(-2,3,1,true,false)";
    QTest::newRow("image") << "picture"
                           << "Word.Selection.InsertCrossReference(-1,3,1,true,false)";
    // The id belongs to no idea of the document, so question marks are written instead of a
    // reference.
    QTest::newRow("deleted") << "deleted"
                             << "Word.Selection.InsertAfter(" + QString(11, QLatin1Char('?')) + ")";
    QTest::newRow("reference") << "reference"
                               << "";
}

void TestWordContent::crossReferences()
{
    QFETCH(QString, target);
    QFETCH(QString, expected);
    // The record is left out, so the link to the reference idea does not become a citation.
    ContentDocument content(QString(), false);
    const QHash<QString, QUuid> ids = { { "notes", content.notes->id() }, { "table", content.table->id() },
        { "picture", content.picture->id() }, { "deleted", QUuid::createUuid() },
        { "reference", content.reference->id() } };
    content.central->setText_p(
        QStringLiteral("<p>see <a href=\"%1\">it</a>.</p>").arg(ContentDocument::href(ids.value(target))));
    // The answer function below holds this exporter and other locals by reference, so they must
    // outlive the export, which they do.
    MSDocxExporter exporter(QString(), false);
    // Three words: the start, the token with a full stop, the end. Heading items: the later of two
    // equal ones is the target.
    m_script->nulls.remove("Word.Selection.Next#1");
    // init() lets the walk end after one word. Now the first two calls of Next succeed and the
    // third ends the walk, which makes three words.
    m_script->nulls.remove("Word.Selection.Next#2");
    m_script->nulls << "Word.Selection.Next#3"
                    << "Word.Selection.Next#6";
    int reads = 0;
    // simplified() removes the space in front if the number label is empty, so that the text
    // equals the heading item after trimming.
    const QString notesHeading = QStringLiteral("%1 Notes").arg(content.notes->numberLabel(0)).simplified();
    // Two items match the heading once their outer spaces are gone, the second and the third. The
    // expected call has 3 as its third argument, so the later one wins.
    m_script->answer = [&](const QString &call, const QVariantList &) -> QVariant {
        if (call == wordDoc + ".GetCrossReferenceItems")
            return QStringList { "Water", "  " + notesHeading, notesHeading + " " };
        // The second reading of the selection gives the token with a full stop and a space, the
        // others an ordinary word. The token is looked up at that moment, because it exists only
        // once the text has been written.
        if (call == "Word.Selection.Text")
            return ++reads == 2 ? exporter.linkTokens().firstKey() + ". " : QStringLiteral("x ");
        if (call == "Word.Selection.End")
            return 100;
        return QVariant();
    };
    const QStringList calls = exportCalls(content, &exporter);
    // HomeKey marks the start of the pass over the finished text. What was recorded before it
    // belongs to writing the document.
    const int pass = calls.indexOf("Word.Selection.HomeKey(6,0)");
    QVERIFY(pass > 0);
    const QStringList walk = calls.mid(pass);
    // The word ends at 100 and has two characters, ". ", behind the token. The selection is cut
    // back to 98, so they stay in the text when the token is replaced.
    QVERIFY(walk.contains("Word.Selection.SetEnd(98)"));
    const QStringList replaced = matching(walk, QStringLiteral("InsertCrossReference|InsertAfter\\(\\?"));
    QCOMPARE(replaced, expected.isEmpty() ? QStringList() : QStringList { expected });
}

// Each row names the path that answers null, the error text Word gives for it, and the message and
// code of the exception. Most rows leave the error text empty and expect the exporter's own
// message.
void TestWordContent::failures_data()
{
    QTest::addColumn<QString>("nullPath");
    QTest::addColumn<QString>("failure");

    QTest::addColumn<QString>("message");
    QTest::addColumn<uint>("code");
    QTest::newRow("tables") << wordDoc + ".Tables"
                            << ""
                            << "Failed to access Tables Object." << 0x80000000u;
    // This row and the next fail at the same call. Without a reason from Word the code is 0; with
    // one, the message gives source and description, and the code is Word's -5, which as an
    // unsigned number is 4294967291.
    QTest::newRow("add table") << wordDoc + ".Tables.Add"
                               << ""
                               << "Failed to add table.\n"
                               << 0u;
    QTest::newRow("add table, Word's reason")
        << wordDoc + ".Tables.Add"
        << "full"
        << "Failed to add table <br>Error source: 'Script'<br>Description 'full'\n"
        << uint(-5);
    QTest::newRow("cell") << wordDoc + ".Tables.Add.Cell"
                          << ""
                          << "Failed to access cell (1,1) of table." << 0x80000000u;
    QTest::newRow("caption label") << "Word.CaptionLabels.Add"
                                   << ""
                                   << "Failed to add label 'Table' to CaptionLabels object." << 0x80000000u;
    QTest::newRow("master") << "Word.Bibliography"
                            << ""
                            << "Failed to access the Master Bibliography" << 0x80000000u;
    QTest::newRow("master sources") << "Word.Bibliography.Sources"
                                    << ""
                                    << "Failed to access the Master Sources Object." << 0x80000000u;
    QTest::newRow("document bibliography")
        << wordDoc + ".Bibliography"
        << ""
        << "Failed to access the Document Bibliography Object." << 0x80000000u;
    QTest::newRow("document sources") << wordDoc + ".Bibliography.Sources"
                                      << ""
                                      << "Failed to access the Sources Object." << 0x80000000u;
    // This row and the next are reached through the link to the reference in the text of Notes,
    // which has to become a citation field.
    QTest::newRow("fields") << "Word.Selection.Fields"
                            << ""
                            << "Failed to access the Fields Object." << 0x80000000u;
    QTest::newRow("citation") << "Word.Selection.Fields.Add"
                              << ""
                              << "Failed to add Citation." << 0x80000000u;
}

void TestWordContent::failures()
{
    QFETCH(QString, nullPath);
    QFETCH(QString, failure);

    QFETCH(QString, message);
    QFETCH(uint, code);
    if (!nullPath.isEmpty())
        m_script->nulls << nullPath;
    if (!failure.isEmpty())
        m_script->failures.insert(nullPath, failure);
    // Word knows no caption labels, so that one is added.
    m_script->nulls << "Word.CaptionLabels.Item";
    ContentDocument content;

    // Without a cell in the table no position would be asked for, and the row for the cell could
    // not fail.
    content.table->table()->createCell(0, 0)->setValue(QStringLiteral("A"));
    content.notes->setText_p(
        QStringLiteral("<p><a href=\"%1\">M</a></p>").arg(ContentDocument::href(content.reference->id())));
    // Must be the same path that exportCalls() uses, because the message quotes it.
    const QString out = m_dir.filePath(QStringLiteral("out.docx"));
    try {
        exportCalls(content);
        QFAIL("no failure");
    } catch (const Velto::Util::Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("Failed to write file '%1'.\n").arg(out) + message);
        QCOMPARE(e.code(), code);
    }
    // Word has to be told to quit after a failure too, and nothing may be called on it after that.
    QCOMPARE(m_script->calls.constLast(), QStringLiteral("Word.Quit()"));
}

// The class with Q_OBJECT is declared in this .cpp file, so the moc output is included below it.
QTEST_MAIN(TestWordContent)
#include "tst_wordcontent.moc"
