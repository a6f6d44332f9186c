/*
 * Checks readTextIdeaTitles() by writing a small map to a temporary file and comparing the
 * returned titles with a list in document order. Each data row runs titles() once with its own
 * content, and missingFile() covers paths that give nothing to read.
 */
#include "widgets/links/ideatitles.h"

#include <QTemporaryDir>
#include <QtTest>

using Velto::VeltoUtil::readTextIdeaTitles;

class TestIdeaTitles : public QObject
{
    Q_OBJECT
private slots:
    void titles_data();
    void titles();
    void missingFile();
};

void TestIdeaTitles::titles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("text ideas in file order, duplicates kept") << QByteArray(
        "<?xml version=\"1.0\"?><Map><Text title=\"Sun\"/><Idea title=\"no\"/>"
        "<Group><Text title=\"Moon\"><Hyperlink title=\"no\"/></Text></Group>"
        "<Image title=\"no\"/><Text title=\"Sun\"/></Map>") << QStringList { "Sun", "Moon", "Sun" };
    // A Text element without a title still takes a place in the list as an empty string, and a
    // lower-case text element is not matched.
    QTest::newRow("missing title, lower-case element")
        << QByteArray("<Map><Text/><text title=\"lower\"/><Text title=\"Star\"/></Map>")
        << QStringList { "", "Star" };
    QTest::newRow("prefixed names are not taken apart")
        << QByteArray("<Map xmlns:v=\"urn:x\"><v:Text title=\"p\"/><Text title=\"plain\"/></Map>")
        << QStringList { "plain" };
    QTest::newRow("not XML") << QByteArray("PK\x03\x04 zipped <Text title=\"x\">") << QStringList();
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

void TestIdeaTitles::titles()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QFile file(dir.filePath("map.vlt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing flushes the buffered bytes, so the function finds the complete content when it opens
    // the file by name.
    file.close();
    QCOMPARE(readTextIdeaTitles(file.fileName()), expected);
}

void TestIdeaTitles::missingFile()
{
    QTemporaryDir dir;
    QVERIFY(readTextIdeaTitles(dir.filePath("none.vlt")).isEmpty());
    // A directory exists but cannot be read as a file.
    QVERIFY(readTextIdeaTitles(dir.path()).isEmpty());
}

QTEST_MAIN(TestIdeaTitles)
#include "tst_ideatitles.moc"
