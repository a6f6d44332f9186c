/*
 * Feeds HTML pages to the HTML importer and compares the resulting idea trees, texts, progress
 * reports and error messages with fixed expectations. A page written in a test goes through a file
 * in a temporary directory, since the importer takes a path. The filled document is then read back
 * as a one-line forest string or by looking an idea up by its title. In the forest string braces
 * enclose children, commas part siblings and semicolons part top-level trees. Each test works on
 * documents of its own; the directory is what they share.
 */
#include "foundation/kernel/exception.h"
#include "io/import/htmlimporter.h"
#include "io/iofactory.h"

#include "inputhelpers.h"

#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Document;
using namespace Velto::Persistence;
using namespace InputHelpers;

class TestHtmlImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives a path inside the temporary directory without creating the file, so it also serves for
    // names that must not exist, such as none.html.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Every call goes through the same page.html, so the page does not outlast the next call; the
    // result stays in the caller's document.
    void importPage(const QByteArray &page, DocumentObj &doc)
    {
        const QString file = writeFile(path("page.html"), page);
        HTMLImporter importer;
        importer.import(file, &doc, false);
    }

private slots:
    void headingsBecomeIdeas_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("forest");
        QTest::newRow("one h1, two h2")
            << QByteArray("<html><body><h1>Top</h1><p>intro</p><h2>One</h2><p>first</p><h2>Two</h2>"
                          "<p>second</p></body></html>")
            << QStringLiteral("Top{One, Two}");
        // Neither of two h1 headings can be the root, so both hang below one parent without a
        // title: hence nothing stands before the brace.
        QTest::newRow("two h1") << QByteArray("<html><body><h1>A</h1><p>a</p><h1>B</h1></body></html>")
                                << QStringLiteral("{A, B}");
        // Text ahead of the first heading becomes a top-level idea titled with its first ten
        // characters and three dots; "Before the" is exactly ten long.
        QTest::newRow("leading text")
            << QByteArray("<html><body><p>Before the headings</p><h1>Top</h1></body></html>")
            << QStringLiteral("Before the...; Top");
        // An h2 alone does not start a tree: without an h1 and without text before it, the forest
        // is empty.
        QTest::newRow("no h1") << QByteArray("<html><body><h2>Only</h2></body></html>") << QString();
        QTest::newRow("attributes") << QByteArray(
            "<html><body><h1 class=\"western\">Top</h1><h2 style=\"x\">Sub</h2></body></html>")
                                    << QStringLiteral("Top{Sub}");
    }
    void headingsBecomeIdeas()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, forest);
        DocumentObj doc;
        importPage(page, doc);
        QCOMPARE(forestText(doc), forest);
    }

    void sectionsBecomeTexts()
    {
        DocumentObj doc;
        importPage("<html><body><h1>Top</h1><p>intro</p><h2>One</h2><p>first</p><h2>Two</h2><p>second</p>"
                   "</body></html>",
            doc);
        QVERIFY(ideaTitled(doc, "Top")->text().contains(QLatin1String("intro")));
        QVERIFY(ideaTitled(doc, "One")->text().contains(QLatin1String("first")));
        // A section's text ends at the next heading, so what follows the second h2 must not leak
        // into the idea of the first.
        QVERIFY(!ideaTitled(doc, "One")->text().contains(QLatin1String("second")));
        QVERIFY(ideaTitled(doc, "Two")->text().contains(QLatin1String("second")));
    }

    void activeContentIsDropped()
    {
        DocumentObj doc;
        importPage(
            "<html><body><h1>Top</h1><p onclick=\"steal()\">text</p>"
            "<script>alert(1)</script><iframe src=\"https://evil.example/\">inner</iframe>"
            "<object data=\"x.swf\"><param name=a value=b></object><embed src=\"y.swf\">"
            "<a href=\"javascript:alert(2)\">link</a><a href=\"https://ok.example/\">ok</a></body></html>",
            doc);
        // Lower case makes the searches below independent of how tags and attributes are spelled
        // in the stored text.
        const QString text = ideaTitled(doc, "Top")->text().toLower();
        // The list holds tag names as well as contents and addresses, so removing a tag but
        // keeping its source would still fail. The message names the piece that was found.
        for (const char *gone :
            { "onclick", "alert", "<iframe", "evil", "<object", "x.swf", "<embed", "y.swf", "javascript" })
            QVERIFY2(!text.contains(QLatin1String(gone)), gone);
        // These two checks keep an importer that drops everything from passing.
        QVERIFY(text.contains(QLatin1String("ok.example")));
        QVERIFY(text.contains(QLatin1String("text")));
    }

    void reportsInOrderAndFailsClearly()
    {
        const QString file = writeFile(path("r.html"), "<html><body><h1>T</h1></body></html>");
        DocumentObj doc;
        HTMLImporter importer;
        // The recorder has to be attached before the import, or the first reports would be missed.
        ReportRecorder recorder(&importer);
        importer.import(file, &doc, false);
        // Just the beginning and the end of the report list are fixed; what the filling reports in
        // between is left open.
        QCOMPARE(recorder.reports.mid(0, 6),
            QStringList({ "message:Reading " + file + "...", "start", "title:HTML File Importer",
                "log:Reading HTML...", "log:Splitting HTML...", "log:Filling New Document..." }));
        QCOMPARE(recorder.reports.mid(recorder.reports.size() - 3),
            QStringList({ "log:Done.", "done", "message:Parsing " + file + " done." }));
        try {
            // The importer is used a second time here. The line after this call is reached only if
            // nothing was thrown.
            importer.import(path("none.html"), &doc, false);
            QFAIL("no exception");
        } catch (const Velto::Util::Exception &e) {
            QCOMPARE(e.message(), "HTMLImporter failed to open document " + path("none.html"));
        }
    }

    void probe_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("html");
        // A doctype before the tag and capital letters in it must not matter.
        QTest::newRow("bare") << QByteArray("<!DOCTYPE html><HTML><body></body></HTML>") << true;
        QTest::newRow("attributes") << QByteArray("<html lang=\"de\"><body></body></html>") << true;
        // This name starts with html, so the probe must look at where the tag name ends and not
        // just at a prefix.
        QTest::newRow("other element") << QByteArray("<htmlx><body></body></htmlx>") << false;
        QTest::newRow("text") << QByteArray("just text") << false;
    }
    void probe()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, html);
        QCOMPARE(HTMLImporter::isHtmlFile(writeFile(path("probe.html"), page)), html);
        // A file that cannot be opened is answered with false, not with an exception.
        QVERIFY(!HTMLImporter::isHtmlFile(path("none.html")));
    }

    void readsAMarkdownPage()
    {
        DocumentObj doc;
        HTMLImporter importer;
        // The directory macro must expand to a string literal, because it is joined with the
        // literal after it.
        importer.import(QStringLiteral(VELTO_TEST_DATA_DIR "/input/markdown-page.html"), &doc, false);
        // The line break after the body tag is the first of the ten characters of the leading title.
        QCOMPARE(forestText(doc),
            QString::fromUtf8("Einleitun...; Der Wasserkreislauf{Verdunstung, Niederschlag{Hagelkörner}}"));
        // Idea texts are kept as HTML, so the ampersand is still written as an entity while the
        // umlaut is a plain character.
        QVERIFY(ideaTitled(doc, "Verdunstung")
                    ->text()
                    .contains(QString::fromUtf8("erwärmt das Wasser &amp; es")));
    }

    void readsALibreOfficePage()
    {
        DocumentObj doc;
        HTMLImporter importer;
        importer.import(QStringLiteral(VELTO_TEST_DATA_DIR "/input/libreoffice-page.html"), &doc, false);
        // The same forest as for the page in the test above: the different markup of the headings
        // must not show in the result.
        QCOMPARE(forestText(doc),
            QString::fromUtf8("Einleitun...; Der Wasserkreislauf{Verdunstung, Niederschlag{Hagelkörner}}"));
        QVERIFY(
            ideaTitled(doc, QString::fromUtf8("Hagelkörner"))->text().contains(QLatin1String("Schichten")));
    }

    void factoryOffersTheImporter()
    {
        const std::unique_ptr<DocImporter> importer(createImporter(5));
        // The cast gives null for a null pointer too, so this also fails when the factory makes no
        // importer for 5.
        QVERIFY(dynamic_cast<HTMLImporter *>(importer.get()));
        QCOMPARE(importer->description(), QStringLiteral("Hypertext Markup Language (HTML) Document"));
        QCOMPARE(importerFilter(5), QStringLiteral("*.html *.htm"));
    }
};

QTEST_MAIN(TestHtmlImport)
#include "tst_htmlimport.moc"
