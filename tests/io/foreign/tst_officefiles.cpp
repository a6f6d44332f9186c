/*
 * Builds idea documents in memory, exports them with the exporters from createExporter() and lets
 * separate programs judge the files. The run() helper starts such a program and returns its exit
 * code and output, which the tests search for the expected texts. One test covers three formats
 * with headings, a picture, a merged table and a hidden idea; the other goes deeper into
 * citations, links and captions in a docx. Both depend on initTestCase() for the package writer
 * and the folder for temporary files, and share one temporary folder, where they use different
 * file names.
 */
#include "document/livedocument.h"

#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/msdocdocexporter.h"
#include "io/foreign/officesupport.h"
#include "io/iofactory.h"
#include "platform/office/localwordapplication.h"
#include "references/model/bibutils.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Velto::Persistence;
using Velto::Document::IdeaNode;

namespace {

// The code stays -1 when the program didn't start, ran out of time or crashed, so 0 can only mean
// a normal, successful end.
struct Run
{
    int exitCode = -1;
    QByteArray out;
};

// Blocks until the program ends or timeoutMs is over. The output is standard output followed by
// standard error, so a failed check can show the program's own message. After a failed start or a
// timeout it is empty.
Run run(
    const QString &program, const QStringList &arguments, int timeoutMs = 60000, const QByteArray &input = {})
{
    Run result;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return result;
    if (!input.isEmpty())
        process.write(input);
    // Closing the channel gives the program its end of input once the written data is through.
    // Without it xmllint, called with "-", would wait for more until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        // The second wait lets the killed process really end before QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        return result;
    }
    // After a crash exitCode() has no meaning, so the exit status is asked first.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput() + process.readAllStandardError();
    return result;
}

} // namespace

// Documents exported through the real layer and read by other programs: Info-ZIP, xmllint,
// python-docx, Python's zip and XML readers, and LibreOffice (Writer and Impress).
class TestOfficeFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void otherProgramsReadTheExports();
    void richContentReachesWriterAndPythonDocx();

private:
    // Holds the exports, the PDF folders, the temporary files and LibreOffice's profile. It is
    // removed with the test object, so nothing stays behind in the user's folders.
    QTemporaryDir m_dir;
};

void TestOfficeFiles::initTestCase()
{
    // Qt Test runs no test function when a check in initTestCase() fails, so the tests can count
    // on this setup and on the tools looked for below.
    QVERIFY(m_dir.isValid());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    // Has to come before the first export to an Office package.
    installOfficePackageWriter();
    const QString temp = m_dir.filePath(QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(temp));
    // The provider captures the path by value, as it is called long after this function has
    // returned. A folder of its own lets a test see whether an export left files there.
    setTempFilesFolderProvider([temp] { return temp; });
    // A missing tool is a failure and not a skip. Python is looked up by its full path because the
    // tests start it by that path.
    for (const char *tool : { "unzip", "xmllint", "pdftotext", "pdfinfo", "soffice" })
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);
    QVERIFY(QFileInfo::exists(QStringLiteral("/usr/bin/python3")));
}

void TestOfficeFiles::otherProgramsReadTheExports()
{
    LiveDocument doc;
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    // The title tests escaping and cleaning together: "<&>" must arrive unchanged, and the
    // character U+0001, which XML 1.0 forbids, must vanish. What remains is "Rivers <&> lakes"
    // with a single blank.
    central->setTitle_p(QStringLiteral("Rivers <&> ") + QChar(1) + QStringLiteral("lakes"));
    // The order of the type codes fixes the indexes used below, from the contents at 0 to the
    // picture at 3.
    const QList<IdeaNode *> children
        = doc.addChildren(central, { IdeaNode::typeCodeOf(IdeaNode::TocIdea), 4873, 4873, 262921 });
    children.at(0)->setTitle_p(QStringLiteral("Contents"));
    // The three blanks are deliberate: the exports are expected to show just one.
    children.at(1)->setTitle_p(QStringLiteral("Sources   of water"));
    children.at(2)->setTitle_p(QStringLiteral("Floods"));
    children.at(3)->setTitle_p(QStringLiteral("Map picture"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    children.at(3)->setImage_p(image);
    // The number label depends on the place in the document, so it is asked from the idea and not
    // written out. simplified() also removes the leading blank should the label be empty.
    const QString sources
        = QStringLiteral("%1 Sources of water").arg(children.at(1)->numberLabel(0)).simplified();
    // A table with a merged area, and a hidden idea whose text goes to the speaker notes.
    IdeaNode *levels = doc.addChildren(central, { IdeaNode::typeCodeOf(IdeaNode::TableIdea) }).first();
    levels->setTitle_p(QStringLiteral("Water levels"));
    // The cell at (0, 0) spans two rows and two columns, and the one at (2, 2) lies outside that
    // area. The other places of the 3 by 3 grid get no cell here, yet the slide must still contain
    // them.
    Velto::TableLib::Table table(QUuid(), nullptr, QSize(3, 3));
    Velto::TableLib::TableCell *merged = table.createCell(0, 0);
    merged->setValue(QStringLiteral("Merged area"));
    merged->setRowSpan_p(2);
    merged->setColSpan_p(2);
    table.createCell(2, 2)->setValue(QStringLiteral("Corner"));
    levels->setTableXML_p(table.toXmlString());
    // The hidden idea sits below "Floods", so it has a shown parent whose notes can take its text.
    IdeaNode *hidden = doc.addChildren(children.at(2), { 4873 }).first();
    hidden->setText_p(QStringLiteral("<p>Spring water</p>"));
    hidden->setShowInTextView_p(0, false);

    // LibreOffice names a PDF after the base name of its source and puts them all in one folder,
    // so the three exports need different base names. With "rivers" for two of them, one PDF would
    // replace the other.
    const QString docx = m_dir.filePath(QStringLiteral("rivers.docx"));
    const QString doc97 = m_dir.filePath(QStringLiteral("rivers-old.doc"));
    const std::unique_ptr<DocExporter> docxExporter(createExporter(14, m_dir.path()));
    QVERIFY(docxExporter);
    docxExporter->exportFile(docx, &doc);
    // The old format depends on more than the exporter's own code, so its availability is checked
    // before the exporter is created; if it is lacking, the test fails here with a clear reason.
    QVERIFY(MSDocDocExporter::available());
    const std::unique_ptr<DocExporter> docExporter(createExporter(12, m_dir.path()));
    QVERIFY(docExporter);
    // Catching the exception here puts the exporter's own message into the test result.
    try {
        docExporter->exportFile(doc97, &doc);
    } catch (const Velto::Util::Exception &e) {
        QFAIL(qPrintable(e.message()));
    }
    const QString pptx = m_dir.filePath(QStringLiteral("rivers-slides.pptx"));
    const std::unique_ptr<DocExporter> pptxExporter(createExporter(25, m_dir.path()));
    QVERIFY(pptxExporter);
    try {
        pptxExporter->exportFile(pptx, &doc);
    } catch (const Velto::Util::Exception &e) {
        QFAIL(qPrintable(e.message()));
    }
    // Nothing left in the temporary files folder.
    QCOMPARE(QDir(m_dir.filePath(QStringLiteral("temp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList());

    // The package is a sound zip archive of well-formed XML parts.
    const Run test = run(QStringLiteral("unzip"), { QStringLiteral("-t"), docx });
    QVERIFY2(test.exitCode == 0, test.out.constData());
    // unzip takes member names as patterns, in which square brackets enclose a set of characters.
    // "[[]" stands for a literal opening bracket; plain "[Content_Types].xml" would match a single
    // character before ".xml".
    for (const char *member : { "[[]Content_Types].xml", "_rels/.rels", "word/document.xml",
             "word/_rels/document.xml.rels", "word/styles.xml", "word/settings.xml" }) {
        // With -p unzip sends only the member's bytes to standard output, so they can be passed
        // straight on to xmllint's standard input.
        const Run part = run(QStringLiteral("unzip"), { QStringLiteral("-p"), docx, QLatin1String(member) });
        QVERIFY2(part.exitCode == 0 && !part.out.isEmpty(), member);
        const Run lint = run(
            QStringLiteral("xmllint"), { QStringLiteral("--noout"), QStringLiteral("-") }, 60000, part.out);
        QVERIFY2(lint.exitCode == 0, (QByteArray(member) + ": " + lint.out).constData());
    }
    // The picture must be stored as a part of its own inside the package.
    QVERIFY(
        run(QStringLiteral("unzip"), { QStringLiteral("-l"), docx }).out.contains("word/media/image1.png"));

    // python-docx sees Word's heading styles and the texts.
    const Run python = run(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, docx\n"
                           "for p in docx.Document(sys.argv[1]).paragraphs:\n"
                           "    print(p.style.name + '|' + p.text)\n"),
            docx });
    QVERIFY2(python.exitCode == 0, python.out.constData());
    const QStringList lines = QString::fromUtf8(python.out).split(QLatin1Char('\n'));
    // contains() on the list compares whole lines, so both the style and the complete paragraph
    // text have to match.
    QVERIFY2(lines.contains(QStringLiteral("Heading 1|Rivers <&> lakes")), python.out.constData());
    // python-docx leaves automatic list numbers out of a paragraph's text, so the number label
    // must have been written as ordinary text.
    QVERIFY2(lines.contains(QStringLiteral("Heading 2|") + sources), python.out.constData());
    // The same title must appear a second time in the table of contents. Either spelling of the
    // style name is accepted.
    QVERIFY2(lines.contains(QStringLiteral("toc 2|") + sources)
            || lines.contains(QStringLiteral("TOC 2|") + sources),
        python.out.constData());

    // The old format's signature.
    QFile old(doc97);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.read(8), QByteArray::fromHex("D0CF11E0A1B11AE1"));
    old.close();

    // LibreOffice opens both: one call turns them into PDF files.
    const QString pdfFolder = m_dir.filePath(QStringLiteral("pdf"));
    // A profile inside m_dir keeps LibreOffice away from the user's settings and from an instance
    // already running. The option expects a URL, hence fromLocalFile(). Creating the profile and
    // converting three files takes time, so the limit is five minutes.
    const Run convert = run(QStringLiteral("soffice"),
        { QStringLiteral("--headless"), QStringLiteral("--norestore"),
            QStringLiteral("-env:UserInstallation=")
                + QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profile"))).toString(),
            QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), pdfFolder,
            docx, doc97, pptx },
        300000);
    QVERIFY2(convert.exitCode == 0, convert.out.constData());
    const Run fromDocx = run(QStringLiteral("pdftotext"),
        { QDir(pdfFolder).filePath(QStringLiteral("rivers.pdf")), QStringLiteral("-") });
    // A PDF that LibreOffice didn't write shows up here, because pdftotext then fails to open it.
    QVERIFY2(fromDocx.exitCode == 0, fromDocx.out.constData());
    // simplified() turns the line breaks of the page layout into single blanks; otherwise a phrase
    // that wraps in the PDF wouldn't be found.
    const QString text = QString::fromUtf8(fromDocx.out).simplified();
    QVERIFY2(text.contains(QStringLiteral("Rivers <&> lakes")), qPrintable(text));
    // The heading and its entry in the table of contents.
    QVERIFY2(text.count(sources) >= 2, qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Floods")), qPrintable(text));

    const Run fromDoc = run(QStringLiteral("pdftotext"),
        { QDir(pdfFolder).filePath(QStringLiteral("rivers-old.pdf")), QStringLiteral("-") });
    QVERIFY2(fromDoc.exitCode == 0, fromDoc.out.constData());
    const QString oldText = QString::fromUtf8(fromDoc.out).simplified();
    QVERIFY2(
        oldText.contains(QStringLiteral("Rivers <&> lakes")) && oldText.contains(QStringLiteral("Floods")),
        qPrintable(oldText));

    // Impress shows one page per shown idea: central, contents, two texts, picture and table.
    const QString slidesPdf = QDir(pdfFolder).filePath(QStringLiteral("rivers-slides.pdf"));
    const Run info = run(QStringLiteral("pdfinfo"), { slidesPdf });
    QVERIFY2(info.exitCode == 0, info.out.constData());
    // pdfinfo prints a list of properties, from which the expression picks the number behind
    // "Pages:".
    const QRegularExpressionMatch pages
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.out));
    QVERIFY2(pages.hasMatch(), info.out.constData());
    QCOMPARE(pages.captured(1).toInt(), 6);
    const Run fromPptx = run(QStringLiteral("pdftotext"), { slidesPdf, QStringLiteral("-") });
    const QString slideText = QString::fromUtf8(fromPptx.out).simplified();
    // The table's title and both of its cells must be there as text, so a table turned into a
    // picture would fail.
    for (const char *expected : { "Rivers <&> lakes", "Floods", "Water levels", "Merged area", "Corner" })
        QVERIFY2(slideText.contains(QLatin1String(expected)), qPrintable(expected + (": " + slideText)));

    // The package read with Python's own zip and XML readers: titles, the merged cell, the notes.
    const Run slides = run(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, re, zipfile, xml.etree.ElementTree as ET\n"
                           "A = '{http://schemas.openxmlformats.org/drawingml/2006/main}'\n"
                           "z = zipfile.ZipFile(sys.argv[1])\n"
                           "key = lambda n: int(re.search(r'(\\d+)\\.xml$', n).group(1))\n"
                           "for kind in ('slides/slide', 'notesSlides/notesSlide'):\n"
                           "    names = sorted((n for n in z.namelist() if re.match('ppt/' + kind + "
                           "r'\\d+\\.xml$', n)), key=key)\n"
                           "    for n in names:\n"
                           "        root = ET.fromstring(z.read(n))\n"
                           "        texts = [''.join(t.text or '' for t in p.iter(A + 't')) for p in "
                           "root.iter(A + 'p')]\n"
                           "        spans = ['%s,%s' % (tc.get('rowSpan', '1'), tc.get('gridSpan', '1')) for "
                           "tc in root.iter(A + 'tc')]\n"
                           "        print(kind + '|' + '|'.join(t for t in texts if t) + '|spans=' + ' "
                           "'.join(spans))\n"),
            pptx });
    // The script prints one line per part: the kind, the paragraphs that aren't empty and the
    // spans of the cells, rows before columns, with 1 for a missing attribute. It sorts by number
    // and not by name, so slide10 would follow slide2 and the first line belongs to the first
    // slide.
    QVERIFY2(slides.exitCode == 0, slides.out.constData());
    const QStringList parts = QString::fromUtf8(slides.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The anchor matters: lines for the notes begin with "notesSlides/" and must not be counted as
    // slides.
    const QStringList slideParts = parts.filter(QRegularExpression(QStringLiteral("^slides/")));
    QCOMPARE(slideParts.size(), 6);
    // The bar after the title shows that the title is a paragraph of its own.
    QVERIFY2(slideParts.at(0).startsWith(QStringLiteral("slides/slide|Rivers <&> lakes|")),
        qPrintable(slideParts.at(0)));
    const QStringList tableSlides = slideParts.filter(QStringLiteral("Water levels"));
    // Exactly one match also means that the title of the table doesn't turn up on another slide,
    // such as the contents.
    QCOMPARE(tableSlides.size(), 1);
    // Nine entries for a 3 by 3 grid: the first is the merged cell with 2 rows and 2 columns, and
    // the three places it covers are still present as cells with spans of 1.
    QVERIFY2(tableSlides.first().endsWith(QStringLiteral("spans=2,2 1,1 1,1 1,1 1,1 1,1 1,1 1,1 1,1")),
        qPrintable(tableSlides.first()));
    // The hidden idea's text is in the notes of the central idea's slide and of its parent's.
    QCOMPARE(parts.filter(QRegularExpression(QStringLiteral("^notesSlides/.*Spring water"))).size(), 2);
}

// Text with a citation, a cross reference and a web link; a table and a picture with captions; a
// reference and the bibliography: what Python's docx reader and LibreOffice see of them.
void TestOfficeFiles::richContentReachesWriterAndPythonDocx()
{
    using namespace Velto::BibRefLib::BibUtils;
    // A new document with its own central idea, so the numbering of tables and figures starts at 1
    // whatever the other test did.
    LiveDocument doc;
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    central->setTitle_p(QStringLiteral("Water"));
    // The position in this list decides which idea each pointer below refers to; a type inserted
    // in the middle would shift them.
    const QList<IdeaNode *> children = doc.addChildren(central,
        { 4873, 4873, IdeaNode::typeCodeOf(IdeaNode::TableIdea), 262921,
            IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea),
            IdeaNode::typeCodeOf(IdeaNode::BibliographyIdea) });
    IdeaNode *rivers = children.at(0);
    IdeaNode *lakes = children.at(1);
    IdeaNode *tableIdea = children.at(2);
    IdeaNode *picture = children.at(3);
    IdeaNode *reference = children.at(4);
    rivers->setTitle_p(QStringLiteral("Rivers"));
    lakes->setTitle_p(QStringLiteral("Lakes"));
    children.at(5)->setTitle_p(QStringLiteral("Sources"));
    tableIdea->setCaption_p(QStringLiteral("Levels"));
    picture->setCaption_p(QStringLiteral("Map"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    picture->setImage_p(image);
    Velto::BibRefLib::BibRefStruct record;
    record.setRefType(RefTypeBook);
    record.setFieldFromString(FieldAuthor, QStringLiteral("Miller, John"));
    record.setFieldFromString(FieldYear, QStringLiteral("2001"));
    record.setFieldFromString(FieldTitle, QStringLiteral("Rivers of the world"));
    reference->setBibRef(record);
    // Here the idea's own table is filled in place, while the other test hands over a table as
    // XML.
    auto *table = tableIdea->table();
    QVERIFY(table);
    const QStringList cellTexts = { "Place", "Height", "Oslo", "12" };
    // The index runs row by row through two columns: "Oslo" with i = 2 goes to row 1, column 0.
    // Just the first cell is bold, so the check below can tell whether bold stays with its cell.
    for (int i = 0; i < cellTexts.size(); ++i) {
        auto *cell = table->createCell(i / 2, i % 2);
        cell->setValue(cellTexts.at(i));
        if (i == 0)
            cell->setFontWeight(QFont::Bold);
    }
    // A link within the document is "#" and the id of the target idea, so the ideas must exist
    // before the text is put together.
    const auto href = [](IdeaNode *idea) { return QStringLiteral("#") + idea->id().toString(); };
    // The three inner links have the same form and differ in the kind of their target: a
    // reference, a text idea and a table. The fourth leads to the web and has to keep its text.
    rivers->setText_p(QStringLiteral("<p>Floods come (<a href=\"%1\">Miller</a>) <b>every spring</b>; see "
                                     "(<a href=\"%2\">the lakes</a>) and <a href=\"%3\">the table</a> and "
                                     "<a href=\"https://example.org/\">the site</a>.</p>")
                          .arg(href(reference), href(lakes), href(tableIdea)));
    lakes->setText_p(QStringLiteral("<p>Still water.</p>"));

    const QString docx = m_dir.filePath(QStringLiteral("water.docx"));
    const std::unique_ptr<DocExporter> exporter(createExporter(14, m_dir.path()));
    try {
        exporter->exportFile(docx, &doc);
    } catch (const Velto::Util::Exception &e) {
        QFAIL(qPrintable(e.message()));
    }
    const Run sources
        = run(QStringLiteral("unzip"), { QStringLiteral("-p"), docx, QStringLiteral("customXml/item1.xml") });
    QVERIFY2(sources.exitCode == 0, sources.out.constData());
    QVERIFY2(
        run(QStringLiteral("xmllint"), { QStringLiteral("--noout"), QStringLiteral("-") }, 60000, sources.out)
                .exitCode
            == 0,
        sources.out.constData());
    // The bytes are searched without parsing, so the prefix b is part of what is expected. Last
    // name and year must stand in elements of their own.
    QVERIFY2(sources.out.contains("<b:Last>Miller</b:Last>") && sources.out.contains("<b:Year>2001</b:Year>"),
        sources.out.constData());

    // The script joins the runs that lie directly in a paragraph. python-docx leaves out runs
    // inside a hyperlink element and the instructions of fields, so the texts expected below must
    // be in plain runs. Cells are read from the tables separately, because the document's
    // paragraph list doesn't include them.
    const Run python = run(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, docx\n"
                           "d = docx.Document(sys.argv[1])\n"
                           "for p in d.paragraphs:\n"
                           "    print('P|' + p.style.name + '|' + ''.join(r.text for r in p.runs))\n"
                           "    for r in p.runs:\n"
                           "        if r.bold: print('B|' + r.text)\n"
                           "for t in d.tables:\n"
                           "    print('T|%d|%d|%s' % (len(t.rows), len(t.columns), t.style.name))\n"
                           "    for row in t.rows:\n"
                           "        for c in row.cells:\n"
                           "            print('C|' + c.text + '|' + ('bold' if any(r.bold for p in "
                           "c.paragraphs for r in p.runs) else ''))\n"),
            docx });
    QVERIFY2(python.exitCode == 0, python.out.constData());
    const QStringList lines = QString::fromUtf8(python.out).split(QLatin1Char('\n'));
    const QString out = QString::fromUtf8(python.out);
    // The brackets around the citation went; the cross references show the heading and the label.
    const QString lakesHeading = QStringLiteral("%1 Lakes").arg(lakes->numberLabel(0)).simplified();
    // The link texts of the inner links are replaced: "Miller" becomes "Miller, 2001", "the lakes"
    // the numbered heading and "the table" its label "Table 1". "the site" stays as typed.
    QVERIFY2(lines.contains(QStringLiteral(
                 "P|Normal|Floods come (Miller, 2001) every spring; see (%1) and Table 1 and the site.")
                                .arg(lakesHeading)),
        qPrintable(out));
    // The line must match as a whole, so the bold run has to begin and end exactly with these two
    // words.
    QVERIFY2(lines.contains(QStringLiteral("B|every spring")), qPrintable(out));
    // Tables and figures are counted separately, so the picture after the table is again number 1.
    QVERIFY2(lines.contains(QStringLiteral("P|Caption|Table 1: Levels")), qPrintable(out));
    QVERIFY2(lines.contains(QStringLiteral("P|Caption|Figure 1: Map")), qPrintable(out));
    QVERIFY2(lines.contains(QStringLiteral("T|2|2|Table Grid")), qPrintable(out));
    // An empty part after the last bar means that no run of the cell is bold.
    for (const char *cell : { "C|Place|bold", "C|Height|", "C|Oslo|", "C|12|" })
        QVERIFY2(lines.contains(QLatin1String(cell)), qPrintable(out));
    // The bibliography entry is put together from the three fields of the record: the first name
    // is left out and the year goes in brackets.
    QVERIFY2(lines.contains(QStringLiteral("P|Normal|Miller (2001). Rivers of the world")), qPrintable(out));

    // LibreOffice shows the cached texts of the fields, the captions and the bordered table.
    const QString pdfFolder = m_dir.filePath(QStringLiteral("pdf-rich"));
    // The result goes to a folder of its own, but the profile path is the same as in the other
    // test, so a profile created there is used again.
    const Run convert = run(QStringLiteral("soffice"),
        { QStringLiteral("--headless"), QStringLiteral("--norestore"),
            QStringLiteral("-env:UserInstallation=")
                + QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profile"))).toString(),
            QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), pdfFolder,
            docx },
        300000);
    QVERIFY2(convert.exitCode == 0, convert.out.constData());
    const Run pdf = run(QStringLiteral("pdftotext"),
        { QDir(pdfFolder).filePath(QStringLiteral("water.pdf")), QStringLiteral("-") });
    QVERIFY2(pdf.exitCode == 0, pdf.out.constData());
    const QString text = QString::fromUtf8(pdf.out).simplified();
    // The heading of the lakes carries the same number label as in the docx check, so both
    // programs have to agree on the text of the cross reference.
    for (const QString &shown : { QStringLiteral("Table 1: Levels"), QStringLiteral("Figure 1: Map"),
             QStringLiteral("(Miller, 2001)"),
             QStringLiteral("see (%1) and Table 1 and the site").arg(lakesHeading), QStringLiteral("Oslo") })
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" in: ") + text));
}

// As the test class is declared in this source file, moc's output is included after it.
QTEST_MAIN(TestOfficeFiles)
#include "tst_officefiles.moc"
