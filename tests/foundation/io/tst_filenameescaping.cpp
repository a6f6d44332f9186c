/*
 * Checks three ways of making a file name from free text, each with a table of inputs and expected
 * results. escapeFileNameCharacters swaps reserved characters for readable codes, webFileName
 * narrows the text to plain characters without points, and fileNameFromTitle trims the ends and
 * puts hyphens for colons and folder separators.
 */
#include "foundation/io/filenameescaping.h"

#include <QtTest>

using namespace Velto::Util;

class TestFileNameEscaping : public QObject
{
    Q_OBJECT
private slots:
    void escape_data();
    void escape();
    void webName_data();
    void webName();
    void fromTitle_data();
    void fromTitle();
};

void TestFileNameEscaping::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("angle brackets") << "a<b>c"
                                    << "a_LT_b_GT_c";
    QTest::newRow("plain title unchanged") << "Plan_2024 (draft)"
                                           << "Plan_2024 (draft)";
    // Each of the eleven characters becomes its own code with both underscores, so two underscores
    // meet between neighbours.
    QTest::newRow("whole table") << "'`\\/:*?<>\"|"
                                 << "_SQ__QU__BS__SL__CO__AS__QM__LT__GT__DQ__BA_";
    QTest::newRow("empty") << QString() << QString();
}

void TestFileNameEscaping::escape()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(escapeFileNameCharacters(text), expected);
}

void TestFileNameEscaping::webName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The accent is dropped, the colon becomes _CO_, and the blank and the point each become an
    // underscore.
    QTest::newRow("accent, colon, points") << QString::fromUtf8("Café: Menu 1.2") << "Cafe_CO__Menu_1_2";
    QTest::newRow("tab") << "a\tb"
                         << "a_b";
    QTest::newRow("chinese") << QString::fromUtf8("中") << "x";
    // The emoji takes two UTF-16 units but must give a single x.
    QTest::newRow("emoji is one x") << QString::fromUtf8("a😀b") << "axb";
    QTest::newRow("latin-1 without base letter") << QString::fromUtf8("ß©") << "xx";
    // The first letter has no decomposition and becomes x; the accented o and z fall back to their
    // base letters.
    QTest::newRow("decomposes outside latin-1") << QString::fromUtf8("Łódź") << "xodz";
}

void TestFileNameEscaping::webName()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString name = webFileName(text);
    QCOMPARE(name, expected);
    // Holds for each row on top of its expected text: codes 32 to 127 and no point.
    for (QChar c : name)
        QVERIFY(c.unicode() >= 32 && c.unicode() <= 127 && c != QLatin1Char('.'));
}

void TestFileNameEscaping::fromTitle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("colon and trailing points") << "Notes: Part 1..."
                                               << "Notes- Part 1";
    // Nothing may be left of a title, so a caller must be ready for an empty name.
    QTest::newRow("only punctuation") << "?!..."
                                      << "";
    // Quotes go at the ends and stay inside.
    QTest::newRow("blanks around") << "  \"Idea\" map \t"
                                   << "Idea\" map";
    QTest::newRow("inner punctuation stays") << "Plan (v2), final"
                                             << "Plan (v2), final";
    // Folder separators never make a path.
    QTest::newRow("slash") << "Maths/Physics"
                           << "Maths-Physics";
    QTest::newRow("backslash") << "a\\b"
                               << "a-b";
    // The leading run of points and slashes goes as a whole; the slash further in becomes a
    // hyphen.
    QTest::newRow("climbing out") << "../../etc/passwd"
                                  << "etc-passwd";
    // The colon and the backslash after it each give a hyphen, hence two in a row.
    QTest::newRow("windows path") << "C:\\Users\\x"
                                  << "C--Users-x";
}

void TestFileNameEscaping::fromTitle()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(fileNameFromTitle(text), expected);
}

QTEST_GUILESS_MAIN(TestFileNameEscaping)
#include "tst_filenameescaping.moc"
