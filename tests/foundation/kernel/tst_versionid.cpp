/*
 * Pins down how VersionId reads version text, writes it back and compares. Reading takes up to
 * three dot-separated numbers and stops at the first mismatch; the count of numbers read is kept
 * with the value. That count shapes the written text but plays no part in equality, so the tests
 * check it beside the numbers themselves.
 */
#include "foundation/kernel/versionid.h"

#include <QtTest>

using Velto::Util::VersionId;

class TestVersionId : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void qstringAndCharFormsAgree();
    void copyKeepsPartsRead();
    void numbersConstructor();
    void comparison();
};

void TestVersionId::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("patch");
    QTest::addColumn<int>("partsRead");
    // What toString() must give. It follows partsRead: 0 writes "0", 1 writes two numbers, while
    // 2, 3 and -1 write three.
    QTest::addColumn<QString>("written");

    QTest::newRow("application version") << QByteArray("5.8.0002") << 5 << 8 << 2 << 3 << "5.8.2";
    QTest::newRow("two parts") << QByteArray("1.19") << 1 << 19 << 0 << 2 << "1.19.0";
    QTest::newRow("one part") << QByteArray("7") << 7 << 0 << 0 << 1 << "7.0";
    QTest::newRow("letter") << QByteArray("x1.2") << 0 << 0 << 0 << 0 << "0";
    // Input that ends before any number gives -1; a mismatch at the start, as in "x1.2", gives 0.
    QTest::newRow("empty") << QByteArray("") << 0 << 0 << 0 << -1 << "0.0.0";
    QTest::newRow("blanks only") << QByteArray(" \t ") << 0 << 0 << 0 << -1 << "0.0.0";
    QTest::newRow("double dot") << QByteArray("1..2") << 1 << 0 << 0 << 1 << "1.0";
    QTest::newRow("four parts") << QByteArray("1.2.3.4") << 1 << 2 << 3 << 3 << "1.2.3";
    // Blanks are skipped before a number but not before a dot, so the next row stops after its
    // first number.
    QTest::newRow("blank before number") << QByteArray(" 1. 2") << 1 << 2 << 0 << 2 << "1.2.0";
    QTest::newRow("blank before dot") << QByteArray("1 .2") << 1 << 0 << 0 << 1 << "1.0";
    // Each number takes its own sign; the x comes after the third number has been read as 0, so it
    // costs nothing.
    QTest::newRow("signs") << QByteArray("-5.+3.-0x") << -5 << 3 << 0 << 3 << "-5.3.0";
    QTest::newRow("trailing dot") << QByteArray("1.2.") << 1 << 2 << 0 << 2 << "1.2.0";
    QTest::newRow("lone sign") << QByteArray("-") << 0 << 0 << 0 << 0 << "0";
    QTest::newRow("leading dot") << QByteArray(".5") << 0 << 0 << 0 << 0 << "0";
    QTest::newRow("overflow clamps") << QByteArray("99999999999.-99999999999") << INT_MAX << INT_MIN << 0 << 2
                                     << QString("%1.%2.0").arg(INT_MAX).arg(INT_MIN);
}

void TestVersionId::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, patch);
    QFETCH(int, partsRead);
    QFETCH(QString, written);

    VersionId v;
    QCOMPARE(v.setFromString(text.constData()), partsRead);
    QCOMPARE(v.major(), major);
    QCOMPARE(v.minor(), minor);
    QCOMPARE(v.patchLevel(), patch);
    QCOMPARE(v.partsRead(), partsRead);
    QCOMPARE(v.toString(), written);

    // A value that held other numbers is reset before the parse.
    VersionId reused(9, 9, 9);
    // Covers the QString overload too: "1.19" read over 9.9.9 must write 1.19.0, with no 9 left as
    // patch level.
    reused.setFromString(QString::fromLatin1(text));
    QCOMPARE(reused.toString(), written);
    QCOMPARE(reused.partsRead(), partsRead);
}

void TestVersionId::qstringAndCharFormsAgree()
{
    const VersionId a(QStringLiteral("2.10.3"));
    const VersionId b("2.10.3");
    QCOMPARE(a, b);
    QCOMPARE(a.partsRead(), 3);
    // A character outside Latin-1 becomes '?' and stops the scan like any other mismatch.
    const VersionId c(QString::fromUtf8("3.\u20ac"));
    // The dot matches but no second number follows, so one part was read.
    QCOMPARE(c.toString(), QStringLiteral("3.0"));
    // The cast selects the const char * constructor; a null pointer counts as empty input.
    VersionId fromNull(static_cast<const char *>(nullptr));
    QCOMPARE(fromNull.partsRead(), -1);
}

void TestVersionId::copyKeepsPartsRead()
{
    // One part is the telling case: a copy that fell back to the default count of 2 would write
    // "7.0.0".
    const VersionId seven("7");
    VersionId copy(seven);
    QCOMPARE(copy.toString(), QStringLiteral("7.0"));
    VersionId assigned;
    assigned = seven;
    QCOMPARE(assigned.toString(), QStringLiteral("7.0"));
    QCOMPARE(assigned.partsRead(), 1);
    VersionId &self = assigned;
    assigned = self;
    QCOMPARE(assigned.toString(), QStringLiteral("7.0"));
}

void TestVersionId::numbersConstructor()
{
    const VersionId def;
    // Values built from numbers report 2 even when three are given, yet write all three.
    QCOMPARE(def.partsRead(), 2);
    QCOMPARE(def.toString(), QStringLiteral("0.0.0"));
    const VersionId v(2, 0, 0);
    QCOMPARE(v.partsRead(), 2);
    QCOMPARE(v.toString(), QStringLiteral("2.0.0"));
}

void TestVersionId::comparison()
{
    // Equal although partsRead differs.
    QVERIFY(VersionId(1, 19, 0) == VersionId("1.19"));
    QVERIFY(!(VersionId(1, 19, 0) != VersionId("1.19")));
    // Parts compare as numbers: 9 is below 19, though as text "1.9" sorts after "1.1".
    QVERIFY(VersionId("1.9.5") < VersionId("1.19.0"));
    QVERIFY(!(VersionId("1.19.0") < VersionId("1.9.5")));
    QVERIFY(VersionId("1.99.99") < VersionId("2.0.0"));
    QVERIFY(VersionId("-1.5") < VersionId("0.0"));
    QVERIFY(VersionId("1.2.3") < VersionId("1.2.4"));
    QVERIFY(!(VersionId("1.2.3") < VersionId("1.2.3")));
    QVERIFY(VersionId("1.2.3") != VersionId("1.2.4"));
}

QTEST_GUILESS_MAIN(TestVersionId)
#include "tst_versionid.moc"
