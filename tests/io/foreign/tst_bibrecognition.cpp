/*
 * Checks that bibliography records are recognised and read from pasted text, mime data and files.
 * Pasted text runs through a table of samples, first as a string and then wrapped in mime data,
 * and both ways must agree. The file tests write their input to a temporary folder first, to check
 * the decoding and the line limit. Results are compared as lists of titles, so the number and
 * order of the records count too.
 */
#include "io/foreign/bibrecognition.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"

#include "io/input/inputhelpers.h"

#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace Velto::Persistence;
using Velto::BibRefLib::BibRefStruct;
namespace BibUtils = Velto::BibRefLib::BibUtils;

namespace {

QString fixtureText(const QString &name)
{
    return QString::fromUtf8(
        InputHelpers::readFile(QStringLiteral(VELTO_TEST_DATA_DIR "/bibliography/") + name));
}

// Each record adds one entry, even if its title is empty, so a wrong number of records shows up as
// a different list.
QStringList titlesOf(const QList<BibRefStruct> &records)
{
    QStringList titles;
    for (const BibRefStruct &record : records)
        titles << record.fieldValue(BibUtils::FieldTitle).toString();
    return titles;
}

const char pastedRis[] = "TY  - JOUR\nAU  - Smith, J.\nTI  - Pasted\nER  - \n";

} // namespace

class TestBibRecognition : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void recognisesPastedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("recognised");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("ris lines") << pastedRis << true << QStringList({ "Pasted" });
        QTest::newRow("endnote") << fixtureText("endnote.xml") << true
                                 << QStringList({ "On Tests", "Chapters & Verses", "A Better Widget" });
        QTest::newRow("pubmed") << fixtureText("pubmed.xml") << true
                                << QStringList({ "On Tests", "Only a Year" });
        // A row that expects no recognition also expects no titles: reading unrecognised text must
        // give an empty list.
        QTest::newRow("office sources are not taken") << fixtureText("sources.xml") << false << QStringList();
        QTest::newRow("plain text") << "Just a line\nand another" << false << QStringList();
        // EndNote XML whose note holds RIS lines: both recognise it, and RIS, later in the order, wins.
        QTest::newRow("last recognising format wins")
            << "<records><record><title>X</title><note>\n" + QString(pastedRis) + "</note></record></records>"
            << true << QStringList({ "Pasted" });
    }

    void recognisesPastedText()
    {
        QFETCH(QString, text);
        QFETCH(bool, recognised);
        QFETCH(QStringList, titles);
        QCOMPARE(textHasBibReferences(text), recognised);
        QCOMPARE(titlesOf(bibReferencesFromText(text)), titles);

        QMimeData data;
        data.setText(text);
        // The text result has already been checked against the row, so this ties the mime data
        // version to the same answer.
        QCOMPARE(mimeDataHasBibReferences(&data), textHasBibReferences(text));
        QCOMPARE(titlesOf(bibReferencesFromMimeData(&data)), titles);
    }

    void dataWithoutTextGivesNothing()
    {
        QMimeData data;
        data.setImageData(QImage(4, 4, QImage::Format_RGB32));
        QVERIFY(!mimeDataHasBibReferences(&data));
        QVERIFY(bibReferencesFromMimeData(&data).isEmpty());
        // A null pointer counts as data with nothing in it, for the check and for the reading
        // alike.
        QVERIFY(!mimeDataHasBibReferences(nullptr));
        QVERIFY(bibReferencesFromMimeData(nullptr).isEmpty());
    }

    void filesAreReadAsUtf8()
    {
        // "Grüße" is 5 characters but 7 bytes in UTF-8, so reading one character per byte would
        // give a title of 7 characters.
        const QString path = InputHelpers::writeFile(
            m_dir.filePath("umlaut.ris"), QStringLiteral("TY  - BOOK\nTI  - Grüße\nER  -\n").toUtf8());
        QVERIFY(fileHasBibReferences(path));
        QCOMPARE(titlesOf(bibReferencesFromFile(path)), QStringList({ "Grüße" }));
        QVERIFY(!fileHasBibReferences(m_dir.filePath("missing.ris")));
        QVERIFY(bibReferencesFromFile(m_dir.filePath("missing.ris")).isEmpty());
    }

    // A dropped file is read only as far as the line limit: a record beyond it is not found.
    void droppedFileIsReadToTheLineLimit()
    {
        // The first record takes 3 lines. With a limit of N, the N blank lines put the start of
        // the second record on line N + 4, past the limit.
        QByteArray text = "TY  - JOUR\nTI  - Kept\nER  -\n";
        text += QByteArray(bibRecognitionLineLimit, '\n');
        text += "TY  - JOUR\nTI  - Lost\nER  -\n";
        const QString path = InputHelpers::writeFile(m_dir.filePath("long.ris"), text);
        QCOMPARE(titlesOf(bibReferencesFromFile(path)), QStringList({ "Kept" }));
    }
};

QTEST_MAIN(TestBibRecognition)
#include "tst_bibrecognition.moc"
