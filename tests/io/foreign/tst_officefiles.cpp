#include "document/livedocument.h"

#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/msdocdocexporter.h"
#include "io/foreign/officesupport.h"
#include "io/iofactory.h"
#include "platform/office/localwordapplication.h"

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
// python-docx and LibreOffice.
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
    for (const char *tool : { "unzip", "xmllint", "pdftotext", "soffice" })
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
            docx, doc97 },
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
}

QTEST_MAIN(TestOfficeFiles)
#include "tst_officefiles.moc"
