/*
 * Checks which targets openUrl() hands to the system, which it asks about first, and what it
 * reports when nothing is opened. Two recording functions are installed before each test, one in
 * place of the opener and one for the confirmation, so no program is started. They note each
 * address in m_opened or m_asked and answer with m_agree or m_openerResult, which a test sets
 * before its call.
 */
#include "richtext/openurl.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Velto::UIUtil;

class TestOpenUrl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void whitespace();
    void targets_data();
    void targets();
    void localFiles();
    void confirmation_data();
    void confirmation();
    void refusal();

private:
    QList<QUrl> m_opened;
    QList<QUrl> m_asked;
    // The answer given to every question. It starts as false, so a target that unexpectedly needs
    // asking makes openUrl() fail.
    bool m_agree = false;
    bool m_openerResult = true;
};

// Qt Test runs this before every test function and every data row, so records and answers never
// carry over.
void TestOpenUrl::init()
{
    m_opened.clear();
    m_asked.clear();
    m_agree = false;
    m_openerResult = true;
    setUrlOpener([this](const QUrl &url) {
        m_opened.append(url);
        return m_openerResult;
    });
    setUrlOpenConfirmation([this](const QUrl &url) {
        m_asked.append(url);
        return m_agree;
    });
}

// Both installed functions capture this object, so they must not stay set once its tests are over.
void TestOpenUrl::cleanup()
{
    setUrlOpener(nullptr);
    setUrlOpenConfirmation(nullptr);
}

void TestOpenUrl::whitespace()
{
    // A line feed becomes the pair %0D%0A, not a single %0A; blank and tab each become one code.
    QCOMPARE(encodeUrlWhitespace(QStringLiteral("a b\tc\nd")), QStringLiteral("a%20b%09c%0D%0Ad"));
}

void TestOpenUrl::targets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QUrl>("expected");
    QTest::newRow("web") << "https://example.org/a?b=1" << QUrl(QStringLiteral("https://example.org/a?b=1"));
    QTest::newRow("mail") << "mailto:someone@example.org"
                          << QUrl(QStringLiteral("mailto:someone@example.org"));
    QTest::newRow("file url") << "file:///tmp/velto-missing.txt"
                              << QUrl(QStringLiteral("file:///tmp/velto-missing.txt"));
    // A file address without a leading slash is resolved against the current directory before it
    // is opened.
    QTest::newRow("relative file url")
        << "file:notes/a.txt"
        << QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("notes/a.txt")));
}

void TestOpenUrl::targets()
{
    QFETCH(QString, target);
    QFETCH(QUrl, expected);
    // An arbitrary value that must still be there afterwards: success leaves the error variable
    // untouched.
    int error = 7;
    QVERIFY(openUrl(target, &error));
    QCOMPARE(error, 7);
    QCOMPARE(m_opened, QList<QUrl> { expected });
    QVERIFY(m_asked.isEmpty());
}

void TestOpenUrl::localFiles()
{
    QTemporaryDir dir;
    // Read as an address, "#" would begin a fragment and cut the path to "a b". Converting back
    // with toLocalFile() shows that the full name survived.
    const QString path = dir.filePath(QStringLiteral("a b#c.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(openUrl(path));
    QCOMPARE(m_opened, QList<QUrl> { QUrl::fromLocalFile(path) });
    QCOMPARE(m_opened.first().toLocalFile(), path);

    m_opened.clear();
    QVERIFY(openUrl(QUrl(QStringLiteral("https://example.org/a b"))));
    QCOMPARE(m_opened.first().toString(QUrl::FullyEncoded), QStringLiteral("https://example.org/a%20b"));
}

void TestOpenUrl::confirmation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("agree");
    QTest::newRow("other scheme, refused") << "scheme" << false;
    QTest::newRow("other scheme, agreed") << "scheme" << true;
    QTest::newRow("program, refused") << "program" << false;
    QTest::newRow("program, agreed") << "program" << true;
    // This file gets no execute permission below, yet opening it still has to be confirmed.
    QTest::newRow("desktop entry, refused") << "desktop" << false;
}

void TestOpenUrl::confirmation()
{
    QFETCH(QString, kind);
    QFETCH(bool, agree);
    QTemporaryDir dir;
    QString target = QStringLiteral("smb://server/share");
    if (kind != QLatin1String("scheme")) {
        target = dir.filePath(
            kind == QLatin1String("program") ? QStringLiteral("run") : QStringLiteral("x.desktop"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // The execute bit is added to the permissions the file already has, so it stays readable.
        if (kind == QLatin1String("program"))
            QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    }
    m_agree = agree;
    int error = 0;
    QCOMPARE(openUrl(target, &error), agree);
    QCOMPARE(m_asked.size(), 1);
    // A refused target is asked about once and never reaches the opener.
    QCOMPARE(m_opened.size(), agree ? 1 : 0);
    // A declined link is no failure to report.
    QCOMPARE(error, agree ? 0 : openUrlDeclined);

    // Without a way to ask, such targets are never opened.
    setUrlOpenConfirmation(nullptr);
    // The agreed rows have already opened the target once, so the record is emptied before the
    // second attempt.
    m_opened.clear();
    QVERIFY(!openUrl(target, &error));
    QCOMPARE(error, openUrlDeclined);
    QVERIFY(m_opened.isEmpty());
}

void TestOpenUrl::refusal()
{
    // Here the target is allowed but the opener itself fails, which is reported as -1. The last
    // call shows that the error pointer may be null even on failure.
    m_openerResult = false;
    int error = 0;
    QVERIFY(!openUrl(QStringLiteral("https://example.org/"), &error));
    QCOMPARE(error, -1);
    QVERIFY(!openUrl(QStringLiteral("https://example.org/"), nullptr));
}

QTEST_MAIN(TestOpenUrl)
#include "tst_openurl.moc"
