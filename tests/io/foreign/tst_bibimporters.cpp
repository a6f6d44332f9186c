/*
 * Tests the four bibliography importers from the outside, reached through createImporter by the
 * type numbers 4, 12, 13 and 14. The tests compare descriptions and filters, import stored files
 * into a DocumentObj, and look at the reference ideas and the recorded reports that result.
 * Further tests cover empty, missing, oversized and overlong files, and the static checks that
 * decide whether a file belongs to an importer. The feature set must exist before the first
 * import, so initTestCase creates it.
 */
#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "io/foreign/bibfileimporter.h"
#include "io/import/docimporter.h"
#include "io/iofactory.h"
#include "references/model/bibrefstruct.h"

#include "io/input/inputhelpers.h"

#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Persistence;
using namespace InputHelpers;
using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(VELTO_TEST_DATA_DIR "/bibliography/") + name;
}

std::unique_ptr<DocImporter> importerOfType(int type)
{
    // createImporter returns a raw pointer; wrapping it here passes ownership to the caller, and
    // the importer is freed with the returned object.
    return std::unique_ptr<DocImporter>(createImporter(type));
}

QStringList referenceTitles(DocumentObj &document)
{
    QStringList titles;
    // Ideas of other subtypes are passed over, so a test that wants to rule them out must count
    // the ideas as well.
    for (IdeaNode *idea : ideasOf(document)) {
        if (idea->subtype() == IdeaNode::ReferenceIdea)
            titles << idea->title();
    }
    // The titles come back sorted and not in document order, so expected lists must be written
    // sorted too: AWe00 stands before Brow99.
    titles.sort();
    return titles;
}

} // namespace

class TestBibImporters : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Qt Test calls this slot once before the test functions, so the manager is there when the
    // first import builds an idea.
    void initTestCase()
    {
        // Ideas ask the feature set of the running variant.
        Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    }

    // The rows use the plain numbers that createImporter takes, so renumbering the types there
    // breaks them. Three of the four importers share the extension xml, which is why the extension
    // cannot tell their formats apart.
    void factoryMakesEachImporter_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("extension");
        QTest::newRow("endnote") << 4 << "EndNote XML Document"
                                 << "EndNote XML Documents (*.xml)"
                                 << "xml";
        QTest::newRow("pubmed") << 12 << "PubMed XML Document"
                                << "PubMed XML Documents (*.xml)"
                                << "xml";
        QTest::newRow("ris") << 13 << "RIS Document"
                             << "RIS (Research Information Systems Inc.) Documents (*.ris)"
                             << "ris";
        QTest::newRow("office") << 14 << "Microsoft XML Bibliography Document"
                                << "Microsoft XML Bibliography Documents (*.xml)"
                                << "xml";
    }

    void factoryMakesEachImporter()
    {
        QFETCH(int, type);
        QFETCH(QString, description);
        QFETCH(QString, filter);
        QFETCH(QString, extension);
        const auto importer = importerOfType(type);
        // Stops the test on a null importer, before the calls below would dereference it.
        QVERIFY(importer);
        QCOMPARE(importer->description(), description);
        QCOMPARE(importer->filter(), filter);
        QCOMPARE(importer->extensions(), QStringList({ extension }));
    }

    // Each fixture opens as loose reference ideas titled with the records' tags, with the importer's
    // reports in order.
    void importsOneReferenceIdeaPerRecord_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("stepTitle");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("endnote") << 4 << "endnote.xml"
                                 << "EndNote XML Importer" << QStringList({ "Brow99", "Inve11", "Smit05" });
        QTest::newRow("pubmed") << 12 << "pubmed.xml"
                                << "PubMed XML Importer" << QStringList({ "Brow06", "Smit05" });
        QTest::newRow("ris") << 13 << "references.ris"
                             << "RIS Importer" << QStringList({ "AWe00", "Brow99", "Smit05" });
        QTest::newRow("office") << 14 << "sources.xml"
                                << "Microsoft XML Bibliography Importer"
                                << QStringList({ "Bro99", "Smi05", "Web20" });
    }

    void importsOneReferenceIdeaPerRecord()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(QString, stepTitle);
        QFETCH(QStringList, titles);
        const auto importer = importerOfType(type);
        // The recorder has to be attached before import runs, or the first reports would be
        // missing from the list compared below.
        ReportRecorder recorder(importer.get());
        DocumentObj document;
        const QString path = fixture(file);
        importer->import(path, &document, false);

        QCOMPARE(referenceTitles(document), titles);
        // referenceTitles skips ideas of other subtypes, so this count is what catches an
        // additional idea that is no reference.
        QCOMPARE(ideasOf(document).size(), titles.size());
        for (IdeaNode *idea : ideasOf(document)) {
            QVERIFY(idea->isVisible(0));
            QVERIFY(!idea->bibRef().fieldKeys().isEmpty());
        }
        // The list is compared as a whole, so an added, missing or reordered report fails the
        // test. The path appears in the first and the last message exactly as it was passed to
        // import.
        QCOMPARE(recorder.reports,
            QStringList(
                { "message:Reading " + path + "...", "start", "title:" + stepTitle, "log:Reading File...",
                    "log:Analysing File...", "log:Filling Document (this may take a while)...", "log:Done.",
                    "done", "message:Parsing " + path + " done." }));
    }

    void emptyFileAddsNothingAndFinishes()
    {
        // A file without content is no failure: the import runs through to its closing message and
        // leaves the document without ideas.
        const QString path = writeFile(m_dir.filePath("empty.ris"), QByteArray());
        const auto importer = importerOfType(13);
        ReportRecorder recorder(importer.get());
        DocumentObj document;
        importer->import(path, &document, false);
        QVERIFY(ideasOf(document).isEmpty());
        QCOMPARE(recorder.reports.last(), "message:Parsing " + path + " done.");
    }

    void failuresNameTheImporter_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("endnote") << 4 << "EndNoteXMLImporter";
        QTest::newRow("pubmed") << 12 << "PubMedXMLImporter";
        QTest::newRow("ris") << 13 << "RISImporter";
        QTest::newRow("office") << 14 << "MSXmlBibliographyImporter";
    }

    // A missing file and one over 64 MiB are refused with the importer's own text; the document gains
    // nothing.
    void failuresNameTheImporter()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        const QString missing = m_dir.filePath("missing.xml");
        const QString openFailure = name + " failed to open document " + missing;
        DocumentObj document;
        try {
            // No test writes missing.xml into m_dir, so opening it fails. The importer is a
            // temporary that lives until the end of this statement.
            importerOfType(type)->import(missing, &document, false);
            // Reached only if import returned normally. QFAIL records the failure and leaves the
            // method; it does not throw into the catch below.
            QFAIL("no exception");
        } catch (const Velto::Util::Exception &e) {
            QCOMPARE(e.message(), openFailure);
            QCOMPARE(e.code(), 0x80000000u);
        }

        const QString large = m_dir.filePath("large.xml");
        {
            // The inner block makes sure the file is closed before the import opens it by its
            // path. Its size is one byte over the limit, the smallest size that has to be refused.
            QFile file(large);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Sparse: no 64 MiB are written.
            QVERIFY(file.resize(maxBibliographyFileBytes + 1));
        }
        try {
            importerOfType(type)->import(large, &document, false);
            QFAIL("no exception");
        } catch (const Velto::Util::Exception &e) {
            // The text starts like the one for a missing file and adds the reason after a line
            // break.
            QCOMPARE(e.message(),
                name + " failed to open document " + large + "\nThe file is larger than 64 MiB.");
        }
        // Both attempts used the same document, so one check at the end covers the two.
        QVERIFY(ideasOf(document).isEmpty());
        // Gives the large file up right away instead of leaving it until m_dir is destroyed; the
        // next row creates it again.
        QFile::remove(large);
    }

    // Records past the line limit are left out, and the log says so.
    void linesBeyondTheLimitAreReported()
    {
        QByteArray text = "TY  - JOUR\nTI  - Kept\nER  -\n";
        text += QByteArray(BibFileImporter::lineLimit, '\n');
        text += "TY  - JOUR\nTI  - Lost\nER  -\n";
        const QString path = writeFile(m_dir.filePath("long.ris"), text);
        const auto importer = importerOfType(13);
        QStringList warnings;
        // qOverload picks the signal variant that carries a level. The level is put in front of
        // the text, so the comparison below checks both.
        connect(importer.get(), qOverload<int, const QString &>(&Velto::UIUtil::LogClient::logMessage), this,
            [&warnings](
                int level, const QString &message) { warnings << QString::number(level) + ":" + message; });
        DocumentObj document;
        importer->import(path, &document, false);
        // The kept record has a title but no author and no year, and its idea is titled Kept00.
        QCOMPARE(referenceTitles(document), QStringList({ "Kept00" }));
        QCOMPARE(warnings, QStringList({ "2:Only the first 100000 lines of " + path + " were read." }));
    }

    // The file tests of the document loader: each importer accepts only its own format.
    void canImportFileAcceptsOnlyItsFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("accepted");
        QTest::newRow("endnote") << "endnote.xml"
                                 << "endnote";
        QTest::newRow("pubmed") << "pubmed.xml"
                                << "pubmed";
        QTest::newRow("ris") << "references.ris"
                             << "ris";
        QTest::newRow("office") << "sources.xml"
                                << "office";
        // The entity file and the missing file are accepted by none of the importers. Nothing is
        // added to the list then, and joining an empty list gives the empty text expected here.
        QTest::newRow("entity bomb") << "entities.xml"
                                     << "";
        QTest::newRow("missing") << "missing.xml"
                                 << "";
    }

    void canImportFileAcceptsOnlyItsFormat()
    {
        QFETCH(QString, file);
        QFETCH(QString, accepted);
        const QString path = fixture(file);
        // All four checks run on each file and the answers are collected, so a file accepted by
        // two importers fails as well, for example with endnote,office. The three XML formats must
        // be told apart by content.
        QStringList found;
        if (EndNoteXMLImporter::canImportFile(path))
            found << "endnote";
        if (PubMedXMLImporter::canImportFile(path))
            found << "pubmed";
        if (RISImporter::canImportFile(path))
            found << "ris";
        if (MSXmlBibliographyImporter::canImportFile(path))
            found << "office";
        QCOMPARE(found.join(QLatin1Char(',')), accepted);
    }
};

QTEST_MAIN(TestBibImporters)
#include "tst_bibimporters.moc"
