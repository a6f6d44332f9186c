/*
 * Runs five file recognisers over a table of sample files and checks that the expected one, and no
 * other, accepts each file. Every row goes through all five, and the names of those that accept
 * are joined and compared with the name in the row. The table mixes files of the known formats
 * with near misses that no recogniser may take.
 */
#include "io/foreign/foreignformats.h"
#include "io/import/unsupportedimporter.h"

#include <QtTest/QTest>

using namespace Velto::Persistence;

class TestForeignFormats : public QObject
{
    Q_OBJECT

private slots:
    void eachRecogniserAcceptsOnlyItsFormat_data();
    void eachRecogniserAcceptsOnlyItsFormat();
};

void TestForeignFormats::eachRecogniserAcceptsOnlyItsFormat_data()
{
    QTest::addColumn<QString>("file");
    // Which recogniser accepts: "inspiration", "doc", "mindview", "mindgenius", "mindmanager" or none.
    QTest::addColumn<QString>("format");

    QTest::newRow("inspiration header") << "inspiration.isf"
                                        << "inspiration";
    QTest::newRow("inspiration header not first") << "inspiration-late.isf"
                                                  << "";
    QTest::newRow("mindview data folder") << "mindview.mvdx"
                                          << "mindview";
    QTest::newRow("mindgenius root after prolog") << "mindgenius.mgmx"
                                                  << "mindgenius";
    QTest::newRow("mindmanager stored archive") << "mindmanager.mmap"
                                                << "mindmanager";
    QTest::newRow("root without prefix") << "otherroot.zip"
                                         << "";
    QTest::newRow("names one folder down") << "nested.zip"
                                           << "";
    QTest::newRow("PK but no archive") << "notzip.mmap"
                                       << "";
    QTest::newRow("compound document") << "word.doc"
                                       << "doc";
    QTest::newRow("member data damaged") << "zipmaps/damaged-data.mmap"
                                         << "";
    // The path climbs out of the foreign folder into its neighbour: "foreign/../zip/note.odt" is
    // "zip/note.odt".
    QTest::newRow("other zip") << "../zip/note.odt"
                               << "";
    // A path that cannot be opened must give false from each recogniser, not an exception.
    QTest::newRow("missing file") << "missing.mmap"
                                  << "";
}

void TestForeignFormats::eachRecogniserAcceptsOnlyItsFormat()
{
    QFETCH(QString, file);
    QFETCH(QString, format);
    const QString path = QStringLiteral(VELTO_TEST_DATA_DIR "/foreign/") + file;
    // Names are collected instead of stopping at the first hit, so that a second recogniser cannot
    // go unnoticed. If two took word.doc, the join would read "doc,mindview", for example, and
    // differ from "doc".
    QStringList accepted;
    if (isInspirationFile(path))
        accepted << QStringLiteral("inspiration");
    if (MSDocImporter::isMSDocFile(path))
        accepted << QStringLiteral("doc");
    if (isMindViewFile(path))
        accepted << QStringLiteral("mindview");
    if (isMindGeniusFile(path))
        accepted << QStringLiteral("mindgenius");
    if (isMindManagerFile(path))
        accepted << QStringLiteral("mindmanager");
    QCOMPARE(accepted.join(QLatin1Char(',')), format);
}

QTEST_MAIN(TestForeignFormats)
#include "tst_foreignformats.moc"
