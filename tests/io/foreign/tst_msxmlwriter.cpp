/*
 * Checks the bibliography writer from two sides: the XML it produces for records built in memory,
 * and the file that exporter 26 makes from a whole document. The helpers carry the data:
 * reference() builds a record, writtenXml() turns a list into text, and sourceOutline() flattens
 * the first Source into comparable lines. Where exact text matters less than meaning, the output
 * goes back through MSXmlBibliographyReader and the fields are compared. The feature manager has
 * to be created before a document with ideas is used, and the tests that write files share one
 * temporary folder.
 */
#include "document/core/documentobj.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "io/export/docexporter.h"
#include "io/foreign/msxmlbibliographyreader.h"
#include "io/foreign/msxmlbibliographywriter.h"
#include "io/import/docimporter.h"
#include "io/iofactory.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"

#include "io/input/inputhelpers.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Persistence;
using Velto::BibRefLib::BibRefStruct;
namespace BibUtils = Velto::BibRefLib::BibUtils;

namespace {

// Runs the writer into a byte array and returns the text. A negative indent makes QXmlStreamWriter
// use one tab per level, so a child of a Source stands behind two tabs;
// sourceChildrenInOrderWithTagAndGuid() relies on that.
QString writtenXml(const QList<BibRefStruct> &records)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setCodec("UTF-8");
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(-1);
    MSXmlBibliographyWriter::write(records, writer);
    return QString::fromUtf8(bytes);
}

// Sets the fields in the order given, which lets a test pass them in an order that differs from
// the one it expects in the output.
BibRefStruct reference(int type, const QList<QPair<int, QString>> &fields)
{
    BibRefStruct record;
    record.setRefType(type);
    for (const auto &field : fields)
        record.setFieldFromString(field.first, field.second, true);
    return record;
}

// The element path of every element of the first Source, one "Parent/Child" or "Child=text" per element.
QStringList sourceOutline(const QString &xml)
{
    QStringList outline;
    QXmlStreamReader reader(xml);
    QStringList open;
    int sources = 0;
    // The stack of open elements gives the path, and mid(2) cuts off Sources and Source. Text is
    // joined to the entry added last, which works because a text follows its start tag directly:
    // Smith inside Last gives "Author/Author/NameList/Person/Last=Smith". Whitespace has to be
    // skipped, as the automatic indentation also arrives as Characters.
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == QLatin1String("Source") && ++sources > 1)
                break;
            open << reader.name().toString();
            if (sources == 1 && open.size() > 2)
                outline << open.mid(2).join(QLatin1Char('/'));
        } else if (token == QXmlStreamReader::Characters && !reader.isWhitespace() && sources == 1) {
            outline.last() += QLatin1Char('=') + reader.text().toString();
        } else if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
        }
    }
    return outline;
}

// VELTO_TEST_DATA_DIR must be defined by the build as a string literal, since it is joined to the
// next literal at compile time.
QString fixture(const QString &name)
{
    return QStringLiteral(VELTO_TEST_DATA_DIR "/bibliography/") + name;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration, initTestCase() first. A slot
// ending in _data fills the table for the test of the same name, which then runs once per row.
class TestMSXmlWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Ideas ask the feature set of the running variant.
        Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    }

    void emptyListGivesSourcesWithItsAttributes()
    {
        // Even without records the root element is complete: the same namespace is declared as the
        // default and for the prefix b, and the element closes itself. One arg() call fills both
        // places of %1. The reader has to recognise this empty list as its own format too.
        const QString xml = writtenXml({});
        QVERIFY(xml.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
        const QString ns
            = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/bibliography");
        QVERIFY2(
            xml.contains(QStringLiteral("<Sources xmlns=\"%1\" xmlns:b=\"%1\" SelectedStyle=\"\"/>").arg(ns)),
            qPrintable(xml));
        QVERIFY(MSXmlBibliographyReader::canRead(xml));
    }

    void sourceChildrenInOrderWithTagAndGuid()
    {
        // The fields are passed in a different order from the expected one, so the order in the
        // outline comes from the writer. The journal is set but must not appear for a book. With
        // no tag set, the writer has to fall back on displayTag().
        const BibRefStruct record = reference(BibUtils::RefTypeBook,
            { { BibUtils::FieldTitle, "On Tests" }, { BibUtils::FieldAuthor, "Smith,John" },
                { BibUtils::FieldMedium, "Paper" }, { BibUtils::FieldEdition, "2" },
                { BibUtils::FieldJournal, "Not written" }, { BibUtils::FieldYear, "2005" } });
        const QString xml = writtenXml({ record });
        QStringList outline = sourceOutline(xml);
        QVERIFY(outline.size() > 1);
        // The Guid is new for a record without an id, so its value can't be compared. mid(5) skips
        // "Guid=" and the rest must parse as a UUID; then the entry is cut to its four letters for
        // the comparison of the whole list.
        QVERIFY2(!QUuid(outline.at(1).mid(5)).isNull(), qPrintable(outline.at(1)));
        outline[1] = outline.at(1).left(4);
        QCOMPARE(outline,
            QStringList({ "SourceType=Book", "Guid", "Tag=" + record.displayTag(), "Edition=2",
                "Title=On Tests", "Year=2005", "Medium=Paper", "Author", "Author/Author",
                "Author/Author/NameList", "Author/Author/NameList/Person",
                "Author/Author/NameList/Person/Last=Smith", "Author/Author/NameList/Person/First=John" }));
        QVERIFY(xml.contains(QLatin1String("\t\t<SourceType>Book</SourceType>")));
        // The document's record gains no tag or id.
        QVERIFY(!record.hasField(BibUtils::FieldTag));
        QVERIFY(!record.hasField(BibUtils::FieldId));
    }

    void sourceTypeNames_data()
    {
        // The mapping is not one to one: film and film still share a name, and type 0 gets the
        // same fallback as a booklet. A source type read back therefore can't always tell which
        // type was written.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("web page") << int(BibUtils::RefTypeWebPage) << "InternetSite";
        QTest::newRow("misc") << int(BibUtils::RefTypeMisc) << "SoundRecording";
        QTest::newRow("article") << int(BibUtils::RefTypeArticle) << "JournalArticle";
        QTest::newRow("booklet") << int(BibUtils::RefTypeBooklet) << "Miscellaneous";
        QTest::newRow("no type") << 0 << "Miscellaneous";
        QTest::newRow("film") << int(BibUtils::RefTypeFilm) << "Film";
        QTest::newRow("film still") << int(BibUtils::RefTypeFilmStill) << "Film";
    }

    void sourceTypeNames()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        // The name is checked in the function itself and in a written record, where SourceType has
        // to be the first child of the Source.
        QCOMPARE(MSXmlBibliographyWriter::sourceTypeName(type), name);
        QCOMPARE(sourceOutline(writtenXml({ reference(type, { { BibUtils::FieldTag, "t" } }) })).first(),
            "SourceType=" + name);
    }

    void personsAreSplitAndTrimmed_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("persons");
        // Semicolons separate persons and commas their parts. Two parts are last and first name;
        // with three, the middle name stands between them, so "Smith,Q,John" gives Middle=Q. An
        // empty part produces no element, and an empty value no Person.
        QTest::newRow("blanks after separators") << "Smith, John; Doe, Ann"
                                                 << "Last=Smith First=John|Last=Doe First=Ann";
        QTest::newRow("three parts") << "Smith,Q,John"
                                     << "Last=Smith Middle=Q First=John";
        QTest::newRow("last name only") << "Doe"
                                        << "Last=Doe";
        QTest::newRow("empty value") << ""
                                     << "";
        QTest::newRow("empty middle") << "Smith,,John"
                                      << "Last=Smith First=John";
    }

    void personsAreSplitAndTrimmed()
    {
        QFETCH(QString, author);
        QFETCH(QString, persons);
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        MSXmlBibliographyWriter::writeNameList(author, writer);
        QXmlStreamReader reader(bytes);
        QStringList found;
        QString current;
        // A Person's parts are collected until its end tag. readElementText() moves on to the end
        // tag of the part, so that tag isn't met again by the loop.
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("Person"))
                current.clear();
            else if (reader.isStartElement() && reader.name() != QLatin1String("NameList"))
                current += (current.isEmpty() ? "" : " ") + reader.name().toString() + "="
                    + reader.readElementText();
            else if (reader.isEndElement() && reader.name() == QLatin1String("Person"))
                found << current;
        }
        // An empty stream would count as an error here, so even an empty author value must leave a
        // root element behind, just without a Person.
        QVERIFY(!reader.hasError());
        QCOMPARE(found.join(QLatin1Char('|')), persons);
    }

    // What the reader reads from Word's file comes back the same after writing and reading again.
    void roundTripThroughTheReader()
    {
        QFile file(fixture("sources.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<BibRefStruct> records = MSXmlBibliographyReader::read(QString::fromUtf8(file.readAll()));
        QCOMPARE(records.size(), 3);
        // Records are compared by position, so writing and reading must also keep their order.
        const QList<BibRefStruct> again = MSXmlBibliographyReader::read(writtenXml(records));
        QCOMPARE(again.size(), 3);
        QCOMPARE(again.at(0), records.at(0));
        QCOMPARE(again.at(1), records.at(1));
        // The third had no Guid: it gains one, and nothing else changes.
        const BibRefStruct &before = records.at(2);
        const BibRefStruct &after = again.at(2);
        QVERIFY(!before.hasField(BibUtils::FieldId));
        QVERIFY(after.hasField(BibUtils::FieldId));
        QCOMPARE(after.refType(), before.refType());
        // One field more, an id that was absent before, and equal values for the old keys together
        // prove that the id is the sole addition.
        QCOMPARE(after.fieldKeys().size(), before.fieldKeys().size() + 1);
        for (const int key : before.fieldKeys())
            QCOMPARE(after.fieldValue(key), before.fieldValue(key));
    }

    void controlCharactersAreDropped()
    {
        // U+0001, U+000B and U+FFFF (the bytes EF BF BF) are not allowed in XML 1.0, not even as
        // character references, so they have to go, while "<&>" survives by escaping. The literal
        // is split because a hex escape takes in as many hex digits as follow: "\x01B" would be
        // one character.
        const BibRefStruct record = reference(BibUtils::RefTypeBook,
            { { BibUtils::FieldTitle,
                QString("A\x01"
                        "B\x0b"
                        "C\xef\xbf\xbf"
                        "<&>") } });
        const QString xml = writtenXml({ record });
        const QList<BibRefStruct> back = MSXmlBibliographyReader::read(xml);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().fieldValue(BibUtils::FieldTitle).toString(), QStringLiteral("ABC<&>"));
    }

    // The exporter of type 26 writes the references of a document's ideas; Word's reader and xmllint
    // accept the file.
    void exporterWritesTheDocumentsReferences()
    {
        Velto::Document::DocumentObj document;
        const std::unique_ptr<DocImporter> importer(createImporter(13));
        importer->import(fixture("references.ris"), &document, false);
        const std::unique_ptr<DocExporter> exporter(createExporter(26, QString()));
        QVERIFY(exporter);
        const QString path = m_dir.filePath("sources.xml");
        exporter->exportFile(path, &document);
        const QByteArray bytes = InputHelpers::readFile(path);
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Sources"));
        const QList<BibRefStruct> back = MSXmlBibliographyReader::read(QString::fromUtf8(bytes));
        QStringList titles;
        for (const BibRefStruct &record : back)
            titles << record.fieldValue(BibUtils::FieldTitle).toString();
        // Sorting makes the check independent of the order in which the exporter visits the ideas;
        // the bracket sorts before the letters.
        titles.sort();
        QCOMPARE(titles, QStringList({ "(Revised) edition", "A Web Page", "On Tests" }));

        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        // The skip comes last, so the checks above count even on a machine without xmllint.
        if (xmllint.isEmpty())
            QSKIP("xmllint (libxml2-utils) is not installed");
        QProcess lint;
        lint.start(xmllint, { QStringLiteral("--noout"), path });
        QVERIFY(lint.waitForFinished(60000));
        QCOMPARE(lint.exitCode(), 0);
    }

    void invalidLayerFailsWithoutWriting()
    {
        Velto::Document::DocumentObj document;
        document.ensureStructureIfIncomplete();
        const std::unique_ptr<DocExporter> exporter(createExporter(26, QString()));
        // The document itself has its structure, which leaves the layer as the reason for the
        // exception. The file name is used by no other test, so a file found there could only come
        // from this export.
        exporter->setLayer(7);
        const QString path = m_dir.filePath("nolayer.xml");
        QVERIFY_EXCEPTION_THROWN(exporter->exportFile(path, &document), Velto::Util::Exception);
        QVERIFY(!QFile::exists(path));
    }
};

// The class with Q_OBJECT is declared in this source file, so the code that moc generates has to
// be included after it.
QTEST_MAIN(TestMSXmlWriter)
#include "tst_msxmlwriter.moc"
