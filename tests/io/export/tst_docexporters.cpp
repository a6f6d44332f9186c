/*
 * Checks which exporters and importers the factory gives for a type number, and how an export
 * treats the file that is already at its path. The factory tests work on type numbers alone, while
 * the file tests drive DocFileExporter through HalfWayExporter, whose write can be made to throw
 * halfway. A file test works in a temporary folder of its own, exports, and then compares the
 * bytes on disk, the number of write calls and, where leftovers matter, the folder's entries.
 */
#include "document/livedocument.h"
#include "foundation/kernel/exception.h"
#include "foundation/settingssandbox.h"
#include "io/export/docfileexporter.h"
#include "io/import/docimporter.h"
#include "io/iofactory.h"
#include "io/native/xmlstreamdocexporter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Persistence;
using Velto::Util::Exception;

namespace {

// Filled through the pointer that main passes to runSandboxedTest and read by initTestCase, so it
// has to be set before the tests start.
QByteArray s_tmpRoot;

// Writes "half", then fails or finishes with " done"; remembers what it was given.
class HalfWayExporter : public DocFileExporter
{
public:
    // Makes the write throw when "half" is already on the device, so that the base class is left
    // with a partial output.
    bool fail = false;
    // Raised before the throw, so failing writes count too; 0 means the export stopped before it
    // reached the writer.
    int calls = 0;
    QString suffix;

    QStringList outputFiles(const QString &, Velto::Document::DocumentObj *) override { return {}; }
    void writeToDevice(QIODevice *device, const QString &fileSuffix, Velto::Document::DocumentObj *) override
    {
        ++calls;
        suffix = fileSuffix;
        device->write("half");
        if (fail)
            throw Exception(QStringLiteral("disk on fire"));
        device->write(" done");
    }
};

// Its extensions are whatever the test sets, which leaves the inherited filePatterns() and
// patternFilter() as the code under test.
class ListImporter : public DocImporter
{
public:
    QStringList suffixes;

    void import(const QString &, Velto::Document::DocumentObj *, bool) override { }
    QString filter() const override { return QString(); }
    QString description() const override { return QString(); }
    QStringList extensions() const override { return suffixes; }
};

// An unreadable file gives empty bytes. The callers compare with non-empty content, so a missing
// file fails them as well.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing QVERIFY returns from this helper only: the test is marked as failed, but the caller
// runs on.
void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestDocExporters : public QObject
{
    Q_OBJECT

private slots:
    // On Unix, QTemporaryDir takes its parent folder from TMPDIR, so this must run before a test
    // makes one; QtTest calls initTestCase first.
    void initTestCase() { qputenv("TMPDIR", s_tmpRoot); }

    void typesWithoutExporterGiveNull_data();
    void typesWithoutExporterGiveNull();
    void nativeTypesCarryTheirFlags_data();
    void nativeTypesCarryTheirFlags();
    void queriesAskTheCreatedExporter();
    void importerPatterns_data();
    void importerPatterns();
    void unknownImporterHasNoFilter();

    void missingFolderIsRefused();
    void nullDocumentTouchesNothing();
    void failedWriteKeepsTheOldFile();
    void missingLayerKeepsTheOldFile();
    void completeWriteReplacesTheFile();
};

void TestDocExporters::typesWithoutExporterGiveNull_data()
{
    QTest::addColumn<int>("type");
    // Beside numbers at and beyond the ends, 10, 22 and 23 are gaps between numbers in use, which
    // a mere range check in the factory would let through.
    for (int type : { -1, 0, 10, 22, 23, 27, 1000 })
        QTest::addRow("%d", type) << type;
}

void TestDocExporters::typesWithoutExporterGiveNull()
{
    QFETCH(int, type);
    const std::unique_ptr<DocExporter> exporter(createExporter(type, QStringLiteral("/tmp")));
    QVERIFY(!exporter);
    QVERIFY(!exporterNeedsPixmap(type));
    QVERIFY(!exporterNeedsText(type));
}

void TestDocExporters::nativeTypesCarryTheirFlags_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("isTemplate");
    QTest::addColumn<bool>("isBlank");
    QTest::newRow("document") << 1 << false << false;
    QTest::newRow("16-bit document") << 2 << false << false;
    QTest::newRow("template") << 3 << true << false;
    // A blank template is a template as well, so this row sets both flags.
    QTest::newRow("blank template") << 4 << true << true;
}

void TestDocExporters::nativeTypesCarryTheirFlags()
{
    QFETCH(int, type);
    QFETCH(bool, isTemplate);
    QFETCH(bool, isBlank);
    const std::unique_ptr<DocExporter> exporter(createExporter(type, QStringLiteral("/some/folder")));
    // The cast gives null for a missing exporter and for one of another class, so a single check
    // covers both.
    auto *native = qobject_cast<XMLStreamDocExporter *>(exporter.get());
    QVERIFY(native);
    QCOMPARE(native->isTemplate(), isTemplate);
    QCOMPARE(native->isBlankTemplate(), isBlank);
    QCOMPARE(native->layer(), 0);
    // The native writer takes no folder; without the layers feature no per-layer lists are written.
    QVERIFY(native->outputFolder().isEmpty());
    QVERIFY(!native->allLayers());
}

void TestDocExporters::queriesAskTheCreatedExporter()
{
    for (int type = 1; type <= 4; ++type)
        QVERIFY(exporterNeedsPixmap(type));
    for (int type = -1; type <= 27; ++type)
        QVERIFY2(!exporterNeedsPicture(type), qPrintable(QString::number(type)));
    QVERIFY(!exporterNeedsExportPicture(1));
    QVERIFY(!exporterNeedsText(1));
}

void TestDocExporters::importerPatterns_data()
{
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<QString>("filter");
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("one") << QStringList { "txt" } << QStringLiteral("*.txt");
    QTest::newRow("two in order") << QStringList { "html", "htm" } << QStringLiteral("*.html *.htm");
}

void TestDocExporters::importerPatterns()
{
    QFETCH(QStringList, extensions);
    QFETCH(QString, filter);
    ListImporter importer;
    importer.suffixes = extensions;
    // One pattern for each extension, in the given order and joined by a blank: html and htm give
    // "*.html *.htm".
    QCOMPARE(importer.filePatterns().size(), extensions.size());
    QCOMPARE(importer.patternFilter(), filter);
    QCOMPARE(importer.layer(), 0);
}

void TestDocExporters::unknownImporterHasNoFilter()
{
    QVERIFY(!createImporter(0));
    QCOMPARE(importerFilter(0), QString());
    // Importers have their own numbering: 16 does name an exporter.
    QCOMPARE(importerFilter(16), QString());
}

void TestDocExporters::missingFolderIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/out.vtd"));
    LiveDocument document;
    HalfWayExporter exporter;
    try {
        exporter.exportFile(path, &document);
        // QFAIL records the failure and returns, so the catch below does not see it.
        QFAIL("no exception");
    } catch (const Exception &e) {
        // The reason between the quotes depends on the system, so only the text around it is
        // compared.
        QVERIFY2(e.message().startsWith(
                     QStringLiteral("Failed to open file '%1' for writing (reason: '").arg(path)),
            qPrintable(e.message()));
        QVERIFY(e.message().endsWith(QStringLiteral("')")));
        QCOMPARE(e.code(), uint32_t(0x80000000u));
    }
    QCOMPARE(exporter.calls, 0);
    QVERIFY(!QFile::exists(path));
}

void TestDocExporters::nullDocumentTouchesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.vtd"));
    putFile(path, "old bytes");
    HalfWayExporter exporter;
    exporter.exportFile(path, nullptr);
    QCOMPARE(exporter.calls, 0);
    QCOMPARE(fileBytes(path), QByteArray("old bytes"));
    // Hidden files are listed too, so a temporary file with a leading dot would be counted.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestDocExporters::failedWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.vtd"));
    putFile(path, "old bytes");
    LiveDocument document;
    HalfWayExporter exporter;
    exporter.fail = true;
    try {
        exporter.exportFile(path, &document);
        QFAIL("no exception");
    } catch (const Exception &e) {
        // The message names the path first and then carries the writer's own message on a new
        // line.
        QCOMPARE(e.message(), QStringLiteral("Failed to write file '%1'.\ndisk on fire").arg(path));
    }
    QCOMPARE(exporter.calls, 1);
    QCOMPARE(fileBytes(path), QByteArray("old bytes"));
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "old.vtd" });
}

void TestDocExporters::missingLayerKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.vtd"));
    putFile(path, "old bytes");
    LiveDocument document;
    HalfWayExporter exporter;
    // Layers count from 0, so their number is the first index that does not exist.
    exporter.setLayer(document.documentNode()->noOfLayers());
    QVERIFY_EXCEPTION_THROWN(exporter.exportFile(path, &document), Exception);
    QCOMPARE(exporter.calls, 0);
    QCOMPARE(fileBytes(path), QByteArray("old bytes"));

    // A negative layer stands for layer 0.
    exporter.setLayer(-1);
    // The same exporter is used again after its refused export, so a failure must not leave it
    // unusable.
    exporter.exportFile(path, &document);
    QCOMPARE(fileBytes(path), QByteArray("half done"));
}

void TestDocExporters::completeWriteReplacesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.backup.vtd"));
    // The new content has 9 bytes. Writing over the old file without cutting it would leave a tail
    // of these bytes behind.
    putFile(path, "old bytes that are longer than the new ones");
    LiveDocument document;
    HalfWayExporter exporter;
    exporter.exportFile(path, &document);
    QCOMPARE(fileBytes(path), QByteArray("half done"));
    // The writer gets all that follows the first dot, not just the last suffix.
    QCOMPARE(exporter.suffix, QStringLiteral("backup.vtd"));
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QGuiApplication, TestDocExporters>(argc, argv, &s_tmpRoot);
}

#include "tst_docexporters.moc"
