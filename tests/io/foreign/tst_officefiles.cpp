#include "document/livedocument.h"

#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/msdocdocexporter.h"
#include "io/foreign/officesupport.h"
#include "io/iofactory.h"
#include "platform/office/localwordapplication.h"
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

struct Run
{
    int exitCode = -1;
    QByteArray out;
};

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
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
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

private:
    QTemporaryDir m_dir;
};

void TestOfficeFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    installOfficePackageWriter();
    const QString temp = m_dir.filePath(QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(temp));
    setTempFilesFolderProvider([temp] { return temp; });
    for (const char *tool : { "unzip", "xmllint", "pdftotext", "pdfinfo", "soffice" })
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);
    QVERIFY(QFileInfo::exists(QStringLiteral("/usr/bin/python3")));
}

void TestOfficeFiles::otherProgramsReadTheExports()
{
    LiveDocument doc;
    IdeaNode *central = doc.addIdea();
    central->setCentralIdea_p(0, true, false);
    central->setTitle_p(QStringLiteral("Rivers <&> ") + QChar(1) + QStringLiteral("lakes"));
    const QList<IdeaNode *> children
        = doc.addChildren(central, { IdeaNode::typeCodeOf(IdeaNode::TocIdea), 4873, 4873, 262921 });
    children.at(0)->setTitle_p(QStringLiteral("Contents"));
    children.at(1)->setTitle_p(QStringLiteral("Sources   of water"));
    children.at(2)->setTitle_p(QStringLiteral("Floods"));
    children.at(3)->setTitle_p(QStringLiteral("Map picture"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    children.at(3)->setImage_p(image);
    const QString sources
        = QStringLiteral("%1 Sources of water").arg(children.at(1)->numberLabel(0)).simplified();
    // A table with a merged area, and a hidden idea whose text goes to the speaker notes.
    IdeaNode *levels = doc.addChildren(central, { IdeaNode::typeCodeOf(IdeaNode::TableIdea) }).first();
    levels->setTitle_p(QStringLiteral("Water levels"));
    Velto::TableLib::Table table(QUuid(), nullptr, QSize(3, 3));
    Velto::TableLib::TableCell *merged = table.createCell(0, 0);
    merged->setValue(QStringLiteral("Merged area"));
    merged->setRowSpan_p(2);
    merged->setColSpan_p(2);
    table.createCell(2, 2)->setValue(QStringLiteral("Corner"));
    levels->setTableXML_p(table.toXmlString());
    IdeaNode *hidden = doc.addChildren(children.at(2), { 4873 }).first();
    hidden->setText_p(QStringLiteral("<p>Spring water</p>"));
    hidden->setShowInTextView_p(0, false);

    const QString docx = m_dir.filePath(QStringLiteral("rivers.docx"));
    const QString doc97 = m_dir.filePath(QStringLiteral("rivers-old.doc"));
    const std::unique_ptr<DocExporter> docxExporter(createExporter(14, m_dir.path()));
    QVERIFY(docxExporter);
    docxExporter->exportFile(docx, &doc);
    QVERIFY(MSDocDocExporter::available());
    const std::unique_ptr<DocExporter> docExporter(createExporter(12, m_dir.path()));
    QVERIFY(docExporter);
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
    for (const char *member : { "[[]Content_Types].xml", "_rels/.rels", "word/document.xml",
             "word/_rels/document.xml.rels", "word/styles.xml", "word/settings.xml" }) {
        const Run part = run(QStringLiteral("unzip"), { QStringLiteral("-p"), docx, QLatin1String(member) });
        QVERIFY2(part.exitCode == 0 && !part.out.isEmpty(), member);
        const Run lint = run(
            QStringLiteral("xmllint"), { QStringLiteral("--noout"), QStringLiteral("-") }, 60000, part.out);
        QVERIFY2(lint.exitCode == 0, (QByteArray(member) + ": " + lint.out).constData());
    }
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
    QVERIFY2(lines.contains(QStringLiteral("Heading 1|Rivers <&> lakes")), python.out.constData());
    QVERIFY2(lines.contains(QStringLiteral("Heading 2|") + sources), python.out.constData());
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
    QVERIFY2(fromDocx.exitCode == 0, fromDocx.out.constData());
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
    const QRegularExpressionMatch pages
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.out));
    QVERIFY2(pages.hasMatch(), info.out.constData());
    QCOMPARE(pages.captured(1).toInt(), 6);
    const Run fromPptx = run(QStringLiteral("pdftotext"), { slidesPdf, QStringLiteral("-") });
    const QString slideText = QString::fromUtf8(fromPptx.out).simplified();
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
    QVERIFY2(slides.exitCode == 0, slides.out.constData());
    const QStringList parts = QString::fromUtf8(slides.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList slideParts = parts.filter(QRegularExpression(QStringLiteral("^slides/")));
    QCOMPARE(slideParts.size(), 6);
    QVERIFY2(slideParts.at(0).startsWith(QStringLiteral("slides/slide|Rivers <&> lakes|")),
        qPrintable(slideParts.at(0)));
    const QStringList tableSlides = slideParts.filter(QStringLiteral("Water levels"));
    QCOMPARE(tableSlides.size(), 1);
    QVERIFY2(tableSlides.first().endsWith(QStringLiteral("spans=2,2 1,1 1,1 1,1 1,1 1,1 1,1 1,1 1,1")),
        qPrintable(tableSlides.first()));
    // The hidden idea's text is in the notes of the central idea's slide and of its parent's.
    QCOMPARE(parts.filter(QRegularExpression(QStringLiteral("^notesSlides/.*Spring water"))).size(), 2);
}

QTEST_MAIN(TestOfficeFiles)
#include "tst_officefiles.moc"
