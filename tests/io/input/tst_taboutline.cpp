/*
 * Imports outlines indented with tabs and checks the trees they give, then exports documents as
 * such an outline and as plain text and compares the files. Import results are compared as a
 * forest string, with children in braces, siblings parted by commas and top-level trees by
 * semicolons. Import and outline export meet in a round trip that must give back the same bytes.
 * The plain text test fills its document from hand-made records instead, because it needs an idea
 * with a text.
 */
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "foundation/kernel/exception.h"
#include "io/export/taboutlineexporter.h"
#include "io/export/textdocexporter.h"
#include "io/fill/documentfill.h"
#include "io/fill/importedidea.h"
#include "io/import/taboutlineimporter.h"
#include "io/iofactory.h"

#include "inputhelpers.h"

#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Document;
using namespace Velto::Persistence;
using namespace InputHelpers;

class TestTabOutline : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Returns the forest of the whole document, so the caller should pass an empty one. The
    // document stays filled for further checks.
    QString importText(const QByteArray &bytes, DocumentObj &doc)
    {
        const QString file = writeFile(path("outline.txt"), bytes);
        TabOutlineImporter importer;
        importer.import(file, &doc, false);
        return forestText(doc);
    }

private slots:
    void linesBecomeTrees_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("forest");
        // The leading tabs give the depth: B has one and C two, D returns to one and so is a
        // sibling of B, and E with none starts a new tree.
        QTest::newRow("tabs") << QByteArray("A\n\tB\n\t\tC\n\tD\nE\n") << QStringLiteral("A{B{C}, D}; E");
        // Empty lines ended by a line feed alone are skipped, so B still finds A as its parent.
        QTest::newRow("empty lf lines") << QByteArray("A\n\n\n\tB\n") << QStringLiteral("A{B}");
        // With a carriage return the empty line counts: it becomes a top-level idea without a
        // title, and B goes below that one instead of A.
        QTest::newRow("crlf empty line") << QByteArray("A\r\n\r\n\tB\r\n") << QStringLiteral("A; {B}");
        // A line can go just one level deeper than the one before it, so two tabs after A still
        // make a direct child, here without a title.
        QTest::newRow("tabs only") << QByteArray("A\n\t\t\n") << QStringLiteral("A{}");
        // The first line has nothing to hang below, so its two tabs are ignored and A and B are
        // both top-level.
        QTest::newRow("deep first line") << QByteArray("\t\tA\nB\n") << QStringLiteral("A; B");
        // Only leading tabs count as depth. Later ones become one blank each, so two tabs give two
        // blanks, and the one at the end of the line disappears.
        QTest::newRow("tabs inside a title are blanks")
            << QByteArray("A\tb\n\tC\t\td\t\n") << QStringLiteral("A b{C  d}");
        QTest::newRow("utf-8") << QByteArray("Gr\xC3\xB6\xC3\x9F"
                                             "e\n\tMa\xC3\x9F\n")
                               << QString::fromUtf8("Größe{Maß}");
    }
    void linesBecomeTrees()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, forest);
        DocumentObj doc;
        QCOMPARE(importText(bytes, doc), forest);
    }

    void importsIntoABareDocument()
    {
        // No skeleton at all: the importer completes it before it checks the layer.
        DocumentObj doc;
        // This is a precondition: if the document came with a node, the test would not show that
        // the importer makes one.
        QVERIFY(!doc.documentNode());
        QCOMPARE(importText("A\n\tB\n", doc), QStringLiteral("A{B}"));
        // Levels start at 1 for a top-level idea, not at 0.
        QCOMPARE(ideaTitled(doc, "A")->level(0), 1);
        QCOMPARE(ideaTitled(doc, "B")->level(0), 2);
    }

    void reportsInOrderAndFailsClearly()
    {
        const QString file = writeFile(path("r.txt"), "A\n");
        DocumentObj doc;
        TabOutlineImporter importer;
        ReportRecorder recorder(&importer);
        importer.import(file, &doc, false);
        QCOMPARE(recorder.reports.mid(0, 5),
            QStringList({ "message:Reading " + file + "...", "start", "title:Tabulated Outline Importer",
                "log:Reading File...", "log:Analysing File..." }));
        QCOMPARE(recorder.reports.last(), "message:Parsing " + file + " done.");

        // The readability check answers with false for a missing file, whereas the import of the
        // same path throws.
        QVERIFY(TabOutlineImporter::canRead(file));
        QVERIFY(!TabOutlineImporter::canRead(path("none.txt")));
        try {
            importer.import(path("none.txt"), &doc, false);
            QFAIL("no exception");
        } catch (const Velto::Util::Exception &e) {
            QCOMPARE(e.message(), "TabOutlineImporter failed to open document " + path("none.txt"));
        }
        // The file is the one that was imported before, so it is the layer alone that makes this
        // import throw.
        importer.setLayer(3);
        QVERIFY_EXCEPTION_THROWN(importer.import(file, &doc, false), Velto::Util::Exception);
    }

    void exportIndentsByDepthAndReadsBack()
    {
        DocumentObj doc;
        QCOMPARE(importText("A\n\tB\n\t\tC\n\tD\nE\n", doc), QStringLiteral("A{B{C}, D}; E"));
        const std::unique_ptr<DocExporter> exporter(createExporter(19, QString()));
        QVERIFY(dynamic_cast<TabOutlineExporter *>(exporter.get()));
        const QString file = path("back.txt");
        exporter->exportFile(file, &doc);
        // An idea at level n is written with n - 1 tabs, and each line ends in a single line feed,
        // on whatever platform the test runs.
        QCOMPARE(readFile(file), QByteArray("A\n\tB\n\t\tC\n\tD\nE\n"));

        // Hidden in the text view: left out with its subtree.
        ideaTitled(doc, "B")->setShowInTextView(0, false);
        // The same exporter writes the file again and must carry nothing over from its first run.
        // C was not hidden itself; it goes because its parent B does.
        exporter->exportFile(file, &doc);
        QCOMPARE(readFile(file), QByteArray("A\n\tD\nE\n"));
    }

    void plainTextExport()
    {
        QList<ImportedIdea> records;
        // The levels 1, 2, 2 make Water the root with Rain and Snow as its children.
        for (const auto &entry : { qMakePair(QStringLiteral("Water"), 1),
                 qMakePair(QStringLiteral("Rain"), 2), qMakePair(QStringLiteral("Snow"), 2) }) {
            ImportedIdea record;
            record.title = entry.first;
            record.level = entry.second;
            records.append(record);
        }
        records[1].text = QStringLiteral("<p>Falls <b>down</b>.</p>");
        DocumentObj doc;
        // The document is still bare here, so the filling must also complete it: the settings are
        // used right afterwards.
        fillDocumentSteps(&doc, 0, records, 0, nullptr);
        // This points to the document's own style, so the change further down takes effect at the
        // next export without a new exporter.
        TextViewStyle *style = doc.documentSettings()->textViewStyle();
        style->setIncludeLabelNumbersInText(false);
        const std::unique_ptr<DocExporter> exporter(createExporter(9, QString()));
        QVERIFY(dynamic_cast<TextDocExporter *>(exporter.get()));
        const QString file = path("plain.txt");
        exporter->exportFile(file, &doc);
        const QString plain = QString::fromUtf8(readFile(file));
        QVERIFY2(plain.startsWith(QLatin1String("Water\n")), qPrintable(plain));
        // The text follows its title on the next line, with the paragraph and bold tags removed
        // and the words kept.
        QVERIFY2(plain.contains(QLatin1String("Rain\nFalls down.\n")), qPrintable(plain));
        QVERIFY2(plain.contains(QLatin1String("Snow\n")), qPrintable(plain));

        style->setIncludeLabelNumbersInText(true);
        exporter->exportFile(file, &doc);
        const QString numbered = QString::fromUtf8(readFile(file));
        // The central idea has no number, and no blank stands in for it.
        QVERIFY2(numbered.startsWith(QLatin1String("Water\n")), qPrintable(numbered));
        // Numbering starts below the central idea, so Rain is 1 although it is the second record.
        QVERIFY2(numbered.contains(QLatin1String("1 Rain\n")), qPrintable(numbered));
        QVERIFY2(numbered.contains(QLatin1String("2 Snow\n")), qPrintable(numbered));
    }
};

QTEST_MAIN(TestTabOutline)
#include "tst_taboutline.moc"
