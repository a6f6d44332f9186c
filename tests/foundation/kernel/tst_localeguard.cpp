// The foundation tests run a second time under a German locale. This test makes that run meaningful:
// it fails when the locale did not really switch the C library to a decimal comma.
#include <QtTest>
#include <clocale>
#include <cstdio>

class TestLocaleGuard : public QObject
{
    Q_OBJECT
private slots:
    void germanRunUsesDecimalComma();
};

void TestLocaleGuard::germanRunUsesDecimalComma()
{
    const QByteArray lcAll = qgetenv("LC_ALL");
    if (!lcAll.startsWith("de_DE"))
        QSKIP("not the German-locale run");
    // QCoreApplication has already called setlocale(LC_ALL, "").
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    QCOMPARE(QByteArray(buf), QByteArray("1,5"));
}

QTEST_GUILESS_MAIN(TestLocaleGuard)
#include "tst_localeguard.moc"
