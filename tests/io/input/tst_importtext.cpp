/*
 * Checks how import bytes become text, where the size and entry limits lie, and how the importers
 * for unsupported formats behave. Decoding is called directly with byte arrays, while the limits
 * and the signature probe need files, which are made in a temporary directory. Failures are
 * expected as the program's own exception, and the document is then checked to have no ideas.
 */
#include "foundation/kernel/exception.h"
#include "io/import/importtext.h"
#include "io/import/taboutlineimporter.h"
#include "io/import/unsupportedimporter.h"
#include "io/iofactory.h"

#include "inputhelpers.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Persistence;
using namespace InputHelpers;

// Runs under the C locale and under de_DE.UTF-8: the decoding must not depend on it for Unicode text.
class TestImportText : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Every row encodes the same string, so one expected value serves them all: UTF-8 with and
    // without a byte order mark, and UTF-16 in both byte orders.
    void unicodeTextDecodesInEveryLocale_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QString::fromUtf8("Größe – 日本");
        QTest::newRow("utf-8") << text.toUtf8();
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF" + text.toUtf8());
        QByteArray le("\xFF\xFE", 2);
        // utf16() gives units in the byte order of the host, which matches the mark above on a
        // little-endian machine. The size counts units of two bytes, so the ten characters add 20
        // bytes.
        le.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        QTest::newRow("utf-16le mark") << le;
        QByteArray be("\xFE\xFF", 2);
        // Writing the high byte first gives big-endian data on any host: the unit 0x00F6 becomes
        // the bytes 00 and F6.
        for (const QChar c : text) {
            be.append(char(c.unicode() >> 8));
            be.append(char(c.unicode() & 0xff));
        }
        QTest::newRow("utf-16be mark") << be;
    }
    void unicodeTextDecodesInEveryLocale()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(decodeImportText(bytes), QString::fromUtf8("Größe – 日本"));
    }

    // The literal below is split before its last letter because e is a hex digit and would be
    // taken into the escape in front of it.
    void otherTextUsesTheLocale()
    {
        // "Größe" in Latin-1 is no UTF-8: the locale's codec reads it, whatever that is.
        const QByteArray latin1("Gr\xF6\xDF"
                                "e");
        QCOMPARE(decodeImportText(latin1), QTextCodec::codecForLocale()->toUnicode(latin1));
        // Plain ASCII is valid UTF-8 as well, so this result is the same in every locale.
        QCOMPARE(decodeImportText("plain"), QStringLiteral("plain"));
    }

    void boundsAreEnforced()
    {
        const QString big = m_dir.filePath("big.txt");
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Resizing reaches one byte over the limit without composing any content.
        QVERIFY(file.resize(maxImportFileBytes + 1));
        file.close();
        try {
            readImportFile(big, QStringLiteral("cannot open"));
            QFAIL("no exception");
        } catch (const Velto::Util::Exception &e) {
            QVERIFY2(e.message().contains(QLatin1String("too large")), qPrintable(e.message()));
        }
        // The limit itself is still allowed: one entry more throws, while the call below must
        // return quietly, since an exception there would fail the test.
        QVERIFY_EXCEPTION_THROWN(checkImportEntries(big, maxImportEntries + 1), Velto::Util::Exception);
        checkImportEntries(big, maxImportEntries);

        // An outline of too many lines is refused as a whole, leaving nothing half-made.
        const QString many = writeFile(
            m_dir.filePath("many.txt"), QByteArray(maxImportEntries + 5, '\n').replace("\n", "a\n"));
        // The file above has maxImportEntries + 5 lines of two bytes each: every newline of the
        // fill was replaced by a letter and a newline.
        Velto::Document::DocumentObj doc;
        TabOutlineImporter importer;
        QVERIFY_EXCEPTION_THROWN(importer.import(many, &doc, false), Velto::Util::Exception);
        QVERIFY(ideasOf(doc).isEmpty());
    }

    void unsupportedFormatsSaySo_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("filter");
        QTest::newRow("csv") << 3 << "Comma Separated File"
                             << "CSV file (*.csv)";
        QTest::newRow("doc") << 10 << "Microsoft (tm) Word Document"
                             << "Microsoft (tm) Word Documents (*.doc)";
        QTest::newRow("odt") << 11 << "Open Document Text (ODT) Document"
                             << "Open Document Text (ODT) Documents (*.odt)";
    }
    // An unsupported format still gets an importer with a description and a filter; the refusal
    // comes only when a file is imported.
    void unsupportedFormatsSaySo()
    {
        QFETCH(int, type);
        QFETCH(QString, description);
        QFETCH(QString, filter);
        const std::unique_ptr<DocImporter> importer(createImporter(type));
        QVERIFY(importer);
        QCOMPARE(importer->description(), description);
        QCOMPARE(importer->filter(), filter);
        Velto::Document::DocumentObj doc;
        // The document gets its skeleton first. That adds no ideas, so the empty list at the end
        // shows that the import added none either.
        doc.initNewDocument();
        try {
            // The file exists and can be read, so the exception comes from the format and not from
            // a failed opening.
            importer->import(writeFile(m_dir.filePath("any"), "x"), &doc, false);
            QFAIL("no exception");
        } catch (const Velto::Util::Exception &e) {
            QCOMPARE(e.message(), QStringLiteral("Importing %1 files is not supported.").arg(description));
        }
        QVERIFY(ideasOf(doc).isEmpty());
    }

    void wordProbeLooksAtTheSignature()
    {
        // The names all end in .doc, so the content has to decide. The first file has nine bytes,
        // the second just the first seven of them, which is too short to match.
        QVERIFY(MSDocImporter::isMSDocFile(
            writeFile(m_dir.filePath("a.doc"), QByteArray::fromHex("D0CF11E0A1B11AE100"))));
        QVERIFY(!MSDocImporter::isMSDocFile(
            writeFile(m_dir.filePath("b.doc"), QByteArray::fromHex("D0CF11E0A1B11A"))));
        QVERIFY(!MSDocImporter::isMSDocFile(m_dir.filePath("none.doc")));
    }
};

QTEST_MAIN(TestImportText)
#include "tst_importtext.moc"
